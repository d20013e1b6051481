/*
 * Checks writing off stock and the lot lists it draws on. stock() sets up two reagents and one
 * received lot, and request() builds a write-off that would succeed, which a test then alters
 * before handing it to Scrap::commit. Refusals are checked by step, message and icon, and by the
 * database staying as it was; successes by the movement written and the stock left. The remaining
 * tests cover the Lots side: expiry lists, typed day counts, and search with its cells.
 */
#include "core/app/formats.h"
#include "core/app/schema.h"
#include "core/stock/lots.h"
#include "core/stock/scrap.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using Edit = std::function<void(Scrap::Request&)>;

// Qt Test keeps column values in QVariants, so these types need registering. Edit is a function,
// which lets a data row carry the change it makes to the request.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Scrap::Step)
Q_DECLARE_METATYPE(MessageIcon)

namespace {

// A fixed day, used as the date of the write-off and as the reference day of the expiry lists.
const QDate today(2015, 6, 30);

// Ids handed from the fixture to the tests. urea is left without a lot, so a test can add its own
// and recognise it by name.
struct Stock {
    qint64 alt = 0;   // 谷丙转氨酶, GBZAM
    qint64 urea = 0;  // 尿素氮, NSD
    qint64 lotId = 0; // 10 boxes of 谷丙转氨酶 at 12.5
};

Stock stock(ReagentDatabase& db) {
    Stock s;
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    s.alt = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
    s.urea = StockFixture::addReagent(db, u"尿素氮"_s, u"NSD"_s, maker);
    // Fields not set here keep the receipt's defaults; the tests below rely on quantity 10, batch
    // B1 and expiry 2016-06-01.
    StockFixture::Receipt r;
    r.reagent = s.alt;
    r.price = 12.5;
    r.date = QDate(2015, 6, 1);
    s.lotId = StockFixture::addLot(db, r);
    return s;
}

// Every check in commit passes for this request: 4 of the 10 boxes, with all fields filled. A test
// can therefore break chosen fields and know what caused the refusal.
Scrap::Request request(ReagentDatabase& db, qint64 lotId) {
    Scrap::Request q;
    q.listedLots = 1;
    q.lot = Lots::find(db, lotId);
    q.department = u"检验科"_s;
    q.person = u"张三"_s;
    q.reason = u"试剂破损"_s;
    // find may come back empty, so the name is read only when a lot was found.
    q.nameText = q.lot ? q.lot->name : QString();
    q.documentNumber = u"[报]20150630-001"_s;
    q.date = today;
    q.quantity = u"4"_s;
    return q;
}

// A table name cannot be bound as a query parameter, so it is joined to the text; pass a fixed
// name, never typed input.
int count(ReagentDatabase& db, const QString& table) {
    return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

// Puts a list into one string such as "尿素氮 N1, 尿素氮 N2", so order and content are compared at once.
// No lots gives an empty string.
QString names(const Lots::LotList& lots) {
    QStringList out;
    for (qsizetype row = 0; row < lots.size(); ++row)
        out.append(lots.at(row).name + u" "_s + lots.at(row).batch);
    return out.join(u", "_s);
}

} // namespace

class TestScrap : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void writesOffWithTheReason_data();
    void writesOffWithTheReason();
    void expiryLists_data();
    void expiryLists();
    void typedDays_data();
    void typedDays();
    void searchOrderAndPattern();
};

