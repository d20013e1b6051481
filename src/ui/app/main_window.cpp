/*
 * Builds the frameless main window and steers everything that is reached from it. The constructor
 * makes the parts before the first layout, because layOut moves every widget without checking that
 * it exists. A click on a title-bar label goes to choosePage, which records it in currentPage_ and
 * either sets up that work page or pops up the settings menu; currentPage_ then decides which
 * page, if any, is laid out after a change of size. Master-data windows report changes by signal,
 * and refillMasterData hands them to the pages. A request to close ends in requestExit, and
 * endProgram alone lets the window go.
 */
#include "ui/app/main_window.h"

#include "core/admin/backup.h"
#include "core/alerts/warnings.h"
#include "core/app/app_context.h"
#include "core/app/formats.h"
#include "core/app/help_tips.h"
#include "core/app/read_ahead.h"
#include "core/app/reagent_database.h"
#include "core/app/schema.h"
#include "ui/admin/audit_log_window.h"
#include "ui/admin/options_window.h"
#include "ui/admin/password_window.h"
#include "ui/admin/users_window.h"
#include "ui/alerts/statistics_window.h"
#include "ui/alerts/warning_window.h"
#include "ui/app/clickable_label.h"
#include "ui/app/desktop_tools.h"
#include "ui/app/modal.h"
#include "ui/app/prompt.h"
#include "ui/app/rights_check.h"
#include "ui/app/tab_layout_guard.h"
#include "ui/app/text_window.h"
#include "ui/app/tips.h"
#include "ui/app/work_page.h"
#include "ui/masterdata/base_list_window.h"
#include "ui/masterdata/partner_window.h"
#include "ui/masterdata/reagent_editor.h"
#include "ui/purchasing/purchase_page.h"
#include "ui/reports/query_page.h"
#include "ui/stock/scrap_page.h"
#include "ui/stock/stock_in_page.h"
#include "ui/stock/stock_out_page.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Each of the two looks is a complete sheet, so styleLabels replaces one by the other and nothing
// of the former look is left behind.
const QString normalLabelStyle = QStringLiteral(
    "QLabel { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3c7fc4,"
    " stop:1 #2a5d96); border: 1px solid #1f4a7a; border-radius: 4px; font-size: 14px; }");
const QString highlightedLabelStyle = QStringLiteral(
    "QLabel { color: rgb(128, 0, 0); background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #fdfdfd, stop:1 #dce7f3); border: 1px solid #1f4a7a; border-radius: 4px;"
    " font-size: 14px; font-weight: bold; }");

