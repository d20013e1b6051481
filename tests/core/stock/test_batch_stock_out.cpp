/*
 * Tests issuing a whole receipt in one go: the commit either empties all lots of the receipt, with
 * one issue line and one trail record per lot, or it changes nothing. receive() books the receipt,
 * request() fills in a complete request for it, and the local commit() adds the session, the
 * moment and a fixed answer to the expiry question. Most tests then spoil one part of this set-up
 * and look at the step, the message and what is left in the database.
 */
#include "core/app/schema.h"
#include "core/stock/batch_stock_out.h"
#include "core/stock/lot_draw.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using Edit = std::function<void(BatchStockOut::Request&)>;

// Test data columns store their values as QVariant, so both types need a metatype, and the macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(BatchStockOut::Step)

namespace {

// Handed to the commit as the current time. It falls on the request's own date, so the day of
// issue is 30 June 2015 throughout.
const QDateTime moment(QDate(2015, 6, 30), QTime(9, 0));
const QString receiptNumber = u"[入]20150601-001"_s;

// A receipt of three reagents (10, 20 and 30 boxes); the second expires on `secondExpiry`.
QList<qint64> receive(ReagentDatabase& db, const QDate& secondExpiry = {2016, 1, 1}) {
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    const qint64 supplier = StockFixture::addSupplier(db, u"华东医药"_s);
    QList<qint64> lots;
    const QStringList names{u"谷丙转氨酶"_s, u"总胆红素"_s, u"肌酐"_s};
    for (int i = 0; i < names.size(); ++i) {
        StockFixture::Receipt r;
        r.reagent = StockFixture::addReagent(db, names[i], u"P"_s + QString::number(i), maker);
        r.quantity = 10.0 * (i + 1);
        r.price = 2.5;
        r.date = QDate(2015, 6, 1);
        r.expiry = i == 1 ? secondExpiry : QDate(2016, 1, 1);
        r.supplier = supplier;
        r.number = receiptNumber;
        lots << StockFixture::addLot(db, r);
    }
    return lots;
}

// Returns a request that goes through with the receipt of receive(); tests reset single fields to
// provoke a refusal.
BatchStockOut::Request request() {
    BatchStockOut::Request r;
    r.receipt = receiptNumber;
    r.department = u"检验科"_s;
    r.person = u"张三"_s;
    r.documentNumber = u"[出]20150630-001"_s;
    r.date = QDate(2015, 6, 30);
    return r;
}

// The callback plays the user: it counts each question in `asked`, if given, and returns the fixed
// answer.
BatchStockOut::Result commit(TestData& data, const BatchStockOut::Request& r, bool answer = true,
                             int* asked = nullptr) {
    return BatchStockOut::commit(data.db(), data.app().session, moment, r, [&](const Message&) {
        if (asked)
            ++*asked;
        return answer;
    });
}

void issue(ReagentDatabase& db, qint64 lotId, double quantity) {
    LotDraw::Line line;
    line.lotId = lotId;
    line.quantity = quantity;
    line.documentNumber = u"[出]20150610-001"_s;
    line.date = QDate(2015, 6, 10);
    line.operatorId = 1;
    QVERIFY(LotDraw::draw(db, line).status == LotDraw::Status::Done);
}

// A text picture of the database: one entry per movement with its flag, per lot with its quantity,
// and per trail record. An added or removed row or a changed quantity alters it. ORDER BY fixes
// the order, as UNION ALL promises none.
const QString everything =
    u"SELECT 'v' || CAST(变动ID AS TEXT) || 变动标志 FROM 试剂变动 UNION ALL"
    " SELECT 'l' || CAST(库存ID AS TEXT) || CAST(数量 AS TEXT) FROM 库存表"
    " UNION ALL SELECT 'a' || CAST(日志ID AS TEXT) FROM 操作日志 ORDER BY 1"_s;

} // namespace

class TestBatchStockOut : public QObject {
    Q_OBJECT
private slots:
    void issuesTheWholeReceipt();
    void receiptLinesShowWhatRemains();
    void refusals_data();
    void refusals();
    void expiredLotAsks_data();
    void expiredLotAsks();
    void faultInTheMiddleLeavesNothing();
};

