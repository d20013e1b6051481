/*
 * Runs the stock-in search against a small catalogue in a fresh database. Typed text is first
 * normalised, then classed as name, bar code or pinyin, and the class steers both the search and
 * the exact match. The tests that need rows build their own TestData and Catalogue, so nothing
 * carries over between them, and the ids kept in Catalogue feed the movement lines. The current
 * date is a constant handed to the search, which lets the one-year limit be tested to the day.
 */
#include "core/stock/stock_in_search.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace StockInSearch;

// QFETCH reads the enum columns back out of a QVariant, which needs the type declared here.
Q_DECLARE_METATYPE(StockInSearch::SearchClass)

namespace {

const QDate today(2015, 6, 30);

// Sorted by pinyin the four reagents are GBJK, GBZAM, SJ_50%, YGBMKY, and the expected lists below
// follow that order.
struct Catalogue {
    explicit Catalogue(ReagentDatabase& db) {
        const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
        alt = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker, u"690123"_s);
        hbs = StockFixture::addReagent(db, u"乙肝表面抗原"_s, u"YGBMKY"_s, maker, u"690456"_s,
                                       u"免疫"_s);
        // Name and pinyin hold _ and %, the wildcards of SQL LIKE, so a search must take them as
        // plain characters.
        odd = StockFixture::addReagent(db, u"试剂_50%"_s, u"SJ_50%"_s, maker);
        // Shares 谷丙 and the letter G with the active reagent, so only its state "0" can keep it
        // out of a result.
        retired =
            StockFixture::addReagent(db, u"谷丙旧款"_s, u"GBJK"_s, maker, {}, u"生化"_s, u"0"_s);
        supplier = StockFixture::addSupplier(db, u"华东医药"_s);
        other = StockFixture::addSupplier(db, u"国药控股"_s);
    }
    qint64 alt, hbs, odd, retired, supplier, other;
};

QStringList names(const ReagentList& reagents) {
    QStringList result;
    for (qsizetype row = 0; row < reagents.size(); ++row)
        result.append(reagents.text(row, ReagentList::Name));
    return result;
}

} // namespace

class TestStockInSearch : public QObject {
    Q_OBJECT
private slots:
    void classify_data();
    void classify();
    void search_data();
    void search();
    void restriction();
    void exactMatch_data();
    void exactMatch();
    void lastPrice();
    void lists();
};

void TestStockInSearch::classify_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<SearchClass>("expected");
    QTest::addColumn<QString>("text");
    QTest::newRow("chinese") << u"谷丙"_s << SearchClass::Name << u"谷丙"_s;
    QTest::newRow("digit") << u"69"_s << SearchClass::BarCode << u"69"_s;
    QTest::newRow("full-width digit") << u"６９"_s << SearchClass::BarCode << u"69"_s;
    // Blanks go from inside the text as well as from its ends, the ideographic one included.
    QTest::newRow("letters with blanks") << u" a b　c"_s << SearchClass::Pinyin << u"abc"_s;
    QTest::newRow("hyphen") << u"-ab"_s << SearchClass::None << u"-ab"_s;
    QTest::newRow("empty") << u"  "_s << SearchClass::None << u""_s;
}

void TestStockInSearch::classify() {
    QFETCH(QString, typed);
    QFETCH(SearchClass, expected);
    QFETCH(QString, text);
    QCOMPARE(normalised(typed), text);
    QCOMPARE(StockInSearch::classify(normalised(typed)), expected);
}

void TestStockInSearch::search_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("pinyin ignores case") << u"gbz"_s << QStringList{u"谷丙转氨酶"_s};
    QTest::newRow("retired not found") << u"谷丙"_s << QStringList{u"谷丙转氨酶"_s};
    QTest::newRow("bar code part") << u"690"_s << QStringList{u"谷丙转氨酶"_s, u"乙肝表面抗原"_s};
    QTest::newRow("underscore is itself") << u"SJ_"_s << QStringList{u"试剂_50%"_s};
    QTest::newRow("percent is itself") << u"J_50%"_s << QStringList{u"试剂_50%"_s};
    // As a wildcard, G%M would match both GBZAM and YGBMKY; as plain text it occurs in no code.
    QTest::newRow("wildcard finds nothing") << u"G%M"_s << QStringList{};
}

void TestStockInSearch::search() {
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    TestData data;
    Catalogue c(data.db());
    const QString text = normalised(typed);
    QCOMPARE(
        names(StockInSearch::search(data.db(), text, StockInSearch::classify(text), {}, today)),
        found);
}