// The whole screen, including any part a task bar covers. A widget without a screen falls back to
// the primary one, and without that to 1024 by 768, so callers always get a usable size.
QRect screenRect(const QWidget* widget) {
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

MainWindow::MainWindow(AppContext& app, Prompt& prompt, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), app_(app), prompt_(prompt) {
    // The name must be set first: the next line passes it on when it opens the database. The
    // connection in turn must exist before the startup check and the pages, which all use *db_.
    setObjectName(QStringLiteral("主窗口"));
    db_ = app_.openDatabase(objectName());
    setWindowTitle(QStringLiteral("Marlowen3.3"));
    // When the check itself fails the window opens and shows why, rather than keep silent.
    if (ControlRecord::startupWarning(*db_, app_.controlCipher()) &&
        Warnings::expiryWarningPending(*db_, app_.clock.today()).value_or(true))
        startupWarnings_ = std::make_unique<ReadAhead<Warnings::Opening>>(
            app_.database, QStringLiteral("试剂警示信息窗口"),
            [today = app_.clock.today(), days = app_.control.reminderDays](ReagentDatabase& db) {
                // Works only with the database it is handed and its own copies of the date and the
                // reminder days, so it touches neither db_ nor this window while the constructor
                // goes on.
                return Warnings::opening(db, today, days);
            });

    // Comes before placeMaximised, which uses dragStrip_, and before styleLabels, which needs
    // pageLabels_ filled.
    buildTitleBar();

    leftStrip_ = new QLabel(this);
    leftStrip_->setObjectName(QStringLiteral("标签_左中"));
    rightStrip_ = new QLabel(this);
    rightStrip_->setObjectName(QStringLiteral("标签_右中"));
    for (QLabel* strip : {leftStrip_, rightStrip_})
        strip->setStyleSheet(QStringLiteral("background: #2a5d96;"));

    pageFrame_ = new QFrame(this);
    pageFrame_->setObjectName(QStringLiteral("外形框_界面"));
    pages_ = new QTabWidget(pageFrame_);
    pages_->setObjectName(QStringLiteral("高级选择夹_界面"));
    // The labels in the title bar choose the page, so the tabs' own bar would only be a second,
    // unstyled way to do it that leaves currentPage_ behind.
    pages_->tabBar()->hide();
    pages_->setDocumentMode(true);
    TabLayoutGuard::attach(pages_);
    // The order must follow the enum Page, as a page is found by its number less one: 报表查询 stands
    // fifth, so it has index 4 and Query is 5.
    const QList<std::pair<QString, QString>> pageNames = {
        {QStringLiteral("页面_试剂入库"), QStringLiteral("试剂入库")},
        {QStringLiteral("页面_试剂出库"), QStringLiteral("试剂出库")},
        {QStringLiteral("页面_试剂报损"), QStringLiteral("试剂报损")},
        {QStringLiteral("页面_试剂采购"), QStringLiteral("试剂采购")},
        {QStringLiteral("页面_报表查询"), QStringLiteral("报表查询")}};
    for (const auto& [name, title] : pageNames) {
        // The name picks the class, and a name not tested for here becomes a PurchasePage. The
        // cast gives the last two branches a common type, which two unrelated page pointers do not
        // have.
        WorkPage* page =
            name == QStringLiteral("页面_试剂入库") ? newStockInPage()
            : name == QStringLiteral("页面_试剂出库")
                ? new StockOutPage(app_, prompt_, *db_, pages_)
            : name == QStringLiteral("页面_试剂报损") ? new ScrapPage(app_, prompt_, *db_, pages_)
            : name == QStringLiteral("页面_报表查询")
                ? new QueryPage(app_, prompt_, *db_, pages_)
                : static_cast<WorkPage*>(new PurchasePage(app_, prompt_, *db_, pages_));
        // A page asks for the master-data windows by signal, and they open through the same
        // functions as from the menu, so the refilling of all pages is wired in one place.
        connect(page, &WorkPage::suppliersRequested, this,
                [this] { openPartners(PartnerKind::Supplier); });
        connect(page, &WorkPage::reagentEditorRequested, this, &MainWindow::openReagentEditor);
        connect(page, &WorkPage::baseListRequested, this, &MainWindow::openBaseLists);
        // The list and the tabs grow together, so one index means the same page in both.
        workPages_.append(page);
        pages_->addTab(page, title);
    }

    buildStatusBar();
    buildMenu();

    // The size must be set before layOut, which reads it. A window not yet shown gets its resize
    // event only when it is shown, hence the direct call to layOut.
    placeMaximised();
    layOut();
    pages_->setCurrentIndex(0);
    userLabel_->setText(QStringLiteral(" 当前用户：") + app_.control.organisationName +
                        QLatin1Char('[') + app_.session.userName + QLatin1Char(']'));
    // The first page is shown and set up; the page last chosen stays none until a label is.
    styleLabels(pageLabels_.first());
    // Called here because the first page does not go through setUpCurrentPage, which would
    // otherwise attach these tips.
    attachStatusTips();
    workPages_.first()->setUp();
    Tips::attach(hintLabel_, QStringLiteral("单击这里弹出试剂使用信息一览表"));
    // After the frame is shown, so the warnings come up in front of it.
    QTimer::singleShot(0, this, &MainWindow::openStartupWarning);
}

// Defined here, where ReagentDatabase and ReadAhead are complete types: the header only declares
// them, and the unique_ptr members cannot destroy an incomplete type.
MainWindow::~MainWindow() = default;

// The first page is set up once the frame is built; its longest reading runs meanwhile.
StockInPage* MainWindow::newStockInPage() {
    auto* page = new StockInPage(app_, prompt_, *db_, pages_);
    page->readReagentsAhead();
    return page;
}

// Runs from the event loop after the constructor. Without a pending warning the pointer is empty
// and nothing opens.
void MainWindow::openStartupWarning() {
    if (!startupWarnings_)
        return;
    // Moving the reading into a local empties the member, so a second call would return at once,
    // and the reading is freed when this function ends.
    const auto warnings = std::move(startupWarnings_);
    WarningWindow::openAlongside(app_, prompt_, this, warnings->take());
}

void MainWindow::buildTitleBar() {
    titleBar_ = new QFrame(this);
    titleBar_->setObjectName(QStringLiteral("外形框_窗口上"));
    // Selecting by object name keeps the gradient on the bar itself; a bare rule would be
    // inherited by the labels and buttons in it. The name in the sheet must match the one set
    // above.
    titleBar_->setStyleSheet(QStringLiteral(
        "#外形框_窗口上 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a8fd6,"
        " stop:1 #1f4f86); }"));

    // Made first, so that the widgets added to the bar later lie over them. layOut takes them by
    // index: 0 is left, 1 the middle, 2 right.
    for (const char* name : {"标签_上左", "标签_上中", "标签_上右"}) {
        auto* background = new QLabel(titleBar_);
        background->setObjectName(QString::fromUtf8(name));
        titleBackgrounds_.append(background);
    }

    dragStrip_ = new ClickableLabel(QStringLiteral("透明标签"), {}, titleBar_);
    connect(dragStrip_, &ClickableLabel::doubleClicked, this, &MainWindow::toggleMaximise);

    icon_ = new QLabel(QStringLiteral("Marlowen"), titleBar_);
    icon_->setObjectName(QStringLiteral("标签_图标"));
    icon_->setStyleSheet(
        QStringLiteral("color: white; font-size: 24px; font-weight: bold; font-style: italic;"));

    // In the order of the enum Page, starting at 1: the first label gives StockIn and the sixth
    // Settings. The settings label must stay last, as choosePage finds it with last().
    const QList<std::pair<QString, QString>> labels = {
        {QStringLiteral("标签_试剂入库"), QStringLiteral("试剂入库")},
        {QStringLiteral("标签_试剂出库"), QStringLiteral("试剂出库")},
        {QStringLiteral("标签_试剂报损"), QStringLiteral("试剂报损")},
        {QStringLiteral("标签_试剂采购"), QStringLiteral("试剂采购")},
        {QStringLiteral("标签_报表查询"), QStringLiteral("报表查询")},
        {QStringLiteral("标签_软件设置"), QStringLiteral("软件设置")}};
    for (int i = 0; i < labels.size(); ++i) {
        auto* label = new ClickableLabel(labels[i].first, labels[i].second, titleBar_);
        label->setAlignment(Qt::AlignCenter);
        label->setProperty("tag", i + 1);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &ClickableLabel::clicked, this,
                [this, i] { choosePage(static_cast<Page>(i + 1)); });
        pageLabels_.append(label);
    }

    // Makes one of the three window buttons; the hover colour is the only part of the style that
    // differs and goes into %1.
    const auto makeButton = [this](const QString& name, const QString& glyph,
                                   const QString& hover) {
        auto* button = new QPushButton(glyph, titleBar_);
        button->setObjectName(name);
        // A click on a window button leaves the keyboard focus in the field the user was typing
        // in.
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent;"
                                             " border: none; font-size: 14px; }"
                                             "QPushButton:hover { background: %1; }")
                                  .arg(hover));
        return button;
    };
    minimiseButton_ = makeButton(QStringLiteral("图形按钮_最小化"), QStringLiteral("─"),
                                 QStringLiteral("#5a9be0"));
    restoreButton_ =
        makeButton(QStringLiteral("图形按钮_还原"), QStringLiteral("□"), QStringLiteral("#5a9be0"));
    closeButton_ =
        makeButton(QStringLiteral("图形按钮_关闭"), QStringLiteral("✕"), QStringLiteral("#d9443c"));
    connect(minimiseButton_, &QPushButton::clicked, this, &MainWindow::minimiseToTray);
    connect(restoreButton_, &QPushButton::clicked, this, &MainWindow::toggleMaximise);
    // Goes straight to the exit question; a close from elsewhere reaches the same function through
    // closeEvent.
    connect(closeButton_, &QPushButton::clicked, this, &MainWindow::requestExit);
}