void TestBatchStockOut::issuesTheWholeReceipt() {
    TestData data;
    const QList<qint64> lots = receive(data.db());
    const BatchStockOut::Result r = commit(data, request());
    QVERIFY2(r.ok, qPrintable(r.message.text));
    QCOMPARE(r.message.text, u"入库单号为〖[入]20150601-001〗的试剂已批量出库成功！"_s);
    QCOMPARE(r.issued, 3);
    // Emptied lots leave the table altogether. The compare after this builds its expected text
    // from the receipt lines (flag '1'), so each issue line (flag '2') must point to its receipt
    // line through 入库ID and carry the same quantity.
    QCOMPARE(data.db().scalar(u"SELECT COUNT(*) FROM 库存表"_s).toInt(), 0);
    // One issue line per lot, in full, under the page's number and date, with the lot's values.
    QCOMPARE(
        data.joined(u"SELECT CAST(入库ID AS TEXT) || '|' || CAST(数量 AS TEXT) || '|' ||"
                    " 单号 || '|' || CAST(登记日期 AS TEXT) || '|' || 认领部门 || '|' || 认领人"
                    " || '|' || 存放地点 || '|' || CAST(操作者ID AS TEXT) FROM 试剂变动"
                    " WHERE 变动标志 = '2' ORDER BY 变动ID"_s),
        data.joined(u"SELECT CAST(变动ID AS TEXT) || '|' || CAST(数量 AS TEXT) ||"
                    " '|[出]20150630-001|2015-06-30|检验科|张三|冷藏柜|1' FROM 试剂变动"
                    " WHERE 变动标志 = '1' ORDER BY 变动ID"_s));
    QCOMPARE(data.joined(u"SELECT 操作 FROM 操作日志 ORDER BY 日志ID"_s),
             u"批量出库,批量出库,批量出库"_s);
    QVERIFY(
        data.joined(u"SELECT 修改后 FROM 操作日志 ORDER BY 日志ID"_s)
            .startsWith(u"试剂：谷丙转氨酶；批号：B1；数量：10盒；单价：2.50；领取部门：检验科"_s));
    Q_UNUSED(lots);
}

void TestBatchStockOut::receiptLinesShowWhatRemains() {
    TestData data;
    const QList<qint64> lots = receive(data.db());
    // The second lot held 20, so 15.5 remain and one drawn line is counted; the other two lots
    // stay untouched.
    issue(data.db(), lots[1], 4.5);
    const QList<BatchStockOut::ReceiptLine> lines =
        BatchStockOut::receiptLines(data.db(), receiptNumber);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].lot.lotId, lots[0]);
    QCOMPARE(lines[1].lot.quantity, 15.5);
    QCOMPARE(lines[1].drawnLines, 1);
    QCOMPARE(lines[2].drawnLines, 0);
    QCOMPARE(lines[2].lot.name, u"肌酐"_s);
    QCOMPARE(lines[2].lot.storagePlace, u"冷藏柜"_s);
}

void TestBatchStockOut::refusals_data() {
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("drawFromLot"); // -1: none
    QTest::addColumn<BatchStockOut::Step>("step");
    QTest::addColumn<QString>("message");
    QString noBatch = Schema::allRights;
    // The character at index 6 switches the batch right; '0' takes it away and leaves the other
    // rights in place.
    noBatch[6] = u'0';
    const QString all = Schema::allRights;
    using S = BatchStockOut::Step;
    // Each row also breaks the next check, so the order of the checks is tested too.
    QTest::newRow("no right")
        << noBatch << Edit([](auto& r) { r.receipt.reset(); }) << -1 << S::Permission
        << u"用户〖管理员〗目前没有批量出库的权限，如果要使用本功能请与管理员联系！"_s;
    QTest::newRow("no receipt") << all << Edit([](auto& r) {
        r.receipt.reset();
        r.department.reset();
    }) << -1 << S::Receipt << u"请选择要批量出库的〖试剂入库单号〗！"_s;
    QTest::newRow("no department") << all << Edit([](auto& r) {
        r.department.reset();
        r.person.reset();
    }) << 1 << S::Department << u"请选择出库领取部门后再进行〖试剂出库〗操作!"_s;
    QTest::newRow("no person") << all << Edit([](auto& r) { r.person.reset(); }) << 1 << S::Person
                               << u"请选择出库领取人员后再进行〖试剂出库〗操作！"_s;
    // One box drawn from 20 is enough to refuse the whole batch, and the message names that lot's
    // reagent.
    QTest::newRow("second lot drawn on") << all << Edit([](auto&) {}) << 1 << S::Used
                                         << u"〖总胆红素〗有出库或报损记录,不能进入批量出库操作!"_s;
    // receive() books nothing under this number, so no lot is found for it.
    QTest::newRow("nothing left") << all << Edit([](auto& r) { r.receipt = u"[入]20150602-001"_s; })
                                  << -1 << S::Empty
                                  << u"入库单号为〖[入]20150602-001〗的试剂已没有可出库的库存！"_s;
}

