#include "core/masterdata/reagent_catalog.h"

#include "core/app/transaction.h"
#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace ReagentCatalog;

namespace {

// A manufacturer's state is stored as words, 使用中 or 已停用, whereas a reagent holds "1" for in use
// and "0" for retired in a column of the same name.
qint64 addManufacturer(ReagentDatabase& db, const QString& name, const QString& code,
                       const QString& state = u"使用中"_s) {
    return db.insertReturningKey(
        u"INSERT INTO 厂商 (名称, 拼音代码, 停用) VALUES (?, ?, ?) RETURNING 厂商ID"_s,
        {name, code, state});
}

// QVERIFY returns only from this helper when it fails. The calling test is marked as failed but
// runs on.
void addChoice(ReagentDatabase& db, const QString& fid, const QString& text, int order) {
    QVERIFY(db.execute(u"INSERT INTO 试剂基础设置 (FID, 内容, 序号) VALUES (?, ?, ?)"_s,
                       {fid, text, order}));
}

// The limits are fixed at 2 and 8. Later tests compare against these values to tell untouched
// reagents from changed ones, so altering them here breaks those tests.
qint64 addReagent(ReagentDatabase& db, const QString& name, const QString& code,
                  const QString& group, const QString& manufacturerId,
                  const QString& state = u"1"_s, const QString& barCode = {}) {
    return db.insertReturningKey(
        u"INSERT INTO 试剂信息表 (试剂名称, 拼音代码, 规格, 单位, 组别, 厂商ID, 批准文号, 条形码,"
        " 停用, 下限, 上限) VALUES (?, ?, '100ml', '盒', ?, ?, '', ?, ?, 2, 8) RETURNING 试剂ID"_s,
        {name, code, group, manufacturerId, barCode, state});
}

// The listed rows as records of their own.
QList<Reagent> records(const ReagentList& list) {
    QList<Reagent> result;
    for (qsizetype row = 0; row < list.size(); ++row)
        result.append(list.at(row));
    return result;
}

QStringList names(const ReagentList& list) {
    QStringList result;
    for (const Reagent& r : records(list))
        result.append(r.name);
    return result;
}

// Every column of a reagent as stored, to prove a refused save wrote nothing.
QVariantList storedRow(ReagentDatabase& db, qint64 id) {
    // The 12 values are the key and the eleven columns that addReagent fills, so a column added to
    // the table needs a higher count below. A missing row gives an empty list.
    QSqlQuery q = db.run(u"SELECT * FROM 试剂信息表 WHERE 试剂ID = ?"_s, {id});
    QVariantList row;
    if (q.next())
        for (int c = 0; c < 12; ++c)
            row.append(q.value(c));
    return row;
}

} // namespace

class TestReagentCatalog : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init and cleanup around each data row as well as each test, so a row that writes
    // cannot disturb the next.
    void init();
    void cleanup();

    void filters_data();
    void filters();
    void manufacturerNameJoined();
    void groupsAndPickLists();
    void emptyGroupIsOneGroup();

    void refusals_data();
    void refusals();
    void updateStoresAsTyped();
    void limitsAccepted_data();
    void limitsAccepted();
    void barCodeOnlyConflictsWithOthers();
    void addInsertsEveryColumn();

    void deleteGuardedByMovements();
    void bulkLimitsChangeOnlyListed();
    void bulkLimitsOverALongList();

private:
    std::unique_ptr<TestData> data_;
    // Both keys are assigned anew in init: maker_ is the manufacturer 迈瑞 and zdb_ the reagent 总蛋白,
    // which most save and delete tests work on.
    qint64 maker_ = 0;
    qint64 zdb_ = 0;
};

void TestReagentCatalog::init() {
    data_ = std::make_unique<TestData>();
    ReagentDatabase& db = data_->db();
    maker_ = addManufacturer(db, u"迈瑞"_s, u"MR"_s);
    const QString m = QString::number(maker_);
    // Three reagents are in use (ZDB, ZDHS, QXY) and two are retired (BDB, ZDBZK). Adding one here
    // changes the expected lists of the filter tests.
    zdb_ = addReagent(db, u"总蛋白"_s, u"ZDB"_s, u"生化"_s, m);
    addReagent(db, u"总胆红素"_s, u"ZDHS"_s, u"生化"_s, m);
    addReagent(db, u"白蛋白"_s, u"BDB"_s, u"生化"_s, m, u"0"_s);
    addReagent(db, u"清洗液"_s, u"QXY"_s, u"耗材"_s, m);
    addReagent(db, u"总蛋白质控"_s, u"ZDBZK"_s, u"耗材"_s, m, u"0"_s);
}