void MainWindow::buildStatusBar() {
    statusBar_ = new QFrame(this);
    statusBar_->setObjectName(QStringLiteral("外形框_窗口下"));
    // The second rule is meant to reach the children: it turns the text of every label in the bar
    // white.
    statusBar_->setStyleSheet(QStringLiteral(
        "#外形框_窗口下 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3c7fc4,"
        " stop:1 #1f4f86); } QLabel { color: white; }"));
    for (const char* name : {"标签_下左", "标签_下中", "标签_下右"}) {
        auto* background = new QLabel(statusBar_);
        background->setObjectName(QString::fromUtf8(name));
        statusBackgrounds_.append(background);
    }
    // Made without text: the constructor fills in the organisation and user at its end, and
    // refreshTimeLabel writes the date into timeLabel_.
    userLabel_ = new ClickableLabel(QStringLiteral("透明标签_当前用户"), {}, statusBar_);
    hintLabel_ = new ClickableLabel(QStringLiteral("透明标签_底部提示信息"),
                                    QStringLiteral("试剂使用信息一览"), statusBar_);
    hintLabel_->setAlignment(Qt::AlignCenter);
    timeLabel_ = new ClickableLabel(QStringLiteral("透明标签_时间提示"), {}, statusBar_);
    timeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (ClickableLabel* label : {userLabel_, hintLabel_, timeLabel_})
        label->setCursor(Qt::PointingHandCursor);
    connect(userLabel_, &ClickableLabel::clicked, this, &MainWindow::changePassword);
    connect(hintLabel_, &ClickableLabel::clicked, this,
            [this] { StatisticsWindow::openModal(app_, prompt_, this); });
    connect(timeLabel_, &ClickableLabel::clicked, this,
            [this] { TextWindow(TextWindow::Kind::Version, this).exec(); });
}

