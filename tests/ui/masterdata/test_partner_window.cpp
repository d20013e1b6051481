/*
 * Tests the window that maintains manufacturers and suppliers, working through its named controls
 * and its own database in each test. Rows are seeded with SQL first, because the window reads them
 * while it is being built; it is then constructed with a scripted prompt that stands in for
 * message boxes and file dialogs. Clicks finish before they return, so recorded messages, signal
 * counts, tree texts and stored columns can be compared straight afterwards. The partner kind
 * selects both the table and the wording, which is why several tests run once per kind from a data
 * table.
 */
#include "scripted_prompt.h"
#include "test_data.h"
#include "ui/app/clickable_label.h"
#include "ui/masterdata/certificate_preview.h"
#include "ui/masterdata/partner_window.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

// Makes PartnerKind storable in a QVariant, which is how addColumn and QFETCH carry it from a data
// table to its test.
Q_DECLARE_METATYPE(PartnerKind)

namespace {

// The result is spliced into SQL as an identifier, because table names cannot be bound as
// parameters.
QString tableOf(PartnerKind kind) {
    return kind == PartnerKind::Manufacturer ? u"厂商"_s : u"供应商"_s;
}

// Returns the key of the new row. A state of 已停用 makes a retired entry, which the window lists
// after the active ones.
qint64 insertPartner(ReagentDatabase& db, PartnerKind kind, const QString& name,
                     const QString& state = u"使用中"_s, const QString& pinyin = {}) {
    // arg() replaces both occurrences of %1, so the key column is built from the table name: 厂商
    // gives RETURNING 厂商ID.
    return db.insertReturningKey(
        u"INSERT INTO %1 (名称, 拼音代码, 停用) VALUES (?, ?, ?) RETURNING %1ID"_s.arg(
            tableOf(kind)),
        {name, pinyin, state});
}

// Stores the paths as given, without checking that the files exist, which lets a test seed a dead
// path.
qint64 insertSupplier(ReagentDatabase& db, const QString& name, const CertificatePaths& paths) {
    // The values must stay in column order: organisation goes to 组织机构, licence to 法人营业执照, tax to
    // 税务登记 and trading to 器械许可.
    return db.insertReturningKey(
        u"INSERT INTO 供应商 (名称, 停用, 组织机构, 法人营业执照, 税务登记, "
        "器械许可) VALUES (?, '使用中', ?, ?, ?, ?) RETURNING 供应商ID"_s,
        {name, paths.organisation, paths.licence, paths.tax, paths.trading});
}

// Writes a real image below the test data's root and returns its full path. The format follows
// from the suffix in name, so callers have to pass one, such as .png. The preview test compares
// with the size of 60 by 40.
QString picture(const TestData& data, const QString& name) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = data.root() + u"/"_s + name;
    image.save(path);
    return path;
}

// Searches all descendants of window by object name and type. A miss ends the whole run through
// qFatal, so callers may dereference the result without a null check.
template <class T> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// QPushButton::click() runs directly connected slots before it returns and does nothing on a
// disabled button. It also works on a window that was not shown.
void click(QWidget& window, const QString& button) {
    child<QPushButton>(window, button)->click();
}

// Replaces the whole text in one step. setText() emits textChanged but not textEdited, so
// reactions such as the regenerated pinyin code have to hang on the former.
void setText(QWidget& window, const QString& edit, const QString& text) {
    child<QLineEdit>(window, edit)->setText(text);
}

// Gives the entries below the root in display order. The root is looked up on each call because
// the window rebuilds its tree after a change, and a kept item pointer could dangle.
QStringList childTexts(QWidget& window) {
    QTreeWidgetItem* root = child<QTreeWidget>(window, u"树型框1"_s)->topLevelItem(0);
    QStringList texts;
    for (int i = 0; i < root->childCount(); ++i)
        texts << root->child(i)->text(0);
    return texts;
}

// A negative index selects the root. Otherwise index counts in display order, not insertion order:
// with 甲 retired and 乙 active, index 1 is 甲 even if it was inserted first.
void selectEntry(QWidget& window, int index) {
    auto* tree = child<QTreeWidget>(window, u"树型框1"_s);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    tree->setCurrentItem(index < 0 ? root : root->child(index));
}

// Tells whether a picture was loaded into the box, not whether a path is stored; a dead path
// leaves the pixmap null.
bool boxHoldsPicture(QWidget& window, const QString& box) {
    return !child<QLabel>(window, box)->pixmap().isNull();
}