// Most rows break the check they are named for and also the one that comes next. The expected step
// is then reached only if the checks run in this order: lots, right, department, person, name,
// reason, quantity, lot, excess.
void TestScrap::refusals_data() {
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Scrap::Step>("step");
    QTest::addColumn<QString>("message");
    QTest::addColumn<MessageIcon>("icon");
    const QString all = Schema::allRights;
    QString noScrap = all;
    // The character at index 7 stands for the scrap right; '0' takes it away and leaves the others
    // as they are.
    noScrap[7] = u'0';
    // Information is the default icon. The excess case passes Exclamation, so a changed default
    // would not affect it.
    const auto row = [&](const char* name, const QString& rights, Edit edit, Scrap::Step step,
                         const QString& message, MessageIcon icon = MessageIcon::Information) {
        QTest::newRow(name) << rights << edit << step << message << icon;
    };
    // An empty list is refused before the right is looked at.
    row(
        "no lots listed", noScrap, [](auto& q) { q.listedLots = 0; }, Scrap::Step::NoLots,
        u"目前没有可报损的库存试剂！"_s);
    row(
        "no right", noScrap, [](auto& q) { q.department.reset(); }, Scrap::Step::Permission,
        u"用户〖管理员〗目前没有试剂报损的权限，如果要使用本功能请与管理员联系！"_s);
    row(
        "no department", all,
        [](auto& q) {
            q.department.reset();
            q.person.reset();
        },
        Scrap::Step::Department, u"请选择报损部门后再进行〖试剂报损〗操作!"_s);
    row(
        "no person", all,
        [](auto& q) {
            q.person.reset();
            q.nameText.clear();
        },
        Scrap::Step::Person, u"请选择报损人员后再进行〖试剂报损〗操作！"_s);
    row(
        "no name", all,
        [](auto& q) {
            q.nameText.clear();
            q.reason.reset();
        },
        Scrap::Step::Name, u"请选择报损试剂名称后再进行〖试剂报损〗操作！"_s);
    row(
        "no reason", all,
        [](auto& q) {
            q.reason.reset();
            q.quantity.clear();
        },
        Scrap::Step::Reason, u"请选择报损试剂原因后再进行〖试剂报损〗操作！"_s);
    // An empty quantity has its own step and message, apart from one that is typed but unusable.
    row(
        "empty quantity", all,
        [](auto& q) {
            q.quantity.clear();
            q.lot.reset();
        },
        Scrap::Step::EmptyQuantity, u"请选择报损试剂数量后再进行〖试剂报损〗操作！"_s);
    // 0 and -2 are not above zero, abc is no number, and 1e309 is beyond the largest double. NaN
    // needs its own care: NaN <= 0 is false, so a test for that alone would let it through.
    for (const char* typed : {"0", "-2", "abc", "1e309", "NaN"}) {
        const QString text = QString::fromLatin1(typed);
        // The lambda is wrapped in Edit because a value must have exactly the column's type. It
        // captures text by value, since it runs long after this loop has ended.
        QTest::addRow("quantity \"%s\"", typed) << all << Edit([text](auto& q) {
            q.quantity = text;
            q.lot.reset();
        }) << Scrap::Step::Quantity << u"报损数量不能为负数及0，否则会使软件出错！"_s
                                                << MessageIcon::Information;
    }
    row(
        "no lot", all, [](auto& q) { q.lot.reset(); }, Scrap::Step::Lot,
        u"请在试剂检索表格中选择报损试剂后再进行〖试剂报损〗操作！"_s);
    // 11 is asked of a lot of 10, so the message names the reagent and what is left.
    row(
        "more than the lot", all, [](auto& q) { q.quantity = u"11"_s; }, Scrap::Step::Excess,
        u"〖谷丙转氨酶〗只有10盒库存,报损数量不能大于库存数量!"_s, MessageIcon::Exclamation);
}

void TestScrap::refusals() {
    QFETCH(QString, permissions);
    QFETCH(Edit, edit);
    QFETCH(Scrap::Step, step);
    QFETCH(QString, message);
    QFETCH(MessageIcon, icon);
    TestData data(permissions);
    const Stock s = stock(data.db());
    Scrap::Request q = request(data.db(), s.lotId);
    // The edit comes last, on a request that is otherwise complete.
    edit(q);
    const Scrap::Result result = Scrap::commit(data.db(), data.app().session, q);
    QVERIFY(!result.ok);
    QCOMPARE(result.step, step);
    QCOMPARE(result.message.text, message);
    QCOMPARE(result.message.icon, icon);
    // The one movement is the receipt made by stock(). Still 1 movement and still 10 boxes means a
    // refused write-off has written nothing.
    QCOMPARE(count(data.db(), u"试剂变动"_s), 1);
    QCOMPARE(data.db().scalar(u"SELECT 数量 FROM 库存表"_s).toDouble(), 10.0);
}