// The object name is the prefix plus the visible text, so 计算器 becomes 菜单_计算器. An empty handler
// gives a greyed entry.
QAction* MainWindow::addAction(QMenu* menu, const QString& name, std::function<void()> handler) {
    QAction* action = menu->addAction(name);
    action->setObjectName(QStringLiteral("菜单_") + name);
    if (handler)
        connect(action, &QAction::triggered, this, std::move(handler));
    else
        action->setEnabled(false); // its window comes with a later part of the program
    return action;
}

QAction* MainWindow::addGuardedAction(QMenu* menu, const QString& name, Right right,
                                      std::function<void()> opener) {
    // Passing no handler makes a disabled entry without a connection; it is enabled below only
    // when there is something to open. Handing the opener to addAction would connect it without
    // the check of the right.
    QAction* action = addAction(menu, name, nullptr);
    if (opener) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, right, opener = std::move(opener)] {
            // The right is checked at each click, not when the menu is built, and the entry looks
            // the same to users without it.
            if (requireRight(prompt_, app_.session, right))
                opener();
        });
    }
    return action;
}

void MainWindow::buildMenu() {
    settingsMenu_ = new QMenu(QStringLiteral("设置"), this);
    settingsMenu_->setObjectName(QStringLiteral("菜单_设置"));
    addAction(settingsMenu_, QStringLiteral("软件选项"), [this] {
        auto* window = new OptionsWindow(app_, prompt_, this);
        // After a restore every connection is closed: the program ends at once, asking nothing.
        connect(window, &OptionsWindow::restored, this, &MainWindow::endProgram);
        openModal(window);
    });
    addGuardedAction(settingsMenu_, QStringLiteral("用户管理"), Right::UserManagement,
                     [this] { openModal(new UsersWindow(app_, prompt_, this)); });
    addGuardedAction(settingsMenu_, QStringLiteral("操作日志"), Right::UserManagement,
                     [this] { openModal(new AuditLogWindow(app_, prompt_, this)); });
    addAction(settingsMenu_, QStringLiteral("警示窗口"),
              [this] { WarningWindow::openModal(app_, prompt_, this); });

    QMenu* masterData = settingsMenu_->addMenu(QStringLiteral("基础设置"));
    masterData->setObjectName(QStringLiteral("菜单_基础设置"));
    masterData->addSeparator();
    addGuardedAction(masterData, QStringLiteral("供应商设置"), Right::Suppliers,
                     [this] { openPartners(PartnerKind::Supplier); });
    addGuardedAction(masterData, QStringLiteral("生产厂家设置"), Right::Manufacturers,
                     [this] { openPartners(PartnerKind::Manufacturer); });
    masterData->addSeparator();
    addGuardedAction(masterData, QStringLiteral("基础字段设置"), Right::BaseLists,
                     [this] { openBaseLists(0); });
    addGuardedAction(masterData, QStringLiteral("试剂信息编辑"), Right::ReagentEditor,
                     [this] { openReagentEditor(); });

    QMenu* tools = settingsMenu_->addMenu(QStringLiteral("辅助工具"));
    tools->setObjectName(QStringLiteral("菜单_辅助工具"));
    addAction(tools, QStringLiteral("计算器"), [this] { DesktopTools::startCalculator(prompt_); });
    addAction(tools, QStringLiteral("记事本"), [this] { DesktopTools::startTextEditor(prompt_); });
    addAction(tools, QStringLiteral("打开安装目录"),
              [this] { DesktopTools::openFolder(prompt_, app_.dataDirectory.root()); });
    // The folder is worked out from the settings at each click, so a folder changed while the
    // program runs is the one opened.
    addAction(tools, QStringLiteral("进入数据备份文件夹"),
              [this] { DesktopTools::openFolder(prompt_, Backup::folder(app_.settings)); });

    addAction(settingsMenu_, QStringLiteral("修改登陆密码"), [this] { changePassword(); });
    addAction(settingsMenu_, QStringLiteral("试剂信息一览"),
              [this] { StatisticsWindow::openModal(app_, prompt_, this); });
    addAction(settingsMenu_, QStringLiteral("软件常见问题解答"),
              [this] { TextWindow(TextWindow::Kind::Questions, this).exec(); });
    addAction(settingsMenu_, QStringLiteral("软件版本信息"),
              [this] { TextWindow(TextWindow::Kind::Version, this).exec(); });

    // Built now but used only once minimiseToTray has made the tray icon.
    trayMenu_ = new QMenu(QStringLiteral("托盘菜单"), this);
    trayMenu_->setObjectName(QStringLiteral("托盘菜单"));
    addAction(trayMenu_, QStringLiteral("打开软件"), [this] { restoreFromTray(); });
    addAction(trayMenu_, QStringLiteral("退出软件"), [this] { requestExit(); });
}

