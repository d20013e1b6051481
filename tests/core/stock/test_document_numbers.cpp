/*
 * Checks how document numbers are offered, counted on, dated and listed. Most cases record
 * movement lines from short "flag:number" texts in a new database, then ask DocumentNumbers about
 * one movement kind. Flag 1 stands for stock-in, 2 for stock-out and 3 for scrap, and it is this
 * flag, not the prefix in the number, that says which kind has used a number. suggest looks at one
 * day, next goes on from a number already recorded, and recorded lists the numbers of a kind.
 */
#include "core/stock/document_numbers.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using StockFixture::addLine;

// Lets the enum travel through a QVariant, which is how Qt Test stores the values of a data
// column.
Q_DECLARE_METATYPE(MovementKind)

namespace {

// The day is given to suggest as an argument, so the expected 20150105 does not depend on the
// current date.
const QDate day(2015, 1, 5);

// "flag:number" pairs, recorded in this order.
void record(ReagentDatabase& db, const QStringList& lines) {
    // section cuts at the first colon: "1:ABC" gives flag 1 and number ABC, and "1:" gives flag 1
    // with an empty number.
    for (const QString& entry : lines)
        addLine(db, {entry.section(u':', 0, 0), entry.section(u':', 1), day});
}

} // namespace

class TestDocumentNumbers : public QObject {
    Q_OBJECT
private slots:
    void suggest_data();
    void suggest();
    void next_data();
    void next();
    void refusesUnusedNumber_data();
    void refusesUnusedNumber();
    void documentDate_data();
    void documentDate();
    void recorded_data();
    void recorded();
    void recordedWithoutNumbers();
};

// suggest does not count up. It gives the number recorded first for that kind and day, and falls
// back to -001 when none fits.
void TestDocumentNumbers::suggest_data() {
    QTest::addColumn<QStringList>("recorded");
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing recorded")
        << QStringList{} << MovementKind::StockIn << u"[入]20150105-001"_s;
    QTest::newRow("first document of the day")
        << QStringList{u"1:[入]20150105-001"_s, u"1:[入]20150105-002"_s} << MovementKind::StockIn
        << u"[入]20150105-001"_s;
    // Recording order decides, not the value: 003 was entered before 001, so 003 is offered.
    QTest::newRow("first recorded, not lowest")
        << QStringList{u"1:[入]20150105-003"_s, u"1:[入]20150105-001"_s} << MovementKind::StockIn
        << u"[入]20150105-003"_s;
    QTest::newRow("tenth keeps three digits")
        << QStringList{u"1:[入]20150105-010"_s} << MovementKind::StockIn << u"[入]20150105-010"_s;
    // Both parts have to match. The first line has the [出] prefix but the stock-in flag, the
    // second the stock-out flag but the [入] prefix, so neither counts for stock-out.
    QTest::newRow("other kinds do not count")
        << QStringList{u"1:[出]20150105-004"_s, u"2:[入]20150105-002"_s} << MovementKind::StockOut
        << u"[出]20150105-001"_s;
    QTest::newRow("scrap") << QStringList{u"3:[报]20150105-002"_s} << MovementKind::Scrap
                           << u"[报]20150105-002"_s;
    // The third number begins with [入]20150105 but has a 9 where the dash belongs. A match on the
    // date alone would take it for one of the day's numbers.
    QTest::newRow("neighbouring days do not count")
        << QStringList{u"1:[入]20150104-005"_s, u"1:[入]20150106-007"_s, u"1:[入]201501059"_s}
        << MovementKind::StockIn << u"[入]20150105-001"_s;
    // A sequence that is not a number is passed over, so -001 is offered instead of -abc.
    QTest::newRow("hand-typed sequence")
        << QStringList{u"1:[入]20150105-abc"_s} << MovementKind::StockIn << u"[入]20150105-001"_s;
}

void TestDocumentNumbers::suggest() {
    QFETCH(QStringList, recorded);
    QFETCH(MovementKind, kind);
    QFETCH(QString, expected);
    TestData data;
    record(data.db(), recorded);
    QCOMPARE(DocumentNumbers::suggest(data.db(), kind, day), expected);
}

