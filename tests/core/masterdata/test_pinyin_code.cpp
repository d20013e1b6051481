#include "core/masterdata/pinyin_code.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestPinyinCode : public QObject {
    Q_OBJECT

private slots:
    void codes_data();
    void codes();
    void runEdges_data();
    void runEdges();
};

void TestPinyinCode::codes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("chinese name") << u"总蛋白"_s << "ZDB";
    QTest::newRow("ascii upper") << "TP"
                                 << "TP";
    QTest::newRow("ascii lower") << "tp"
                                 << "TP";
    QTest::newRow("blank kept") << u"复制的 总蛋白"_s << "FZD ZDB";
    QTest::newRow("digits and signs") << "12-A"
                                      << "12-A";
    QTest::newRow("full-width typed") << u"ＴＰ－１　ｘ"_s << "TP-1 X";
    // a, e and o have no initial consonant: the character itself stands in.
    QTest::newRow("vowel alone") << u"安"_s << u"安"_s;
    QTest::newRow("vowel then consonants") << u"安全液"_s << u"安QY"_s;
    QTest::newRow("e and o runs") << u"蛾哦发"_s << u"蛾哦F"_s;
    // Polyphones follow the reading GB2312 files them under, not ICU's first guess
    // (ICU reads 长 as zhang).
    QTest::newRow("chang") << u"长"_s << "C";
    QTest::newRow("xing") << u"行"_s << "X";
    QTest::newRow("zhong") << u"重"_s << "Z";
    QTest::newRow("le") << u"乐"_s << "L";
    // Level 2 (D8A1 onwards) is read by ICU: 亍 chu, 丌 ji, 卮 zhi, 噩 e.
    QTest::newRow("level 2 chu") << u"亍"_s << "C";
    QTest::newRow("level 2 ji") << u"丌"_s << "J";
    QTest::newRow("level 2 zh") << u"卮"_s << "Z";
    QTest::newRow("level 2 vowel") << u"噩"_s << u"噩"_s;
    QTest::newRow("kana") << u"あア"_s << u"あア"_s;
    QTest::newRow("emoji") << u"🧪x"_s << u"🧪X"_s;
    QTest::newRow("traditional") << u"總蛋白"_s << u"總DB"_s;
}

void TestPinyinCode::codes() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PinyinCode::of(text), expected);
}

// Each pair is the last character of one initial's run in GB2312 and the first of the
// next, so a misplaced edge shows up on one side or the other.
void TestPinyinCode::runEdges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("A|B") << u"澳芭"_s << u"澳B"_s;
    QTest::newRow("B|C") << u"怖擦"_s << "BC";
    QTest::newRow("C|D") << u"错搭"_s << "CD";
    QTest::newRow("D|E") << u"堕蛾"_s << u"D蛾"_s;
    QTest::newRow("E|F") << u"贰发"_s << u"贰F"_s;
    QTest::newRow("F|G") << u"咐噶"_s << "FG";
    QTest::newRow("G|H") << u"过哈"_s << "GH";
    QTest::newRow("H|J") << u"祸击"_s << "HJ";
    QTest::newRow("J|K") << u"骏喀"_s << "JK";
    QTest::newRow("K|L") << u"阔垃"_s << "KL";
    QTest::newRow("L|M") << u"络妈"_s << "LM";
    QTest::newRow("M|N") << u"穆拿"_s << "MN";
    QTest::newRow("N|O") << u"诺哦"_s << u"N哦"_s;
    QTest::newRow("O|P") << u"沤啪"_s << u"沤P"_s;
    QTest::newRow("P|Q") << u"瀑期"_s << "PQ";
    QTest::newRow("Q|R") << u"群然"_s << "QR";
    QTest::newRow("R|S") << u"弱撒"_s << "RS";
    QTest::newRow("S|T") << u"所塌"_s << "ST";
    QTest::newRow("T|W") << u"唾挖"_s << "TW";
    QTest::newRow("W|X") << u"误昔"_s << "WX";
    QTest::newRow("X|Y") << u"迅压"_s << "XY";
    QTest::newRow("Y|Z") << u"孕匝"_s << "YZ";
    QTest::newRow("Z|level 2") << u"座亍"_s << "ZC";
}

void TestPinyinCode::runEdges() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PinyinCode::of(text), expected);
}

QTEST_APPLESS_MAIN(TestPinyinCode)
#include "test_pinyin_code.moc"