void TestReagentCatalog::cleanup() {
    // Lets go of the database before the next init creates another.
    data_.reset();
}

void TestReagentCatalog::filters_data() {
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("group"); // "*" = every group
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("expected");

    const int all = int(StateFilter::All), inUse = int(StateFilter::InUse),
              retired = int(StateFilter::Retired);
    // In use first, then by pinyin code.
    QTest::newRow("everything") << ""
                                << "*" << all
                                << QStringList{u"清洗液"_s, u"总蛋白"_s, u"总胆红素"_s, u"白蛋白"_s,
                                               u"总蛋白质控"_s};
    QTest::newRow("in use") << ""
                            << "*" << inUse << QStringList{u"清洗液"_s, u"总蛋白"_s, u"总胆红素"_s};
    QTest::newRow("retired") << ""
                             << "*" << retired << QStringList{u"白蛋白"_s, u"总蛋白质控"_s};
    QTest::newRow("group") << "" << u"生化"_s << all
                           << QStringList{u"总蛋白"_s, u"总胆红素"_s, u"白蛋白"_s};
    // DB occurs in ZDB, BDB and ZDBZK. ZDB comes first as the only one in use, and the retired two
    // follow by code, although BDB would lead in a plain sort.
    QTest::newRow("pinyin inside the code")
        << "DB"
        << "*" << all << QStringList{u"总蛋白"_s, u"白蛋白"_s, u"总蛋白质控"_s};
    QTest::newRow("pinyin in lower case")
        << "db"
        << "*" << all << QStringList{u"总蛋白"_s, u"白蛋白"_s, u"总蛋白质控"_s};
    QTest::newRow("pinyin, group and state")
        << "DB" << u"耗材"_s << retired << QStringList{u"总蛋白质控"_s};
    QTest::newRow("lower-case pinyin") << "zd"
                                       << "*" << inUse << QStringList{u"总蛋白"_s, u"总胆红素"_s};
    QTest::newRow("quote in filter") << "Z'"
                                     << "*" << all << QStringList{};
    // Taken as a LIKE wildcard, the underscore would match all five codes. The filter must look
    // for the character itself, which none of them contains.
    QTest::newRow("underscore is no wildcard") << "_"
                                               << "*" << all << QStringList{};
    // As a pattern, Z%B would find ZDB and ZDBZK; as plain text it finds nothing.
    QTest::newRow("percent is no wildcard") << "Z%B"
                                            << "*" << all << QStringList{};
    QTest::newRow("backslash is no escape") << "\\"
                                            << "*" << all << QStringList{};
    QTest::newRow("unknown group") << "" << u"免疫"_s << all << QStringList{};
}

void TestReagentCatalog::filters() {
    QFETCH(QString, pinyin);
    QFETCH(QString, group);
    QFETCH(int, state);
    QFETCH(QStringList, expected);

    // No value for the group means no restriction, which is not the same as an empty group name.
    // The test table writes "*" for the former, so a data row could still ask for the latter.
    Filter filter{pinyin, std::nullopt, StateFilter(state)};
    if (group != "*")
        filter.group = group;
    QCOMPARE(names(reagents(data_->db(), filter)), expected);
}

void TestReagentCatalog::manufacturerNameJoined() {
    ReagentDatabase& db = data_->db();
    addReagent(db, u"孤儿"_s, u"GE"_s, u"其它"_s, u"999"_s);
    addReagent(db, u"无厂"_s, u"WC"_s, u"其它"_s, {});

    const QList<Reagent> rows = records(reagents(db, {{}, u"其它"_s, StateFilter::All}));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].manufacturerName, QString());
    QCOMPARE(rows[1].manufacturerName, QString());
    const std::optional<Reagent> zdb = reagent(db, zdb_);
    QVERIFY(zdb);
    QCOMPARE(zdb->manufacturerName, u"迈瑞"_s);
    QCOMPARE(zdb->lowerLimit, 2.0);
    QCOMPARE(zdb->upperLimit, 8.0);
}