// The window deletes itself when closed, so the pointer is not kept. openModal returns while the
// window is still open, so changes can only arrive by signal, connected beforehand.
void MainWindow::openPartners(PartnerKind kind) {
    auto* window = new PartnerWindow(app_, prompt_, kind, this);
    // The work pages offer suppliers to choose from, never manufacturers.
    if (kind == PartnerKind::Supplier)
        connect(window, &PartnerWindow::partnersChanged, this, &MainWindow::refillMasterData);
    openModal(window);
}

void MainWindow::openBaseLists(int preselectedList) {
    auto* window = new BaseListWindow(app_, prompt_, preselectedList, this);
    connect(window, &BaseListWindow::openerListsChanged, this, &MainWindow::refillMasterData);
    openModal(window);
}

void MainWindow::openReagentEditor() {
    auto* window = new ReagentEditor(app_, prompt_, this);
    // The editor tells nothing of its changes: the pages refill once it is closed.
    connect(window, &QDialog::finished, this, &MainWindow::refillMasterData);
    openModal(window);
}

// Every page is refilled, shown or not, as each may offer the changed entries.
void MainWindow::refillMasterData() {
    for (WorkPage* page : workPages_)
        page->refillMasterData();
}

WorkPage* MainWindow::page(Page page) const {
    // NoPage gives -1 and Settings gives 5, one past the last page, so both return nullptr;
    // StockOut is 2 and gives index 1. Callers must check the result.
    const int index = static_cast<int>(page) - 1;
    return index >= 0 && index < workPages_.size() ? workPages_[index] : nullptr;
}

