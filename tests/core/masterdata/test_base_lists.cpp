/*
 * Runs the BaseLists functions against the table 试剂基础设置, which holds both the lists and their
 * entries: a row with FID 0 is a heading, and the other rows name their heading's id in FID. Tests
 * put entries in directly through insertEntry, call one BaseLists function, and read the result
 * back in listed order. Each works on a fresh TestData that already contains five headings. The
 * remembered list is the exception, as it needs no database and lives on between calls.
 */
#include "core/masterdata/base_lists.h"

#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// These are ids of headings present in a fresh TestData; id 2 is 人员名单.
constexpr qint64 persons = 2;
constexpr qint64 units = 4;

// Writes the row without going through BaseLists::add, so a test can choose gaps, shared numbers
// or, with an invalid QVariant, no number. The list id is bound as text, the form in which FID is
// compared elsewhere.
qint64 insertEntry(ReagentDatabase& db, qint64 listId, const QString& text, QVariant order) {
    return db.insertReturningKey(u"INSERT INTO 试剂基础设置 (FID, 内容, 序号) VALUES (?, ?, ?) "
                                 "RETURNING 试剂基础设置ID"_s,
                                 {QString::number(listId), text, order});
}

QString orderOf(ReagentDatabase& db, qint64 id) {
    return db.scalar(u"SELECT 序号 FROM 试剂基础设置 WHERE 试剂基础设置ID = ?"_s, {id}).toString();
}

// Joins text and number so that one comparison covers both the sequence and the stored numbers. An
// entry without a number ends in a bare colon, as in "无号:".
QStringList joined(const QList<BaseListEntry>& entries) {
    QStringList result;
    for (const BaseListEntry& e : entries)
        result << e.text + u":"_s + e.order;
    return result;
}

} // namespace

class TestBaseLists : public QObject {
    Q_OBJECT

private slots:
    void headingsAreTheFiveLists();
    void entriesFollowTheStoredOrder();
    void add_data();
    void add();
    void addAtTheRootMakesAHeading();
    void renameAcceptsAnyText();
    void removeDeletesOnlyThatEntry();
    void exchange_data();
    void exchange();
    void exchangeRefusesEntriesOfAnotherList();
    void rememberedList();
};

void TestBaseLists::headingsAreTheFiveLists() {
    TestData data;
    const QList<BaseListHeading> headings = BaseLists::headings(data.db());
    QCOMPARE(headings.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(headings[i].id, i + 1);
    QCOMPARE(headings[1].name, u"人员名单"_s);
}

void TestBaseLists::entriesFollowTheStoredOrder() {
    TestData data;
    // The rows go in out of order, so neither insertion order nor key order gives the expected
    // list. The numbers sort to 1, 2, 3 and the entry without one comes last; 盒 belongs to the
    // other list and must not appear.
    insertEntry(data.db(), persons, u"丙"_s, 3);
    insertEntry(data.db(), persons, u"无号"_s, QVariant());
    insertEntry(data.db(), persons, u"甲"_s, 1);
    insertEntry(data.db(), units, u"盒"_s, 2);
    insertEntry(data.db(), persons, u"乙"_s, 2);
    QCOMPARE(joined(BaseLists::entries(data.db(), persons)),
             (QStringList{u"甲:1"_s, u"乙:2"_s, u"丙:3"_s, u"无号:"_s}));
    QCOMPARE(BaseLists::texts(data.db(), persons),
             (QStringList{u"甲"_s, u"乙"_s, u"丙"_s, u"无号"_s}));
}

void TestBaseLists::add_data() {
    QTest::addColumn<qint64>("listId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << persons << QString() << false << u"请在信息操作框中填写相关内容！"_s;
    QTest::newRow("blanks only") << persons << u"   "_s << false
                                 << u"请在信息操作框中填写相关内容！"_s;
    // The comparison ignores the blanks around the text, yet the message quotes it as typed.
    // Blanks are dropped only for the check: the row with 李四 below is stored with its blanks.
    QTest::newRow("duplicate with blanks")
        << persons << u" 张三 "_s << false
        << u"列表中已有 【 张三 】记录，请检查后再执行添加操作！"_s;
    QTest::newRow("same text in another list")
        << units << u"张三"_s << true << u"〖人员名单〗添加成功！"_s;
    QTest::newRow("new text keeps its blanks")
        << persons << u" 李四 "_s << true << u"〖人员名单〗添加成功！"_s;
    QTest::newRow("quote") << persons << u"O'Neil"_s << true << u"〖人员名单〗添加成功！"_s;
}

void TestBaseLists::add() {
    QFETCH(qint64, listId);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, message);

    TestData data;
    // The highest number, 7, is not on the newest row, so a new person must get 8 rather than 3.
    // In the units list 盒 has 9, so the entry added there gets 10.
    insertEntry(data.db(), persons, u"张三"_s, 7);
    insertEntry(data.db(), persons, u"王五"_s, 2);
    insertEntry(data.db(), units, u"盒"_s, 9);
    const QList<BaseListEntry> before = BaseLists::entries(data.db(), listId);

    // The list name only serves the message. The row that adds to the units list passes 人员名单 too
    // and expects to find that name in the text.
    const Outcome outcome = BaseLists::add(data.db(), listId, u"人员名单"_s, text);
    QCOMPARE(outcome.ok, ok);
    QCOMPARE(outcome.message.text, message);
    QCOMPARE(outcome.message.icon, ok ? MessageIcon::None : MessageIcon::Exclamation);
    QCOMPARE(outcome.message.title, ok ? QString() : Titles::friendlyFullWidth);

    const QList<BaseListEntry> after = BaseLists::entries(data.db(), listId);
    QCOMPARE(after.size(), before.size() + (ok ? 1 : 0));
    if (ok) {
        // Stored as typed, last in its own list: one past that list's highest number.
        QCOMPARE(after.last().text, text);
        QCOMPARE(after.last().order, QString::number(before.last().order.toInt() + 1));
    }
}

void TestBaseLists::addAtTheRootMakesAHeading() {
    TestData data;
    // List id 0 is the parent of the headings, so an entry added there becomes a sixth heading,
    // numbered one past the existing five.
    QVERIFY(BaseLists::add(data.db(), 0, u"试剂基础信息设置"_s, u"供货方式"_s).ok);
    const QList<BaseListHeading> headings = BaseLists::headings(data.db());
    QCOMPARE(headings.size(), 6);
    QCOMPARE(headings.last().name, u"供货方式"_s);
    QCOMPARE(BaseLists::entries(data.db(), 0).last().order, u"6"_s);
}

void TestBaseLists::renameAcceptsAnyText() {
    TestData data;
    insertEntry(data.db(), persons, u"甲"_s, 1);
    const qint64 id = insertEntry(data.db(), persons, u"乙"_s, 2);
    // Unlike add, rename does not look for duplicates, so the list ends up with 甲 twice.
    Outcome outcome = BaseLists::rename(data.db(), id, u"人员名单"_s, u"甲"_s);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message.text, u"〖人员名单〗修改成功！"_s);
    QCOMPARE(outcome.message.title, Titles::success);
    QCOMPARE(BaseLists::texts(data.db(), persons), (QStringList{u"甲"_s, u"甲"_s}));

    // No row has id 0, and a rename that reaches no row is reported as a failure.
    outcome = BaseLists::rename(data.db(), 0, u"人员名单"_s, u"丙"_s);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message.text, u"〖人员名单〗修改失败！"_s);
    QCOMPARE(outcome.message.title, Titles::failure);
}