void TestReagentCatalog::emptyGroupIsOneGroup() {
    ReagentDatabase& db = data_->db();
    addReagent(db, u"无组甲"_s, u"WZJ"_s, u""_s, QString::number(maker_));
    QVERIFY(db.execute(u"INSERT INTO 试剂信息表 (试剂名称, 拼音代码, 组别, 停用) "
                       "VALUES ('无组乙', 'WZY', NULL, '1')"_s));
    // An empty text and a NULL are shown as a single group, ahead of the named ones. Filtering by
    // it has to find both reagents, or one of them could not be reached through the tree.
    QCOMPARE(groups(db), (QStringList{u""_s, u"耗材"_s, u"生化"_s}));
    // The tree item of the empty group gives a null text.
    Filter filter{{}, QString(), StateFilter::All};
    QCOMPARE(names(reagents(db, filter)), (QStringList{u"无组甲"_s, u"无组乙"_s}));
}

void TestReagentCatalog::groupsAndPickLists() {
    ReagentDatabase& db = data_->db();
    // In pinyin order: hao before sheng.
    QCOMPARE(groups(db), (QStringList{u"耗材"_s, u"生化"_s}));

    // 盒 is stored first but numbered 2, so the expected 瓶, 盒 follows the number and not the
    // insertion. Units come from list 4 and groups from list 3; the entry in list 1 belongs to
    // neither.
    addChoice(db, u"4"_s, u"盒"_s, 2);
    addChoice(db, u"4"_s, u"瓶"_s, 1);
    addChoice(db, u"3"_s, u"免疫"_s, 1);
    addChoice(db, u"1"_s, u"检验科"_s, 1);
    QCOMPARE(unitChoices(db), (QStringList{u"瓶"_s, u"盒"_s}));
    QCOMPARE(groupChoices(db), QStringList{u"免疫"_s});

    // The retired manufacturer is missing from the choices in use but present among all of them,
    // so that a reagent still naming it can be shown. The two in use sort by code, ALBS before MR.
    const qint64 retired = addManufacturer(db, u"雅培"_s, u"YP"_s, u"已停用"_s);
    const qint64 first = addManufacturer(db, u"奥林巴斯"_s, u"ALBS"_s);
    const QList<Manufacturer> inUse = manufacturersInUse(db);
    QCOMPARE(inUse.size(), 2);
    QCOMPARE(inUse[0].id, first);
    QCOMPARE(inUse[1].id, maker_);
    QList<qint64> everyId;
    for (const Manufacturer& m : allManufacturers(db))
        everyId.append(m.id);
    QVERIFY(everyId.contains(retired));
    QCOMPARE(everyId.size(), 3);
}

namespace {

// An entry carries its limits as text, the way they are typed. The bar code 100001 belongs to none
// of the reagents made in init, so add and update both accept this entry as it stands.
Entry validEntry(qint64 maker) {
    Entry e;
    e.name = u"总蛋白"_s;
    e.pinyinCode = u"ZDB"_s;
    e.specification = u"2×50ml"_s;
    e.unit = u"盒"_s;
    e.group = u"生化"_s;
    e.manufacturerId = QString::number(maker);
    e.approvalNumber = u"国食药监械[准]2012第240号"_s;
    e.barCode = u"100001"_s;
    e.lowerLimit = u"2"_s;
    e.upperLimit = u"10"_s;
    e.state = u"1"_s;
    return e;
}

// Lets the data rows name a field in short form. A misspelt name fails the test instead of
// silently leaving the entry valid.
void apply(Entry& e, const QString& field, const QString& value) {
    if (field == "name")
        e.name = value;
    else if (field == "spec")
        e.specification = value;
    else if (field == "unit")
        e.unit = value;
    else if (field == "group")
        e.group = value;
    else if (field == "maker")
        e.manufacturerId = value;
    else if (field == "lower")
        e.lowerLimit = value;
    else if (field == "upper")
        e.upperLimit = value;
    else if (field == "bar")
        e.barCode = value;
    else
        QFAIL("unknown field");
}

} // namespace

