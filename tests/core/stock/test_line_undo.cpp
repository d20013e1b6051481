/*
 * Checks the undoing of receipts, issues and scraps, which deletes the movement line, corrects the
 * lot and writes a trail entry in one step. Tests log in a user, build a lot with receive, take
 * from it with draw and then call LineUndo with callbacks that replace the confirmation and
 * password windows. Afterwards they read back the lot, the movement lines and the trail. The last
 * test covers the database preparation at start, which adds the trail table and the unique lot key
 * to an older database.
 */
#include "core/app/formats.h"
#include "core/app/rights.h"
#include "core/app/schema.h"
#include "core/app/startup.h"
#include "core/stock/line_undo.h"
#include "core/stock/lot_draw.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(MovementKind)
Q_DECLARE_METATYPE(LineUndo::Step)
Q_DECLARE_METATYPE(Right)

namespace {

// The time down to the second is compared with the trail entry later on.
const QDateTime moment(QDate(2015, 6, 30), QTime(14, 30, 5));
const QString password = u"秘密1"_s;

// lotId is the id of the receipt line and the 入库ID of its lot, so it serves both for undoing the
// receipt and for finding the lot.
struct Stock {
    qint64 reagent = 0;
    qint64 supplier = 0;
    qint64 lotId = 0;
};

// A receipt of `quantity` at 12.5 into 冷藏柜 from 华东医药, received on 1 June.
Stock receive(TestData& data, double quantity) {
    ReagentDatabase& db = data.db();
    Stock s;
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    s.reagent = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
    s.supplier = StockFixture::addSupplier(db, u"华东医药"_s);
    StockFixture::Receipt r;
    r.reagent = s.reagent;
    r.quantity = quantity;
    r.price = 12.5;
    r.date = QDate(2015, 6, 1);
    r.expiry = QDate(2016, 5, 31);
    r.supplier = s.supplier;
    s.lotId = StockFixture::addLot(db, r);
    return s;
}

// Takes from the lot and returns the id of the new line. A failed draw ends the program, because
// QVERIFY cannot be used in a function that returns a value, and a test going on without its line
// would report a misleading error.
qint64 draw(ReagentDatabase& db, MovementKind kind, qint64 lotId, double quantity) {
    LotDraw::Line line;
    line.kind = kind;
    line.lotId = lotId;
    line.quantity = quantity;
    line.documentNumber =
        kind == MovementKind::Scrap ? u"[报]20150630-001"_s : u"[出]20150630-001"_s;
    line.date = QDate(2015, 6, 30);
    line.department = u"检验科"_s;
    line.person = u"张三"_s;
    line.reason = u"试剂破损"_s;
    line.operatorId = 1;
    const LotDraw::Result r = LotDraw::draw(db, line);
    if (r.status != LotDraw::Status::Done)
        qFatal("draw failed");
    return r.movementId;
}

// Logs in a user of known password with every right except the ones cleared.
void logIn(TestData& data, const QList<Right>& without = {}) {
    QString rights = Schema::allRights;
    // Each right has one character in the text and the enum counts from 1, so the right with value
    // 3 is cleared at index 2.
    for (Right r : without)
        rights[static_cast<int>(r) - 1] = u'0';
    const qint64 id = data.addUser(u"李四"_s, password, rights);
    data.app().session = UserSession{u"李四"_s, QString::number(id), rights};
}

// Runs an undo with one listed line, a confirmation that is always given and, unless told
// otherwise, the correct password. The database is a separate parameter so that a test can work
// through a second connection. asked, when given, counts the password prompts.
LineUndo::Result undo(TestData& data, ReagentDatabase& db, MovementKind kind, qint64 movementId,
                      std::optional<QString> typed = password, int* asked = nullptr) {
    LineUndo::Request r;
    r.kind = kind;
    r.listedLines = 1;
    r.movementId = movementId;
    r.name = u"谷丙转氨酶"_s;
    return LineUndo::undo(
        db, data.app().session, moment, r, [](const Message&) { return true; },
        [&](const QString&) {
            if (asked)
                ++*asked;
            return typed;
        });
}

QString lot(TestData& data, qint64 lotId) {
    return data.joined(u"SELECT CAST(数量 AS TEXT) FROM 库存表 WHERE 入库ID = ?"_s, {lotId});
}

// A lot that no longer exists reads as 0, so a check that the row itself is there needs its own
// count.
double lotQuantity(TestData& data, qint64 lotId) {
    const QVariant v = data.db().scalar(u"SELECT 数量 FROM 库存表 WHERE 入库ID = ?"_s, {lotId});
    return v.isValid() ? v.toDouble() : 0.0;
}

int count(TestData& data, const QString& table) {
    return data.db().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

} // namespace

class TestLineUndo : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void recreatedLotComesFromItsReceipt_data();
    void recreatedLotComesFromItsReceipt();
    void receiptOnlyWhileNothingDrawn();
    void sameLineTwiceFromTwoWindows();
    void refusals_data();
    void refusals();
    void faultLeavesNothing_data();
    void faultLeavesNothing();
    void olderDatabaseGetsTrailAndKeepsStarting();
};