// NULL and an empty text both come back as an empty string, which compares equal to QString().
QString stored(ReagentDatabase& db, const QString& column, qint64 id) {
    return db.scalar(u"SELECT %1 FROM 供应商 WHERE 供应商ID = ?"_s.arg(column), {id}).toString();
}

} // namespace

// Qt Test runs the private slots, and one ending in _data supplies the rows for the slot it is
// named after. Nothing is shared between tests: data, prompt and window are locals declared in
// that order, so the window is destroyed before the objects it was given.
class TestPartnerWindow : public QObject {
    Q_OBJECT

private slots:
    void captionsFollowTheKind_data();
    void captionsFollowTheKind();
    void treeShowsEntries();
    void typingANameRegeneratesThePinyin();
    void enterInAFieldAddsNothing();
    void tipsOnlyWhenSwitchedOn_data();
    void tipsOnlyWhenSwitchedOn();
    void add();
    void modifyRetiresAndRootChangesNothing();
    void remove_data();
    void remove();
    void importAndClearPictures();
    void previewOfPictures();
    void pathsCarryOverToANewSupplier();
    void upgradesAnOldTable_data();
    void upgradesAnOldTable();
};

// The supplier window is 180 pixels taller, 588 against 408, and shows the picture frame that
// stays hidden for manufacturers.
void TestPartnerWindow::captionsFollowTheKind_data() {
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<int>("height");
    QTest::newRow("manufacturers")
        << PartnerKind::Manufacturer << u"厂商信息资料设置"_s << u"所有厂商"_s << false << 408;
    QTest::newRow("suppliers") << PartnerKind::Supplier << u"供应商信息资料设置"_s
                               << u"所有供应商"_s << true << 588;
}

void TestPartnerWindow::captionsFollowTheKind() {
    QFETCH(PartnerKind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, root);
    QFETCH(bool, pictures);
    QFETCH(int, height);

    TestData data;
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, kind);
    // isVisible() is false for the children of a window that is not shown, so without this the
    // supplier row would fail.
    window.show();
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(child<QLabel>(window, u"标签_主标题"_s)->text(), caption);
    QCOMPARE(child<QTreeWidget>(window, u"树型框1"_s)->topLevelItem(0)->text(0), root);
    QCOMPARE(child<QFrame>(window, u"外形框3"_s)->isVisible(), pictures);
    QCOMPARE(window.size(), QSize(662, height));
    QCOMPARE(child<QComboBox>(window, u"组合框_使用状态"_s)->count(), 2);
    QVERIFY(prompt.messages.isEmpty());
}

// 甲 is inserted first but retired, so it has to come after 乙 and carry the 已停用 suffix.
void TestPartnerWindow::treeShowsEntries() {
    TestData data;
    const auto kind = PartnerKind::Manufacturer;
    insertPartner(data.db(), kind, u"甲"_s, u"已停用"_s);
    const qint64 b = insertPartner(data.db(), kind, u"乙"_s, u"使用中"_s, u"YI"_s);
    data.db().execute(u"UPDATE 厂商 SET 全称 = '乙公司', 联系人 = '王' WHERE 厂商ID = ?"_s, {b});
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, kind);

    QCOMPARE(childTexts(window), (QStringList{u"乙"_s, u"甲(已停用)"_s}));
    auto* tree = child<QTreeWidget>(window, u"树型框1"_s);
    // Each item keeps its row key in UserRole. The window opens on the first entry, not on the
    // root.
    QCOMPARE(tree->currentItem()->data(0, Qt::UserRole).toLongLong(), b);
    // The first entry is shown, with its stored pinyin code rather than a generated one.
    QCOMPARE(child<QLineEdit>(window, u"编辑框_名称"_s)->text(), u"乙"_s);
    // Generated from 乙, the code would be the single initial Y, so YI shows that filling the name
    // field did not overwrite the stored code.
    QCOMPARE(child<QLineEdit>(window, u"编辑框_拼音"_s)->text(), u"YI"_s);
    QCOMPARE(child<QLineEdit>(window, u"编辑框_全称"_s)->text(), u"乙公司"_s);
    QCOMPARE(child<QLineEdit>(window, u"编辑框_联系人员"_s)->text(), u"王"_s);

    selectEntry(window, 1);
    QCOMPARE(child<QLineEdit>(window, u"编辑框_名称"_s)->text(), u"甲"_s);
    QCOMPARE(child<QComboBox>(window, u"组合框_使用状态"_s)->currentText(), u"已停用"_s);
    // Selecting the root shows nothing new.
    selectEntry(window, -1);
    QCOMPARE(child<QLineEdit>(window, u"编辑框_名称"_s)->text(), u"甲"_s);
}

