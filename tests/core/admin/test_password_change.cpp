/*
 * Changes a user's password through PasswordChange with right and wrong entries, then checks the
 * message and which password the stored hash accepts afterwards. The user is added first and its
 * id is put into a session as text, and that session tells the change whose row to update. A
 * refused change must leave the old password working, and no change may touch the administrator's
 * row.
 */
#include "core/admin/password_change.h"
#include "core/app/password_hash.h"
#include "test_data.h"

#include <QTest>

class PasswordChangeTest : public QObject {
    Q_OBJECT
private slots:
    void change_data();
    void change();
    void missingUserIsAFailure();
};

void PasswordChangeTest::change_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedNow"); // the password that logs in afterwards
    // Blanks in a new password belong to it and are hashed as typed.
    QTest::newRow("right") << "Ab1"
                           << " n 1 "
                           << " n 1 "
                           << "密码修改成功!"
                           << " n 1 ";
    // Unlike the new password, the current one is trimmed before it is checked: "  Ab1 " matches
    // "Ab1".
    QTest::newRow("current typed with blanks") << "  Ab1 "
                                               << "x"
                                               << "x"
                                               << "密码修改成功!"
                                               << "x";
    // An empty new password is allowed as long as the confirmation is empty too.
    QTest::newRow("empty new password") << "Ab1"
                                        << ""
                                        << ""
                                        << "密码修改成功!"
                                        << "";
    QTest::newRow("wrong case") << "ab1"
                                << "x"
                                << "x"
                                << "你所输入的原密码不正确,不能进行密码修改操作!"
                                << "Ab1";
    // The confirmation is compared exactly, so one trailing blank is enough to refuse the change.
    QTest::newRow("confirmation differs") << "Ab1"
                                          << "x"
                                          << "x "
                                          << "新密码和确认密码不一样,不能进行密码修改操作!"
                                          << "Ab1";
}

void PasswordChangeTest::change() {
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QString, storedNow);
    TestData data;
    const qint64 id = data.addUser("张三", "Ab1", QString(28, '0'));
    const UserSession session{"张三", QString::number(id), QString(28, '0')};
    const Outcome outcome =
        PasswordChange::change(data.db(), session, current, fresh, confirmation);
    QCOMPARE(outcome.message.text, message);
    QCOMPARE(outcome.message.title, QString("Quorvex软件友情提示:"));
    QCOMPARE(outcome.ok, message == "密码修改成功!");
    const QString hash = data.joined("SELECT 密码 FROM 用户名称及权限 WHERE ID = ?", {id});
    // Serves both outcomes: storedNow is the new password after a success and still "Ab1" after a
    // refusal.
    QVERIFY(PasswordHash::verify(hash, storedNow));
    // The administrator's password is another row: untouched.
    QVERIFY(
        PasswordHash::verify(data.joined("SELECT 密码 FROM 用户名称及权限 WHERE ID = 1"), "8027"));
}

void PasswordChangeTest::missingUserIsAFailure() {
    TestData data;
    const qint64 id = data.addUser("张三", "1", QString(28, '0'));
    // The session outlives its user. The current password and the confirmation are both right, so
    // only the missing row can cause the failure.
    data.db().execute("DELETE FROM 用户名称及权限 WHERE ID = ?", {id});
    const Outcome outcome = PasswordChange::change(
        data.db(), {"张三", QString::number(id), QString(28, '0')}, "1", "2", "2");
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message.text, QString("密码修改失败!"));
}

QTEST_GUILESS_MAIN(PasswordChangeTest)
#include "test_password_change.moc"