// Several rows spoil more than one field to fix the order of the checks, since only the first
// failure is reported: name, specification, unit, group, manufacturer, then the limits.
void TestReagentCatalog::refusals_data() {
    QTest::addColumn<QStringList>("changes"); // field=value pairs
    QTest::addColumn<QString>("expected");    // %1 = the action's button caption

    QTest::newRow("empty name") << QStringList{"name="} << u"请输入试剂名称才能进行〖%1〗操作!"_s;
    QTest::newRow("blank name") << QStringList{"name=  "} << u"请输入试剂名称才能进行〖%1〗操作!"_s;
    QTest::newRow("name before spec")
        << QStringList{"name=", "spec=", "unit="} << u"请输入试剂名称才能进行〖%1〗操作!"_s;
    QTest::newRow("empty spec") << QStringList{"spec=", "unit="}
                                << u"请输入试剂规格才能进行〖%1〗操作!"_s;
    QTest::newRow("no unit") << QStringList{"unit=", "group="}
                             << u"请输入试剂单位才能进行〖%1〗操作!"_s;
    QTest::newRow("no group") << QStringList{"group=", "maker="}
                              << u"请输入试剂组别才能进行〖%1〗操作!"_s;
    QTest::newRow("no manufacturer")
        << QStringList{"maker=", "lower=-1"} << u"请输入试剂生产厂家才能进行〖%1〗操作!"_s;
    // The upper limit of -5 is also below the lower one of -1, but the message about negative
    // values comes first.
    QTest::newRow("negative lower")
        << QStringList{"lower=-1", "upper=-5"} << u"试剂上下限值不能小于0,请重新输入!"_s;
    QTest::newRow("negative upper")
        << QStringList{"lower=0", "upper=-0.5"} << u"试剂上下限值不能小于0,请重新输入!"_s;
    QTest::newRow("upper below lower")
        << QStringList{"lower=10", "upper=5"} << u"试剂上限值不能小于下限值,请重新输入!"_s;
    // Text without a number reads as 0, so a lower limit of 3 is above it and the entry is
    // refused.
    QTest::newRow("text upper counts as 0")
        << QStringList{"lower=3", "upper=abc"} << u"试剂上限值不能小于下限值,请重新输入!"_s;
    QTest::newRow("bar code in use") << QStringList{"bar=700001", "lower=1", "upper=2"}
                                     << u"条码〖700001〗已被使用,请重新输入!"_s;
}

void TestReagentCatalog::refusals() {
    QFETCH(QStringList, changes);
    QFETCH(QString, expected);
    ReagentDatabase& db = data_->db();
    // This reagent owns the bar code 700001 that the last data row tries to reuse. Its own name
    // and code keep it apart from the reagent being edited.
    addReagent(db, u"清洗液B"_s, u"QXYB"_s, u"耗材"_s, QString::number(maker_), u"1"_s,
               u"700001"_s);

    Entry entry = validEntry(maker_);
    // The part after the first equals sign is the value, so "name=" sets an empty name and "name=
    // " one of blanks.
    for (const QString& change : changes)
        apply(entry, change.section('=', 0, 0), change.section('=', 1));

    const QVariantList before = storedRow(db, zdb_);
    const SaveOutcome modified = update(db, zdb_, entry);
    QVERIFY(!modified.ok);
    QVERIFY(modified.failedCheck);
    // The messages about limits and bar codes contain no %1. Replacing the marker leaves them as
    // they are, where QString::arg would warn about a missing one.
    QCOMPARE(modified.message.text, QString(expected).replace("%1", u"修改记录"_s));
    QCOMPARE(modified.message.icon, MessageIcon::Information);
    QCOMPARE(modified.message.title, u"Quorvex软件友情提示:"_s);
    QCOMPARE(storedRow(db, zdb_), before);

    const QVariant count = db.scalar(u"SELECT COUNT(*) FROM 试剂信息表"_s);
    // Set to -1 beforehand, so that the later comparison shows a refused add leaves the caller's
    // variable alone.
    qint64 newId = -1;
    const SaveOutcome added = add(db, entry, &newId);
    QVERIFY(!added.ok);
    QVERIFY(added.failedCheck);
    QCOMPARE(added.message.text, QString(expected).replace("%1", u"新增记录"_s));
    QCOMPARE(newId, -1);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM 试剂信息表"_s), count);
}

