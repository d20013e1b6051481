/*
 * Checks the correction of recorded movement lines: opening a line behind a password, saving a
 * changed receipt together with its lot, and saving a changed issue or scrap. Each test builds its
 * stock with receive, which also logs in a user, and adds an issue or scrap with draw where one is
 * needed. It then calls LineCorrection and reads the movement, lot and trail tables back. The
 * refusal and fault tests compare these tables with a snapshot, because a save has to change
 * everything or nothing.
 */
#include "core/app/schema.h"
#include "core/stock/line_correction.h"
#include "core/stock/lot_draw.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The data tables hold these enums in typed columns, which work through Qt's metatype system.
Q_DECLARE_METATYPE(MovementKind)
Q_DECLARE_METATYPE(LineCorrection::OpenStep)

namespace {

const QDateTime moment(QDate(2015, 6, 30), QTime(10, 0));
const QString password = u"秘密1"_s;

// The ids a test needs after set-up. lotId is the receipt's 变动ID and also the 入库ID of its lot, so
// one value finds both rows.
struct Stock {
    qint64 supplier = 0;
    qint64 otherSupplier = 0;
    qint64 lotId = 0;
};

// Books in 10 units at 12.5 from the first supplier and logs in a user whose password is the
// constant above. The second supplier exists only so that a correction has another one to switch
// to.
Stock receive(TestData& data) {
    ReagentDatabase& db = data.db();
    Stock s;
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    const qint64 reagent = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
    s.supplier = StockFixture::addSupplier(db, u"华东医药"_s);
    s.otherSupplier = StockFixture::addSupplier(db, u"国药控股"_s);
    StockFixture::Receipt r;
    r.reagent = reagent;
    r.quantity = 10;
    r.price = 12.5;
    r.date = QDate(2015, 6, 1);
    r.expiry = QDate(2016, 5, 31);
    r.supplier = s.supplier;
    s.lotId = StockFixture::addLot(db, r);
    const qint64 id = data.addUser(u"李四"_s, password, Schema::allRights);
    data.app().session = UserSession{u"李四"_s, QString::number(id), Schema::allRights};
    return s;
}

// Takes 2 units from the lot, leaving 8 of the 10 received, and returns the id of the new movement
// line. The same document number and reason are passed whatever the kind.
qint64 draw(ReagentDatabase& db, MovementKind kind, qint64 lotId) {
    LotDraw::Line line;
    line.kind = kind;
    line.lotId = lotId;
    line.quantity = 2;
    line.documentNumber = u"[报]20150630-001"_s;
    line.date = QDate(2015, 6, 30);
    line.department = u"检验科"_s;
    line.person = u"张三"_s;
    line.reason = u"试剂过期"_s;
    line.operatorId = 1;
    return LotDraw::draw(db, line).movementId;
}

// A valid correction that gives every editable field a value different from the one receive
// stored. Tests start from it and spoil single fields, so a refusal can be traced to the field
// they changed.
LineCorrection::StockInChange change(const Stock& s) {
    LineCorrection::StockInChange c;
    c.movementId = s.lotId;
    c.supplierId = s.otherSupplier;
    c.invoice = u"FP-9"_s;
    c.batch = u"B2"_s;
    c.expiry = QDate(2016, 7, 1);
    c.quantity = u"８"_s; // full-width digits are read too
    c.price = u"13.25"_s;
    c.place = u"常温柜"_s;
    return c;
}

// Returns the same columns from the receipt line and from its lot, so that equal rows show the two
// are in step. UNION ALL matters: a plain UNION would merge two equal rows into one, and the check
// for two rows would fail.
const QString lineAndLot = u"SELECT 批号 || '|' || CAST(有效期 AS TEXT) || '|' || 存放地点 || '|'"
                           " || CAST(供应商ID AS TEXT) || '|' || CAST(数量 AS TEXT) || '|' ||"
                           " CAST(单价 AS TEXT) FROM 试剂变动 WHERE 变动ID = ? UNION ALL"
                           " SELECT 批号 || '|' || CAST(有效期 AS TEXT) || '|' || 存放地点 || '|'"
                           " || CAST(供应商ID AS TEXT) || '|' || CAST(数量 AS TEXT) || '|' ||"
                           " CAST(单价 AS TEXT) FROM 库存表 WHERE 入库ID = ?"_s;

} // namespace