// Restyles every label, so the one highlighted before needs no remembering.
void MainWindow::styleLabels(ClickableLabel* highlighted) {
    for (ClickableLabel* label : pageLabels_)
        label->setStyleSheet(label == highlighted ? highlightedLabelStyle : normalLabelStyle);
}

// The settings label leaves the shown page in place but makes Settings the current choice, and it
// stays so after the menu closes until a page label is clicked.
void MainWindow::choosePage(Page chosen) {
    if (chosen == Settings) {
        styleLabels(pageLabels_.last());
        ClickableLabel* label = pageLabels_.last();
        // Shown without blocking, so the frame's state is already that of the menu.
        settingsMenu_->popup(label->mapToGlobal(QPoint(0, label->height())));
        currentPage_ = Settings;
        return;
    }
    // Stored first, because setUpCurrentPage reads the page from this member.
    currentPage_ = chosen;
    setUpCurrentPage();
}

// Shows the chosen page, then sets it up. Scrap is 3, so tab, label and page are all taken at
// index 2. Choosing the page already shown sets it up afresh, too.
void MainWindow::setUpCurrentPage() {
    if (currentPage_ < StockIn || currentPage_ > Query)
        return;
    pages_->setCurrentIndex(currentPage_ - 1);
    styleLabels(pageLabels_[currentPage_ - 1]);
    if (currentPage_ == StockIn)
        attachStatusTips();
    workPages_[currentPage_ - 1]->setUp();
}

// The status-bar tips come with the stock-in page's tips.
void MainWindow::attachStatusTips() {
    Tips::attachIfEnabled(
        app_.settings, this,
        {{userLabel_->objectName(), QStringLiteral("单击这里弹出用户登陆密码修改窗口。")},
         {timeLabel_->objectName(), QStringLiteral("单击这里弹出《Marlowen》版本升级信息。")},
         {hintLabel_->objectName(),
          QStringLiteral("单击这里弹出试剂信息一览表，了解科室试剂使用情况。")}});
}

// Serves both the restore button and a double click on the drag strip; it does nothing while the
// settings label is the last choice.
void MainWindow::toggleMaximise() {
    if (currentPage_ == Settings)
        return;
    if (maximised_)
        placeOriginal();
    else
        placeMaximised();
    // After the new geometry is set, so that the page arranges itself for it. resizeEvent lays out
    // only the frame around the page.
    layOutCurrentPage();
}

// A new size lays the page out again; it never runs the page's set-up, which would throw
// away what the user has typed.
void MainWindow::layOutCurrentPage() {
    if (WorkPage* current = page(static_cast<Page>(currentPage_)))
        current->layOut();
}

