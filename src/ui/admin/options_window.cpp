/*
 * Builds the settings dialog, five pages switched by labels on the left, and carries out what its
 * buttons ask for. The constructor creates the pages, then opens the database, loads the stored
 * values into the controls and shows the organisation page. Handlers pass the control's text to
 * Options, Backup or Restore, which return an outcome with a message to show. Some values also
 * live in the running program's control data, and the handlers update those only after the store
 * has succeeded. Backup and restore share one progress helper and block until they are done.
 */
#include "ui/admin/options_window.h"

#include "core/admin/backup.h"
#include "core/admin/options.h"
#include "core/admin/restore.h"
#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "ui/app/clickable_label.h"
#include "ui/app/dialog_button.h"
#include "ui/app/prompt.h"
#include "ui/app/rights_check.h"
#include "ui/app/tab_layout_guard.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Copies of files above this size show their progress.
constexpr qint64 progressFromBytes = 32LL * 1024 * 1024;

const QString navigationStyle =
    QStringLiteral("QLabel { color: rgb(0, 96, 192); font-size: 15px; }");
const QString chosenStyle =
    QStringLiteral("QLabel { color: rgb(255, 0, 0); font-size: 15px; font-weight: bold; }");

// The page is an index into the tab widget. It is kept apart from the entry's own position because
// the labels stand in a different order from the tabs.
struct Navigation {
    const char* objectName;
    const char* caption;
    int page;
};

// In the order they stand on the left.
const Navigation navigation[] = {{"标签_单位名称设置", "单位设置", OptionsWindow::Organisation},
                                 {"标签_效期设置", "效期设置", OptionsWindow::Expiry},
                                 {"标签_初始设置", "初始设置", OptionsWindow::Initial},
                                 {"标签_数据管理", "数据管理", OptionsWindow::DataManagement},
                                 {"标签_关于软件", "关于软件", OptionsWindow::About}};

QLabel* label(QWidget* parent, const QString& text, const QRect& place) {
    auto* shown = new QLabel(text, parent);
    shown->setGeometry(place);
    return shown;
}

// The parent owns the box and deletes it, so callers keep a bare pointer or none at all. The same
// holds for the label and check box helpers.
QLineEdit* edit(QWidget* parent, const QString& name, const QRect& place) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

} // namespace

// Holds the controls the handlers need after the pages are built; controls used only while
// building stay local to their build method.
struct OptionsWindow::State {
    AppContext& app;
    Prompt& prompt;
    // Stays null while the pages are built and is opened afterwards, so the build methods must not
    // use it directly.
    std::unique_ptr<ReagentDatabase> db;

    QLabel* title = nullptr;
    QTabWidget* pages = nullptr;
    // Kept in the order of navigation[], so one index serves both.
    QList<ClickableLabel*> labels;

    QLineEdit* organisationName = nullptr;
    QLineEdit* shortName = nullptr;
    QLineEdit* reminderDays = nullptr;
    QCheckBox* startupWarning = nullptr;
    QCheckBox* backupReminder = nullptr;
    QCheckBox* helpTipsOff = nullptr;
    QLineEdit* stockInCount = nullptr;
    QLineEdit* invoiceCount = nullptr;
    QLineEdit* backupFolder = nullptr;
    QLabel* lastBackup = nullptr;
    QLineEdit* restoreFile = nullptr;
    QLabel* lastFolder = nullptr;

    State(AppContext& a, Prompt& p) : app(a), prompt(p) {}

    // Shows a progress dialog while a large database is copied.
    Backup::Progress progressFor(QWidget* owner, std::unique_ptr<QProgressDialog>& dialog,
                                 const QString& text) {
        // An empty callback means no progress is shown. The limit is 32 MiB: a file of 33,554,431
        // bytes gets no dialog, one of 33,554,432 bytes does. The size is only looked up for
        // SQLite, where the database is a single file.
        if (!db->isSqlite() || QFileInfo(db->location().filePath).size() < progressFromBytes)
            return {};
        // The dialog pointer is captured by reference and belongs to the caller, so it must
        // outlive the copy that calls this. Text and owner are captured by value.
        return [owner, &dialog, text](qint64 done, qint64 total) {
            // The dialog is created at the first report, so an operation that ends before it
            // copies anything never flashes one up.
            if (!dialog) {
                // The null string for the button text leaves out the cancel button, since the copy
                // offers no way to stop it from here.
                dialog = std::make_unique<QProgressDialog>(text, QString(), 0, 100, owner);
                dialog->setObjectName(QStringLiteral("进度_数据复制"));
                // With a modal dialog, setValue() also processes pending events, which keeps the
                // bar painted while the copy occupies this thread.
                dialog->setWindowModality(Qt::WindowModal);
                // Without this, Qt would wait to see whether the work takes long before showing
                // the dialog.
                dialog->setMinimumDuration(0);
            }
            // Multiplying first keeps the fraction: 48 MiB of 64 MiB gives 75, where dividing
            // first would give 0 until the very end. An unknown total of 0 shows 0 instead of
            // dividing by it.
            dialog->setValue(total > 0 ? int(done * 100 / total) : 0);
        };
    }
};