// undoOrder holds indexes into draws, and lotAfterEach the lot's quantity after each of those
// undos. In the first row two issues of 5 use up the lot of 10; undoing the first brings it back
// with 5, undoing the second makes it 10.
void TestLineUndo::sequences_data() {
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<double>("received");
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QList<int>>("undoOrder");
    QTest::addColumn<QList<double>>("lotAfterEach"); // 0: the lot does not exist
    const auto out = MovementKind::StockOut;
    QTest::newRow("two issues of 5 from 10")
        << out << 10.0 << QList<double>{5, 5} << QList<int>{0, 1} << QList<double>{5, 10};
    QTest::newRow("issue 4 of 10")
        << out << 10.0 << QList<double>{4} << QList<int>{0} << QList<double>{10};
    QTest::newRow("0.3 back to 2.5")
        << out << 2.8 << QList<double>{0.3} << QList<int>{0} << QList<double>{2.8};
    // In binary doubles 0.3 - 0.1 is slightly less than 0.2, yet the second draw has to succeed
    // and use up the lot. Undoing index 1 gives back 0.2, then index 0 makes it 0.3. QCOMPARE
    // allows for the tiny rounding difference between doubles.
    QTest::newRow("decimals add up to the lot")
        << out << 0.3 << QList<double>{0.1, 0.2} << QList<int>{1, 0} << QList<double>{0.2, 0.3};
    QTest::newRow("scraps of 3 and 7") << MovementKind::Scrap << 10.0 << QList<double>{3, 7}
                                       << QList<int>{1, 0} << QList<double>{7, 10};
}

void TestLineUndo::sequences() {
    QFETCH(MovementKind, kind);
    QFETCH(double, received);
    QFETCH(QList<double>, draws);
    QFETCH(QList<int>, undoOrder);
    QFETCH(QList<double>, lotAfterEach);
    TestData data;
    logIn(data);
    const Stock s = receive(data, received);
    // Kept in draw order, so that undoOrder can pick the line to undo by its index.
    QList<qint64> lines;
    for (double q : draws)
        lines << draw(data.db(), kind, s.lotId, q);
    for (int i = 0; i < undoOrder.size(); ++i) {
        const LineUndo::Result r = undo(data, data.db(), kind, lines[undoOrder[i]]);
        QVERIFY2(r.ok, qPrintable(r.message.text));
        QCOMPARE(lotQuantity(data, s.lotId), lotAfterEach[i]);
        // Exactly one lot: the give-back never adds a second row for the receipt.
        QCOMPARE(
            data.db().scalar(u"SELECT COUNT(*) FROM 库存表 WHERE 入库ID = ?"_s, {s.lotId}).toInt(),
            1);
    }
    const QString word = DocumentNumbers::kindWord(kind);
    // One trail entry is expected per undo and none for the draws, so two undone issues give
    // 撤消出库,撤消出库.
    QCOMPARE(data.joined(u"SELECT 操作 FROM 操作日志 ORDER BY 日志ID"_s),
             QStringList(undoOrder.size(), u"撤消"_s + word).join(u','));
}

void TestLineUndo::recreatedLotComesFromItsReceipt_data() {
    QTest::addColumn<MovementKind>("kind");
    QTest::newRow("issue") << MovementKind::StockOut;
    // A write-off line carries no storage place: the lot still gets its receipt's.
    QTest::newRow("scrap") << MovementKind::Scrap;
}

