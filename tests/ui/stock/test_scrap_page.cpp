/*
 * Tests the write-off page against five lots of one reagent whose expiry dates sit around today
 * and around a 30-day horizon. init() seeds the lots, shows the page and calls setUp(), so a test
 * starts on a filled page and works through child() and its short forms. Batches are named by
 * their days to expiry, which lets batches() compare both content and order of the list. The focus
 * checks need an active window, and a drop-down left open would take the focus from the box under
 * test.
 */
#include "core/app/help_tips.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/app/grid_list.h"
#include "ui/stock/quantity_box.h"
#include "ui/stock/scrap_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestScrapPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entryFillsThePage();
    void expiryButtonsListInTheirColours_data();
    void expiryButtonsListInTheirColours();
    void writeOffByKeyboard();
    void refusalFocusesTheField_data();
    void refusalFocusesTheField();
    void tipsOnlyWhenSwitchedOn();

private:
    template <class T> T* child(const QString& name) {
        T* found = page_->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit* edit(const QString& name) { return child<QLineEdit>(name); }
    QComboBox* combo(const QString& name) { return child<QComboBox>(name); }
    QPushButton* button(const QString& name) { return child<QPushButton>(name); }
    GridList* lots() { return child<GridList>(u"高级表格_报损检索"_s); }
    QuantityBox* quantity() { return child<QuantityBox>(u"编辑框_报损数量"_s); }
    // Emits activated by hand, as setCurrentIndex() does not, and closes the box's list so that
    // its popup cannot hold the focus.
    void choose(QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
        box->hidePopup();
    }
    QStringList batches() {
        QStringList out;
        for (int row = 0; row < lots()->dataRowCount(); ++row)
            out.append(lots()->grid().text(row, 4));
        return out;
    }

    // The page is built on data_ and prompt_ and is declared after them, so it is also destroyed
    // before them.
    std::unique_ptr<TestData> data_;
    ScriptedPrompt prompt_;
    std::unique_ptr<ScrapPage> page_;
    qint64 alt_ = 0;
};

// reminderDays is set before the page exists, because setUp() shows it in the days box. The
// receipts set no quantity; the fixture's own value shows up as 10 in the keyboard test.
void TestScrapPage::init() {
    data_ = std::make_unique<TestData>();
    prompt_ = ScriptedPrompt();
    data_->app().control.reminderDays = 30;
    ReagentDatabase& db = data_->db();
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    alt_ = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
    StockFixture::addBaseEntry(db, 1, u"检验科"_s, 1);
    StockFixture::addBaseEntry(db, 2, u"张三"_s, 1);
    const QDate today = data_->clock().today();
    // Lots named by when they expire.
    for (const auto& [batch, days] : QList<std::pair<QString, int>>{
             {u"昨天"_s, -1}, {u"今天"_s, 0}, {u"29天"_s, 29}, {u"30天"_s, 30}, {u"一年"_s, 365}}) {
        StockFixture::Receipt r;
        r.reagent = alt_;
        r.date = QDate(2015, 1, 1);
        r.expiry = today.addDays(days);
        r.batch = batch;
        r.price = 2;
        StockFixture::addLot(db, r);
    }
    page_ = std::make_unique<ScrapPage>(data_->app(), prompt_, db);
    page_->resize(1000, 560);
    page_->show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks would fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(page_.get()));
    page_->setUp();
}

void TestScrapPage::cleanup() {
    // The page goes first, while the app and database it was built on still exist.
    page_.reset();
    data_.reset();
}

