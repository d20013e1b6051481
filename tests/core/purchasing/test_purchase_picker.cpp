/*
 * Checks the reagent search, the supplier list, and the stock and price looked up for a reagent.
 * Each test fills a fresh TestData with the same Catalogue and compares the names found, joined by
 * commas in the order returned, so both content and sequence must match.
 */
#include "core/purchasing/purchase_picker.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace PurchasePicker;

namespace {

struct Catalogue {
    explicit Catalogue(ReagentDatabase& db) {
        const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
        supplier = StockFixture::addSupplier(db, u"华东医药"_s);
        other = StockFixture::addSupplier(db, u"国药控股"_s);
        alt = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker, u"690123"_s);
        hbs = StockFixture::addReagent(db, u"乙肝表面抗原"_s, u"YGBMKY"_s, maker, u"690456"_s);
        odd = StockFixture::addReagent(db, u"试剂_50%"_s, u"SJ_50%"_s, maker);
        retired =
            StockFixture::addReagent(db, u"谷丙旧款"_s, u"GBJK"_s, maker, {}, u"生化"_s, u"0"_s);
        // Two receipts of one reagent from different suppliers: the stock is 4 + 6 = 10, and the
        // March price of 3.5 wins over January's 2.5.
        StockFixture::addLot(db,
                             StockFixture::Receipt{alt, 4, 2.5, QDate(2015, 1, 2), {}, supplier});
        StockFixture::addLot(db, StockFixture::Receipt{alt, 6, 3.5, QDate(2015, 3, 2), {}, other});
        StockFixture::addLot(db, StockFixture::Receipt{hbs, 1, 1, QDate(2015, 3, 2), {}, other});
        // These two get an issue line but no lot or receipt, which ties them to the supplier while
        // leaving stock and price empty. The retired one is tied as well, so only its state can
        // keep it out of the results.
        for (qint64 r : {odd, retired}) {
            StockFixture::Line issue;
            issue.flag = u"2"_s;
            issue.date = QDate(2015, 3, 2);
            issue.reagent = r;
            issue.supplier = supplier;
            StockFixture::addLine(db, issue);
        }
    }
    qint64 supplier, other, alt, hbs, odd, retired;
};

QString names(const QList<Reagent>& reagents) {
    QStringList result;
    for (const Reagent& r : reagents)
        result.append(r.name);
    return result.join(u',');
}

} // namespace

class TestPurchasePicker : public QObject {
    Q_OBJECT
private slots:
    void search_data();
    void search();
    void supplierListAndExtras();
};

void TestPurchasePicker::search_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("onlySupplier");
    QTest::addColumn<bool>("supplierChosen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pinyin, any case") << u"gbz"_s << false << false << u"谷丙转氨酶"_s;
    // The full-width letters and the wide blank reduce to gbz, the same search as the row above.
    QTest::newRow("full-width with blanks") << u"ｇｂ　z"_s << false << false << u"谷丙转氨酶"_s;
    QTest::newRow("name, retired left out") << u"谷丙"_s << false << false << u"谷丙转氨酶"_s;
    QTest::newRow("bar code") << u"690"_s << false << false << u"谷丙转氨酶,乙肝表面抗原"_s;
    // 690 begins two bar codes, but the second reagent came only from the other supplier.
    QTest::newRow("bar code of the supplier") << u"690"_s << true << true << u"谷丙转氨酶"_s;
    QTest::newRow("underscore is itself") << u"SJ_"_s << false << false << u"试剂_50%"_s;
    QTest::newRow("empty lists all in use")
        << u""_s << false << false << u"谷丙转氨酶,乙肝表面抗原,试剂_50%"_s;
    QTest::newRow("empty, the supplier's") << u" "_s << true << true << u"谷丙转氨酶,试剂_50%"_s;
    // Without the hyphen, gb would fit GBZAM; with it in front the search finds nothing.
    QTest::newRow("other first character") << u"-gb"_s << false << false << u""_s;
    // Asking for one supplier's reagents with none chosen yields nothing, not the whole list.
    QTest::newRow("no supplier chosen") << u"谷丙"_s << true << false << u""_s;
}

void TestPurchasePicker::search() {
    QFETCH(QString, typed);
    QFETCH(bool, onlySupplier);
    QFETCH(bool, supplierChosen);
    QFETCH(QString, expected);
    TestData data;
    const Catalogue c(data.db());
    // The supplier's id exists only once Catalogue has filled the database, so the data rows carry
    // a flag in its place.
    const std::optional<qint64> chosen =
        supplierChosen ? std::optional<qint64>(c.supplier) : std::nullopt;
    // Qualified because the slot named search hides the namespace function.
    QCOMPARE(names(PurchasePicker::search(data.db(), typed, onlySupplier, chosen)), expected);
}

void TestPurchasePicker::supplierListAndExtras() {
    TestData data;
    const Catalogue c(data.db());
    data.db().execute(u"UPDATE 供应商 SET 停用 = '停用' WHERE 供应商ID = ?"_s, {c.other});
    QCOMPARE(suppliers(data.db()).size(), 2); // retired suppliers too
    const QList<Reagent> found = ofSupplier(data.db(), c.supplier);
    QCOMPARE(names(found), u"谷丙转氨酶,试剂_50%"_s);
    QCOMPARE(found[0].manufacturerName, u"罗氏诊断"_s);
    // Stock of both lots; the latest receipt's price, whoever supplied it.
    const Extras alt = extrasOf(data.db(), c.alt);
    QCOMPARE(alt.stock, u"10"_s);
    QCOMPARE(alt.price, u"3.5"_s);
    const Extras odd = extrasOf(data.db(), c.odd);
    QCOMPARE(odd.stock, QString());
    QCOMPARE(odd.price, QString());
}

QTEST_GUILESS_MAIN(TestPurchasePicker)
#include "test_purchase_picker.moc"
