/*
 * Commits stock issues through StockOut::commit against a test database and checks the result, the
 * message and the rows left behind. issue() writes a maker, a reagent, a supplier and one received
 * lot, and returns a request that would succeed as it stands. A test then alters the request or
 * the database and commits with the fixed day 30 June 2015. A refused or failed commit must leave
 * the movement table 试剂变动 and the stock table 库存表 as they were. The last test commits from two
 * threads and balances the issued sum against the rest of the lot.
 */
#include "core/app/formats.h"
#include "core/app/schema.h"
#include "core/stock/lot_draw.h"
#include "core/stock/stock_out.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using Edit = std::function<void(StockOut::Request&)>;

// Test data columns carry their values through Qt's meta-type system; these three types are
// columns in refusals_data().
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(StockOut::Step)
Q_DECLARE_METATYPE(MessageIcon)

namespace {

// The keys stay beside the request, so a test can still find the lot and compare the written line
// after it has changed the request.
struct Issue {
    qint64 reagent = 0;
    qint64 supplier = 0;
    qint64 maker = 0;
    qint64 lotId = 0;
    StockOut::Request request;
};

// A lot of 10 boxes at 12.5, received on 1 June, and a complete issue of 3 from it.
Issue issue(ReagentDatabase& db, double lotQuantity = 10, const QDate& expiry = {2016, 6, 1}) {
    Issue i;
    // The reagent row needs the maker's key, and the receipt needs the keys of the reagent and the
    // supplier, so the order is fixed.
    i.maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    i.reagent = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, i.maker);
    i.supplier = StockFixture::addSupplier(db, u"华东医药"_s);
    StockFixture::Receipt receipt;
    receipt.reagent = i.reagent;
    receipt.quantity = lotQuantity;
    receipt.price = 12.5;
    receipt.date = QDate(2015, 6, 1);
    receipt.expiry = expiry;
    receipt.supplier = i.supplier;
    // The Receipt overload also writes a stock-in line, so 试剂变动 holds one row before the test
    // commits anything.
    i.lotId = StockFixture::addLot(db, receipt);
    StockOut::Request& q = i.request;
    q.listedLots = 1;
    // Read back from the database after the insert, as a snapshot. A test that changes the stock
    // later leaves this copy stale.
    q.lot = Lots::find(db, i.lotId);
    q.department = u"检验科"_s;
    q.person = u"张三"_s;
    q.documentNumber = u"[出]20150630-001"_s;
    q.date = QDate(2015, 6, 30);
    q.quantity = u"3"_s;
    return i;
}

// The table name is joined into the SQL because a placeholder cannot stand for an identifier; pass
// fixed names only.
int count(ReagentDatabase& db, const QString& table) {
    return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

// The result is invalid when the lot has no row, which is how the tests tell a deleted lot from
// one with a quantity.
QVariant lotQuantity(ReagentDatabase& db, qint64 lotId) {
    return db.scalar(u"SELECT 数量 FROM 库存表 WHERE 入库ID = ?"_s, {lotId});
}

// Passed to commit as the current day, so the expiry cases do not depend on the date of the
// machine.
const QDate today(2015, 6, 30);

// The callback plays the user: it gives the same answer to whatever question the commit raises.
// With the default expiry of 1 June 2016 the lot is still good on the fixed day.
StockOut::Result commit(TestData& data, const StockOut::Request& request, bool answer = true,
                        int* asked = nullptr) {
    return StockOut::commit(data.db(), data.app().session, request, today, [&](const Message&) {
        if (asked)
            ++*asked;
        return answer;
    });
}

const QString notAboveZero = u"出库数量负数或0，否则会引起软件出错！"_s;

} // namespace

// QtTest runs the private slots as tests and calls the slot with the suffix _data first to fill
// the table for its partner.
class TestStockOut : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void remainders_data();
    void remainders();
    void lineCopiesTheLot();
    void freshLotDecides();
    void expiredLotAsks_data();
    void expiredLotAsks();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void twoWorkstationsNeverOverdraw();
};