void TestReagentCatalog::updateStoresAsTyped() {
    ReagentDatabase& db = data_->db();
    Entry entry = validEntry(maker_);
    entry.name = u"O'Brien's 试剂"_s;
    entry.pinyinCode = u"O'BRIEN'S SJ"_s;
    // Only the number at the start counts: "1.5个" is stored as 1.5. Full-width digits are read
    // like ordinary ones, so the upper limit below becomes 12.
    entry.lowerLimit = u"1.5个"_s;
    entry.upperLimit = u"１２"_s; // full-width digits
    entry.state = u"0"_s;

    const SaveOutcome outcome = update(db, zdb_, entry);
    QVERIFY(outcome.ok);
    QVERIFY(!outcome.failedCheck);
    QCOMPARE(outcome.message.text, u"试剂信息修改成功"_s);
    QCOMPARE(outcome.message.title, u"成功"_s);

    QSqlQuery q = db.run(u"SELECT 试剂名称, 拼音代码, 厂商ID, 停用, 下限, 上限, "
                         " 条形码, 批准文号 FROM 试剂信息表 WHERE 试剂ID = ?"_s,
                         {zdb_});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), entry.name);
    QCOMPARE(q.value(1).toString(), entry.pinyinCode);
    QCOMPARE(q.value(2).toString(), QString::number(maker_));
    QCOMPARE(q.value(3).toString(), u"0"_s);
    QCOMPARE(q.value(4).toDouble(), 1.5);
    QCOMPARE(q.value(5).toDouble(), 12.0);
    // A column type holds the number on PostgreSQL; SQLite would keep a text as text.
    if (db.isSqlite())
        QCOMPARE(
            db.scalar(u"SELECT typeof(下限) FROM 试剂信息表 WHERE 试剂ID = ?"_s, {zdb_}).toString(),
            u"real"_s);
    QCOMPARE(q.value(6).toString(), u"100001"_s);
    QCOMPARE(q.value(7).toString(), entry.approvalNumber);

    // The reagent updated above now holds 100001. With that bar code the call would be refused by
    // the check, and the case of the missing row would not be reached.
    entry.barCode = u"300001"_s;
    const Outcome gone = update(db, 9999, entry); // a reagent deleted meanwhile
    QVERIFY(!gone.ok);
    QCOMPARE(gone.message.text, u"试剂信息修改失败"_s);
    QCOMPARE(gone.message.title, u"失败"_s);
}

void TestReagentCatalog::limitsAccepted_data() {
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("both zero, no limits") << "0"
                                          << "0";
    QTest::newRow("both empty") << ""
                                << "";
    QTest::newRow("equal") << "5"
                           << "5";
    // The lower limit exceeds the upper by 0.00000001, which a plain comparison would refuse. Such
    // small differences are treated as equal.
    QTest::newRow("equal within tolerance") << "5.00000001"
                                            << "5";
}

void TestReagentCatalog::limitsAccepted() {
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    Entry entry = validEntry(maker_);
    entry.lowerLimit = lower;
    entry.upperLimit = upper;
    QVERIFY(update(data_->db(), zdb_, entry).ok);
    // The update has just given the entry's bar code to 总蛋白, so adding the same entry needs it
    // emptied.
    entry.barCode.clear();
    QVERIFY(add(data_->db(), entry).ok);
}

void TestReagentCatalog::barCodeOnlyConflictsWithOthers() {
    ReagentDatabase& db = data_->db();
    Entry entry = validEntry(maker_);
    QVERIFY(update(db, zdb_, entry).ok);
    // The second save finds the bar code in the table, but on the reagent being saved. The check
    // has to leave that row out, or no reagent with a bar code could be edited twice.
    QVERIFY(update(db, zdb_, entry).ok); // its own bar code again

    entry.barCode.clear(); // any number of reagents may have none
    QVERIFY(add(db, entry).ok);
    QVERIFY(add(db, entry).ok);
}

void TestReagentCatalog::addInsertsEveryColumn() {
    ReagentDatabase& db = data_->db();
    Entry entry = validEntry(maker_);
    entry.state = u"0"_s;
    qint64 id = 0;
    const Outcome outcome = add(db, entry, &id);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message.text, u"试剂信息添加成功"_s);
    QCOMPARE(outcome.message.title, u"成功"_s);
    // Keys rise with each insert, so the one handed back must lie above that of a reagent made in
    // init. This rules out the 0 it started with.
    QVERIFY(id > zdb_);

    const std::optional<Reagent> row = reagent(db, id);
    QVERIFY(row);
    QCOMPARE(row->name, entry.name);
    QCOMPARE(row->pinyinCode, entry.pinyinCode);
    QCOMPARE(row->specification, entry.specification);
    QCOMPARE(row->unit, entry.unit);
    QCOMPARE(row->group, entry.group);
    QCOMPARE(row->manufacturerId, entry.manufacturerId);
    QCOMPARE(row->manufacturerName, u"迈瑞"_s);
    QCOMPARE(row->approvalNumber, entry.approvalNumber);
    QCOMPARE(row->barCode, entry.barCode);
    QCOMPARE(row->state, u"0"_s);
    // State "0" is what makes inUse() false, here on a row read back from the table.
    QVERIFY(!row->inUse());
    QCOMPARE(row->lowerLimit, 2.0);
    QCOMPARE(row->upperLimit, 10.0);
}

