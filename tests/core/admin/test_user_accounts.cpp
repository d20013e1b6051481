/*
 * Adds, changes and deletes user accounts and checks that each refusal gives the right message and
 * leaves the table as it was. Most calls act under a session, which decides whether the account is
 * the caller's own; the default one comes from TestData, and some rows replace it with the tested
 * user's. Results are read back partly through UserAccounts and partly with direct SQL. Deletion
 * takes two calls, a question and then the removal, and the removal must repeat the checks itself.
 */
#include "core/admin/user_accounts.h"
#include "core/app/password_hash.h"
#include "test_data.h"

#include <QTest>

namespace {

// Rights are 28 characters, one for each right, with 1 for granted and 0 for withheld.
const QString all = QString(28, '1');
const QString none = QString(28, '0');

// Reads the column directly, so the tests see the stored text itself.
QString storedHash(TestData& data, qint64 id) {
    return data.joined("SELECT 密码 FROM 用户名称及权限 WHERE ID = ?", {id});
}

void recordMovementBy(TestData& data, qint64 id) {
    // One movement naming the user as operator is enough to make the account count as used, which
    // blocks its deletion.
    QVERIFY(
        data.db().execute("INSERT INTO 试剂变动 (变动标志, 操作者ID) VALUES ('入库', ?)", {id}));
}

} // namespace

class UserAccountsTest : public QObject {
    Q_OBJECT
private slots:
    void addRefuses_data();
    void addRefuses();
    void addStoresTrimmedNameAndHash();
    void modifyRefuses_data();
    void modifyRefuses();
    void modifyKeepsPasswordWhenEmptyAndFixesAdministratorRights();
    void deletion_data();
    void deletion();
    void removeChecksAgainAfterTheQuestion();
};

void UserAccountsTest::addRefuses_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "   "
                                << "1"
                                << "请输入用户名称!";
    QTest::newRow("empty password") << "王五"
                                    << ""
                                    << "请输入登陆密码!";
    // Clashes with the stored "zhang": the name is trimmed and compared without regard to case.
    // The message quotes the trimmed entry, not the stored spelling.
    QTest::newRow("existing name, other case and blanks")
        << "  ZHANG "
        << "1"
        << "用户列表中已有用户名为〖ZHANG〗的用户！";
    QTest::newRow("administrator's name") << "管理员"
                                          << "1"
                                          << "用户列表中已有用户名为〖管理员〗的用户！";
}

void UserAccountsTest::addRefuses() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    TestData data;
    data.addUser("zhang", "1", none);
    // All names in id order; the same text afterwards shows that no row was added and none
    // renamed.
    const QString before = data.joined("SELECT 用户 FROM 用户名称及权限 ORDER BY ID");
    const Outcome outcome = UserAccounts::add(data.db(), name, password, all);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message.text, message);
    QCOMPARE(data.joined("SELECT 用户 FROM 用户名称及权限 ORDER BY ID"), before);
}

void UserAccountsTest::addStoresTrimmedNameAndHash() {
    TestData data;
    // Four mixed digits and 24 zeros make the full 28, so a shifted or inverted string would be
    // noticed.
    const QString rights = "1010" + QString(24, '0');
    const Outcome outcome = UserAccounts::add(data.db(), " 王五 ", "a b", rights);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message.text, QString("用户〖王五〗添加成功，请牢记你的登陆密码！"));
    const QList<UserAccount> users = UserAccounts::list(data.db());
    // The administrator that TestData provides comes first, so the new user is at index 1.
    QCOMPARE(users.size(), 2);
    QCOMPARE(users[1].name, QString("王五"));
    QCOMPARE(users[1].permissions, rights);
    const QString hash = storedHash(data, users[1].id);
    // The password must not be stored as plain text, and the blank inside it must survive hashing.
    QVERIFY(hash != "a b");
    QVERIFY(PasswordHash::verify(hash, "a b"));
}

void UserAccountsTest::modifyRefuses_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<bool>("self");
    QTest::addColumn<QString>("message");
    QTest::newRow("rename to another user's name in other case")
        << " Li " << all << false << "用户列表中已有用户名为〖Li〗的用户,请重新填写用户名称！";
    QTest::newRow("empty name") << "" << all << false << "请输入用户名称!";
    // 19 ones, a zero and 8 ones clear only the twentieth right, user management. The refusal
    // concerns taking this right from oneself, hence the row sets self.
    QTest::newRow("own user-management right cleared")
        << "zhang" << QString(19, '1') + "0" + QString(8, '1') << true
        << "不能取消你自己的〖用户管理〗权限，否则将无法再管理用户！";
}

void UserAccountsTest::modifyRefuses() {
    QFETCH(QString, name);
    QFETCH(QString, permissions);
    QFETCH(bool, self);
    QFETCH(QString, message);
    TestData data;
    const qint64 zhang = data.addUser("zhang", "1", all);
    data.addUser("li", "2", none);
    UserSession session = data.app().session;
    if (self)
        session = {"zhang", QString::number(zhang), all};
    // Joins name, rights and hash of each user, so a change to any one of them shows up after a
    // refusal.
    const QString before =
        data.joined("SELECT 用户 || 权限 || 密码 FROM 用户名称及权限 ORDER BY ID");
    // The empty password means "keep the present one", so it is not what gets these calls refused.
    const Outcome outcome = UserAccounts::modify(data.db(), session, zhang, name, "", permissions);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message.text, message);
    QCOMPARE(data.joined("SELECT 用户 || 权限 || 密码 FROM 用户名称及权限 ORDER BY ID"), before);
}