OptionsWindow::OptionsWindow(AppContext& app, Prompt& prompt, QWidget* parent)
    : QDialog(parent), state_(std::make_unique<State>(app, prompt)) {
    State& s = *state_;
    setObjectName(QStringLiteral("软件设置窗口"));
    setWindowTitle(QStringLiteral("软件设置"));
    setFixedSize(640, 400);

    auto* side = new QFrame(this);
    side->setGeometry(0, 0, 130, 400);
    side->setStyleSheet(QStringLiteral("background: #e4edf7;"));
    // The count must match the entries of navigation[], here and in choosePage(). The labels stand
    // 44 pixels apart, at heights 60, 104, 148, 192 and 236.
    for (int i = 0; i < 5; ++i) {
        auto* nav = new ClickableLabel(QString::fromUtf8(navigation[i].objectName),
                                       QString::fromUtf8(navigation[i].caption), this);
        nav->setGeometry(20, 60 + i * 44, 100, 30);
        nav->setCursor(Qt::PointingHandCursor);
        // Copied into a local so that the click handler keeps this entry's page after the loop has
        // moved on.
        const int page = navigation[i].page;
        connect(nav, &ClickableLabel::clicked, this, [this, page] { choosePage(page); });
        s.labels << nav;
    }

    s.title = new QLabel(this);
    s.title->setObjectName(QStringLiteral("标签_主标题"));
    s.title->setGeometry(140, 8, 490, 36);
    s.title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));

    s.pages = new QTabWidget(this);
    s.pages->setObjectName(QStringLiteral("选择夹_设置"));
    // The tabs are hidden because the labels on the left do the switching, and choosePage() behind
    // them keeps title, colours and page in step.
    s.pages->tabBar()->hide();
    s.pages->setGeometry(140, 50, 490, 340);
    TabLayoutGuard::attach(s.pages);
    // The order of the tabs gives each page its index, and the page constants are used as those
    // indexes below. Moving a name here without changing the constants would build a page's
    // controls on the wrong tab.
    const char* const pageNames[] = {"页面_初始设置", "页面_数据管理", "页面_效期设置",
                                     "页面_关于软件", "页面_单位设置"};
    for (const char* name : pageNames) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromUtf8(name));
        s.pages->addTab(page, QString::fromUtf8(name));
    }
    // Runs after the loop because widget() returns null for a tab that has not been added yet.
    buildInitialPage(s.pages->widget(Initial));
    buildDataPage(s.pages->widget(DataManagement));
    buildExpiryPage(s.pages->widget(Expiry));
    buildAboutPage(s.pages->widget(About));
    buildOrganisationPage(s.pages->widget(Organisation));

    // Opened once the controls exist, and before loadValues(), which needs both.
    s.db = app.openDatabase(objectName());
    loadValues();
    // Also sets the title and the label colours, which have no values until the first call.
    choosePage(Organisation);
}

// State is complete at this point, which the unique_ptr needs in order to delete it.
OptionsWindow::~OptionsWindow() = default;

int OptionsWindow::currentPage() const {
    return state_->pages->currentIndex();
}

void OptionsWindow::choosePage(int page) {
    State& s = *state_;
    // The right is asked for before anything changes, so after a refusal the old page, title and
    // highlighted label all stay as they were.
    if (page == Expiry && !requireRight(s.prompt, s.app.session, Right::ExpirySettings))
        return;
    s.pages->setCurrentIndex(page);
    // Every label is restyled, not just the new one, so the previous choice loses its highlight.
    // The title is copied from the chosen label, so the two captions cannot differ.
    for (int i = 0; i < 5; ++i) {
        const bool chosen = navigation[i].page == page;
        s.labels[i]->setStyleSheet(chosen ? chosenStyle : navigationStyle);
        if (chosen)
            s.title->setText(s.labels[i]->text());
    }
}