// The code follows the name at once, with one initial per character: four characters give LSZD.
void TestPartnerWindow::typingANameRegeneratesThePinyin() {
    TestData data;
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, PartnerKind::Supplier);
    setText(window, u"编辑框_名称"_s, u"罗氏诊断"_s);
    QCOMPARE(child<QLineEdit>(window, u"编辑框_拼音"_s)->text(), u"LSZD"_s);
}

// Return in a line edit can end up pressing a default button. An add would leave a message or a
// new row, so both are checked.
void TestPartnerWindow::enterInAFieldAddsNothing() {
    TestData data;
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, PartnerKind::Supplier);
    window.show();
    // Keyboard focus needs an active window, so wait for activation before setting it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QVariant before = data.db().scalar(u"SELECT COUNT(*) FROM 供应商"_s);
    auto* name = child<QLineEdit>(window, u"编辑框_名称"_s);
    name->setFocus();
    name->setText(u"甲"_s);
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(prompt.messages.isEmpty());
    QCOMPARE(data.db().scalar(u"SELECT COUNT(*) FROM 供应商"_s), before);
}

void TestPartnerWindow::tipsOnlyWhenSwitchedOn_data() {
    QTest::addColumn<QString>("helpSwitch");
    QTest::addColumn<bool>("shown");
    QTest::newRow("on") << u"打开"_s << true;
    QTest::newRow("off") << u"关闭"_s << false;
}

// The switch is written before the window is built, so that the tips are set up with it in place.
// One field and one button stand for the rest.
void TestPartnerWindow::tipsOnlyWhenSwitchedOn() {
    QFETCH(QString, helpSwitch);
    QFETCH(bool, shown);
    TestData data;
    QVERIFY(data.app().settings.write(u"设置"_s, u"帮助提醒"_s, helpSwitch));
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, PartnerKind::Manufacturer);
    QCOMPARE(child<QLineEdit>(window, u"编辑框_全称"_s)->toolTip(),
             shown ? u"这里输入商家的全称，为选填项。"_s : QString());
    QCOMPARE(child<QPushButton>(window, u"超级按钮_退出编辑"_s)->toolTip(),
             shown ? u"单击退出当前窗口。"_s : QString());
}

// The refused add comes first and must not signal, so the later count of 1 belongs to the accepted
// add alone.
void TestPartnerWindow::add() {
    TestData data;
    insertPartner(data.db(), PartnerKind::Supplier, u"雅培"_s);
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, PartnerKind::Supplier);
    QSignalSpy changed(&window, &PartnerWindow::partnersChanged);

    // Surrounding spaces must not make an existing name pass as a new one.
    setText(window, u"编辑框_名称"_s, u" 雅培 "_s);
    click(window, u"超级按钮_添加记录"_s);
    QCOMPARE(prompt.lastText(), u"列表中已有 【 雅培 】供应商记录，请检查后再执行添加操作！"_s);
    QCOMPARE(changed.count(), 0);

    // The apostrophe would break the statement if the name were pasted into the SQL text instead
    // of being bound.
    setText(window, u"编辑框_名称"_s, u"雅培'诊断"_s);
    setText(window, u"编辑框_电子邮件"_s, u"x@y.cn"_s);
    child<QComboBox>(window, u"组合框_使用状态"_s)->setCurrentText(u"已停用"_s);
    click(window, u"超级按钮_添加记录"_s);
    QCOMPARE(prompt.messages.last().text, u"供应商资料添加成功！"_s);
    QCOMPARE(prompt.messages.last().title, Titles::friendlyPlain);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(childTexts(window), (QStringList{u"雅培"_s, u"雅培'诊断(已停用)"_s}));
    // Joining the columns checks both with one comparison. In SQL || yields NULL if either side is
    // NULL, which would read as an empty string and fail here.
    QCOMPARE(data.db()
                 .scalar(u"SELECT 拼音代码 || '/' || 电子邮件 FROM 供应商 WHERE 名称 = ?"_s,
                         {u"雅培'诊断"_s})
                 .toString(),
             u"YP'ZD/x@y.cn"_s);
}