void TestStockInSearch::restriction() {
    TestData data;
    Catalogue c(data.db());
    using StockFixture::addLine;
    // A lies exactly one year back, on 2014-06-30, and still counts. Each of the next three lines
    // misses for one reason only: B is a day too old, C came from another supplier, and D has flag
    // 2. E meets the conditions but belongs to the retired reagent.
    addLine(data.db(), {u"1"_s, u"A"_s, today.addYears(-1), c.alt, 1, 1, c.supplier});
    addLine(data.db(), {u"1"_s, u"B"_s, today.addYears(-1).addDays(-1), c.hbs, 1, 1, c.supplier});
    addLine(data.db(), {u"1"_s, u"C"_s, today, c.hbs, 1, 1, c.other});
    addLine(data.db(), {u"2"_s, u"D"_s, today, c.hbs, 1, 1, c.supplier});
    addLine(data.db(), {u"1"_s, u"E"_s, today, c.retired, 1, 1, c.supplier});
    const auto found = [&](Restriction r) {
        return names(StockInSearch::search(data.db(), u"G"_s, SearchClass::Pinyin, r, today));
    };
    QCOMPARE(found({true, c.supplier}), QStringList{u"谷丙转氨酶"_s});
    // Restricting without a chosen supplier finds nothing; it does not fall back to the whole
    // catalogue.
    QCOMPARE(found({true, std::nullopt}), QStringList{});
    QCOMPARE(found({false, std::nullopt}), (QStringList{u"谷丙转氨酶"_s, u"乙肝表面抗原"_s}));
    // The supplier's own list shows retired reagents too.
    QCOMPARE(names(fromSupplier(data.db(), c.supplier, today)),
             (QStringList{u"谷丙旧款"_s, u"谷丙转氨酶"_s}));
}

void TestStockInSearch::exactMatch_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<SearchClass>("searchClass");
    QTest::addColumn<int>("row");
    // The row is the index in the two-reagent list, and -1 stands for no match. The typed text is
    // passed as it is, so exactMatch must even out case, width and blanks itself.
    QTest::newRow("pinyin, other case") << u"gbzam"_s << SearchClass::Pinyin << 0;
    QTest::newRow("full-width and blanks") << u"ＧＢ ＺＡＭ"_s << SearchClass::Pinyin << 0;
    QTest::newRow("only contains") << u"GBZA"_s << SearchClass::Pinyin << -1;
    QTest::newRow("bar code") << u"690456"_s << SearchClass::BarCode << 1;
    QTest::newRow("name") << u"乙肝表面抗原"_s << SearchClass::Name << 1;
}

void TestStockInSearch::exactMatch() {
    QFETCH(QString, typed);
    QFETCH(SearchClass, searchClass);
    QFETCH(int, row);
    TestData data;
    Catalogue c(data.db());
    // The full list includes the retired reagent at row 0, so the two wanted ones are at 1 and 3.
    // Checking their names first makes a changed order fail there and not as a puzzling match
    // result.
    const ReagentList listed = all(data.db());
    ReagentList two; // 谷丙转氨酶 (GBZAM), 乙肝 (YGBMKY)
    two.append(listed.at(1));
    two.append(listed.at(3));
    QCOMPARE(names(two), (QStringList{u"谷丙转氨酶"_s, u"乙肝表面抗原"_s}));
    QCOMPARE(StockInSearch::exactMatch(two, searchClass, typed).value_or(-1), row);
}

void TestStockInSearch::lastPrice() {
    TestData data;
    Catalogue c(data.db());
    QCOMPARE(StockInSearch::lastPrice(data.db(), c.alt), std::nullopt);
    using StockFixture::addLine;
    // The latest receipt date wins, whatever the order of entry: D is entered after C but is
    // older. B and C share 1 June, and the later entry gives 9.5. E is newer than both, yet its
    // flag 2 keeps its price of 1.0 out.
    addLine(data.db(), {u"1"_s, u"A"_s, {2015, 5, 1}, c.alt, 1, 7.5});
    addLine(data.db(), {u"1"_s, u"B"_s, {2015, 6, 1}, c.alt, 1, 8.5});
    addLine(data.db(), {u"1"_s, u"C"_s, {2015, 6, 1}, c.alt, 1, 9.5});
    addLine(data.db(), {u"1"_s, u"D"_s, {2015, 4, 1}, c.alt, 1, 6.5});
    addLine(data.db(), {u"2"_s, u"E"_s, {2015, 6, 30}, c.alt, 1, 1.0});
    QCOMPARE(StockInSearch::lastPrice(data.db(), c.alt), std::optional<double>(9.5));
}

void TestStockInSearch::lists() {
    TestData data;
    Catalogue c(data.db());
    QCOMPARE(names(ofGroup(data.db(), u"免疫"_s)), QStringList{u"乙肝表面抗原"_s});
    // Three reagents are in 生化, yet the group is listed once.
    QCOMPARE(groups(data.db()), (QStringList{u"免疫"_s, u"生化"_s}));
    QCOMPARE(all(data.db()).size(), 4);
    const ReagentCatalog::Reagent second = all(data.db()).at(1);
    QCOMPARE(second.manufacturerName, u"罗氏诊断"_s);
    QCOMPARE(second.name, u"谷丙转氨酶"_s);
    QCOMPARE(second.barCode, u"690123"_s);
}

QTEST_GUILESS_MAIN(TestStockInSearch)
#include "test_stock_in_search.moc"