void OptionsWindow::buildOrganisationPage(QWidget* page) {
    State& s = *state_;
    label(page, QStringLiteral("单位名称:"), {20, 40, 80, 26});
    s.organisationName = edit(page, QStringLiteral("编辑框_单位名称"), {100, 40, 340, 26});
    // The name is shown for information; this page has a button to store the short name only.
    s.organisationName->setReadOnly(true);
    label(page, QStringLiteral("单位简称:"), {20, 84, 80, 26});
    s.shortName = edit(page, QStringLiteral("编辑框_单位简称"), {100, 84, 220, 26});
    auto* set =
        makeDialogButton(page, QStringLiteral("按钮_设置单位简称"), QStringLiteral("设置单位简称"));
    set->setGeometry(330, 82, 110, 30);
    connect(set, &QPushButton::clicked, this, &OptionsWindow::setShortName);
}

void OptionsWindow::buildExpiryPage(QWidget* page) {
    State& s = *state_;
    // The colour legend of the warning lists, with the days box in its sentence.
    auto* legend = label(page, {}, {20, 30, 450, 26});
    // QLabel recognises the span tags as rich text, so the words for expired and soon expiring
    // reagents appear in their own colours.
    legend->setText(QStringLiteral("已失效试剂用<span style='color:red'>红色</span>表示，"
                                   "将要失效试剂<span style='color:blue'>蓝色</span>"
                                   "表示，设置将要失效试剂天数为"));
    s.reminderDays = edit(page, QStringLiteral("编辑框1"), {20, 62, 70, 26});
    label(page, QStringLiteral("天。"), {94, 62, 30, 26});
    auto* set = makeDialogButton(page, QStringLiteral("按钮1"), QStringLiteral("设置"));
    set->setGeometry(130, 60, 70, 30);
    connect(set, &QPushButton::clicked, this, &OptionsWindow::setReminderDays);

    s.startupWarning =
        checkBox(page, QStringLiteral("选择框_启动提示"),
                 QStringLiteral("软件启动时有失效和近效试剂载入警示窗口"), {20, 120, 450, 26});
    s.backupReminder =
        checkBox(page, QStringLiteral("选择框_备份提醒"),
                 QStringLiteral("退出软件时弹出备份数据提醒信息。"), {20, 154, 450, 26});
    s.helpTipsOff = checkBox(page, QStringLiteral("选择框_关闭帮助提示"),
                             QStringLiteral("关闭软件的即时帮助提示功能（重启软件生效）。"),
                             {20, 188, 450, 26});

    // Each click is stored at once; a write that fails says so and the box goes back.
    const auto wire = [this](QCheckBox* box, std::function<Outcome(bool)> store) {
        // clicked is sent for the user's action but not for setChecked(), so loading the stored
        // values into the boxes does not write them back. The box and the store function are
        // copied into the handler because wire and its arguments are gone once the page is built.
        connect(box, &QCheckBox::clicked, this, [this, box, store](bool on) {
            const Outcome outcome = store(on);
            if (outcome.ok)
                return;
            // Putting the box back is not a new choice, so its change signals are held back until
            // the handler returns.
            const QSignalBlocker blocker(box);
            box->setChecked(!on);
            state_->prompt.show(outcome.message);
        });
    };
    // The database is still null while this is being wired. The function reaches it through state_
    // at the time of the click, when it is open; a reference taken here would be invalid.
    wire(s.startupWarning, [this](bool on) {
        return Options::setStartupWarning(*state_->db, state_->app.controlCipher(), on);
    });
    wire(s.backupReminder, [this](bool on) {
        return Options::setBackupReminder(*state_->db, state_->app.controlCipher(), on);
    });
    // This option goes to the settings file, so unlike the two above it needs neither the database
    // nor the cipher.
    wire(s.helpTipsOff,
         [this](bool on) { return Options::setHelpTipsOff(state_->app.settings, on); });
}