// Fills the screen by plain geometry, leaving 30 pixels free at the bottom: 1920 by 1080 gives a
// window of 1920 by 1050. Qt therefore does not regard it as maximised, and maximised_ keeps the
// state instead.
void MainWindow::placeMaximised() {
    const QRect screen = screenRect(this);
    setGeometry(screen.x(), screen.y(), screen.width(), screen.height() - 30);
    maximised_ = true;
    dragStrip_->setDragsWindow(false);
}

void MainWindow::placeOriginal() {
    const QRect screen = screenRect(this);
    const QSize size(1000, 640);
    // Centres the window: on a 1920 by 1080 screen at 0,0 the centre is 959,539, so the top left
    // corner comes to 459,219.
    setGeometry(QRect(screen.center() - QPoint(size.width() / 2, size.height() / 2), size));
    maximised_ = false;
    dragStrip_->setDragsWindow(true);
}

void MainWindow::minimiseToTray() {
    showMinimized();
    // Without a tray the window is simply minimised, and the system's own means bring it back.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Made at the first use and kept, so minimising again shows the same icon and does not connect
    // it twice.
    if (!tray_) {
        tray_ = new QSystemTrayIcon(QGuiApplication::windowIcon(), this);
        tray_->setContextMenu(trayMenu_);
        connect(tray_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // A plain click opens the same menu that the context menu gives.
                    if (reason == QSystemTrayIcon::Trigger)
                        trayMenu_->popup(QCursor::pos());
                });
    }
    tray_->setToolTip(windowTitle());
    tray_->show();
}

void MainWindow::restoreFromTray() {
    // The window comes back at the small size even if it filled the screen before. Page and frame
    // are arranged before it is shown again.
    placeOriginal();
    layOutCurrentPage();
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::changePassword() {
    // The administrator is sent to the user management instead and gets no password window here.
    if (app_.session.userName == Schema::adminName) {
        prompt_.show(QStringLiteral("你是管理员,请到软件设置中的用户管理中修改密码!"),
                     MessageIcon::Information, Titles::friendlyPlain);
        return;
    }
    openModal(new PasswordWindow(app_, prompt_, this));
}

void MainWindow::requestExit() {
    const TextCipher cipher = app_.controlCipher();
    // Read from the database at the moment of leaving, so a change made during the session counts.
    if (ControlRecord::backupOnExit(*db_, cipher)) {
        const MessageAnswer answer =
            prompt_.show({QStringLiteral("退出Marlowen之前是否将软件数据进行备份？\r\n\r\n"
                                         "  选择〖 是 〗系统将数据备份后退出；\r\n\r\n"
                                         "  选择〖 否 〗系统将直接退出软件；\r\n\r\n"
                                         "  选择〖 取消 〗系统返回主界面。"),
                          MessageIcon::Question, Titles::backup, MessageButtons::YesNoCancel});
        // Cancel is the only answer that keeps the program running; after Yes or No it ends
        // without a further question.
        if (answer == MessageAnswer::Cancel)
            return;
        if (answer == MessageAnswer::Yes) {
            BusyCursor busy(prompt_);
            const Message outcome =
                Backup::exitTimeBackup(*db_, app_.settings, app_.session.userName, app_.clock);
            prompt_.show(outcome);
        }
        endProgram();
        return;
    }
    if (prompt_.show({QStringLiteral("你是否真的退出Marlowen？"), MessageIcon::Question,
                      Titles::question, MessageButtons::OkCancel}) == MessageAnswer::Ok)
        endProgram();
}

// Ends without asking. It must not use the database: after a restore the connections are already
// closed.
void MainWindow::endProgram() {
    // There is no icon if the window was never minimised to the tray.
    if (tray_)
        tray_->hide();
    // Must be set before close(), whose closeEvent would otherwise refuse and ask the exit
    // question again.
    ending_ = true;
    close();
    emit programEnded();
}

// Refuses a close unless endProgram has begun it, so the window stays when the user answers
// Cancel.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (ending_) {
        event->accept();
        return;
    }
    // A close from the window manager takes the same way out as the close button.
    event->ignore();
    requestExit();
}