class TestLineCorrection : public QObject {
    Q_OBJECT
private slots:
    void receiptAndItsLotChangeTogether();
    void receiptRefusals_data();
    void receiptRefusals();
    void opening_data();
    void opening();
    void issueAndScrapKeepTheirQuantity_data();
    void issueAndScrapKeepTheirQuantity();
    void faultLeavesNothing();
    void suppliersIncludeRetiredInPinyinOrder();
};

// Corrects a receipt nobody has drawn on and checks that line and lot take the same new values.
// The invoice exists only on the line, so it is read separately. The trail has to hold the
// complete old and new state as readable text, including the empty invoice before the change.
void TestLineCorrection::receiptAndItsLotChangeTogether() {
    TestData data;
    const Stock s = receive(data);
    const LineCorrection::Saved saved =
        LineCorrection::saveStockIn(data.db(), data.app().session, moment, change(s));
    QVERIFY2(saved.ok, qPrintable(saved.message.text));
    QCOMPARE(saved.message.text, u"试剂入库信息修改成功!"_s);
    QCOMPARE(saved.line->supplierName, u"国药控股"_s);
    // The rows come back joined by commas, so none of the corrected values may contain a comma.
    const QStringList rows = data.joined(lineAndLot, {s.lotId, s.lotId}).split(u',');
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0], rows[1]);
    // Only the start of the row is compared, up to the 8 read from the full-width digit; the way
    // the database prints decimals after it does not matter.
    QVERIFY(rows[0].startsWith(u"B2|2016-07-01|常温柜|"_s + QString::number(s.otherSupplier) +
                               u"|8"_s));
    QCOMPARE(data.joined(u"SELECT 发票号 FROM 试剂变动 WHERE 变动ID = ?"_s, {s.lotId}), u"FP-9"_s);
    QCOMPARE(
        data.joined(u"SELECT 操作 || '|' || 修改前 || '|' || 修改后 FROM 操作日志"_s),
        u"修改入库|试剂：谷丙转氨酶；批号：B1；有效期：2016年5月31日；数量：10盒；单价：12.50；"
        "存放地点：冷藏柜；供应商：华东医药；发票号：|试剂：谷丙转氨酶；批号：B2；"
        "有效期：2016年7月1日；数量：8盒；单价：13.25；存放地点：常温柜；供应商：国药控股；"
        "发票号：FP-9"_s);
}

void TestLineCorrection::receiptRefusals_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("message");
    // The quantity is wrong as well, yet the supplier message is expected: the supplier is checked
    // first.
    QTest::newRow("no supplier") << u"0"_s << u"1"_s << false << false
                                 << u"供应商不能为空，请选择供应商后再进行〖试剂入库信息修改〗！"_s;
    // Quantity and price are both 0 and the quantity message wins, so quantity is checked before
    // price.
    QTest::newRow("quantity 0") << u"0"_s << u"0"_s << true << false
                                << u"入库数量不能为小于或等于0"_s;
    // Text that is not a number gets the same refusal as 0.
    QTest::newRow("quantity text")
        << u"abc"_s << u"1"_s << true << false << u"入库数量不能为小于或等于0"_s;
    QTest::newRow("price negative")
        << u"3"_s << u"-1"_s << true << false << u"入库单价不能为小于或等于0"_s;
    // An issue recorded after the window opened: checked again when saving.
    QTest::newRow("drawn meanwhile")
        << u"3"_s << u"1"_s << true << true
        << u"〖谷丙转氨酶〗有出库或报损记录,不能进行试剂入库信息修改!"_s;
}