void TestScrapPage::entryFillsThePage() {
    QCOMPARE(edit(u"编辑框_过期时间"_s)->text(), u"30"_s);
    QCOMPARE(edit(u"编辑框_报损单号"_s)->text(), u"[报]20150630-001"_s);
    QCOMPARE(combo(u"组合框_报损原因"_s)->count(), 4);
    QCOMPARE(combo(u"组合框_报损原因"_s)->itemText(3), u"其它原因"_s);
    QCOMPARE(combo(u"组合框_报损原因"_s)->currentIndex(), -1);
    QCOMPARE(combo(u"组合框_报损部门"_s)->currentIndex(), -1);
    QCOMPARE(button(u"超级按钮_检索将过期试剂"_s)->text(), u"近效试剂"_s);
    QCOMPARE(button(u"超级按钮_检索已过期试剂1"_s)->text(), u"检索过期试剂"_s);
    // Every lot, earliest expiry first within the reagent.
    QCOMPARE(batches(), (QStringList{u"昨天"_s, u"今天"_s, u"29天"_s, u"30天"_s, u"一年"_s}));
    QCOMPARE(child<QLabel>(u"标签_报损试剂信息"_s)->text(),
             u"报损单号〖[报]20150630-001〗共有0条试剂信息,金额总计：￥0.00"_s);
}

// The near-expiry range takes in today and leaves out its end. With 30 days, lots expiring in 0
// and 29 days are listed and the one in 30 is not. A typed 29.9 is cut to 29, so the 29-day lot
// drops out as well.
void TestScrapPage::expiryButtonsListInTheirColours_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("near expiry: today up to the last day of the horizon")
        << u"超级按钮_检索将过期试剂"_s << u"30"_s << QStringList{u"今天"_s, u"29天"_s}
        << QColor(Qt::blue);
    QTest::newRow("a typed 29.9 counts as 29 days")
        << u"超级按钮_检索将过期试剂"_s << u"29.9"_s << QStringList{u"今天"_s} << QColor(Qt::blue);
    QTest::newRow("expired: before today")
        << u"超级按钮_检索已过期试剂1"_s << u"30"_s << QStringList{u"昨天"_s} << QColor(Qt::red);
}

void TestScrapPage::expiryButtonsListInTheirColours() {
    QFETCH(QString, button);
    QFETCH(QString, days);
    QFETCH(QStringList, listed);
    QFETCH(QColor, colour);
    // This text matches no reagent, so a button that obeyed the search would leave the list empty.
    edit(u"编辑框_报损试剂拼音检索"_s)->setText(u"zzz"_s); // ignored by both buttons
    edit(u"编辑框_过期时间"_s)->setText(days);
    // The fetched string button hides the member function of the same name, hence this->.
    this->button(button)->click();
    QCOMPARE(batches(), listed);
    QCOMPARE(lots()->grid().foreground(0, 1), colour);
    QCOMPARE(lots()->grid().foreground(0, 15), colour);
    // The colour covers columns 1 to 15 as far as checked here; column 0 keeps the default.
    QVERIFY(!lots()->grid().foreground(0, 0).isValid());
    QCOMPARE(lots()->currentRow(), -1);
}

