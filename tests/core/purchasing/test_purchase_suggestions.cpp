#include "core/purchasing/purchase_suggestions.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace PurchaseSuggestions;

Q_DECLARE_METATYPE(PurchaseSuggestions::Mode)
Q_DECLARE_METATYPE(PurchaseSuggestions::QuantityRule)

namespace {

const QDate today(2015, 6, 30);

// One supplier's reagents, each standing for one way into or out of the modes.
struct Store {
    explicit Store(ReagentDatabase& db) : db(db) {
        const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
        supplier = StockFixture::addSupplier(db, u"华东医药"_s);
        other = StockFixture::addSupplier(db, u"国药控股"_s);
        const auto reagent = [&](const QString& name, const QString& state = u"1"_s) {
            return StockFixture::addReagent(db, name, {}, maker, {}, u"生化"_s, state);
        };
        jia = reagent(u"甲"_s);          // in use, no lot
        yi = reagent(u"乙"_s);           // in use, lot below its limit
        bing = reagent(u"丙"_s, u"0"_s); // retired, no lot
        ding = reagent(u"丁"_s);         // in use, lot above its limit
        wu = reagent(u"戊"_s);           // in use, no lot, moved 18 months ago only
        ji = reagent(u"己"_s);           // in use, no lot, another supplier's only
        geng = reagent(u"庚"_s, u"0"_s); // retired, lot below its limit
        xin = reagent(u"辛"_s);          // in use, lot below its limit, 18 months ago
        db.execute(u"UPDATE 试剂信息表 SET 下限 = 5"_s);

        // 甲: received twice (the later time from another supplier), then issued.
        move(jia, u"1"_s, QDate(2015, 1, 1), 20, 2, supplier);
        move(jia, u"1"_s, QDate(2015, 2, 1), 10, 3, other);
        move(jia, u"2"_s, QDate(2015, 3, 2), 30, 3, supplier);
        for (qint64 r : {yi, bing, ding, geng})
            move(r, u"2"_s, QDate(2015, 6, 1), 1, 1, supplier);
        move(wu, u"2"_s, QDate(2014, 1, 10), 4, 0, supplier);
        move(xin, u"2"_s, QDate(2014, 1, 10), 4, 0, supplier);
        move(ji, u"2"_s, QDate(2015, 6, 1), 1, 1, other);
        lot(yi, 2);
        lot(ding, 50);
        lot(geng, 1);
        lot(xin, 2);
    }
    void move(qint64 reagent, const QString& flag, const QDate& date, double quantity, double price,
              qint64 from) {
        StockFixture::Line line;
        line.flag = flag;
        line.date = date;
        line.reagent = reagent;
        line.quantity = quantity;
        line.price = price;
        line.supplier = from;
        StockFixture::addLine(db, line);
    }
    void lot(qint64 reagent, double quantity) {
        StockFixture::addLot(
            db, StockFixture::Lot{reagent, today.addYears(1), quantity, 1, supplier, {}, u"L"_s});
    }

    ReagentDatabase& db;
    qint64 supplier, other, jia, yi, bing, ding, wu, ji, geng, xin;
};

// The names of the lines, a red one marked with "*".
QString names(const Suggestion& suggestion) {
    QStringList result;
    for (const Line& line : suggestion.lines)
        result.append(line.name + (line.firstBatch ? u"*"_s : QString()));
    return result.join(u',');
}

} // namespace

class TestPurchaseSuggestions : public QObject {
    Q_OBJECT
private slots:
    void quantity_data();
    void quantity();
    void modes_data();
    void modes();
    void lineValues();
};