void TestPartnerWindow::modifyRetiresAndRootChangesNothing() {
    TestData data;
    const auto kind = PartnerKind::Manufacturer;
    const qint64 a = insertPartner(data.db(), kind, u"甲"_s);
    insertPartner(data.db(), kind, u"乙"_s);
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, kind);
    QSignalSpy changed(&window, &PartnerWindow::partnersChanged);

    selectEntry(window, 0);
    setText(window, u"编辑框_通讯地址"_s, u"北京"_s);
    child<QComboBox>(window, u"组合框_使用状态"_s)->setCurrentText(u"已停用"_s);
    click(window, u"超级按钮_修改记录"_s);
    QCOMPARE(prompt.lastText(), u"厂商信息资料修改成功"_s);
    QCOMPARE(changed.count(), 1);
    // Retiring moves 甲 from index 0 to behind 乙, so an index taken before the change no longer
    // names the same entry.
    QCOMPARE(childTexts(window), (QStringList{u"乙"_s, u"甲(已停用)"_s}));
    QCOMPARE(data.db().scalar(u"SELECT 地址 FROM 厂商 WHERE 厂商ID = ?"_s, {a}).toString(),
             u"北京"_s);

    // The root has no row behind it. The message is the same success text as before, so the
    // unchanged names in the table are what shows that 丙 was not written.
    selectEntry(window, -1);
    setText(window, u"编辑框_名称"_s, u"丙"_s);
    click(window, u"超级按钮_修改记录"_s);
    QCOMPARE(prompt.lastText(), u"厂商信息资料修改成功"_s);
    QCOMPARE(data.db().scalar(u"SELECT group_concat(名称, ',') FROM 厂商"_s).toString(),
             u"甲,乙"_s);
}

// An empty result stands for a cancelled question, after which no second message follows. The rows
// in use answer Ok, because the use check comes after the confirmation.
void TestPartnerWindow::remove_data() {
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<bool>("used");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("result");

    const auto M = PartnerKind::Manufacturer;
    const auto S = PartnerKind::Supplier;
    QTest::newRow("manufacturer in use")
        << M << true << MessageAnswer::Ok
        << u"〖甲〗的生产厂家信息已被使用,不能对期进行删除操作！"_s;
    QTest::newRow("supplier in use")
        << S << true << MessageAnswer::Ok << u"〖甲〗的供应商信息已被使用,不能对期进行删除操作！"_s;
    QTest::newRow("unused") << S << false << MessageAnswer::Ok << u"〖甲〗删除成功！"_s;
    QTest::newRow("cancelled") << M << false << MessageAnswer::Cancel << QString();
}

// The window opens on 甲, so the delete button acts on it without a selection being made.
void TestPartnerWindow::remove() {
    QFETCH(PartnerKind, kind);
    QFETCH(bool, used);
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, result);

    TestData data;
    const qint64 id = insertPartner(data.db(), kind, u"甲"_s);
    insertPartner(data.db(), kind, u"乙"_s);
    // A movement that refers to the partner blocks its deletion. Manufacturers are referenced by
    // 厂家ID here, while their own key is 厂商ID.
    if (used)
        data.db().execute(u"INSERT INTO 试剂变动 (变动标志, %1) VALUES ('2', ?)"_s.arg(
                              kind == PartnerKind::Manufacturer ? u"厂家ID"_s : u"供应商ID"_s),
                          {id});
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, kind);
    QSignalSpy changed(&window, &PartnerWindow::partnersChanged);

    // Queued before the click, because the prompt asks for its answer while the click is still
    // running.
    prompt.answers.enqueue(answer);
    click(window, u"超级按钮_删除记录"_s);
    QCOMPARE(prompt.messages.first().text, u"你直的要删除〖甲〗商家信息吗？"_s);
    QCOMPARE(prompt.messages.first().buttons, MessageButtons::OkCancel);
    QCOMPARE(prompt.messages.first().title, Titles::deletion);
    QCOMPARE(prompt.messages.size(), result.isEmpty() ? 1 : 2);
    if (!result.isEmpty())
        QCOMPARE(prompt.lastText(), result);
    // The effects follow from the expected text: a supplier in use gives two messages, no signal
    // and two entries, an unused one two messages, one signal and one entry left.
    const bool deleted = result.endsWith(u"删除成功！"_s);
    QCOMPARE(changed.count(), deleted ? 1 : 0);
    QCOMPARE(childTexts(window).size(), deleted ? 1 : 2);

    // With only the root selected there is nothing to delete.
    prompt.clear();
    selectEntry(window, -1);
    click(window, u"超级按钮_删除记录"_s);
    QVERIFY(prompt.messages.isEmpty());
}