void UserAccountsTest::modifyKeepsPasswordWhenEmptyAndFixesAdministratorRights() {
    TestData data;
    const qint64 zhang = data.addUser("zhang", "old", none);
    const QString hash = storedHash(data, zhang);

    // A change of letter case of one's own name is no clash.
    Outcome outcome = UserAccounts::modify(data.db(), data.app().session, zhang, "Zhang ", "",
                                           "1" + QString(27, '0'));
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message.text, QString("用户〖Zhang〗的信息修改成功，请牢记你的登陆密码！"));
    // The stored text itself is compared, which shows that an empty password leaves the hash
    // unchanged.
    QCOMPARE(storedHash(data, zhang), hash);
    QCOMPARE(UserAccounts::find(data.db(), zhang)->permissions, "1" + QString(27, '0'));

    // Asks to take every right from the administrator. Name and password are changed, but the
    // rights stay complete, so user 1 cannot be locked out this way.
    outcome = UserAccounts::modify(data.db(), data.app().session, 1, "老板", "新密码", none);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message.text, QString("你已成功修改管理员的登陆密码！请牢记你的登陆密码！"));
    QCOMPARE(UserAccounts::find(data.db(), 1)->permissions, all);
    QCOMPARE(UserAccounts::find(data.db(), 1)->name, QString("老板"));
    QVERIFY(PasswordHash::verify(storedHash(data, 1), "新密码"));

    // A user deleted meanwhile is a failure, not a success.
    data.db().execute("DELETE FROM 用户名称及权限 WHERE ID = ?", {zhang});
    outcome = UserAccounts::modify(data.db(), data.app().session, zhang, "zhang", "", none);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message.text, QString("用户〖zhang〗的信息修改失败！"));
}

// The rows also fix the order of the checks: an administrator with movements gets the usage
// message, so usage is tested before the administrator rule.
void UserAccountsTest::deletion_data() {
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("usedUser");
    QTest::addColumn<bool>("asSelf");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("unused user") << "user" << false << false << "您真的要删除〖张三〗的用户信息吗？"
                                 << true;
    QTest::newRow("user with movements")
        << "user" << true << false << "用户〖张三〗已被使用不能对其进行删除操作？" << false;
    QTest::newRow("administrator")
        << "admin" << false << false << "不能对管理员用户进行删除操作！" << false;
    QTest::newRow("administrator with movements gets the usage message")
        << "admin" << true << false << "用户〖管理员〗已被使用不能对其进行删除操作？" << false;
    QTest::newRow("oneself") << "user" << false << true << "不能删除你自己正在使用的用户〖张三〗！"
                             << false;
}

void UserAccountsTest::deletion() {
    QFETCH(QString, who);
    QFETCH(bool, usedUser);
    QFETCH(bool, asSelf);
    QFETCH(QString, message);
    QFETCH(bool, allowed);
    TestData data;
    const qint64 zhang = data.addUser("张三", "1", all);
    // The administrator is always the row with ID 1.
    const qint64 id = who == "admin" ? 1 : zhang;
    if (usedUser)
        recordMovementBy(data, id);
    const UserSession session =
        asSelf ? UserSession{"张三", QString::number(zhang), all} : data.app().session;

    const Outcome question = UserAccounts::deletionQuestion(data.db(), session, id);
    QCOMPARE(question.ok, allowed);
    QCOMPARE(question.message.text, message);
    // Called even when the question was refused, so the removal has to turn the same cases down
    // without relying on its caller.
    const Outcome removal = UserAccounts::remove(data.db(), session, id);
    QCOMPARE(removal.ok, allowed);
    // The account must be gone exactly when deletion was allowed.
    QCOMPARE(UserAccounts::find(data.db(), id).has_value(), !allowed);
    if (allowed)
        QCOMPARE(removal.message.text, QString("〖张三〗删除成功!"));
}

void UserAccountsTest::removeChecksAgainAfterTheQuestion() {
    TestData data;
    const qint64 zhang = data.addUser("张三", "1", none);
    // A positive answer reserves nothing; it holds only for the data at that moment.
    QVERIFY(UserAccounts::deletionQuestion(data.db(), data.app().session, zhang).ok);
    recordMovementBy(data, zhang); // another workstation, while the question was open
    const Outcome removal = UserAccounts::remove(data.db(), data.app().session, zhang);
    QVERIFY(!removal.ok);
    QCOMPARE(removal.message.text, QString("用户〖张三〗已被使用不能对其进行删除操作？"));
    // The refused removal leaves the account in place, so the movement still points to an existing
    // user.
    QVERIFY(UserAccounts::find(data.db(), zhang));
}

QTEST_GUILESS_MAIN(UserAccountsTest)
#include "test_user_accounts.moc"
