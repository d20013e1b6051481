/*
 * Checks that purchase orders survive saving, opening, rewriting and deleting, and that a failed
 * save leaves nothing behind. Tests that touch the database build their own TestData, save through
 * saveNew with its clock and session, then read the result back through open, history or plain
 * SQL. An order has a row id and a number made from the clock's second; two orders can share a
 * number, and the tests show that the id decides which one changes.
 */
#include "core/purchasing/purchase_orders.h"
#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace PurchaseOrders;

namespace {

// The cells are filled by position, so their order must match the columns of Line. Quantity, price
// and amount are texts, which lets a test pass an empty cell.
Line line(int number, const QString& name, const QString& quantity, const QString& price,
          const QString& amount, const QString& remark = {}) {
    return {QString::number(number),
            name,
            u"100T"_s,
            u"罗氏"_s,
            u"华东医药"_s,
            u"3"_s,
            quantity,
            price,
            u"盒"_s,
            amount,
            remark};
}

// Names run from 试剂1 to 试剂10, so failLineNamed can pick one in the middle; each amount agrees with
// its cells, 2 × 1.5 = 3.
QList<Line> tenLines() {
    QList<Line> lines;
    for (int i = 1; i <= 10; ++i)
        lines.append(line(i, u"试剂%1"_s.arg(i), u"2"_s, u"1.5"_s, u"3"_s));
    return lines;
}

int count(TestData& data, const QString& table) {
    return data.db().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

// Inserting the line of that name fails, as a broken connection would fail half-way.
void failLineNamed(TestData& data, const QString& name) {
    // NEW is the row about to be inserted. The name is spliced between quotes, so it must not
    // contain an apostrophe.
    const QString condition = u"NEW.试剂名称 = '"_s + name + u"'"_s;
    // A PostgreSQL trigger calls a function, which has to exist first, hence two statements. The
    // other dialect holds the body in the trigger; its RAISE(ABORT) undoes just the failing insert
    // and keeps the transaction open, so earlier rows vanish only if the save rolls back.
    const bool made =
        data.onPostgreSql()
            ? data.db().execute(u"CREATE FUNCTION 中途故障() RETURNS trigger LANGUAGE plpgsql AS"
                                " $$BEGIN IF "_s +
                                condition +
                                u" THEN RAISE EXCEPTION 'fault'; END IF; RETURN NEW; END$$"_s) &&
                  data.db().execute(u"CREATE TRIGGER 中途故障 BEFORE INSERT ON 采购订单明细"
                                    " FOR EACH ROW EXECUTE FUNCTION 中途故障()"_s)
            : data.db().execute(u"CREATE TRIGGER 中途故障 BEFORE INSERT ON 采购订单明细 WHEN "_s +
                                condition + u" BEGIN SELECT RAISE(ABORT, 'fault'); END"_s);
    QVERIFY2(made, qPrintable(data.db().lastError()));
}

} // namespace

class TestPurchaseOrders : public QObject {
    Q_OBJECT
private slots:
    void amounts_data();
    void amounts();
    void saveAndOpen();
    void orderTime_data();
    void orderTime();
    void faultHalfWayWritesNothing();
    void rewrite();
    void rewriteOfDeletedOrderRefused();
    void removeOrder();
};

void TestPurchaseOrders::amounts_data() {
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("summary");
    // 12.5 + 7 + 0 = 19.5: the currency sign is ignored, and the empty amount adds nothing, though
    // its line is still counted among the three.
    QTest::newRow("plain and yuan")
        << QStringList{u"12.5"_s, u"￥7"_s, u""_s} << u"  本次有3条试剂采购记录,合计金额：￥19.5"_s;
    QTest::newRow("none") << QStringList{} << u"  本次有0条试剂采购记录,合计金额：￥0"_s;
}

void TestPurchaseOrders::amounts() {
    QFETCH(QStringList, amounts);
    QFETCH(QString, summary);
    QList<Line> lines;
    for (const QString& amount : amounts)
        lines.append(line(1, u"甲"_s, {}, {}, amount));
    QCOMPARE(listSummary(lines), summary);
    QCOMPARE(editedAmount(u"2.5"_s, u"3"_s), u"￥7.5"_s);
    QCOMPARE(editedAmount(u""_s, u"3"_s), u"￥0"_s);
}

void TestPurchaseOrders::saveAndOpen() {
    TestData data;
    // The quotes and the apostrophes would break SQL that joined these texts in unescaped, so they
    // must come back unchanged.
    const QList<Line> lines{line(1, u"O'Brien \"试剂\""_s, u"2"_s, u"1.5"_s, u"￥3"_s, u"it's"_s),
                            line(2, u"乙"_s, u""_s, u"4"_s, u""_s)};
    const SaveResult saved = saveNew(data.db(), data.app().session, data.clock(), lines);
    QVERIFY(saved.outcome.ok);
    QCOMPARE(saved.number, u"20150630143005"_s);
    QCOMPARE(
        saved.outcome.message.text,
        u"采购订单保存成功，订单号为〖20150630143005〗,你可以在历史订单中查看详细订单信息！"_s);

    const QList<HistoryItem> items = history(data.db());
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0].id, saved.orderId);
    const std::optional<OpenedOrder> order = open(data.db(), saved.orderId);
    QVERIFY(order);
    QCOMPARE(order->time, u"2015年6月30日14时30分5秒"_s);
    QCOMPARE(order->operatorName, data.app().session.userName);
    QCOMPARE(order->lines[0],
             line(1, u"O'Brien \"试剂\""_s, u"2"_s, u"1.5"_s, u"￥3"_s, u"it's"_s));
    // Empty quantity and amount stay empty.
    QCOMPARE(order->lines[1], line(2, u"乙"_s, u""_s, u"4"_s, u""_s));
    // 3 plus an empty amount; an opened order's total shows two decimals, unlike the 19.5 from
    // listSummary.
    QCOMPARE(order->summary,
             u"  定单号为〖20150630143005〗采购订单有2条采购记录,合计金额：￥3.00"_s);
    QCOMPARE(data.joined(u"SELECT 下单日期 FROM 订单表"_s), u"2015年6月30日"_s);
    QVERIFY(!open(data.db(), saved.orderId + 1));
}

