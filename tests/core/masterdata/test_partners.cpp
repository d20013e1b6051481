/*
 * Puts manufacturers and suppliers through the same Partners functions, with PartnerKind choosing
 * the table 厂商 or 供应商. Most tests are driven by data rows that name the kind, so differences in
 * wording and stored columns are covered side by side. Each run starts from a fresh TestData,
 * fills it through insertPartner, calls one operation and then checks both the message shown to
 * the user and the rows left in the table. Direct SQL is used where the check should not rely on
 * Partners itself.
 */
#include "core/masterdata/partners.h"

#include "test_data.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

// QTest keeps the cells of a data table as meta types, so both enums are declared for use in
// addColumn and QFETCH.
Q_DECLARE_METATYPE(PartnerKind)
Q_DECLARE_METATYPE(MessageIcon)

namespace {

// The name also yields the key column: the queries append ID to it, giving 厂商ID or 供应商ID.
QString tableOf(PartnerKind kind) {
    return kind == PartnerKind::Manufacturer ? u"厂商"_s : u"供应商"_s;
}

// Adds through Partners::add and gives -1 when that refuses. The new key is read as the highest in
// the table, which holds only because nothing else writes to the test's database meanwhile.
qint64 insertPartner(ReagentDatabase& db, PartnerKind kind, const QString& name,
                     const QString& state = u"使用中"_s) {
    PartnerRecord r;
    r.name = name;
    r.state = state;
    const Outcome outcome = Partners::add(db, kind, r);
    if (!outcome.ok)
        return -1;
    return db.scalar(u"SELECT max(%1ID) FROM %1"_s.arg(tableOf(kind))).toLongLong();
}

qint64 rowCount(ReagentDatabase& db, PartnerKind kind) {
    return db.scalar(u"SELECT count(*) FROM %1"_s.arg(tableOf(kind))).toLongLong();
}

// Gives each field a different value, so that two columns swapped on the way to the table show up.
// The state differs from the one insertPartner uses by default.
PartnerRecord fullRecord() {
    PartnerRecord r;
    r.name = u"罗氏"_s;
    r.pinyin = u"LS"_s;
    r.address = u"上海市浦东新区"_s;
    r.phone = u"021-1234"_s;
    r.fax = u"021-5678"_s;
    r.contact = u"张三"_s;
    r.postcode = u"200000"_s;
    r.email = u"a@b.cn"_s;
    r.homepage = u"www.example.cn"_s;
    r.fullName = u"罗氏诊断产品（上海）有限公司"_s;
    r.state = u"已停用"_s;
    r.certificates = {u"/p/组织.png"_s, u"/p/执照.png"_s, u"/p/税务.png"_s, u"/p/许可.png"_s};
    return r;
}

} // namespace

class TestPartners : public QObject {
    Q_OBJECT

private slots:
    void add_data();
    void add();
    void roundTrip_data();
    void roundTrip();
    void modifyWithoutEntryChangesNothing();
    void listPutsRetiredLastAndMarksThem();
    void remove_data();
    void remove();
};

void TestPartners::add_data() {
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QString>("title");

    const auto M = PartnerKind::Manufacturer;
    const auto S = PartnerKind::Supplier;
    QTest::newRow("empty") << M << QString() << false << u"请输入名称内容后再进行添加操作！"_s
                           << MessageIcon::Information << Titles::friendlyAscii;
    QTest::newRow("blanks only") << S << u"  "_s << false << u"请输入名称内容后再进行添加操作！"_s
                                 << MessageIcon::Information << Titles::friendlyAscii;
    // Blanks around a name do not make it a new one, but the message repeats it with the blanks
    // the user typed.
    QTest::newRow("duplicate with blanks, manufacturer")
        << M << u" 雅培 "_s << false << u"列表中已有 【 雅培 】厂商记录，请检查后再执行添加操作！"_s
        << MessageIcon::Exclamation << Titles::friendlyFullWidth;
    QTest::newRow("duplicate, supplier")
        << S << u"雅培"_s << false << u"列表中已有 【雅培】供应商记录，请检查后再执行添加操作！"_s
        << MessageIcon::Exclamation << Titles::friendlyFullWidth;
    // Only the whole name counts as a duplicate, so 雅培诊断 is accepted beside the existing 雅培.
    QTest::newRow("longer name") << M << u"雅培诊断"_s << true << u"厂商资料添加成功！"_s
                                 << MessageIcon::Information << Titles::friendlyPlain;
    QTest::newRow("quote") << S << u"O'Brien"_s << true << u"供应商资料添加成功！"_s
                           << MessageIcon::Information << Titles::friendlyPlain;
    QTest::newRow("blanks kept") << S << u" 新华 "_s << true << u"供应商资料添加成功！"_s
                                 << MessageIcon::Information << Titles::friendlyPlain;
}