// The current number must be recorded for its kind, or next refuses it. From there the sequence
// rises by one until it meets a number the kind has not used.
void TestDocumentNumbers::next_data() {
    QTest::addColumn<QStringList>("recorded");
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plus one") << QStringList{u"1:[入]20150105-001"_s} << MovementKind::StockIn
                              << u"[入]20150105-001"_s << u"[入]20150105-002"_s;
    // 001 + 1 gives 002, which is taken, so the answer is 003.
    QTest::newRow("skips numbers in use")
        << QStringList{u"1:[入]20150105-001"_s, u"1:[入]20150105-002"_s} << MovementKind::StockIn
        << u"[入]20150105-001"_s << u"[入]20150105-003"_s;
    // The sequence keeps three digits when it gains a place: 9 + 1 is written 010.
    QTest::newRow("-009 to -010") << QStringList{u"1:[入]20150105-009"_s} << MovementKind::StockIn
                                  << u"[入]20150105-009"_s << u"[入]20150105-010"_s;
    // 010 has to be read as decimal ten. Taken as octal because of its leading zero it would be 8,
    // and the next number would be wrong.
    QTest::newRow("-010 to -011") << QStringList{u"1:[入]20150105-010"_s} << MovementKind::StockIn
                                  << u"[入]20150105-010"_s << u"[入]20150105-011"_s;
    // 002 is recorded, but with the stock-in flag, so stock-out may still use the same text.
    QTest::newRow("another kind's number is free")
        << QStringList{u"2:[出]20150105-001"_s, u"1:[出]20150105-002"_s} << MovementKind::StockOut
        << u"[出]20150105-001"_s << u"[出]20150105-002"_s;
    // Records 001 to 040 without a gap; arg pads each to three digits. The search has to run
    // through the whole block to reach 041, so it may not give up after a fixed shorter stretch.
    QStringList crowded{u"1:[入]20150105-001"_s};
    for (int i = 2; i <= 40; ++i)
        crowded.append(u"1:[入]20150105-%1"_s.arg(i, 3, 10, QLatin1Char('0')));
    QTest::newRow("beyond one lookup")
        << crowded << MovementKind::StockIn << u"[入]20150105-001"_s << u"[入]20150105-041"_s;
    // A number without a dash counts as the first of its series, so ABC is followed by ABC-002.
    QTest::newRow("no dash") << QStringList{u"1:ABC"_s} << MovementKind::StockIn << u"ABC"_s
                             << u"ABC-002"_s;
}

void TestDocumentNumbers::next() {
    QFETCH(QStringList, recorded);
    QFETCH(MovementKind, kind);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    TestData data;
    record(data.db(), recorded);
    const DocumentNumbers::Next next = DocumentNumbers::next(data.db(), kind, current);
    // The fallback text makes an unexpected refusal show up as a readable mismatch, with no need
    // to read an empty optional.
    QCOMPARE(next.number.value_or(u"(refused)"_s), expected);
}

// The message repeats the typed number and uses the kind's own words for the document, so the
// three kinds are spelled out in full.
void TestDocumentNumbers::refusesUnusedNumber_data() {
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("message");
    QTest::newRow("stock-in")
        << MovementKind::StockIn << u"[入]20150105-002"_s
        << u"目前没有〖[入]20150105-002〗试剂入库单,建议你使用本单号作为入库单号！"_s;
    // 001 exists for stock-in alone. For stock-out it is unused and must be refused like any
    // unknown number.
    QTest::newRow("stock-out, number used by stock-in")
        << MovementKind::StockOut << u"[入]20150105-001"_s
        << u"目前没有〖[入]20150105-001〗试剂出库单,建议你使用本单号作为出库单号！"_s;
    QTest::newRow("scrap")
        << MovementKind::Scrap << u"[报]20150105-001"_s
        << u"目前没有〖[报]20150105-001〗试剂报损单,建议你使用本单号作为报损单号！"_s;
}

void TestDocumentNumbers::refusesUnusedNumber() {
    QFETCH(MovementKind, kind);
    QFETCH(QString, current);
    QFETCH(QString, message);
    TestData data;
    record(data.db(), {u"1:[入]20150105-001"_s});
    const DocumentNumbers::Next next = DocumentNumbers::next(data.db(), kind, current);
    // A refusal leaves number empty and puts the reason in refusal. The two are checked together,
    // since a caller tells the outcomes apart by whether number is set.
    QVERIFY(!next.number);
    QCOMPARE(next.refusal.text, message);
    QCOMPARE(next.refusal.icon, MessageIcon::Information);
    QVERIFY(next.refusal.title.isEmpty());
}