void TestPurchaseSuggestions::quantity_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("period");
    QTest::addColumn<double>("stock");
    QTest::addColumn<QuantityRule>("rule");
    QTest::addColumn<int>("expected");
    const auto one = QuantityRule::AtLeastOne;
    const auto aware = QuantityRule::StockAware;
    QTest::newRow("30 over 60 days for 30 days") << 60 << 30.0 << 30 << 0.0 << one << 15;
    QTest::newRow("stock 20 covers the need") << 60 << 30.0 << 30 << 20.0 << aware << 1;
    QTest::newRow("stock 10 falls short") << 60 << 30.0 << 30 << 10.0 << aware << 15;
    QTest::newRow("short by exactly one") << 60 << 30.0 << 30 << 14.0 << aware << 15;
    QTest::newRow("stock not subtracted") << 60 << 30.0 << 30 << 5.0 << aware << 15;
    QTest::newRow("0.4 at least one") << 300 << 4.0 << 30 << 0.0 << one << 1;
    QTest::newRow("0.5 rounds up") << 300 << 5.0 << 30 << 0.0 << one << 1;
    QTest::newRow("1.5 rounds up") << 300 << 15.0 << 30 << 0.0 << one << 2;
    QTest::newRow("2.5 rounds up") << 6 << 1.0 << 15 << 0.0 << one << 3;
    QTest::newRow("scales with the period") << 60 << 30.0 << 180 << 0.0 << one << 90;
    QTest::newRow("one day of history") << 0 << 100.0 << 30 << 0.0 << one << 1;
    QTest::newRow("one day, stock-aware") << 0 << 100.0 << 30 << 0.0 << aware << 1;
}

void TestPurchaseSuggestions::quantity() {
    QFETCH(int, days);
    QFETCH(double, total);
    QFETCH(int, period);
    QFETCH(double, stock);
    QFETCH(QuantityRule, rule);
    QFETCH(int, expected);
    const QDate first(2015, 1, 1);
    QCOMPARE(
        PurchaseSuggestions::quantity({first, first.addDays(days), total}, period, stock, rule),
        expected);
}

void TestPurchaseSuggestions::modes_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("expected");
    // Retired reagents only in the all-reagents mode; zero stock looks back two years, below
    // the limit one (two in the combined mode), all reagents one.
    QTest::newRow("zero stock") << Mode::ZeroStock << u"甲,戊"_s;
    QTest::newRow("below lower limit") << Mode::BelowLowerLimit << u"乙"_s;
    QTest::newRow("combined, zero stock red first")
        << Mode::ZeroStockThenBelowLimit << u"甲*,戊*,乙,辛"_s;
    QTest::newRow("all of the supplier") << Mode::AllOfSupplier << u"甲,乙,丙,丁,庚"_s;
}

void TestPurchaseSuggestions::modes() {
    QFETCH(Mode, mode);
    QFETCH(QString, expected);
    TestData data;
    Store store(data.db());
    QCOMPARE(names(generate(data.db(), {store.supplier, u"华东医药"_s}, 30, mode, today)),
             expected);
}

void TestPurchaseSuggestions::lineValues() {
    TestData data;
    Store store(data.db());
    const Suggestion zero =
        generate(data.db(), {store.supplier, u"华东医药"_s}, 30, Mode::ZeroStock, today);
    QCOMPARE(zero.lines.size(), 2);
    // 甲: 60 moved (every kind) over 60 days → 30; last receipt from any supplier at 3.
    QCOMPARE(zero.lines[0].cells(1),
             (QStringList{u"1"_s, u"甲"_s, u"100T"_s, u"罗氏诊断"_s, u"华东医药"_s, u"0"_s, u"30"_s,
                          u"3"_s, u"盒"_s, u"90"_s, QString()}));
    // 戊: one day of history, never received.
    QCOMPARE(zero.lines[1].quantity, u"1"_s);
    QCOMPARE(zero.lines[1].price, QString());
    QCOMPARE(zero.lines[1].amount, u"0"_s);
    QCOMPARE(zero.summary, u" 在未来〖30〗天内应向〖华东医药〗采购如下,共计:90.00"_s);

    const Suggestion all =
        generate(data.db(), {store.supplier, u"华东医药"_s}, 60, Mode::AllOfSupplier, today);
    QCOMPARE(all.lines[0].quantity, u"60"_s);
    QCOMPARE(all.lines[3].stock, u"50"_s); // 丁's lot
    QCOMPARE(all.summary, summary(60, u"华东医药"_s, 180));
    QVERIFY(all.ok);

    // Lines that cannot be read are a failure, not a supplier who needs nothing.
    QVERIFY(data.db().run(u"ALTER TABLE 厂商 RENAME TO 旧厂商"_s).isActive());
    const Suggestion unread =
        generate(data.db(), {store.supplier, u"华东医药"_s}, 60, Mode::AllOfSupplier, today);
    QVERIFY(!unread.ok);
    QVERIFY(unread.lines.isEmpty());
    QVERIFY(readFailure(data.db().lastError()).text.startsWith(u"读取采购数据失败："_s));
}

QTEST_GUILESS_MAIN(TestPurchaseSuggestions)
#include "test_purchase_suggestions.moc"