void TestBatchStockOut::refusals() {
    QFETCH(QString, permissions);
    QFETCH(Edit, edit);
    QFETCH(int, drawFromLot);
    QFETCH(BatchStockOut::Step, step);
    QFETCH(QString, message);
    TestData data(permissions);
    const QList<qint64> lots = receive(data.db());
    if (drawFromLot >= 0)
        issue(data.db(), lots[drawFromLot], 1);
    // Taken after issue(), so the prepared draw belongs to the baseline and only the commit can
    // cause a difference.
    const QString before = data.joined(everything);
    BatchStockOut::Request r = request();
    edit(r);
    const BatchStockOut::Result result = commit(data, r);
    QCOMPARE(result.step, step);
    QVERIFY(!result.ok);
    QCOMPARE(result.message.text, message);
    QCOMPARE(data.joined(everything), before);
}

void TestBatchStockOut::expiredLotAsks_data() {
    QTest::addColumn<QDate>("secondExpiry");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("issued");
    QTest::newRow("expired yesterday, yes") << QDate(2015, 6, 29) << true << 1 << 3;
    // One declined lot stops all three: 0 are issued, not 2.
    QTest::newRow("expired yesterday, no") << QDate(2015, 6, 29) << false << 1 << 0;
    // A lot may still be issued on its expiry day without asking. The answer is false here, so a
    // question asked by mistake would also show as 0 issued.
    QTest::newRow("expires today: no question") << QDate(2015, 6, 30) << false << 0 << 3;
}

void TestBatchStockOut::expiredLotAsks() {
    QFETCH(QDate, secondExpiry);
    QFETCH(bool, answer);
    QFETCH(int, asked);
    QFETCH(int, issued);
    TestData data;
    receive(data.db(), secondExpiry);
    int questions = 0;
    const BatchStockOut::Result r = commit(data, request(), answer, &questions);
    QCOMPARE(questions, asked);
    QCOMPARE(r.issued, issued);
    QCOMPARE(data.db().scalar(u"SELECT COUNT(*) FROM 试剂变动 WHERE 变动标志 = '2'"_s).toInt(),
             issued);
}

// The trigger lets two trail records in, at counts 0 and 1, and raises at the third, when the
// count is 2. This relies on receive() leaving the trail empty.
void TestBatchStockOut::faultInTheMiddleLeavesNothing() {
    TestData data;
    receive(data.db());
    // The third line's trail record fails: the two lines before it must go too.
    QVERIFY(data.db().execute(
        data.onPostgreSql()
            ? u"CREATE FUNCTION 第三条() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN IF (SELECT"
              " COUNT(*) FROM 操作日志) >= 2 THEN RAISE EXCEPTION 'fault'; END IF; RETURN NEW;"
              " END$$"_s
            : u"CREATE TRIGGER 第三条 BEFORE INSERT ON 操作日志 WHEN (SELECT COUNT(*) FROM "
              u"操作日志)"
              " >= 2 BEGIN SELECT RAISE(ABORT, 'fault'); END"_s));
    // PostgreSQL needs the function first and then a trigger that calls it; for SQLite the
    // statement above was already the whole trigger.
    if (data.onPostgreSql())
        QVERIFY(data.db().execute(u"CREATE TRIGGER 第三条 BEFORE INSERT ON 操作日志 FOR EACH ROW"
                                  " EXECUTE FUNCTION 第三条()"_s));
    const QString before = data.joined(everything);
    const BatchStockOut::Result r = commit(data, request());
    QVERIFY(!r.ok);
    // Step::Write tells a failed write from a refused check, and the unchanged snapshot shows that
    // the lines already written were rolled back.
    QCOMPARE(r.step, BatchStockOut::Step::Write);
    QCOMPARE(data.joined(everything), before);
}

QTEST_GUILESS_MAIN(TestBatchStockOut)
#include "test_batch_stock_out.moc"
