/*
 * Checks that StockIn::commit either records a receipt completely, as one movement and one lot, or
 * refuses it and leaves both tables empty. receipt() prepares the master data and a valid request;
 * the tests change fields, commit, and compare the result and the stored rows. Further tests make
 * the second insert fail, to see the first undone, and let another connection hold the database,
 * to see commit() wait for it. Each test builds its own TestData, so the row counts start from a
 * known state.
 */
#include "core/app/formats.h"
#include "core/app/schema.h"
#include "core/app/transaction.h"
#include "core/stock/stock_in.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QSemaphore>
#include <QtTest>

#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using Edit = std::function<void(StockIn::Request&)>;

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(StockIn::Step)
Q_DECLARE_METATYPE(MessageIcon)

namespace {

// Keeps the ids of the created reagent and supplier beside the request, so the stored rows can be
// compared with them after the request has been edited.
struct Receipt {
    qint64 reagent = 0;
    qint64 supplier = 0;
    StockIn::Request request;
};

// A complete, valid receipt of 10 boxes at 12.5.
Receipt receipt(ReagentDatabase& db) {
    Receipt r;
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    r.reagent = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
    r.supplier = StockFixture::addSupplier(db, u"华东医药"_s);
    StockIn::Request& q = r.request;
    // The manufacturer id travels as text here, and writesMovementAndLot() expects it back in the
    // movement row.
    q.reagent = StockIn::ChosenReagent{r.reagent, QString::number(maker), u"谷丙转氨酶"_s, u"盒"_s};
    q.documentNumber = u"[入]20150630-001"_s;
    q.invoiceNumber = u"FP001"_s;
    q.date = QDate(2015, 6, 30);
    q.supplierId = r.supplier;
    q.nameText = u"谷丙转氨酶"_s;
    q.unitText = u"盒"_s;
    q.batchNumber = u"B2015"_s;
    q.expiry = QDate(2016, 6, 30);
    q.quantity = u"10"_s;
    q.price = u"12.5"_s;
    q.storagePlace = u"冷藏柜"_s;
    return r;
}

int count(ReagentDatabase& db, const QString& table) {
    return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

const QString quantityMessage = u"试剂〖入库数量〗必需大于零，请修改后再进行试剂入库操作！"_s;
const QString priceMessage = u"试剂〖入库单价〗必需大于零，请修改后再进行试剂入库操作！"_s;

} // namespace

class TestStockIn : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void writesMovementAndLot();
    void numberWrittenIsNumberChecked_data();
    void numberWrittenIsNumberChecked();
    void batchOptionalWhenNotRequired();
    void failedLotInsertLeavesNothing();
    void waitsForAnotherWriter();
};

void TestStockIn::refusals_data() {
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<StockIn::Step>("step");
    QTest::addColumn<QString>("message");
    QTest::addColumn<MessageIcon>("icon");
    const QString all = Schema::allRights;
    QString noStockIn = all;
    // Position 4 of the rights string permits stock-in; the other rights stay, so only this one
    // can cause the refusal.
    noStockIn[4] = u'0';
    const auto row = [&](const char* name, const QString& rights, Edit edit, StockIn::Step step,
                         const QString& message, MessageIcon icon = MessageIcon::Information) {
        QTest::newRow(name) << rights << edit << step << message << icon;
    };
    // Each row also breaks every later check, so the order of the checks is tested too.
    row(
        "no right", noStockIn, [](auto& q) { q.reagent.reset(); }, StockIn::Step::Permission,
        u"用户〖管理员〗目前没有试剂入库的权限，如果要使用本功能请与管理员联系！"_s);
    row(
        "no reagent", all,
        [](auto& q) {
            q.reagent.reset();
            q.supplierId.reset();
        },
        StockIn::Step::Reagent, u"请在检索列表中选择入库试剂后方可进行〖试剂入库操作〗！"_s);
    row(
        "no supplier", all,
        [](auto& q) {
            q.supplierId.reset();
            q.nameText.clear();
        },
        StockIn::Step::Supplier, u"供应商不能为空，请选择供应商后再进行〖试剂入库操作〗！"_s);
    row(
        "no name", all,
        [](auto& q) {
            q.nameText.clear();
            q.batchNumber.clear();
        },
        StockIn::Step::Name, u"试剂名称不能为空，请填写试剂后再进行〖试剂入库操作〗！"_s);
    row(
        "no batch", all,
        [](auto& q) {
            q.batchNumber.clear();
            q.unitText.clear();
        },
        StockIn::Step::Batch, u"试剂批号不能为空，请填写试剂指后再进行〖试剂入库操作〗！"_s);
    row(
        "no unit", all,
        [](auto& q) {
            q.unitText.clear();
            q.storagePlace.reset();
        },
        StockIn::Step::Unit, u"包装单位称不能为空，请填写包装单位后再进行〖试剂入库操作〗！"_s);
    row(
        "no storage place", all,
        [](auto& q) {
            q.storagePlace.reset();
            q.quantity = u"0"_s;
        },
        StockIn::Step::StoragePlace,
        u"存放地点不能为空，请选择存放地点后再进行〖试剂入库操作〗！"_s);
    // The accepted range has a floor and a ceiling: 0.00000001 is above zero and 1e13 is finite,
    // yet both are refused, as are infinity, NaN and text without a number. Empty text has no step
    // of its own here. The price of 0 shows that the quantity is checked first.
    for (const char* typed : {"0", "abc", "-5", "0.00000001", "1e309", "NaN", "inf", "1e13", ""}) {
        const QString text = QString::fromLatin1(typed);
        QTest::addRow("quantity \"%s\"", typed) << all << Edit([text](auto& q) {
            q.quantity = text;
            q.price = u"0"_s;
        }) << StockIn::Step::Quantity << quantityMessage
                                                << MessageIcon::Exclamation;
    }
    // Price is the last check, so these rows leave the other fields valid.
    for (const char* typed : {"0", "-1", "NaN", "1e309"}) {
        const QString text = QString::fromLatin1(typed);
        QTest::addRow("price \"%s\"", typed)
            << all << Edit([text](auto& q) { q.price = text; }) << StockIn::Step::Price
            << priceMessage << MessageIcon::Exclamation;
    }
}