void TestStockOut::refusals_data() {
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<StockOut::Step>("step");
    QTest::addColumn<QString>("message");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QString>("title");
    const QString all = Schema::allRights;
    QString noStockOut = all;
    // The stock-out right is the character at index 5 of the rights string; '0' withdraws it and
    // leaves the other rights in place.
    noStockOut[5] = u'0';
    const QString ascii = Titles::friendlyAscii;
    // The Edit parameter turns each generic lambda into the column's type. The defaults fit most
    // refusals; the missing right has another title and the excess another icon.
    const auto row = [&](const char* name, const QString& rights, Edit edit, StockOut::Step step,
                         const QString& message, MessageIcon icon = MessageIcon::Information,
                         const QString& title = Titles::friendlyAscii) {
        QTest::newRow(name) << rights << edit << step << message << icon << title;
    };
    // Each row also breaks the next check, so the order of the checks is tested too.
    row(
        "no right", noStockOut, [](auto& q) { q.listedLots = 0; }, StockOut::Step::Permission,
        u"用户〖管理员〗目前没有试剂出库的权限，如果要使用本功能请与管理员联系！"_s,
        MessageIcon::Information, Titles::friendlyFullWidth);
    row(
        "no lots listed", all,
        [](auto& q) {
            q.listedLots = 0;
            q.department.reset();
        },
        StockOut::Step::NoLots, u"目前没有可出库的库存试剂！"_s);
    row(
        "no department", all,
        [](auto& q) {
            q.department.reset();
            q.person.reset();
        },
        StockOut::Step::Department, u"请选择出库领取部门后再进行〖试剂出库〗操作!"_s);
    row(
        "no person", all,
        [](auto& q) {
            q.person.reset();
            q.lot.reset();
        },
        StockOut::Step::Person, u"请选择出库领取人员后再进行〖试剂出库〗操作！"_s);
    row(
        "no lot", all,
        [](auto& q) {
            q.lot.reset();
            q.quantity.clear();
        },
        StockOut::Step::Lot, u"请在试剂检索表格中选择出库试剂后再进行〖试剂出库〗操作！"_s);
    // Blanks alone count as no quantity and get their own step, not the one for a quantity of
    // zero.
    row(
        "empty quantity", all, [](auto& q) { q.quantity = u"  "_s; }, StockOut::Step::EmptyQuantity,
        u"请选择出库试剂数量后再进行〖试剂出库〗操作！"_s);
    // 1e309 is beyond the range of a double. 0.00000001 is above zero but still refused: it is
    // smaller than the 0.00000005 that remainders_data() treats as within the tolerance.
    for (const char* typed : {"0", "-1", "abc", "1e309", "NaN", "0.00000001"}) {
        const QString text = QString::fromLatin1(typed);
        // The stream operator needs the column's exact type, so the lambda is wrapped in Edit
        // here. It captures text by value because it runs after the loop has ended.
        QTest::addRow("quantity \"%s\"", typed)
            << all << Edit([text](auto& q) { q.quantity = text; }) << StockOut::Step::Quantity
            << notAboveZero << MessageIcon::Information << ascii;
    }
    row(
        "more than the lot", all, [](auto& q) { q.quantity = u"10.5"_s; }, StockOut::Step::Excess,
        u"〖谷丙转氨酶〗只有10盒库存,出库数量不能大于库存数量!"_s, MessageIcon::Exclamation);
}

void TestStockOut::refusals() {
    QFETCH(QString, permissions);
    QFETCH(Edit, edit);
    QFETCH(StockOut::Step, step);
    QFETCH(QString, message);
    QFETCH(MessageIcon, icon);
    QFETCH(QString, title);
    TestData data(permissions);
    Issue i = issue(data.db());
    // The edit comes last, on a complete request, so nothing but the row's own changes can cause
    // the refusal.
    edit(i.request);
    const StockOut::Result result = commit(data, i.request);
    QVERIFY(!result.ok);
    QCOMPARE(result.step, step);
    QCOMPARE(result.message.text, message);
    QCOMPARE(result.message.icon, icon);
    QCOMPARE(result.message.title, title);
    QCOMPARE(count(data.db(), u"试剂变动"_s), 1); // the receipt alone
    QCOMPARE(lotQuantity(data.db(), i.lotId).toDouble(), 10.0);
}