void TestLineUndo::recreatedLotComesFromItsReceipt() {
    QFETCH(MovementKind, kind);
    TestData data;
    logIn(data);
    const Stock s = receive(data, 6);
    // Everything the lot has to get back from its receipt. 库存ID is left out of the comparison.
    const QString columns =
        u"SELECT CAST(试剂ID AS TEXT) || '|' || 批号 || '|' || CAST(有效期 AS TEXT) || '|' ||"
        " CAST(数量 AS TEXT) || '|' || CAST(单价 AS TEXT) || '|' || 存放地点"
        " || '|' || CAST(供应商ID AS TEXT) FROM 库存表 WHERE 入库ID = ?"_s;
    const QString before = data.joined(columns, {s.lotId});
    // Draws all 6 units, which removes the lot row; the next check confirms this, because
    // otherwise the undo would only raise a quantity.
    const qint64 line = draw(data.db(), kind, s.lotId, 6);
    QCOMPARE(count(data, u"库存表"_s), 0);
    QVERIFY(undo(data, data.db(), kind, line).ok);
    QCOMPARE(data.joined(columns, {s.lotId}), before);
    // Guards the comparison above: two empty results would also be equal, so the text has to
    // contain the real storage place.
    QVERIFY(before.contains(u"冷藏柜"_s));
    // Only the receipt is left; the undone line is gone.
    QCOMPARE(count(data, u"试剂变动"_s), 1);
}

// A receipt cannot be undone while a line depends on its lot. With 4 of 10 issued the undo is
// refused and the lot stays at 6. Once the issue is undone, the same receipt can go, and both its
// line and its lot disappear.
void TestLineUndo::receiptOnlyWhileNothingDrawn() {
    TestData data;
    logIn(data);
    const Stock s = receive(data, 10);
    const qint64 issue = draw(data.db(), MovementKind::StockOut, s.lotId, 4);
    int asked = 0;
    LineUndo::Result r = undo(data, data.db(), MovementKind::StockIn, s.lotId, password, &asked);
    QCOMPARE(r.step, LineUndo::Step::Used);
    QCOMPARE(r.message.text, u"〖谷丙转氨酶〗已有出库或报损记录，不能进行撤消入库操作！"_s);
    QCOMPARE(asked, 0); // refused before the password is asked
    QCOMPARE(lotQuantity(data, s.lotId), 6.0);

    QVERIFY(undo(data, data.db(), MovementKind::StockOut, issue).ok);
    r = undo(data, data.db(), MovementKind::StockIn, s.lotId);
    QVERIFY2(r.ok, qPrintable(r.message.text));
    QCOMPARE(r.message.text, u"试剂名称为〖谷丙转氨酶〗的入库记录已成功撤消！"_s);
    QCOMPARE(count(data, u"库存表"_s), 0);
    QCOMPARE(count(data, u"试剂变动"_s), 0);
    // Who, what and the values the line had.
    QCOMPARE(data.joined(u"SELECT 用户名 || '/' || 操作 || '/' || CAST(变动ID AS TEXT) || '/' ||"
                         " 单号 || '/' || 修改后 FROM 操作日志 WHERE 操作 = '撤消入库'"_s),
             u"李四/撤消入库/"_s + QString::number(s.lotId) + u"/[入]20150601-001/"_s);
    QCOMPARE(data.joined(u"SELECT 修改前 FROM 操作日志 WHERE 操作 = '撤消入库'"_s),
             u"试剂：谷丙转氨酶；批号：B1；有效期：2016年5月31日；数量：10盒；单价：12.50；"
             "存放地点：冷藏柜；供应商：华东医药；发票号："_s);
    QCOMPARE(data.joined(u"SELECT 时间 FROM 操作日志 WHERE 操作 = '撤消入库'"_s),
             u"2015-06-30 14:30:05"_s);
}

// Two windows show the same issue and both undo it. The second one has to notice that the line is
// gone. Giving the 5 back twice would bring the lot to 10 while the other issue of 5 is still
// recorded.
void TestLineUndo::sameLineTwiceFromTwoWindows() {
    TestData data;
    logIn(data);
    const Stock s = receive(data, 10);
    const qint64 first = draw(data.db(), MovementKind::StockOut, s.lotId, 5);
    draw(data.db(), MovementKind::StockOut, s.lotId, 5);
    // A second connection to the same database, as another window would have.
    auto other = data.app().openDatabase(u"另一窗口"_s);
    QVERIFY(undo(data, data.db(), MovementKind::StockOut, first).ok);
    const LineUndo::Result again = undo(data, *other, MovementKind::StockOut, first);
    QCOMPARE(again.step, LineUndo::Step::Gone);
    QVERIFY(!again.ok);
    QCOMPARE(lotQuantity(data, s.lotId), 5.0);
    QCOMPARE(count(data, u"操作日志"_s), 1);
}