void TestPartners::add() {
    QFETCH(PartnerKind, kind);
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(MessageIcon, icon);
    QFETCH(QString, title);

    TestData data;
    // 雅培 is already there in the table of the kind under test, so a duplicate row is refused by
    // its name alone.
    QVERIFY(insertPartner(data.db(), kind, u"雅培"_s) > 0);
    const qint64 before = rowCount(data.db(), kind);

    PartnerRecord r;
    r.name = name;
    r.state = u"使用中"_s;
    const Outcome outcome = Partners::add(data.db(), kind, r);
    QCOMPARE(outcome.ok, ok);
    QCOMPARE(outcome.message.text, text);
    QCOMPARE(outcome.message.icon, icon);
    QCOMPARE(outcome.message.title, title);
    QCOMPARE(rowCount(data.db(), kind), before + (ok ? 1 : 0));
    // An exact match on the name shows that the surrounding blanks and the quote reached the table
    // unchanged.
    if (ok)
        QCOMPARE(data.db()
                     .scalar(u"SELECT count(*) FROM %1 WHERE 名称 = ?"_s.arg(tableOf(kind)), {name})
                     .toInt(),
                 1);
}

void TestPartners::roundTrip_data() {
    QTest::addColumn<PartnerKind>("kind");
    QTest::newRow("manufacturer") << PartnerKind::Manufacturer;
    QTest::newRow("supplier") << PartnerKind::Supplier;
}

void TestPartners::roundTrip() {
    QFETCH(PartnerKind, kind);
    TestData data;
    // A second entry stays beside the edited one. Were modify to lose its condition on the id,
    // this name would change as well.
    const qint64 other = insertPartner(data.db(), kind, u"别家"_s);
    PartnerRecord written = fullRecord();
    QVERIFY(Partners::add(data.db(), kind, written).ok);
    const qint64 id =
        data.db().scalar(u"SELECT max(%1ID) FROM %1"_s.arg(tableOf(kind))).toLongLong();

    auto read = Partners::load(data.db(), kind, id);
    QVERIFY(read);
    written.id = id;
    // Certificate paths are kept for suppliers only. A manufacturer loads with empty ones although
    // four were passed to add, so the expectation is emptied to match.
    if (kind == PartnerKind::Manufacturer)
        written.certificates = {};
    QCOMPARE(read->name, written.name);
    QCOMPARE(read->fullName, written.fullName);
    QCOMPARE(read->contact, written.contact);
    QCOMPARE(read->state, written.state);
    QCOMPARE(read->certificates, written.certificates);

    // Every field follows a modify, and only the chosen entry changes.
    PartnerRecord changed = *read;
    changed.name = u"罗氏'诊断"_s;
    changed.address = u"北京"_s;
    changed.state = u"使用中"_s;
    // A cleared path has to overwrite the stored one; skipping empty fields would leave the old
    // path in place.
    changed.certificates.tax.clear();
    const Outcome outcome = Partners::modify(data.db(), kind, changed);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message.title, Titles::success);
    read = Partners::load(data.db(), kind, id);
    QCOMPARE(read->name, changed.name);
    QCOMPARE(read->address, changed.address);
    QCOMPARE(read->state, changed.state);
    if (kind == PartnerKind::Supplier)
        QCOMPARE(read->certificates.tax, QString());
    QCOMPARE(Partners::load(data.db(), kind, other)->name, u"别家"_s);
    // An id that no row has gives an empty optional rather than a blank record.
    QVERIFY(!Partners::load(data.db(), kind, id + 100));
}