// The column written is the quantity expected in the movement line, and left is what the lot
// should hold afterwards.
void TestStockOut::remainders_data() {
    QTest::addColumn<double>("lot");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("written");
    QTest::addColumn<QVariant>("left"); // invalid: the lot is deleted
    QTest::newRow("10 - 0.3 keeps 9.7") << 10.0 << u"0.3"_s << 0.3 << QVariant(9.7);
    // Six significant digits would turn 1234567 into 1234570, so this row catches a remainder that
    // is shortened on its way to the database.
    QTest::newRow("large lot keeps its digits")
        << 1234568.0 << u"1"_s << 1.0 << QVariant(1234567.0);
    QTest::newRow("exactly the lot") << 10.0 << u"10"_s << 10.0 << QVariant();
    QTest::newRow("a lot of 0.3, all of it") << 0.3 << u"0.3"_s << 0.3 << QVariant();
    // The request exceeds the lot by 0.00000005. It is accepted, the line keeps the typed amount,
    // and the lot is deleted instead of going below zero.
    QTest::newRow("within the tolerance above the lot")
        << 10.0 << u"10.00000005"_s << 10.00000005 << QVariant();
    // Here 0.00000005 would remain, too little to count as stock, so the lot is deleted as well.
    QTest::newRow("within the tolerance below the lot")
        << 10.0 << u"9.99999995"_s << 9.99999995 << QVariant();
    // The full-width ２ is read as 2 and the unit after the number is ignored: 2.5 is issued and 10
    // - 2.5 = 7.5 remains.
    QTest::newRow("full-width, leading number") << 10.0 << u"２.5盒"_s << 2.5 << QVariant(7.5);
}

void TestStockOut::remainders() {
    QFETCH(double, lot);
    QFETCH(QString, typed);
    QFETCH(double, written);
    QFETCH(QVariant, left);
    TestData data;
    Issue i = issue(data.db(), lot);
    i.request.quantity = typed;
    const StockOut::Result result = commit(data, i.request);
    QVERIFY2(result.ok, qPrintable(result.message.text));
    QCOMPARE(result.message.text, u"试剂〖谷丙转氨酶〗已成功出库！"_s);
    QCOMPARE(result.message.title, Titles::friendlyFullWidth);
    QCOMPARE(data.db()
                 .scalar(u"SELECT 数量 FROM 试剂变动 WHERE 变动ID = ?"_s, {result.movementId})
                 .toDouble(),
             written);
    const QVariant stored = lotQuantity(data.db(), i.lotId);
    // Whether the row exists is compared first, since an invalid value would read as 0 in the
    // number comparison.
    QCOMPARE(stored.isValid(), left.isValid());
    if (left.isValid()) {
        QCOMPARE(stored.toDouble(), left.toDouble()); // exactly, not 9.699999999999999
        // QCOMPARE accepts doubles that are very close, so the formatted texts are compared too.
        QCOMPARE(Format::plainNumber(stored.toDouble()), Format::plainNumber(left.toDouble()));
    }
}