void TestPartnerWindow::importAndClearPictures() {
    TestData data;
    const QString tax = picture(data, u"税务.png"_s);
    const QString gone = data.root() + u"/已删除.png"_s;
    // The braces fill the paths in the order organisation, licence, tax, trading. The file named
    // by gone was not created, so its box stays empty although a path is stored.
    const qint64 id = insertSupplier(data.db(), u"甲"_s, {gone, QString(), tax, QString()});
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, PartnerKind::Supplier);

    QVERIFY(boxHoldsPicture(window, u"图片框_税务登记证"_s));
    QVERIFY(!boxHoldsPicture(window, u"图片框_机构代码"_s));
    QVERIFY(!boxHoldsPicture(window, u"图片框_法人营业执业"_s));

    // Import: the chosen file is shown and its full path is what modify stores.
    const QString licence = picture(data, u"执照.png"_s);
    prompt.files.enqueue(licence);
    click(window, u"按钮_导入照片企业法人"_s);
    QVERIFY(boxHoldsPicture(window, u"图片框_法人营业执业"_s));
    // A cancelled dialog leaves the box as it was.
    click(window, u"按钮_导入照片企业法人"_s);
    // No second file was queued, which the scripted prompt treats as a cancelled dialog.
    QVERIFY(boxHoldsPicture(window, u"图片框_法人营业执业"_s));

    click(window, u"按钮_清除照片税务"_s);
    QVERIFY(!boxHoldsPicture(window, u"图片框_税务登记证"_s));
    // One modify writes an emptied path, a new one and an untouched one together.
    click(window, u"超级按钮_修改记录"_s);
    QCOMPARE(prompt.lastText(), u"供应商信息资料修改成功"_s);
    QCOMPARE(stored(data.db(), u"税务登记"_s, id), QString());
    QCOMPARE(stored(data.db(), u"法人营业执照"_s, id), licence);
    // An unreadable path stays stored until it is replaced or cleared.
    QCOMPARE(stored(data.db(), u"组织机构"_s, id), gone);

    // The rebuilt tree shows the entry again from the database.
    QVERIFY(!boxHoldsPicture(window, u"图片框_税务登记证"_s));
    QVERIFY(boxHoldsPicture(window, u"图片框_法人营业执业"_s));
}

void TestPartnerWindow::previewOfPictures() {
    TestData data;
    const QString trading = picture(data, u"许可.png"_s);
    insertSupplier(data.db(), u"甲"_s, {QString(), QString(), QString(), trading});
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, PartnerKind::Supplier);

    QTest::mouseClick(child<ClickableLabel>(window, u"图片框_机构代码"_s), Qt::LeftButton);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.lastText(), u"没有可预览的图片信息，请导入照片后再预览！"_s);
    QCOMPARE(prompt.messages.last().icon, MessageIcon::Stop);
    QCOMPARE(prompt.messages.last().title, Titles::friendlyFullWidth);
    // A preview is created as a child of the window, so finding none means that none was opened.
    QVERIFY(!window.findChild<CertificatePreview*>());

    QTest::mouseClick(child<ClickableLabel>(window, u"图片框_经营许可证"_s), Qt::LeftButton);
    auto* preview = window.findChild<CertificatePreview*>();
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), u"证照预览"_s);
    QCOMPARE(child<QLabel>(*preview, u"标签_主标题"_s)->text(),
             u"〖甲〗医疗器械经营许可证图片资料"_s);
    // The picture arrives at the size picture() gave it, without scaling.
    QCOMPARE(child<QLabel>(*preview, u"图片框1"_s)->pixmap().size(), QSize(60, 40));
    QCOMPARE(prompt.messages.size(), 1);
    preview->close();
}