// left is the quantity that should remain: 10 - 4 = 6. An invalid QVariant stands for a lot used
// up completely, whose stock row is to be gone rather than kept at 0.
void TestScrap::writesOffWithTheReason_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("left");
    QTest::newRow("part of the lot") << u"试剂变质"_s << u"4"_s << QVariant(6.0);
    QTest::newRow("the whole lot") << u"试剂过期"_s << u"10"_s << QVariant();
}

void TestScrap::writesOffWithTheReason() {
    QFETCH(QString, reason);
    QFETCH(QString, typed);
    QFETCH(QVariant, left);
    TestData data;
    const Stock s = stock(data.db());
    Scrap::Request q = request(data.db(), s.lotId);
    q.reason = reason;
    q.quantity = typed;
    const Scrap::Result result = Scrap::commit(data.db(), data.app().session, q);
    QVERIFY(result.ok);
    QCOMPARE(result.message.text, u"试剂〖谷丙转氨酶〗已成功报损！"_s);
    // Reads back the movement by the id that commit returned, which also shows that the id is the
    // right one. Price and 入库ID come from the lot, reason and department from the request.
    QSqlQuery m =
        data.db().run(u"SELECT 变动标志, 报损原因, 存放地点, 单价, 入库ID, 认领部门 FROM 试剂变动"
                      " WHERE 变动ID = ?"_s,
                      {result.movementId});
    QVERIFY(m.next());
    QCOMPARE(m.value(0).toString(), u"3"_s);
    QCOMPARE(m.value(1).toString(), reason);
    QCOMPARE(m.value(2).toString(), u""_s); // a write-off names no storage place
    QCOMPARE(m.value(3).toDouble(), 12.5);
    QCOMPARE(m.value(4).toLongLong(), s.lotId);
    QCOMPARE(m.value(5).toString(), u"检验科"_s);
    const QVariant stored =
        data.db().scalar(u"SELECT 数量 FROM 库存表 WHERE 入库ID = ?"_s, {s.lotId});
    // Validity is compared first: a row kept with quantity 0 would give a valid value and fail the
    // whole-lot case. The number is compared only when one is expected.
    QCOMPARE(stored.isValid(), left.isValid());
    if (left.isValid())
        QCOMPARE(stored.toDouble(), left.toDouble());
}

void TestScrap::expiryLists_data() {
    QTest::addColumn<int>("expiresIn");
    QTest::addColumn<bool>("near");
    QTest::addColumn<bool>("expired");
    // With 60 days: a lot that expires today is near expiry (its last usable day).
    QTest::newRow("yesterday") << -1 << false << true;
    QTest::newRow("today") << 0 << true << false;
    QTest::newRow("tomorrow") << 1 << true << false;
    QTest::newRow("today + N - 1") << 59 << true << false;
    // 60 days from 2015-06-30 is 2015-08-29, the first day outside the window; 59 days,
    // 2015-08-28, is the last inside.
    QTest::newRow("today + N") << 60 << false << false;
}

void TestScrap::expiryLists() {
    QFETCH(int, expiresIn);
    QFETCH(bool, near);
    QFETCH(bool, expired);
    TestData data;
    const Stock s = stock(data.db()); // expires 2016-06-01: in neither list
    StockFixture::Receipt r;
    r.reagent = s.urea;
    // The receipt is dated well before the earliest expiry tested, so the lot is never received
    // after it expired.
    r.date = QDate(2015, 1, 1);
    r.expiry = today.addDays(expiresIn);
    r.batch = u"EDGE"_s;
    StockFixture::addLot(data.db(), r);
    const QString edge = u"尿素氮 EDGE"_s;
    // The whole list is compared, so the lot from stock() turning up would fail as surely as the
    // edge lot missing.
    QCOMPARE(names(Lots::nearExpiry(data.db(), today, 60)), near ? edge : QString());
    QCOMPARE(names(Lots::expired(data.db(), today)), expired ? edge : QString());
}