void TestStockOut::lineCopiesTheLot() {
    TestData data;
    Issue i = issue(data.db());
    // The list the user chose from is stale: only the key may count.
    i.request.lot->reagentId = 999;
    i.request.lot->price = 1;
    i.request.lot->batch = u"OTHER"_s;
    // An apostrophe would end an SQL literal if the name were pasted into the statement; it must
    // arrive in the line unchanged.
    i.request.department = u"检验'科"_s;
    const StockOut::Result result = commit(data, i.request);
    QVERIFY(result.ok);
    QSqlQuery m = data.db().run(u"SELECT 变动标志, 单号, 发票号, 登记日期, 试剂ID, 批号, 有效期,"
                                " 数量, 单价, 认领部门, 认领人, 供应商ID, 操作者ID, 存放地点,"
                                " 厂家ID, 报损原因, 入库ID FROM 试剂变动 WHERE 变动ID = ?"_s,
                                {result.movementId});
    QVERIFY(m.next());
    // In the order of the SELECT above. The batch B1 and the place 冷藏柜 are defaults of
    // StockFixture::Receipt; the price is the received 12.5, not the 1 in the stale request.
    const QVariantList expected{u"2"_s,
                                u"[出]20150630-001"_s,
                                u""_s,
                                u"2015-06-30"_s,
                                i.reagent,
                                u"B1"_s,
                                u"2016-06-01"_s,
                                3.0,
                                12.5,
                                u"检验'科"_s,
                                u"张三"_s,
                                i.supplier,
                                1,
                                u"冷藏柜"_s,
                                i.maker,
                                u""_s,
                                i.lotId};
    // Both sides are compared as text, so the type the driver returns for a column does not
    // matter; 3.0 reads as "3".
    for (int c = 0; c < expected.size(); ++c)
        QCOMPARE(m.value(c).toString(), expected[c].toString());
    QCOMPARE(lotQuantity(data.db(), i.lotId).toDouble(), 7.0);
}

void TestStockOut::freshLotDecides() {
    TestData data;
    Issue i = issue(data.db());
    // Another workstation issued 6 since the list was read: the list still says 10.
    QVERIFY(data.db().execute(u"UPDATE 库存表 SET 数量 = 4 WHERE 入库ID = ?"_s, {i.lotId}));
    // 5 would fit the 10 in the request's copy but not the 4 now stored, so the refusal shows
    // which of them counts.
    i.request.quantity = u"5"_s;
    StockOut::Result result = commit(data, i.request);
    QCOMPARE(result.step, StockOut::Step::Excess);
    QCOMPARE(result.message.text, u"〖谷丙转氨酶〗只有4盒库存,出库数量不能大于库存数量!"_s);
    // A result without a lot quantity becomes -1 and fails the comparison.
    QCOMPARE(result.lotQuantity.value_or(-1), 4.0);

    i.request.quantity = u"4"_s;
    QVERIFY(commit(data, i.request).ok);
    QVERIFY(!lotQuantity(data.db(), i.lotId).isValid());

    // Used up meanwhile: refused, nothing written.
    result = commit(data, i.request);
    QCOMPARE(result.step, StockOut::Step::LotGone);
    QVERIFY(result.message.text.startsWith(u"试剂〖谷丙转氨酶〗的这批库存已不存在"_s));
    // The receipt and the issue of 4; neither refusal added a line.
    QCOMPARE(count(data.db(), u"试剂变动"_s), 2);
}

void TestStockOut::expiredLotAsks_data() {
    QTest::addColumn<int>("expiresIn");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("written");
    // expiresIn counts days from the fixed day: -1 makes the lot expire on 29 June 2015.
    QTest::newRow("expired yesterday, declined") << -1 << false << 1 << false;
    QTest::newRow("expired yesterday, issued anyway") << -1 << true << 1 << true;
    // The question compares with the current moment, which is past the start of today.
    QTest::newRow("expires today: asked, declined") << 0 << false << 1 << false;
    QTest::newRow("expires tomorrow: not asked") << 1 << false << 0 << true;
}

void TestStockOut::expiredLotAsks() {
    QFETCH(int, expiresIn);
    QFETCH(bool, answer);
    QFETCH(int, asked);
    QFETCH(bool, written);
    TestData data;
    Issue i = issue(data.db(), 10, today.addDays(expiresIn));
    int questions = 0;
    // Kept for the checks below, which is why this test calls StockOut::commit directly and not
    // through the helper.
    Message question;
    const StockOut::Result result =
        StockOut::commit(data.db(), data.app().session, i.request, today, [&](const Message& m) {
            ++questions;
            question = m;
            return answer;
        });
    QCOMPARE(questions, asked);
    if (asked) {
        QCOMPARE(question.text, u"〖谷丙转氨酶〗已过期，建议你使用〖试剂报损〗功能进行报损！"
                                u"是否继续执行〖试剂出库〗操作？"_s);
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        QCOMPARE(question.icon, MessageIcon::Exclamation);
    }
    QCOMPARE(result.ok, written);
    QCOMPARE(count(data.db(), u"试剂变动"_s), written ? 2 : 1);
}