void TestLineCorrection::receiptRefusals() {
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, supplier);
    QFETCH(bool, drawn);
    QFETCH(QString, message);
    TestData data;
    const Stock s = receive(data);
    if (drawn)
        draw(data.db(), MovementKind::StockOut, s.lotId);
    // Taken after the draw, so it already shows the lot at 8 and the line at 10. Only a change
    // made by the refused save can make the later comparison fail.
    const QString before = data.joined(lineAndLot, {s.lotId, s.lotId});
    LineCorrection::StockInChange c = change(s);
    c.quantity = quantity;
    c.price = price;
    if (!supplier)
        c.supplierId.reset();
    const LineCorrection::Saved saved =
        LineCorrection::saveStockIn(data.db(), data.app().session, moment, c);
    QVERIFY(!saved.ok);
    QCOMPARE(saved.message.text, message);
    QCOMPARE(data.joined(lineAndLot, {s.lotId, s.lotId}), before);
    QCOMPARE(data.db().scalar(u"SELECT COUNT(*) FROM 操作日志"_s).toInt(), 0);
}

void TestLineCorrection::opening_data() {
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("drawn");
    // An empty optional stands for a cancelled prompt; a value is what the user typed.
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<LineCorrection::OpenStep>("step");
    QTest::addColumn<QString>("message");
    // An empty title means the password was never asked for. The rows without a line and the row
    // with a lot already drawn on have to stop before the prompt.
    QTest::addColumn<QString>("passwordTitle");
    using S = LineCorrection::OpenStep;
    const auto in = MovementKind::StockIn;
    const std::optional<QString> right = password;
    const std::optional<QString> wrong = u"x"_s;
    // Without a selected line, the button and the double click lead to different messages.
    QTest::newRow("in: no row (button)") << in << false << false << false << right << S::NoLine
                                         << u"请选择你要修改的试剂入库信息!"_s << QString();
    QTest::newRow("in: no row (double click)")
        << in << false << true << false << right << S::NoLine
        << u"列表中没有可以修改的试剂入库信息!"_s << QString();
    QTest::newRow("out: no row") << MovementKind::StockOut << false << false << false << right
                                 << S::NoLine << u"请选择你要修改的试剂出库信息!"_s << QString();
    QTest::newRow("in: lot drawn on")
        << in << true << false << true << right << S::Used
        << u"〖谷丙转氨酶〗有出库或报损记录,不能进行试剂入库信息修改!"_s << QString();
    QTest::newRow("in: cancelled")
        << in << true << false << false << std::optional<QString>() << S::Cancelled << QString()
        << u"试剂入库信息修改身份密码输入窗口"_s;
    QTest::newRow("scrap: wrong") << MovementKind::Scrap << true << false << false << wrong
                                  << S::WrongPassword << u"密码不正确,不能修改试剂报损信息!"_s
                                  << u"试剂报损信息修改身份密码输入窗口"_s;
    QTest::newRow("out: right") << MovementKind::StockOut << true << false << false << right
                                << S::Open << QString() << u"试剂出库信息修改身份密码输入窗口"_s;
}

void TestLineCorrection::opening() {
    QFETCH(MovementKind, kind);
    QFETCH(bool, current);
    QFETCH(bool, doubleClick);
    QFETCH(bool, drawn);
    QFETCH(std::optional<QString>, typed);
    QFETCH(LineCorrection::OpenStep, step);
    QFETCH(QString, message);
    QFETCH(QString, passwordTitle);
    TestData data;
    const Stock s = receive(data);
    // Without a draw the id is 0. The scrap and stock-out rows with a current line pass this 0 on
    // and are still expected to reach the password prompt.
    const qint64 issue = drawn ? draw(data.db(), MovementKind::StockOut, s.lotId) : 0;
    LineCorrection::OpenRequest r;
    r.kind = kind;
    if (current)
        r.movementId = kind == MovementKind::StockIn ? s.lotId : issue;
    r.name = u"谷丙转氨酶"_s;
    r.byDoubleClick = doubleClick;
    QString asked;
    // The callback stands in for the password window: it notes the title it was given and returns
    // the row's answer.
    const LineCorrection::Opening o =
        LineCorrection::open(data.db(), data.app().session, r, [&](const QString& title) {
            asked = title;
            return typed;
        });
    QCOMPARE(o.step, step);
    QCOMPARE(o.ok, step == LineCorrection::OpenStep::Open);
    QCOMPARE(o.message.text, message);
    QCOMPARE(asked, passwordTitle);
}