void TestPurchaseOrders::orderTime_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    // Trailing zero units are dropped from the text: 14:30:00 loses its seconds, 14:00:00 its
    // minutes as well.
    QTest::newRow("zero seconds") << QTime(14, 30, 0) << u"2015年6月30日14时30分"_s;
    QTest::newRow("zero minutes and seconds") << QTime(14, 0, 0) << u"2015年6月30日14时"_s;
}

void TestPurchaseOrders::orderTime() {
    QFETCH(QTime, time);
    QFETCH(QString, text);
    TestData data;
    data.clock().set(QDateTime(QDate(2015, 6, 30), time));
    QVERIFY(saveNew(data.db(), data.app().session, data.clock(), tenLines()).outcome.ok);
    QCOMPARE(data.joined(u"SELECT 下单时间 FROM 订单表"_s), text);
}

void TestPurchaseOrders::faultHalfWayWritesNothing() {
    TestData data;
    // The trigger must be in place before the save. Both tables are counted afterwards because the
    // order's own row has to go too, not just its lines.
    failLineNamed(data, u"试剂6"_s);
    const SaveResult saved = saveNew(data.db(), data.app().session, data.clock(), tenLines());
    QVERIFY(!saved.outcome.ok);
    QCOMPARE(saved.outcome.message.text, u"采购订单保存失败！"_s);
    QCOMPARE(count(data, u"订单表"_s), 0);
    QCOMPARE(count(data, u"采购订单明细"_s), 0);
}

void TestPurchaseOrders::rewrite() {
    TestData data;
    const SaveResult first = saveNew(data.db(), data.app().session, data.clock(), tenLines());
    const SaveResult second = saveNew(data.db(), data.app().session, data.clock(), tenLines());
    QCOMPARE(second.number, first.number); // the same second: two orders, one number

    std::optional<OpenedOrder> order = open(data.db(), first.orderId);
    QList<Line> lines = order->lines.mid(0, 2);
    lines[1][Remark] = u"加急"_s;
    // Qualified because the test slot of the same name hides the namespace function.
    const Outcome outcome = PurchaseOrders::rewrite(data.db(), first.orderId, first.number, lines);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message.text, u"订单号为〖20150630143005〗的试剂采购信息修改成功！"_s);
    order = open(data.db(), first.orderId);
    QCOMPARE(order->lines, lines); // amounts kept through "￥"
    // The second order carries the same number, so its ten untouched lines show that the rewrite
    // goes by id.
    QCOMPARE(open(data.db(), second.orderId)->lines.size(), 10);
    QCOMPARE(count(data, u"订单表"_s), 2);
}

void TestPurchaseOrders::rewriteOfDeletedOrderRefused() {
    TestData data;
    const SaveResult saved = saveNew(data.db(), data.app().session, data.clock(), tenLines());
    QVERIFY(remove(data.db(), saved.orderId, saved.number).ok);
    // Accepting this would leave ten lines whose order row no longer exists.
    const Outcome outcome =
        PurchaseOrders::rewrite(data.db(), saved.orderId, saved.number, tenLines());
    QVERIFY(!outcome.ok);
    QCOMPARE(count(data, u"采购订单明细"_s), 0);
    QCOMPARE(count(data, u"订单表"_s), 0);
}

void TestPurchaseOrders::removeOrder() {
    TestData data;
    const SaveResult kept = saveNew(data.db(), data.app().session, data.clock(), tenLines());
    const SaveResult gone = saveNew(data.db(), data.app().session, data.clock(), tenLines());
    QCOMPARE(deleteQuestion(gone.number).text,
             u"你确定要删除定单号为〖20150630143005〗的试剂采购定单吗？"_s);
    const Outcome outcome = remove(data.db(), gone.orderId, gone.number);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message.text, u"定单号为〖20150630143005〗采购定单删除成功的！"_s);
    QCOMPARE(data.joined(u"SELECT DISTINCT 订单表ID FROM 采购订单明细"_s),
             QString::number(kept.orderId));
    // The kept order still has this number, so the refusal shows that a missing id is not made up
    // for by a matching number.
    const Outcome again = remove(data.db(), gone.orderId, gone.number);
    QVERIFY(!again.ok);
    QCOMPARE(again.message.text, u"定单号为〖20150630143005〗采购定单删除失败的！"_s);
    QCOMPARE(count(data, u"采购订单明细"_s), 10);
}

// Runs the slots under a QCoreApplication, without a GUI. The moc output is included below because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestPurchaseOrders)
#include "test_purchase_orders.moc"
