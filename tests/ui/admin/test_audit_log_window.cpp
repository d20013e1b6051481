/*
 * Checks which audit records the log window lists for a period and a search text, and in what
 * order. Qt Test runs the slot once for each row of its _data function. Every run writes the same
 * four records to a new database, fills in the search controls, presses the query button and
 * compares the action column, the record count and, for some rows, the details of the top record.
 */
#include "core/stock/audit_log.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/admin/audit_log_window.h"
#include "ui/app/grid_list.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestAuditLogWindow : public QObject {
    Q_OBJECT
private slots:
    void listsByPeriodAndFilterNewestFirst_data();
    void listsByPeriodAndFilterNewestFirst();
};

void TestAuditLogWindow::listsByPeriodAndFilterNewestFirst_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("actions"); // column 3, in list order
    // Invalid dates leave the window's own period in place. The test clock stands at 30 June 2015,
    // so the record of 31 May falls outside the month.
    QTest::newRow("this month so far")
        << QDate() << QDate() << QString() << QStringList{u"修改入库"_s, u"撤消出库"_s};
    // From 31 May to 30 June takes in the records at 23:59:59 on the first day and at 14:05:07 on
    // the last, but not the one at midnight on 1 July.
    QTest::newRow("last day counts whole")
        << QDate(2015, 5, 31) << QDate(2015, 6, 30) << QString()
        << QStringList{u"修改入库"_s, u"撤消出库"_s, u"批量出库"_s};
    // 李四 wrote two records, but the one of 1 July is outside the period.
    QTest::newRow("by user") << QDate(2015, 5, 1) << QDate(2015, 6, 30) << u"李"_s
                             << QStringList{u"修改入库"_s};
    // Lower-case nsd finds the reagent stored with NSD, which two records in the period concern.
    QTest::newRow("by pinyin, any case") << QDate(2015, 5, 1) << QDate(2015, 6, 30) << u"nsd"_s
                                         << QStringList{u"撤消出库"_s, u"批量出库"_s};
    // Taken as a wildcard, the sign would match all three records of the period; as a plain
    // character it matches none.
    QTest::newRow("wildcard is a character")
        << QDate(2015, 5, 1) << QDate(2015, 6, 30) << u"%"_s << QStringList{};
}

void TestAuditLogWindow::listsByPeriodAndFilterNewestFirst() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, filter);
    QFETCH(QStringList, actions);
    TestData data;
    ReagentDatabase& db = data.db();
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    const qint64 urea = StockFixture::addReagent(db, u"尿素氮"_s, u"NSD"_s, maker);
    const qint64 alt = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
    const UserSession admin = data.app().session;
    const UserSession li{u"李四"_s, u"7"_s, {}};
    // Writes a record that differs from the others only in user, time, action and reagent; the
    // remaining fields are fixed so that the checks at the end can name them.
    const auto write = [&](const UserSession& who, const QDateTime& when, AuditLog::Action action,
                           qint64 reagent) {
        AuditLog::Record r;
        r.action = action;
        r.movementId = 5;
        r.number = u"[出]20150630-001"_s;
        r.reagentId = reagent;
        r.before = u"前"_s;
        r.after = u"后"_s;
        QVERIFY(AuditLog::write(db, who, when, r));
    };
    // Records are written oldest first, so the expected list is the reverse of the order of
    // writing.
    write(admin, QDateTime(QDate(2015, 5, 31), QTime(23, 59, 59)), AuditLog::Action::BatchStockOut,
          urea);
    write(admin, QDateTime(QDate(2015, 6, 30), QTime(8, 0)), AuditLog::Action::UndoStockOut, urea);
    write(li, QDateTime(QDate(2015, 6, 30), QTime(14, 5, 7)), AuditLog::Action::EditStockIn, alt);
    // The first moment after the longest period used here, so this action must not show up in any
    // run.
    write(li, QDateTime(QDate(2015, 7, 1), QTime(0, 0)), AuditLog::Action::UndoScrap, alt);

    ScriptedPrompt prompt;
    AuditLogWindow window(data.app(), prompt);
    // One valid date stands for both: the rows give either two dates or none.
    if (from.isValid()) {
        window.findChild<QDateEdit*>(u"日期框_开始"_s)->setDate(from);
        window.findChild<QDateEdit*>(u"日期框_结束"_s)->setDate(to);
    }
    window.findChild<QLineEdit*>(u"编辑框_检索"_s)->setText(filter);
    window.findChild<QPushButton*>(u"按钮_查询"_s)->click();
    GridList* list = window.findChild<GridList*>(u"高级表格_操作日志"_s);
    QStringList shown;
    for (int row = 0; row < list->dataRowCount(); ++row)
        shown << list->grid().text(row, 3);
    // Compares order as well as content.
    QCOMPARE(shown, actions);
    QCOMPARE(window.findChild<QLabel*>(u"标签_记录数"_s)->text(),
             u"共有"_s + QString::number(actions.size()) + u"条操作记录"_s);
    // Only when the record of 14:05:07 is on top can its details be checked. The guard skips the
    // empty list and the search by nsd. Hour, minute and second appear without leading zeros.
    if (!actions.isEmpty() && actions.first() == u"修改入库"_s) {
        QCOMPARE(list->grid().text(0, 1), u"2015年6月30日14时5分7秒"_s);
        QCOMPARE(list->grid().text(0, 2), u"李四"_s);
        QCOMPARE(list->grid().text(0, 5), u"谷丙转氨酶"_s);
        QCOMPARE(list->grid().text(0, 6), u"前"_s);
        QCOMPARE(list->grid().text(0, 7), u"后"_s);
    }
}

QTEST_MAIN(TestAuditLogWindow)
#include "test_audit_log_window.moc"