// The expected text is department, person, quantity and reason. The department is empty and the
// quantity stays at the 2 drawn. The reason appears only for a scrap, although the test passes one
// for both kinds.
void TestLineCorrection::issueAndScrapKeepTheirQuantity_data() {
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("issue") << MovementKind::StockOut << u"|李五|2|"_s;
    QTest::newRow("scrap") << MovementKind::Scrap << u"|李五|2|其它原因"_s;
}

void TestLineCorrection::issueAndScrapKeepTheirQuantity() {
    QFETCH(MovementKind, kind);
    QFETCH(QString, expected);
    TestData data;
    const Stock s = receive(data);
    const qint64 line = draw(data.db(), kind, s.lotId);
    LineCorrection::IssueChange c;
    c.kind = kind;
    c.movementId = line;
    c.department = QString(); // a combo without a choice writes an empty text
    c.person = u"李五"_s;
    c.reason = u"其它原因"_s;
    const LineCorrection::Saved saved =
        LineCorrection::saveIssue(data.db(), data.app().session, moment, c);
    QVERIFY2(saved.ok, qPrintable(saved.message.text));
    QCOMPARE(saved.message.text, LineCorrection::kindText(kind) + u"成功!"_s);
    QCOMPARE(data.joined(u"SELECT 认领部门 || '|' || 认领人 || '|' || CAST(CAST(数量 AS INTEGER) AS"
                         " TEXT) || '|' || 报损原因 FROM 试剂变动 WHERE 变动ID = ?"_s,
                         {line}),
             expected);
    // 10 received less 2 drawn: correcting the line must not move stock.
    QCOMPARE(data.db().scalar(u"SELECT 数量 FROM 库存表"_s).toDouble(), 8.0);
    QCOMPARE(data.joined(u"SELECT 操作 FROM 操作日志"_s),
             kind == MovementKind::Scrap ? u"修改报损"_s : u"修改出库"_s);
}

// Makes the trail insert fail and checks that the correction is undone with it, for a receipt and
// for a scrap. A change without its trail entry must not remain.
void TestLineCorrection::faultLeavesNothing() {
    TestData data;
    const Stock s = receive(data);
    const QString before = data.joined(lineAndLot, {s.lotId, s.lotId});
    data.failInsertsInto(u"操作日志"_s);
    const LineCorrection::Saved saved =
        LineCorrection::saveStockIn(data.db(), data.app().session, moment, change(s));
    QVERIFY(!saved.ok);
    QCOMPARE(saved.message.text, u"试剂入库信息修改失败!"_s);
    QCOMPARE(data.joined(lineAndLot, {s.lotId, s.lotId}), before);

    // The draw still works with the trail table failing, so the second half starts from a real
    // scrap line by 张三.
    const qint64 line = draw(data.db(), MovementKind::Scrap, s.lotId);
    LineCorrection::IssueChange c;
    c.kind = MovementKind::Scrap;
    c.movementId = line;
    c.person = u"李五"_s;
    const LineCorrection::Saved scrap =
        LineCorrection::saveIssue(data.db(), data.app().session, moment, c);
    QCOMPARE(scrap.message.text, u"试剂报损信息修改失败!"_s);
    QCOMPARE(data.joined(u"SELECT 认领人 FROM 试剂变动 WHERE 变动ID = ?"_s, {line}), u"张三"_s);
}

// The order expected is guoyao before huadong. It differs from both the order of insertion and the
// order of the character codes, so neither can pass for Pinyin sorting. The retired supplier has
// to stay in the list.
void TestLineCorrection::suppliersIncludeRetiredInPinyinOrder() {
    TestData data;
    receive(data);
    data.db().execute(u"UPDATE 供应商 SET 停用 = '停用' WHERE 名称 = '国药控股'"_s);
    QStringList names;
    for (const LineCorrection::Supplier& s : LineCorrection::suppliers(data.db()))
        names << s.name;
    // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(names, (QStringList{u"国药控股"_s, u"华东医药"_s}));
}

QTEST_GUILESS_MAIN(TestLineCorrection)
#include "test_line_correction.moc"