// Follows one write-off from the expired list to the record: choosing the person moves the focus
// to the search box, Return in the quantity drops down the reasons, and Return on the reason
// commits.
void TestScrapPage::writeOffByKeyboard() {
    button(u"超级按钮_检索已过期试剂1"_s)->click();
    choose(combo(u"组合框_报损部门"_s), u"检验科"_s);
    choose(combo(u"组合框_报损人员"_s), u"张三"_s);
    QCOMPARE(QApplication::focusWidget(), edit(u"编辑框_报损试剂拼音检索"_s));
    lots()->selectRow(0);
    QCOMPARE(edit(u"编辑框_报损试剂名称"_s)->text(), u"谷丙转氨酶"_s);
    QCOMPARE(quantity()->text(), u"10"_s);
    // The proposed quantity is the whole lot: 10 at a price of 2 gives ￥20.00.
    QCOMPARE(edit(u"编辑框_报损价格显示"_s)->text(), u"￥20.00"_s);
    QTest::keyClick(quantity(), Qt::Key_Return);
    QComboBox* reason = combo(u"组合框_报损原因"_s);
    QVERIFY(reason->view()->isVisible());
    // Closed first, so that the focus is back on the box itself for the next check.
    reason->hidePopup();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(reason));
    reason->setCurrentIndex(reason->findText(u"试剂过期"_s));
    QTest::keyClick(reason, Qt::Key_Return);
    QCOMPARE(prompt_.texts(), QStringList{u"试剂〖谷丙转氨酶〗已成功报损！"_s});
    QCOMPARE(data_->db().scalar(u"SELECT 报损原因 FROM 试剂变动 WHERE 变动标志 = '3'"_s).toString(),
             u"试剂过期"_s);
    // The whole expired lot is gone; the pinyin search replaced the expired list.
    QCOMPARE(batches(), (QStringList{u"今天"_s, u"29天"_s, u"30天"_s, u"一年"_s}));
    QVERIFY(!lots()->grid().foreground(0, 1).isValid());
    QCOMPARE(child<GridList>(u"高级表格_报损信息"_s)->dataRowCount(), 1);
    QCOMPARE(child<GridList>(u"高级表格_报损信息"_s)->grid().text(0, 13), u"试剂过期"_s);
    // The chosen lot is dropped after the commit, while the reason stays for the next line.
    QVERIFY(!page_->chosenLot());
    QCOMPARE(reason->currentText(), u"试剂过期"_s);
    QTRY_COMPARE(QApplication::focusWidget(), edit(u"编辑框_报损试剂拼音检索"_s));
}

void TestScrapPage::refusalFocusesTheField_data() {
    QTest::addColumn<bool>("chooseLot");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // No reason is chosen in this row either, so it also shows that the name is checked before the
    // reason.
    QTest::newRow("no lot, so no name")
        << false << u"请选择报损试剂名称后再进行〖试剂报损〗操作！"_s
        << u"编辑框_报损试剂拼音检索"_s;
    QTest::newRow("no reason") << true << u"请选择报损试剂原因后再进行〖试剂报损〗操作！"_s
                               << u"组合框_报损原因"_s;
}

void TestScrapPage::refusalFocusesTheField() {
    QFETCH(bool, chooseLot);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    // Department and person are filled in both rows, so that neither can be the cause of the
    // refusal.
    choose(combo(u"组合框_报损部门"_s), u"检验科"_s);
    choose(combo(u"组合框_报损人员"_s), u"张三"_s);
    if (chooseLot)
        lots()->selectRow(4);
    button(u"超级按钮_确定报损"_s)->click();
    QCOMPARE(prompt_.lastText(), message);
    // The refusal may drop down the reason list; while open, its popup would hold the focus.
    if (auto* box = qobject_cast<QComboBox*>(child<QWidget>(focused)))
        box->hidePopup();
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focused);
    // A refused write-off must leave no scrap movement, flag '3', behind.
    QCOMPARE(data_->db().scalar(u"SELECT COUNT(*) FROM 试剂变动 WHERE 变动标志 = '3'"_s).toInt(),
             0);
}

void TestScrapPage::tipsOnlyWhenSwitchedOn() {
    QCOMPARE(quantity()->toolTip(), QString());
    HelpTips::setEnabled(data_->app().settings, true);
    // Switching the setting is not enough for a page already shown; it is set up again to take on
    // the tips.
    page_->setUp();
    QCOMPARE(button(u"超级按钮_检索已过期试剂1"_s)->toolTip(),
             u"将已过期的试剂信息检索出来并加到下方报损候选表中。"_s);
    int withTips = 0;
    for (QWidget* w : page_->findChildren<QWidget*>())
        withTips += w->toolTip().isEmpty() ? 0 : 1;
    // Counts over the whole widget tree, so adding or removing a tip anywhere on the page changes
    // this number.
    QCOMPARE(withTips, 16);
}

QTEST_MAIN(TestScrapPage)
#include "test_scrap_page.moc"