void TestPartners::modifyWithoutEntryChangesNothing() {
    TestData data;
    insertPartner(data.db(), PartnerKind::Supplier, u"甲"_s);
    PartnerRecord r = fullRecord();
    // Id 0 matches no row. Modify still answers with its success text, and the only supplier keeps
    // its name. This differs from BaseLists::rename, which reports a failure for id 0.
    r.id = 0;
    const Outcome outcome = Partners::modify(data.db(), PartnerKind::Supplier, r);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message.text, u"供应商信息资料修改成功"_s);
    QCOMPARE(data.joined(u"SELECT 名称 FROM 供应商"_s), u"甲"_s);
}

void TestPartners::listPutsRetiredLastAndMarksThem() {
    TestData data;
    const auto kind = PartnerKind::Manufacturer;
    // The retired entry is created first and has the lowest id, so sorting by id alone would put
    // it at the top. The two in use follow in the order they were added: 乙, 丙, then 甲.
    const qint64 a = insertPartner(data.db(), kind, u"甲"_s, u"已停用"_s);
    const qint64 b = insertPartner(data.db(), kind, u"乙"_s);
    const qint64 c = insertPartner(data.db(), kind, u"丙"_s);
    const QList<PartnerTreeEntry> entries = Partners::list(data.db(), kind);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].id, b);
    QCOMPARE(entries[1].id, c);
    QCOMPARE(entries[2].id, a);
    QCOMPARE(entries[0].text(), u"乙"_s);
    // The tree text adds the state in brackets for a retired entry, while one in use shows its
    // bare name.
    QCOMPARE(entries[2].text(), u"甲(已停用)"_s);
}

// movementColumn names the column of 试剂变动 that will hold the entry's id; an empty one means that
// no movement is recorded.
void TestPartners::remove_data() {
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<QString>("movementColumn");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");

    const auto M = PartnerKind::Manufacturer;
    const auto S = PartnerKind::Supplier;
    QTest::newRow("manufacturer used")
        << M << u"厂家ID"_s << false << u"〖甲〗的生产厂家信息已被使用,不能对期进行删除操作！"_s;
    QTest::newRow("supplier used")
        << S << u"供应商ID"_s << false << u"〖甲〗的供应商信息已被使用,不能对期进行删除操作！"_s;
    // A movement naming the same number in the other column does not use the entry.
    QTest::newRow("manufacturer, supplier of same id")
        << M << u"供应商ID"_s << true << u"〖甲〗删除成功！"_s;
    QTest::newRow("supplier, manufacturer of same id")
        << S << u"厂家ID"_s << true << u"〖甲〗删除成功！"_s;
    QTest::newRow("unused") << S << QString() << true << u"〖甲〗删除成功！"_s;
}

void TestPartners::remove() {
    QFETCH(PartnerKind, kind);
    QFETCH(QString, movementColumn);
    QFETCH(bool, ok);
    QFETCH(QString, text);

    TestData data;
    const qint64 id = insertPartner(data.db(), kind, u"甲"_s);
    insertPartner(data.db(), kind, u"乙"_s);
    // A column name cannot be bound as a parameter, so it is set into the statement text, while
    // the id is still bound.
    if (!movementColumn.isEmpty())
        QVERIFY(data.db().execute(
            u"INSERT INTO 试剂变动 (变动标志, %1) VALUES ('1', ?)"_s.arg(movementColumn), {id}));

    const Outcome outcome = Partners::remove(data.db(), kind, id, u"甲"_s);
    QCOMPARE(outcome.ok, ok);
    QCOMPARE(outcome.message.text, text);
    QCOMPARE(outcome.message.icon, ok ? MessageIcon::Information : MessageIcon::Exclamation);
    QCOMPARE(outcome.message.title, ok ? Titles::friendlyShort : Titles::friendlyFullWidth);
    // A refused removal leaves both 甲 and 乙, so the count is 2. A successful one takes only 甲 and
    // leaves 1.
    QCOMPARE(Partners::load(data.db(), kind, id).has_value(), !ok);
    QCOMPARE(rowCount(data.db(), kind), ok ? 1 : 2);
}

QTEST_GUILESS_MAIN(TestPartners)
#include "test_partners.moc"