// The rows follow the order of the checks: right, empty list, selected line, confirmation,
// password.
void TestLineUndo::refusals_data() {
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QList<Right>>("without");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<LineUndo::Step>("step");
    QTest::addColumn<QString>("message");
    const auto out = MovementKind::StockOut;
    const auto scrap = MovementKind::Scrap;
    const auto in = MovementKind::StockIn;
    using S = LineUndo::Step;
    const std::optional<QString> right = password;
    // The list is empty and no line is selected either, but the missing right has to be reported
    // first.
    QTest::newRow("no undo right (in)")
        << in << QList<Right>{Right::UndoStockIn} << 0 << false << true << right << S::Permission
        << u"用户〖李四〗目前没有撤消入库的权限，如果要使用本功能请与管理员联系！"_s;
    QTest::newRow("no undo right (out)")
        << out << QList<Right>{Right::UndoStockOut} << 1 << true << true << right << S::Permission
        << u"用户〖李四〗目前没有撤消出库的权限，如果要使用本功能请与管理员联系！"_s;
    QTest::newRow("no undo right (scrap)")
        << scrap << QList<Right>{Right::UndoScrap} << 1 << true << true << right << S::Permission
        << u"用户〖李四〗目前没有使用本功能的权限，如果要使用本功能请与管理员联系！"_s;
    QTest::newRow("empty list (in)") << in << QList<Right>{} << 0 << false << true << right
                                     << S::NoLines << u"目前没有可撤消的试剂入库记录!"_s;
    QTest::newRow("empty list (out)") << out << QList<Right>{} << 0 << false << true << right
                                      << S::NoLines << u"目前没有可撤消的试剂出库记录!"_s;
    QTest::newRow("empty list (scrap)") << scrap << QList<Right>{} << 0 << false << true << right
                                        << S::NoLines << u"报损列表中没有可撤消报损的试剂!!"_s;
    QTest::newRow("no row (in)") << in << QList<Right>{} << 1 << false << true << right << S::NoLine
                                 << u"请选择你要撤消入库的试剂记录!"_s;
    QTest::newRow("no row (out)") << out << QList<Right>{} << 1 << false << true << right
                                  << S::NoLine << u"请选择你要撤消出库的试剂!"_s;
    QTest::newRow("no row (scrap)") << scrap << QList<Right>{} << 1 << false << true << right
                                    << S::NoLine << u"请选择你要撤消报损的试剂!"_s;
    QTest::newRow("declined") << out << QList<Right>{} << 1 << true << false << right << S::Declined
                              << QString();
    // A cancelled prompt is an empty optional and ends without a message. An empty text that was
    // typed, as in the last row, counts as a wrong password.
    QTest::newRow("password cancelled") << out << QList<Right>{} << 1 << true << true
                                        << std::optional<QString>() << S::Cancelled << QString();
    QTest::newRow("wrong password (out)")
        << out << QList<Right>{} << 1 << true << true << std::optional<QString>(u"秘密"_s)
        << S::WrongPassword << u"密码不正确,不能撤消试剂出库信息!"_s;
    // The typed text differs from the password only by a trailing space: it is compared exactly,
    // without trimming.
    QTest::newRow("wrong password (scrap)")
        << scrap << QList<Right>{} << 1 << true << true << std::optional<QString>(u"秘密1 "_s)
        << S::WrongPassword << u"密码不正确,不能撤消试剂报损信息!"_s;
    QTest::newRow("wrong password (in)")
        << in << QList<Right>{} << 1 << true << true << std::optional<QString>(u""_s)
        << S::WrongPassword << u"密码不正确,不能撤消试剂入库信息!"_s;
}

void TestLineUndo::refusals() {
    QFETCH(MovementKind, kind);
    QFETCH(QList<Right>, without);
    QFETCH(int, listed);
    QFETCH(bool, current);
    QFETCH(bool, confirmed);
    QFETCH(std::optional<QString>, typed);
    QFETCH(LineUndo::Step, step);
    QFETCH(QString, message);
    TestData data;
    logIn(data, without);
    const Stock s = receive(data, 10);
    // For an issue or a scrap 4 of the 10 units are drawn first, which is why the lot is expected
    // at 6 at the end, and at 10 for a receipt.
    const qint64 line = kind == MovementKind::StockIn ? s.lotId : draw(data.db(), kind, s.lotId, 4);
    const QString lines = data.joined(u"SELECT CAST(变动ID AS TEXT) FROM 试剂变动 ORDER BY 1"_s);
    LineUndo::Request r;
    r.kind = kind;
    r.listedLines = listed;
    if (current)
        r.movementId = line;
    r.name = u"谷丙转氨酶"_s;
    QString passwordTitle;
    const LineUndo::Result result = LineUndo::undo(
        data.db(), data.app().session, moment, r, [&](const Message&) { return confirmed; },
        [&](const QString& title) {
            passwordTitle = title;
            return typed;
        });
    QCOMPARE(result.step, step);
    QVERIFY(!result.ok);
    QCOMPARE(result.message.text, message);
    // The other rows don't compare the title, since most of them stop before the prompt opens.
    if (step == LineUndo::Step::WrongPassword)
        QCOMPARE(passwordTitle, LineUndo::passwordTitle(kind));
    QCOMPARE(data.joined(u"SELECT CAST(变动ID AS TEXT) FROM 试剂变动 ORDER BY 1"_s), lines);
    QCOMPARE(lotQuantity(data, s.lotId), kind == MovementKind::StockIn ? 10.0 : 6.0);
    QCOMPARE(count(data, u"操作日志"_s), 0);
}