void TestStockIn::refusals() {
    QFETCH(QString, permissions);
    QFETCH(Edit, edit);
    QFETCH(StockIn::Step, step);
    QFETCH(QString, message);
    QFETCH(MessageIcon, icon);
    TestData data(permissions);
    Receipt r = receipt(data.db());
    edit(r.request);
    const StockIn::Result result = StockIn::commit(data.db(), data.app().session, r.request);
    QVERIFY(!result.ok);
    QCOMPARE(result.step, step);
    QCOMPARE(result.message.text, message);
    QCOMPARE(result.message.icon, icon);
    QCOMPARE(result.message.title, Titles::friendlyFullWidth);
    // receipt() adds only master data, so both tables start empty and a single row in either would
    // come from the refused commit.
    QCOMPARE(count(data.db(), u"试剂变动"_s), 0);
    QCOMPARE(count(data.db(), u"库存表"_s), 0);
}

void TestStockIn::writesMovementAndLot() {
    TestData data;
    Receipt r = receipt(data.db());
    // Quotes, a semicolon and SQL words have to be stored character for character. A statement put
    // together by joining the typed text would break on them.
    r.request.invoiceNumber = u"FP'01\"; DROP TABLE 库存表; --"_s;
    r.request.batchNumber = u"B'7"_s;
    const StockIn::Result result = StockIn::commit(data.db(), data.app().session, r.request);
    QVERIFY(result.ok);
    QCOMPARE(result.message.text, u"试剂〖谷丙转氨酶〗已成功入库！"_s);
    QCOMPARE(result.message.icon, MessageIcon::Information);

    QSqlQuery m = data.db().run(u"SELECT 变动ID, 变动标志, 单号, 发票号, 登记日期, 试剂ID, 批号, "
                                u"有效期, 数量, 单价, 供应商ID,"
                                " 操作者ID, 存放地点, 厂家ID, 认领部门, 报损原因 FROM 试剂变动"_s);
    QVERIFY(m.next());
    // The values stand in the order of the columns selected above, so the two lists must be
    // changed together. The department and the write-off reason are empty because a receipt has
    // neither.
    const QVariantList expected{result.movementId,
                                u"1"_s,
                                u"[入]20150630-001"_s,
                                r.request.invoiceNumber,
                                u"2015-06-30"_s,
                                r.reagent,
                                u"B'7"_s,
                                u"2016-06-30"_s,
                                10.0,
                                12.5,
                                r.supplier,
                                1,
                                u"冷藏柜"_s,
                                1,
                                u""_s,
                                u""_s};
    // Compared as text, so the numeric type the driver returns does not matter: 10.0 and an
    // integer 10 both read as 10. numberWrittenIsNumberChecked() looks at the stored type.
    for (int c = 0; c < expected.size(); ++c)
        QCOMPARE(m.value(c).toString(), expected[c].toString());
    QVERIFY(!m.next());

    QSqlQuery lot = data.db().run(
        u"SELECT 试剂ID, 批号, 有效期, 数量, 单价, 存放地点, 供应商ID, 入库ID FROM 库存表"_s);
    QVERIFY(lot.next());
    // The last value ties the lot to its receipt: the lot's 入库ID is the id of the movement written
    // by the same commit.
    const QVariantList lotExpected{r.reagent, u"B'7"_s,    u"2016-06-30"_s, 10.0,
                                   12.5,      u"冷藏柜"_s, r.supplier,      result.movementId};
    for (int c = 0; c < lotExpected.size(); ++c)
        QCOMPARE(lot.value(c).toString(), lotExpected[c].toString());
    QVERIFY(!lot.next());
}