void OptionsWindow::buildInitialPage(QWidget* page) {
    State& s = *state_;
    label(page, QStringLiteral("报表查询界面〖按单号查询〗显示单号数量："), {20, 30, 330, 26});
    s.stockInCount = edit(page, QStringLiteral("编辑框_查询入库单数量"), {350, 30, 70, 26});
    label(page, QStringLiteral("报表查询界面〖按发票号查询〗显示发票号数量："), {20, 66, 330, 26});
    s.invoiceCount = edit(page, QStringLiteral("编辑框_发票号"), {350, 66, 70, 26});
    // One button stores both counts, so a change to either box takes effect through the same
    // handler.
    auto* set = makeDialogButton(page, QStringLiteral("按钮2"), QStringLiteral("设置"));
    set->setGeometry(350, 102, 70, 30);
    connect(set, &QPushButton::clicked, this, &OptionsWindow::setQueryCounts);
    auto* reset = makeDialogButton(page, QStringLiteral("按钮_一键恢复初始设置"),
                                   QStringLiteral("一键恢复初始设置"));
    reset->setGeometry(20, 180, 160, 34);
    connect(reset, &QPushButton::clicked, this, &OptionsWindow::resetToInitial);
}

void OptionsWindow::buildDataPage(QWidget* page) {
    State& s = *state_;
    auto* backupGroup = new QGroupBox(QStringLiteral("数 据 备 份"), page);
    backupGroup->setGeometry(10, 10, 470, 140);
    s.backupFolder = edit(backupGroup, QStringLiteral("编辑框_备份路径"), {12, 28, 446, 26});
    // The folder changes only through the folder browser.
    s.backupFolder->setReadOnly(true);
    auto* chooseFolder = makeDialogButton(backupGroup, QStringLiteral("超级按钮_设置数据备份目录"),
                                          QStringLiteral("设置数据备份目录"));
    chooseFolder->setGeometry(12, 62, 150, 30);
    auto* backUp = makeDialogButton(backupGroup, QStringLiteral("超级按钮_数据备份"),
                                    QStringLiteral("备份软件数据"));
    backUp->setGeometry(174, 62, 150, 30);
    // Left empty here, like the label in the restore group; refreshBackupPage() writes both texts.
    s.lastBackup = label(backupGroup, {}, {12, 100, 446, 26});
    s.lastBackup->setObjectName(QStringLiteral("标签_最近备份时间"));

    auto* restoreGroup = new QGroupBox(QStringLiteral("数 据 恢 复"), page);
    restoreGroup->setGeometry(10, 160, 470, 140);
    s.restoreFile = edit(restoreGroup, QStringLiteral("编辑框_数据恢复路径"), {12, 28, 446, 26});
    // The path comes from the file dialog, so what the box holds was picked there and not typed.
    s.restoreFile->setReadOnly(true);
    auto* chooseFile = makeDialogButton(restoreGroup, QStringLiteral("超级按钮_选择数据恢复文件"),
                                        QStringLiteral("选择数据恢复文件"));
    chooseFile->setGeometry(12, 62, 150, 30);
    auto* restoreButton = makeDialogButton(restoreGroup, QStringLiteral("超级按钮_数据恢复"),
                                           QStringLiteral("恢复软件数据"));
    restoreButton->setGeometry(174, 62, 150, 30);
    s.lastFolder = label(restoreGroup, {}, {12, 100, 446, 26});
    s.lastFolder->setObjectName(QStringLiteral("标签_上次备份目录"));

    connect(chooseFolder, &QPushButton::clicked, this, &OptionsWindow::chooseBackupFolder);
    connect(backUp, &QPushButton::clicked, this, &OptionsWindow::backUp);
    connect(chooseFile, &QPushButton::clicked, this, &OptionsWindow::chooseRestoreFile);
    connect(restoreButton, &QPushButton::clicked, this, &OptionsWindow::restore);
}

void OptionsWindow::buildAboutPage(QWidget* page) {
    auto* about = label(page,
                        QStringLiteral("Marlowen 试剂库存管理\n\n版本：3.3版\n\n"
                                       "Quorvex软件工作室\n\n"
                                       "检验科试剂的入库、出库、报损、库存、效期与采购管理。"),
                        {20, 20, 450, 220});
    about->setObjectName(QStringLiteral("标签_关于软件内容"));
    // A label centres its text vertically by default, which would leave a gap above these lines in
    // a box 220 pixels high.
    about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    about->setWordWrap(true);
}

// Runs at the end of construction. Handlers that store a value later refresh their own controls
// and do not call this, so that entries not yet saved on other pages survive.
void OptionsWindow::loadValues() {
    State& s = *state_;
    const OptionsValues values = Options::load(*s.db, s.app.controlCipher(), s.app.settings);
    // Taken from the control data the program is working with, not from the loaded options;
    // setReminderDays() keeps that copy current.
    s.reminderDays->setText(QString::number(s.app.control.reminderDays));
    s.stockInCount->setText(values.stockInCount);
    s.invoiceCount->setText(values.invoiceCount);
    s.organisationName->setText(values.organisationName);
    s.shortName->setText(values.organisationShortName);
    s.backupReminder->setChecked(values.backupReminder);
    s.startupWarning->setChecked(values.startupWarning);
    s.helpTipsOff->setChecked(values.helpTipsOff);
    refreshBackupPage();
}