void TestBaseLists::removeDeletesOnlyThatEntry() {
    TestData data;
    const qint64 a = insertEntry(data.db(), persons, u"甲"_s, 1);
    insertEntry(data.db(), persons, u"乙"_s, 2);
    const Outcome outcome = BaseLists::remove(data.db(), a, u"人员名单"_s);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message.text, u"〖人员名单〗删除成功！"_s);
    QCOMPARE(outcome.message.title, Titles::friendlyShort);
    QCOMPARE(BaseLists::texts(data.db(), persons), QStringList{u"乙"_s});
}

// The three numbers go to a, b and c in turn. The columns first and second are positions in that
// sequence, counted from 0, not order numbers.
void TestBaseLists::exchange_data() {
    QTest::addColumn<QVariantList>("orders");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("third up") << QVariantList{1, 2, 3} << 2 << 1
                              << QStringList{u"a:1"_s, u"c:2"_s, u"b:3"_s};
    QTest::newRow("gaps keep their numbers")
        << QVariantList{10, 20, 35} << 0 << 1 << QStringList{u"b:10"_s, u"a:20"_s, u"c:35"_s};
    // Entries without a number, or sharing one, get the list numbered first.
    QTest::newRow("unnumbered last entry")
        << QVariantList{1, 2, QVariant()} << 2 << 1 << QStringList{u"a:1"_s, u"c:2"_s, u"b:3"_s};
    QTest::newRow("all unnumbered") << QVariantList{QVariant(), QVariant(), QVariant()} << 0 << 1
                                    << QStringList{u"b:1"_s, u"a:2"_s, u"c:3"_s};
    // The numbers 4, 4, 5 cannot be swapped to any effect between a and b. The list is renumbered
    // 1, 2, 3 first, and the exchange then gives b 1 and a 2.
    QTest::newRow("shared number")
        << QVariantList{4, 4, 5} << 0 << 1 << QStringList{u"b:1"_s, u"a:2"_s, u"c:3"_s};
}

void TestBaseLists::exchange() {
    QFETCH(QVariantList, orders);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, expected);

    TestData data;
    const QStringList names{u"a"_s, u"b"_s, u"c"_s};
    QList<qint64> ids;
    for (int i = 0; i < names.size(); ++i)
        ids << insertEntry(data.db(), persons, names[i], orders[i]);
    QVERIFY(BaseLists::exchange(data.db(), persons, ids[first], ids[second]));
    QCOMPARE(joined(BaseLists::entries(data.db(), persons)), expected);
}

void TestBaseLists::exchangeRefusesEntriesOfAnotherList() {
    TestData data;
    const qint64 a = insertEntry(data.db(), persons, u"a"_s, 1);
    const qint64 box = insertEntry(data.db(), units, u"盒"_s, 2);
    // The units entry is refused because it lies outside the list named in the call, and the next
    // line refuses an entry paired with itself. Both keep their numbers.
    QVERIFY(!BaseLists::exchange(data.db(), persons, a, box));
    QVERIFY(!BaseLists::exchange(data.db(), persons, a, a));
    QCOMPARE(orderOf(data.db(), a), u"1"_s);
    QCOMPARE(orderOf(data.db(), box), u"2"_s);
}

void TestBaseLists::rememberedList() {
    // The remembered id is kept outside any object, so it is cleared before and after to keep this
    // test independent of the others.
    BaseLists::forgetRememberedList();
    QCOMPARE(BaseLists::rememberedList(), 0);
    BaseLists::rememberList(2);
    // An id of 0 is ignored and does not overwrite the 2 remembered before it.
    BaseLists::rememberList(0);
    QCOMPARE(BaseLists::rememberedList(), 2);
    BaseLists::rememberList(5);
    QCOMPARE(BaseLists::rememberedList(), 5);
    BaseLists::forgetRememberedList();
}

QTEST_GUILESS_MAIN(TestBaseLists)
#include "test_base_lists.moc"