// A new supplier takes over the picture paths of the entry shown when it is added. The paths are
// carried as text, so the files need not exist; the first and the last one are checked.
void TestPartnerWindow::pathsCarryOverToANewSupplier() {
    TestData data;
    const CertificatePaths paths{u"/a/1.png"_s, u"/a/2.png"_s, u"/a/3.png"_s, u"/a/4.png"_s};
    insertSupplier(data.db(), u"甲"_s, paths);
    ScriptedPrompt prompt;
    PartnerWindow window(data.app(), prompt, PartnerKind::Supplier);
    setText(window, u"编辑框_名称"_s, u"乙"_s);
    click(window, u"超级按钮_添加记录"_s);
    QCOMPARE(prompt.lastText(), u"供应商资料添加成功！"_s);
    const qint64 added =
        data.db().scalar(u"SELECT 供应商ID FROM 供应商 WHERE 名称 = '乙'"_s).toLongLong();
    QCOMPARE(stored(data.db(), u"组织机构"_s, added), paths.organisation);
    QCOMPARE(stored(data.db(), u"器械许可"_s, added), paths.trading);
}

void TestPartnerWindow::upgradesAnOldTable_data() {
    QTest::addColumn<PartnerKind>("kind");
    QTest::newRow("manufacturers") << PartnerKind::Manufacturer;
    QTest::newRow("suppliers") << PartnerKind::Supplier;
}

// Puts both tables back to a layout without 停用 and the picture columns, then opens the window
// twice: first to add the columns silently, then to work with them.
void TestPartnerWindow::upgradesAnOldTable() {
    QFETCH(PartnerKind, kind);
    TestData data;
    ReagentDatabase& db = data.db();
    const QString columns =
        u"名称 TEXT, 拼音代码 TEXT, 地址 TEXT, 电话 TEXT, 传真 TEXT, 联系人 TEXT, "
        "邮政编码 TEXT, 电子邮件 TEXT, 主页 TEXT, 全称 TEXT"_s;
    // Both tables are made old, so the checks can show that the window upgrades its own and leaves
    // 停用 out of the other.
    for (const QString& table : {u"厂商"_s, u"供应商"_s}) {
        QVERIFY(db.execute(u"DROP TABLE %1"_s.arg(table)));
        // The two-argument arg() fills %1 and %2 in one pass, and %1ID again names the key after
        // its table.
        QVERIFY(db.execute(
            u"CREATE TABLE %1 (%1ID INTEGER PRIMARY KEY AUTOINCREMENT, %2)"_s.arg(table, columns)));
        QVERIFY(db.execute(u"INSERT INTO %1 (名称) VALUES ('甲'), ('乙')"_s.arg(table)));
    }

    ScriptedPrompt prompt;
    {
        // The inner scope destroys this window before the columns are examined and a second one is
        // built.
        PartnerWindow window(data.app(), prompt, kind);
        QCOMPARE(childTexts(window), (QStringList{u"甲"_s, u"乙"_s}));
    }
    QVERIFY(prompt.messages.isEmpty());

    const QString table = tableOf(kind);
    const QString other = kind == PartnerKind::Manufacturer ? u"供应商"_s : u"厂商"_s;
    // Rows that existed before the upgrade must read 使用中, not NULL, or they would not count as in
    // use.
    QCOMPARE(db.scalar(u"SELECT count(*) FROM %1 WHERE 停用 = '使用中'"_s.arg(table)).toInt(), 2);
    QVERIFY(!db.hasColumn(other, u"停用"_s));
    const QStringList pictureColumns{u"组织机构"_s, u"法人营业执照"_s, u"税务登记"_s,
                                     u"器械许可"_s};
    // Picture columns belong to suppliers: 供应商 gains them when opened for that kind, and 厂商 has
    // none in either run.
    for (const QString& column : pictureColumns) {
        QCOMPARE(db.hasColumn(u"供应商"_s, column), kind == PartnerKind::Supplier);
        QVERIFY(!db.hasColumn(u"厂商"_s, column));
    }

    // The upgraded table works for the window: a new entry starts in use.
    PartnerWindow again(data.app(), prompt, kind);
    setText(again, u"编辑框_名称"_s, u"丙"_s);
    click(again, u"超级按钮_添加记录"_s);
    QCOMPARE(childTexts(again), (QStringList{u"甲"_s, u"乙"_s, u"丙"_s}));
}

// QTEST_MAIN supplies a main() with a QApplication, which widgets need. The .moc include is
// required because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestPartnerWindow)
#include "test_partner_window.moc"