// Each row breaks a different point of the undo. With 4 drawn the lot still exists; with 10 drawn
// it has to be created again, and that new row must vanish when the trail fails. The last row
// makes the creation of the lot itself fail. A receipt needs no draw, so its 0 is not used.
void TestLineUndo::faultLeavesNothing_data() {
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("failingTable");
    QTest::addColumn<double>("drawn");
    QTest::newRow("receipt, trail fails") << MovementKind::StockIn << u"操作日志"_s << 0.0;
    QTest::newRow("issue, trail fails") << MovementKind::StockOut << u"操作日志"_s << 4.0;
    QTest::newRow("used-up issue, trail fails") << MovementKind::StockOut << u"操作日志"_s << 10.0;
    QTest::newRow("used-up scrap, lot fails") << MovementKind::Scrap << u"库存表"_s << 10.0;
}

void TestLineUndo::faultLeavesNothing() {
    QFETCH(MovementKind, kind);
    QFETCH(QString, failingTable);
    QFETCH(double, drawn);
    TestData data;
    logIn(data);
    const Stock s = receive(data, 10);
    const qint64 line =
        kind == MovementKind::StockIn ? s.lotId : draw(data.db(), kind, s.lotId, drawn);
    const QString lines = data.joined(u"SELECT CAST(变动ID AS TEXT) FROM 试剂变动 ORDER BY 1"_s);
    const QString lots = lot(data, s.lotId);
    // Has to come after receive and draw, which need to insert rows themselves.
    data.failInsertsInto(failingTable);
    const LineUndo::Result r = undo(data, data.db(), kind, line);
    QCOMPARE(r.step, LineUndo::Step::Write);
    QCOMPARE(r.message.text, u"试剂名称为〖谷丙转氨酶〗的"_s + DocumentNumbers::kindWord(kind) +
                                 u"记录撤消失败！"_s);
    QCOMPARE(data.joined(u"SELECT CAST(变动ID AS TEXT) FROM 试剂变动 ORDER BY 1"_s), lines);
    QCOMPARE(lot(data, s.lotId), lots);
    QCOMPARE(count(data, u"操作日志"_s), 0);
}

// Puts the database back into an older state and runs the start preparation twice. Two lots for
// one receipt rule out a unique key, and the start must still succeed without deleting either of
// them.
void TestLineUndo::olderDatabaseGetsTrailAndKeepsStarting() {
    TestData data;
    ReagentDatabase& db = data.db();
    // As an earlier version left it: no trail, a plain lot index, two lots of one receipt.
    QVERIFY(db.execute(u"DROP TABLE 操作日志"_s));
    QVERIFY(db.execute(u"DROP INDEX 库存表_入库ID_唯一"_s));
    QVERIFY(db.execute(u"CREATE INDEX 库存表_入库ID ON 库存表 (入库ID)"_s));
    StockFixture::Lot l;
    l.reagent = 1;
    const qint64 a = StockFixture::addLot(db, l);
    QVERIFY(db.execute(u"INSERT INTO 库存表 (试剂ID, 入库ID) VALUES (1, ?)"_s, {a}));
    AppContext& app = data.app();
    // An empty text means the preparation reported no error.
    QCOMPARE(Startup::prepareDatabase(app.dataDirectory, app.database, app.settings), QString());
    QVERIFY(db.hasTable(u"操作日志"_s));
    QCOMPARE(count(data, u"库存表"_s), 2); // nothing removed behind the user's back

    // Once the duplicate is resolved the next start adds the unique key.
    QVERIFY(db.execute(u"DELETE FROM 库存表 WHERE 库存ID <> ?"_s, {a}));
    QCOMPARE(Startup::prepareDatabase(app.dataDirectory, app.database, app.settings), QString());
    // A failing insert is the proof that the unique key is now in place.
    QVERIFY(!db.execute(u"INSERT INTO 库存表 (试剂ID, 入库ID) VALUES (1, ?)"_s, {a}));
}

QTEST_GUILESS_MAIN(TestLineUndo)
#include "test_line_undo.moc"