// Typed text always yields a usable count: fractions are cut, full-width digits are read and the
// unit after them ignored, and what is negative or no number becomes 0.
void TestScrap::typedDays_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("days");
    QTest::newRow("whole") << u"60"_s << 60;
    QTest::newRow("cut, not rounded") << u"7.9"_s << 7;
    QTest::newRow("full-width") << u"３０天"_s << 30;
    QTest::newRow("not a number") << u"abc"_s << 0;
    QTest::newRow("negative") << u"-5"_s << 0;
    // 1e12 would not fit a 32-bit int, so the count is held at 36500.
    QTest::newRow("beyond a century") << u"1e12"_s << 36500;
}

void TestScrap::typedDays() {
    QFETCH(QString, typed);
    QFETCH(int, days);
    QCOMPARE(Lots::typedDays(typed), days);
}

void TestScrap::searchOrderAndPattern() {
    TestData data;
    const Stock s = stock(data.db());
    // The "0" marks the reagent as out of use. Its lot must still be found, so that remaining
    // stock can be written off.
    const qint64 retired =
        StockFixture::addReagent(data.db(), u"停用试剂_A"_s, u"TY_A"_s, 0, {}, u"生化"_s, u"0"_s);
    const auto lot = [&](qint64 reagent, const QString& batch, const QDate& expiry) {
        StockFixture::Receipt r;
        r.reagent = reagent;
        r.date = QDate(2015, 1, 1);
        r.expiry = expiry;
        r.batch = batch;
        StockFixture::addLot(data.db(), r);
    };
    // N2 is added before N1 although it expires later, so insertion order cannot pass for expiry
    // order.
    lot(s.urea, u"N2"_s, QDate(2015, 9, 1));
    lot(s.urea, u"N1"_s, QDate(2015, 3, 1)); // expired, still offered
    lot(retired, u"R1"_s, QDate(2016, 1, 1));
    // By reagent in pinyin order, then earliest expiry first.
    QCOMPARE(names(Lots::search(data.db(), QString())),
             u"谷丙转氨酶 B1, 尿素氮 N1, 尿素氮 N2, 停用试剂_A R1"_s);
    // The code is stored as NSD; a search in small letters must find it.
    QCOMPARE(names(Lots::search(data.db(), u"nsd"_s)), u"尿素氮 N1, 尿素氮 N2"_s);
    // A typed wildcard finds itself only.
    QCOMPARE(names(Lots::search(data.db(), u"_"_s)), u"停用试剂_A R1"_s);
    // As a LIKE pattern N%D would match NSD, and a bare underscore would match any text that is
    // not empty. Both must be taken literally, so this one finds nothing.
    QCOMPARE(names(Lots::search(data.db(), u"N%D"_s)), QString());

    const Lots::LotList found = Lots::search(data.db(), u"gbzam"_s);
    QCOMPARE(found.size(), 1);
    QStringList cells;
    for (int column = 0; column < Lots::columnCount; ++column)
        cells.append(found.cell(0, column));
    // Headers and cells must agree in number, or titles would stand over the wrong columns.
    QCOMPARE(cells.size(), Lots::headers().size());
    QCOMPARE(cells.size(), 18);
    // The amount is 10 x 12.5 = 125. The first cell is the row number, and column 15, checked
    // next, holds the lot id.
    QCOMPARE(cells.mid(0, 13), (QStringList{u"1"_s, u"GBZAM"_s, u"谷丙转氨酶"_s, u"100T"_s, u"B1"_s,
                                            u"2016年6月1日"_s, u"罗氏诊断"_s, u"生化"_s, u"10"_s,
                                            u"12.5"_s, u"盒"_s, u"￥125"_s, u"冷藏柜"_s}));
    QCOMPARE(cells[15], QString::number(s.lotId));
    // A lot chosen from the list, listed again (as a receipt's lines are), shows the same.
    Lots::LotList again;
    // The copy is again the first row, so even the row number must match. The cells may depend on
    // the lot and its row, not on the search that found it.
    again.append(found.at(0));
    for (int column = 0; column < Lots::columnCount; ++column)
        QCOMPARE(again.cell(0, column), cells[column]);
    // The result is the receipt date set in stock(), not the expiry a year later.
    QCOMPARE(Lots::receivedOn(data.db(), s.lotId), QDate(2015, 6, 1));
}

QTEST_GUILESS_MAIN(TestScrap)
#include "test_scrap.moc"