// Called at the start and after a reset, a folder change or a backup, since each of these can
// change the folder or the time shown.
void OptionsWindow::refreshBackupPage() {
    State& s = *state_;
    const SettingsFile& settings = s.app.settings;
    // Paths are shown with the platform's separators and turned back to forward slashes before
    // they are stored or used.
    s.backupFolder->setText(QDir::toNativeSeparators(Backup::folder(settings)));
    const QString last = Backup::lastBackupTime(settings);
    s.lastBackup->setText(last.isEmpty() ? QStringLiteral("目前软件没有备份数据!")
                                         : QStringLiteral("最近备份时间:") + last);
    // Reads the stored path itself and not Backup::folder() as above, so an empty entry can be
    // told to the user as such.
    const QString chosen = settings.read(QStringLiteral("数据备份目录"), QStringLiteral("路径"));
    s.lastFolder->setText(chosen.isEmpty()
                              ? QStringLiteral("目前软件没有可恢复的备份数据!")
                              : QStringLiteral("上次备份目录:") + QDir::toNativeSeparators(chosen));
}

void OptionsWindow::setShortName() {
    State& s = *state_;
    // The name is written to the database first. If that fails, the running program keeps the old
    // name while the box keeps what was typed, so the user can try again.
    const Outcome outcome =
        Options::setShortName(*s.db, s.app.controlCipher(), s.shortName->text());
    // Reports printed from now on carry the new name.
    if (outcome.ok)
        s.app.control.organisationShortName = s.shortName->text();
    // Shown after success as well as failure, unlike the days and the query counts, where success
    // is silent.
    s.prompt.show(outcome.message);
}

void OptionsWindow::setReminderDays() {
    State& s = *state_;
    // Receives the number Options made of the text. It is used only after a successful outcome, so
    // the 0 never reaches the control data.
    int days = 0;
    const Outcome outcome =
        Options::setReminderDays(*s.db, s.app.controlCipher(), s.reminderDays->text(), &days);
    if (!outcome.ok) {
        s.prompt.show(outcome.message);
        return;
    }
    // The copy in memory follows the stored value, so code that reads the control data sees the
    // new number without a restart.
    s.app.control.reminderDays = days;
    // Replaces the typed text by the plain number that was taken from it.
    s.reminderDays->setText(QString::number(days));
}

void OptionsWindow::setQueryCounts() {
    State& s = *state_;
    const Outcome outcome =
        Options::setQueryCounts(s.app.settings, s.stockInCount->text(), s.invoiceCount->text());
    if (!outcome.ok) {
        s.prompt.show(outcome.message);
        return;
    }
    // The values are read back so that the boxes show what was stored, not what was typed. Just
    // these two boxes are refreshed, which leaves unsaved text on the other pages alone.
    const OptionsValues values = Options::load(*s.db, s.app.controlCipher(), s.app.settings);
    s.stockInCount->setText(values.stockInCount);
    s.invoiceCount->setText(values.invoiceCount);
}

void OptionsWindow::resetToInitial() {
    State& s = *state_;
    // The right comes before the question, so nobody is asked to confirm something they may not
    // do.
    if (!requireRight(s.prompt, s.app.session, Right::ResetSettings))
        return;
    // Any answer other than Yes, closing the question included, leaves the settings untouched.
    if (s.prompt.show({QStringLiteral("你确定将软件的各项设置恢复到初始值吗？"),
                       MessageIcon::Question, Titles::friendlyFullWidth, MessageButtons::YesNo}) !=
        MessageAnswer::Yes)
        return;
    // A failure is reported, but the steps below still run, so the controls show the settings as
    // they now stand in either case.
    const Outcome outcome = Options::resetToInitial(s.app.settings);
    if (!outcome.ok)
        s.prompt.show(outcome.message);
    // The reset may have changed the backup folder, so the one now in force is created on disk.
    // mkpath() also succeeds when the folder is already there.
    QDir().mkpath(Backup::folder(s.app.settings));
    const OptionsValues values = Options::load(*s.db, s.app.controlCipher(), s.app.settings);
    s.stockInCount->setText(values.stockInCount);
    s.invoiceCount->setText(values.invoiceCount);
    refreshBackupPage();
}