void MainWindow::refreshTimeLabel() {
    // layOut calls this, so the date is read again each time the frame is laid out. The two spaces
    // keep the right-aligned text off the window's edge.
    timeLabel_->setText(Format::dateWithWeekday(app_.clock.today()) + QStringLiteral("  "));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    layOut();
    QWidget::resizeEvent(event);
}

// Painted rather than set by a style sheet: a window's style sheet passes a style-sheet style
// to every widget of the five pages and the windows opened over them, which made building the
// frame and every later paint of their lists markedly slower.
void MainWindow::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(0xee, 0xf3, 0xf9));
}

// Places everything by fixed pixels: 70 for the title bar and 30 for the status bar, which leaves
// h - 100 between them. The max calls keep a very small window from giving negative sizes.
void MainWindow::layOut() {
    const int w = width();
    const int h = height();
    titleBar_->setGeometry(0, 0, w, 70);
    titleBackgrounds_[0]->setGeometry(0, 0, 298, 80);
    // Reaches one pixel under the right piece so no gap shows: at a width of 1000 it covers 298 to
    // 898, and the right piece starts at 898.
    titleBackgrounds_[1]->setGeometry(298, 0, std::max(0, w - 399), 80);
    titleBackgrounds_[2]->setGeometry(w - 102, 0, 102, 80);
    // Ends five pixels before the minimise button at w - 85 and above the labels, which start at
    // 38, so it takes no clicks meant for them.
    dragStrip_->setGeometry(0, 0, std::max(0, w - 90), 35);
    icon_->setGeometry(w - 158, 70 - 46, 150, 45);
    // 525 is seven label widths of 75. At a width of 1000 the first label starts at 237 and the
    // sixth ends at 687.
    const int firstLabel = (w - 525) / 2;
    for (int i = 0; i < pageLabels_.size(); ++i)
        pageLabels_[i]->setGeometry(firstLabel + i * 75, 38, 75, 32);
    // The three buttons adjoin without gaps, from w - 85 to w - 1; moving or widening one means
    // shifting its neighbours.
    closeButton_->setGeometry(w - 39, 0, 38, 23);
    restoreButton_->setGeometry(w - 62, 0, 23, 23);
    minimiseButton_->setGeometry(w - 85, 0, 23, 23);

    leftStrip_->setGeometry(0, 70, 10, std::max(0, h - 100));
    rightStrip_->setGeometry(w - 9 - 1, 70, 10, std::max(0, h - 100));
    // Overlaps each side strip by one pixel: at a width of 1000 it covers 9 to 990, while the
    // strips cover 0 to 9 and 990 to 999. Made after them, it lies on top.
    pageFrame_->setGeometry(9, 70, std::max(0, w - 20 + 2), std::max(0, h - 100));
    pages_->setGeometry(0, 0, pageFrame_->width(), pageFrame_->height());

    statusBar_->setGeometry(0, h - 30, w, 30);
    statusBackgrounds_[0]->setGeometry(0, 0, 100, 30);
    statusBackgrounds_[1]->setGeometry(100, 0, std::max(0, w - 198), 30);
    statusBackgrounds_[2]->setGeometry(w - 100, 0, 100, 30);
    userLabel_->setGeometry(0, 0, 300, 30);
    // Centred: at a width of 1000 it runs from 330 to 670, between the user label's end at 300 and
    // the date's start at 712. Below a width of 940 it would run into the user label.
    hintLabel_->setGeometry((w - 340) / 2, 0, 340, 30);
    timeLabel_->setGeometry(w - 288, 0, 288, 30);
    refreshTimeLabel();
}