void TestStockOut::failedWriteLeavesNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("the line cannot be inserted") << u"insert"_s;
    QTest::newRow("the lot change would touch two rows") << u"two lots"_s;
}

void TestStockOut::failedWriteLeavesNothing() {
    QFETCH(QString, fault);
    TestData data;
    Issue i = issue(data.db());
    // The second case needs two rows with the same 入库ID. The unique index would reject the added
    // row, so it is dropped first, and && keeps that order.
    if (fault == u"insert"_s)
        data.failInsertsInto(u"试剂变动"_s);
    else // as a database of an earlier version, without the unique lot key, may hold them
        QVERIFY(data.db().execute(u"DROP INDEX 库存表_入库ID_唯一"_s) &&
                data.db().execute(u"INSERT INTO 库存表 (试剂ID, 数量, 入库ID) VALUES (?, 100, ?)"_s,
                                  {i.reagent, i.lotId}));
    const StockOut::Result result = commit(data, i.request);
    QCOMPARE(result.step, StockOut::Step::Write);
    QCOMPARE(result.message.text, u"试剂〖谷丙转氨酶〗出库失败！"_s);
    QCOMPARE(count(data.db(), u"试剂变动"_s), 1);
    // The stock must be untouched: 10 in the first case, 10 + 100 = 110 with the added row in the
    // second.
    QCOMPARE(data.db().scalar(u"SELECT SUM(数量) FROM 库存表"_s).toDouble(),
             fault == u"insert"_s ? 10.0 : 110.0);
}

// Two workstations issue from one lot at once, each on its own connection, many times over.
void TestStockOut::twoWorkstationsNeverOverdraw() {
    TestData data;
    Issue i = issue(data.db(), 50);
    // Built before the threads start and const, so both can read it without a lock.
    const StockOut::Request request = [&] {
        StockOut::Request r = i.request;
        r.quantity = u"0.7"_s;
        return r;
    }();
    // Both threads may count here. They use no QtTest macros; the checks wait until the threads
    // have been joined.
    std::atomic<int> unexpected{0};
    const auto workstation = [&](const QString& name) {
        // Opened inside the thread that uses it, because a Qt SQL connection belongs to the thread
        // that created it.
        const auto db = data.app().openDatabase(name);
        for (int n = 0; n < 45; ++n) {
            const StockOut::Result r = StockOut::commit(*db, data.app().session, request, today,
                                                        [](const Message&) { return true; });
            // Once too little is left, Excess or LotGone is the expected answer. Any other
            // failure, such as one while writing, is counted.
            if (!r.ok && r.step != StockOut::Step::Excess && r.step != StockOut::Step::LotGone)
                ++unexpected;
        }
    };
    std::thread first(workstation, u"出库窗口一"_s);
    std::thread second(workstation, u"出库窗口二"_s);
    // Both joins must come before the sums are read and before the locals captured by reference go
    // out of scope.
    first.join();
    second.join();
    QCOMPARE(unexpected.load(), 0);
    const double issued =
        data.db().scalar(u"SELECT SUM(数量) FROM 试剂变动 WHERE 变动标志 = '2'"_s).toDouble();
    const QVariant left = lotQuantity(data.db(), i.lotId);
    QVERIFY(!left.isValid() || left.toDouble() >= 0);
    QVERIFY(issued <= 50 + Format::tolerance);
    // Rounding removes the error that builds up when many doubles are added: 71 issues of 0.7 make
    // 49.7, and with the 0.3 left that is 50.
    QCOMPARE(Format::lotQuantity(issued + left.toDouble()), 50.0);
    // 90 attempts of 0.7 against 50: the lot ends with what no issue of 0.7 fits in.
    QCOMPARE(Format::lotQuantity(left.toDouble()), 0.3);
}

QTEST_GUILESS_MAIN(TestStockOut)
#include "test_stock_out.moc"