void TestReagentCatalog::deleteGuardedByMovements() {
    ReagentDatabase& db = data_->db();
    const qint64 moved = addReagent(db, u"用过的"_s, u"YGD"_s, u"生化"_s, {});
    QVERIFY(db.execute(
        u"INSERT INTO 试剂变动 (变动标志, 单号, 试剂ID, 数量) VALUES ('2', 'C1', ?, 1)"_s,
        {moved}));
    // A stock row alone does not keep a reagent from being deleted; 总蛋白 has one and is removed
    // below. The guard looks at 试剂变动, where the other reagent has an entry.
    QVERIFY(db.execute(u"INSERT INTO 库存表 (试剂ID, 批号, 数量, 入库ID) VALUES (?, 'L1', 3, 77)"_s,
                       {zdb_}));

    const Outcome refused = remove(db, moved, u"用过的"_s);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message.text, u"〖用过的〗的试剂信息已被使用,不能对期进行删除操作！"_s);
    QCOMPARE(refused.message.icon, MessageIcon::Exclamation);
    QCOMPARE(refused.message.title, u"Quorvex软件友情提示："_s);
    QVERIFY(reagent(db, moved));

    const Outcome deleted = remove(db, zdb_, u"总蛋白"_s);
    QVERIFY(deleted.ok);
    QCOMPARE(deleted.message.text, u"〖总蛋白〗删除成功！"_s);
    QCOMPARE(deleted.message.title, u"Quorvex友情提示"_s);
    QVERIFY(!reagent(db, zdb_));

    // The reagent is already gone. A delete that reaches no row is reported as a failure, with a
    // text different from that for a reagent in use.
    const Outcome again = remove(db, zdb_, u"总蛋白"_s);
    QVERIFY(!again.ok);
    QCOMPARE(again.message.text, u"〖总蛋白〗删除失败！"_s);
}

void TestReagentCatalog::bulkLimitsChangeOnlyListed() {
    ReagentDatabase& db = data_->db();
    QList<qint64> listed;
    for (const Reagent& r : records(reagents(db, {u"ZDB"_s, std::nullopt, StateFilter::All})))
        listed.append(r.id);
    QCOMPARE(listed.size(), 2);

    QVERIFY(setLowerLimits(db, listed, 1.5));
    QVERIFY(setUpperLimits(db, listed, 20));
    for (const Reagent& r : records(reagents(db, {})))
        if (listed.contains(r.id)) {
            QCOMPARE(r.lowerLimit, 1.5);
            QCOMPARE(r.upperLimit, 20.0);
        } else {
            QCOMPARE(r.lowerLimit, 2.0);
            QCOMPARE(r.upperLimit, 8.0);
        }

    QVERIFY(clearLimits(db, listed));
    for (const Reagent& r : records(reagents(db, {})))
        QCOMPARE(r.lowerLimit == 0 && r.upperLimit == 0, listed.contains(r.id));
    QVERIFY(setLowerLimits(db, {}, 3)); // nothing listed, nothing to do
}

void TestReagentCatalog::bulkLimitsOverALongList() {
    ReagentDatabase& db = data_->db();
    QList<qint64> ids;
    {
        // One transaction around the loop spares a commit for each of the 1201 inserts.
        Transaction t(db);
        for (int i = 0; i < 1201; ++i) // more ids than one statement takes, twice over
            ids.append(
                addReagent(db, u"批量%1"_s.arg(i), u"PL"_s, u"批量"_s, QString::number(maker_)));
        QVERIFY(t.commit());
    }
    QVERIFY(setUpperLimits(db, ids, 40));
    // An exact count shows that no id was lost where one batch ends and the next begins, and that
    // no other reagent was given the limit.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM 试剂信息表 WHERE 上限 = 40"_s).toInt(), 1201);
    QVERIFY(clearLimits(db, ids));
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM 试剂信息表 WHERE 下限 = 0 AND 上限 = 0"_s).toInt(),
             1201);
    // A reagent outside the list keeps its limit of 8 through both bulk changes.
    QCOMPARE(reagent(db, zdb_)->upperLimit, 8.0);
}

QTEST_GUILESS_MAIN(TestReagentCatalog)
#include "test_reagent_catalog.moc"