void OptionsWindow::chooseBackupFolder() {
    State& s = *state_;
    QString folder = s.prompt.chooseFolder(QStringLiteral("请选择你要保存备份数据的文件夹:"));
    // Cancel keeps the folder there was.
    if (folder.isEmpty())
        return;
    // The dialog can return a folder the program may not write to, such as one on a read-only
    // medium, so this is found out now and not at the first backup.
    const QFileInfo chosen(folder);
    if (!chosen.isDir() || !chosen.isWritable()) {
        // From here on the default folder takes the place of the chosen one, both in the message
        // and in what is stored below.
        folder = Backup::defaultFolder();
        s.prompt.show(QStringLiteral("数据备份路径不合法，系统将使用〖") +
                          QDir::toNativeSeparators(folder) + QStringLiteral("〗作为数据备份目录！"),
                      MessageIcon::Information, Titles::friendlyFullWidth);
        // Needed only for the default folder, which may not exist yet; a folder that passed the
        // check above is already there.
        QDir().mkpath(folder);
    }
    // Stored with forward slashes, the form Qt's file classes expect on every platform.
    Backup::setFolder(s.app.settings, QDir::fromNativeSeparators(folder));
    refreshBackupPage();
}

void OptionsWindow::backUp() {
    State& s = *state_;
    if (!requireRight(s.prompt, s.app.session, Right::Backup))
        return;
    // Tests the box, which refreshBackupPage() fills from the settings, so an empty box means
    // there is no folder to write to.
    if (s.backupFolder->text().isEmpty()) {
        s.prompt.show(QStringLiteral("请选择软件数据的备份路径!"), MessageIcon::Exclamation,
                      Titles::friendlyAscii);
        return;
    }
    // Declared outside the block so that the result survives it. When the block ends, the progress
    // dialog closes and then the busy cursor goes, both before the message appears.
    Outcome outcome;
    {
        BusyCursor busy(s.prompt);
        // Must be declared before the call and live as long as it, because the callback fills it
        // by reference.
        std::unique_ptr<QProgressDialog> progress;
        outcome = Backup::backupNow(*s.db, s.app.settings, s.app.session.userName, s.app.clock,
                                    s.progressFor(this, progress, QStringLiteral("正在备份数据…")));
    }
    s.prompt.show(outcome.message);
    // Also runs after a failure; it reads the stored time again, so the label shows whatever is on
    // record.
    refreshBackupPage();
}

void OptionsWindow::chooseRestoreFile() {
    State& s = *state_;
    // The dialog opens in the current backup folder and offers .bak files. Picking one only fills
    // the box; nothing is restored until the other button is pressed.
    const QString file =
        s.prompt.openFile(QStringLiteral("请选择你要恢复的备份数据："),
                          QStringLiteral("备份数据 (*.bak)"), Backup::folder(s.app.settings));
    // Cancelling gives an empty name, which keeps the file picked earlier.
    if (!file.isEmpty())
        s.restoreFile->setText(QDir::toNativeSeparators(file));
}

void OptionsWindow::restore() {
    State& s = *state_;
    // The right is checked when the button is pressed, not when a file is chosen, so picking a
    // file needs no right.
    if (!requireRight(s.prompt, s.app.session, Right::Restore))
        return;
    if (s.restoreFile->text().isEmpty()) {
        s.prompt.show(QStringLiteral("请选择要恢复的备份数据!"), MessageIcon::Exclamation,
                      Titles::friendlyAscii);
        return;
    }
    // Outlives the block for the same reason as in backUp(): the messages must not appear under a
    // busy cursor or behind the progress dialog.
    Restore::Result result;
    {
        BusyCursor busy(s.prompt);
        std::unique_ptr<QProgressDialog> progress;
        // The path goes back to forward slashes, undoing what chooseRestoreFile() did for display.
        // The progress text speaks of the current data because that is the copy the callback
        // reports on.
        result =
            Restore::restore(*s.db, s.app.settings, s.app.session.userName, s.app.clock,
                             QDir::fromNativeSeparators(s.restoreFile->text()),
                             s.progressFor(this, progress, QStringLiteral("正在备份当前数据…")));
    }
    // A restore can have more than one thing to say, so the messages are shown one after another
    // in the order given, whether it succeeded or not.
    for (const Message& message : result.messages)
        s.prompt.show(message);
    // Sent last, after the user has dismissed the messages, and only on success. Nothing here uses
    // the window's state after the signal, so a listener is free to close the dialog.
    if (result.ok)
        emit restored();
}