// The number at the start of the typed text is the one used, and the rest is dropped: 5-2 is
// stored as 5, not as the difference 3. Full-width digits and the full-width point count as
// ordinary ones, outer blanks are ignored, and 1e3 means 1000.
void TestStockIn::numberWrittenIsNumberChecked_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<double>("storedQuantity");
    QTest::addColumn<double>("storedPrice");
    QTest::newRow("5-2") << u"5-2"_s << u"3"_s << 5.0 << 3.0;
    QTest::newRow("12abc") << u"12abc"_s << u"1.5元"_s << 12.0 << 1.5;
    QTest::newRow("full-width") << u"１２"_s << u"３．５"_s << 12.0 << 3.5;
    QTest::newRow("blanks and exponent") << u" 2.5 "_s << u"1e3"_s << 2.5 << 1000.0;
}

void TestStockIn::numberWrittenIsNumberChecked() {
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(double, storedQuantity);
    QFETCH(double, storedPrice);
    TestData data;
    Receipt r = receipt(data.db());
    r.request.quantity = quantity;
    r.request.price = price;
    QVERIFY(StockIn::commit(data.db(), data.app().session, r.request).ok);
    // Movement and lot each hold a copy of quantity and price, so both are checked against the
    // same numbers.
    for (const QString& table : {u"试剂变动"_s, u"库存表"_s}) {
        QSqlQuery q = data.db().run(u"SELECT 数量, 单价 FROM "_s + table);
        QVERIFY(q.next());
        // Stored as numbers, never as the typed text.
        QCOMPARE(q.value(0).typeId(), QMetaType::Double);
        QCOMPARE(q.value(0).toDouble(), storedQuantity);
        QCOMPARE(q.value(1).toDouble(), storedPrice);
    }
}

void TestStockIn::batchOptionalWhenNotRequired() {
    TestData data;
    Receipt r = receipt(data.db());
    r.request.batchNumber.clear();
    // Turns off the check that otherwise refuses an empty batch number, as the "no batch" row of
    // refusals_data() shows.
    r.request.batchRequired = false;
    QVERIFY(StockIn::commit(data.db(), data.app().session, r.request).ok);
    for (const QString& table : {u"试剂变动"_s, u"库存表"_s}) {
        const QVariant batch = data.db().scalar(u"SELECT 批号 FROM "_s + table);
        QVERIFY(!batch.isNull()); // '' , never NULL
        QCOMPARE(batch.toString(), u""_s);
    }
}

// The movement and its lot must be written together or not at all. Step::Write tells this failure
// apart from a refused field, since the request itself is valid.
void TestStockIn::failedLotInsertLeavesNothing() {
    TestData data;
    Receipt r = receipt(data.db());
    // The fault: the movement insert succeeds, the lot insert after it cannot.
    QVERIFY(QSqlQuery(data.db().connection()).exec(u"DROP TABLE 库存表"_s));
    const StockIn::Result result = StockIn::commit(data.db(), data.app().session, r.request);
    QVERIFY(!result.ok);
    QCOMPARE(result.step, StockIn::Step::Write);
    QCOMPARE(result.message.text, u"试剂〖谷丙转氨酶〗入库失败！"_s);
    QCOMPARE(count(data.db(), u"试剂变动"_s), 0);
    // Nothing is left open: the next statement runs outside any transaction.
    QVERIFY(data.db().execute(u"DELETE FROM 试剂变动"_s));
}

// Runs a commit while a second connection holds an open write transaction. Two semaphores, both
// starting at 0, fix the order: the other thread writes, signals locked, then keeps its
// transaction open until release is signalled. The commit must wait and succeed instead of failing
// at once.
void TestStockIn::waitsForAnotherWriter() {
    TestData data;
    Receipt r = receipt(data.db());
    QSemaphore locked;
    QSemaphore release;
    std::thread other([&] {
        // Another window's connection, opened and used on its own thread.
        const auto db = data.app().openDatabase(u"其他窗口"_s);
        Transaction t(*db);
        // This write makes the transaction hold the database, so it has to come before the signal.
        StockFixture::addLine(*db, {u"1"_s, u"[入]20150630-009"_s, QDate(2015, 6, 30), r.reagent});
        locked.release();
        release.acquire();
        t.commit();
    });
    // Without this wait the commit could run before the other connection has written anything, and
    // there would be nothing to wait for.
    locked.acquire();
    // The other window lets go a moment after this commit started to wait for it.
    std::thread releaser([&] {
        // Done on a thread of its own, because the test's thread is blocked inside commit() by
        // then and could not signal.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release.release();
    });
    const StockIn::Result result = StockIn::commit(data.db(), data.app().session, r.request);
    // Both threads are joined before the first check. A failing QVERIFY2 returns from the
    // function, and destroying a std::thread that is still joinable ends the whole program.
    releaser.join();
    other.join();
    QVERIFY2(result.ok, qPrintable(result.message.text));
    // One movement from each writer. The other one added only a movement line, so there is a
    // single lot.
    QCOMPARE(count(data.db(), u"试剂变动"_s), 2);
    QCOMPARE(count(data.db(), u"库存表"_s), 1);
}

QTEST_GUILESS_MAIN(TestStockIn)
#include "test_stock_in.moc"