// The date is the eight digits after the three-character prefix, whatever the kind. Anything that
// yields no real calendar date gives an invalid QDate.
void TestDocumentNumbers::documentDate_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QDate>("date");
    QTest::newRow("standard") << u"[入]20150105-001"_s << QDate(2015, 1, 5);
    QTest::newRow("other kind") << u"[报]20161231-012"_s << QDate(2016, 12, 31);
    QTest::newRow("no date") << u"[入]2015AB05-001"_s << QDate();
    // Eight digits are not enough: month 13 has the right form but is no date.
    QTest::newRow("month 13") << u"[入]20151305-001"_s << QDate();
    QTest::newRow("short") << u"abc"_s << QDate();
}

void TestDocumentNumbers::documentDate() {
    QFETCH(QString, number);
    QFETCH(QDate, date);
    QCOMPARE(DocumentNumbers::documentDate(number), date);
}

// A limit of 0 means all numbers. The list is sorted from the highest down, so 20150106-001
// precedes 20150105-002: the date weighs more than the sequence.
void TestDocumentNumbers::recorded_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("expected");
    // 20150105-002 appears twice, as on a document with two lines, and must be listed once.
    const QStringList lines{u"1:[入]20150105-001"_s, u"1:[入]20150106-001"_s,
                            u"1:[入]20150105-002"_s, u"1:[入]20150105-002"_s,
                            u"2:[出]20150107-001"_s};
    QTest::newRow("highest first, each once")
        << lines << MovementKind::StockIn << 0
        << QStringList{u"[入]20150106-001"_s, u"[入]20150105-002"_s, u"[入]20150105-001"_s};
    QTest::newRow("at most the limit") << lines << MovementKind::StockIn << 2
                                       << QStringList{u"[入]20150106-001"_s, u"[入]20150105-002"_s};
    QTest::newRow("the kind's own")
        << lines << MovementKind::StockOut << 0 << QStringList{u"[出]20150107-001"_s};
    QTest::newRow("none") << lines << MovementKind::Scrap << 0 << QStringList{};
}

void TestDocumentNumbers::recorded() {
    QFETCH(QStringList, lines);
    QFETCH(MovementKind, kind);
    QFETCH(int, limit);
    QFETCH(QStringList, expected);
    TestData data;
    record(data.db(), lines);
    QCOMPARE(DocumentNumbers::recorded(data.db(), kind, limit).toStringList(), expected);
}

void TestDocumentNumbers::recordedWithoutNumbers() {
    TestData data;
    record(data.db(), {u"1:"_s, u"1:[入]20150105-001"_s, u"1:"_s});
    // Turns the line with the highest 变动ID, recorded last with an empty number, into NULL. The
    // table then holds one '' and one NULL beside the real number.
    QVERIFY(data.db().execute(u"UPDATE 试剂变动 SET 单号 = NULL WHERE 变动ID = ("
                              u"SELECT MAX(变动ID) FROM 试剂变动)"_s));
    // '' and NULL are one empty entry, after the numbers, on either engine: a NULL that the
    // engine sorts first takes no number's place under a limit.
    const QStringList all{u"[入]20150105-001"_s, QString()};
    // Without a limit the two blanks must merge into one entry; kept apart they would make three.
    // QString compares null and empty as equal, so either form passes.
    QCOMPARE(DocumentNumbers::recorded(data.db(), MovementKind::StockIn).toStringList(), all);
    // A limit of 1 must return the real number. Cutting the list before moving the blank to the
    // end could return the blank instead.
    QCOMPARE(DocumentNumbers::recorded(data.db(), MovementKind::StockIn, 1).toStringList(),
             all.mid(0, 1));
    QCOMPARE(DocumentNumbers::recorded(data.db(), MovementKind::StockIn, 2).toStringList(), all);
}

QTEST_GUILESS_MAIN(TestDocumentNumbers)
#include "test_document_numbers.moc"
