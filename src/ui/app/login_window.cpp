#include "ui/app/login_window.h"

#include "core/app/app_context.h"
#include "core/app/help_tips.h"
#include "core/app/login.h"
#include "core/app/reagent_database.h"
#include "core/app/security_settings.h"
#include "core/app/side_thread.h"
#include "core/app/startup.h"
#include "ui/app/clickable_label.h"
#include "ui/app/label_look.h"
#include "ui/app/prompt.h"
#include "ui/app/tips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QScreen>

#include <future>

LoginWindow::LoginWindow(AppContext& app, Prompt& prompt, QWidget* parent)
    : LoginWindow(app, prompt, nullptr, parent) {}

// Colours and fonts are set directly and the background is painted: a style sheet would cost
// the first window of the program a millisecond and a half to set up.
LoginWindow::LoginWindow(AppContext& app, Prompt& prompt,
                         std::unique_ptr<ReagentDatabase> connection, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), app_(app), prompt_(prompt) {
    // The run is counted with a synced save of the settings file, a millisecond or more of
    // waiting for the disk: the controls are built and the users read meanwhile. The file is
    // replaced whole, so the settings read below see it before or after, never in between.
    Startup::ensureBackupFolder(app_.settings);
    std::packaged_task<int()> counting(
        [&settings = app_.settings] { return Startup::countRun(settings); });
    std::future<int> earlierRuns = counting.get_future();
    SideThread counter([&counting] { counting(); });
    setObjectName(QStringLiteral("登陆窗口"));
    setWindowTitle(QStringLiteral("Marlowen"));
    setFixedSize(404, 244);

    dragStrip_ = new ClickableLabel(QStringLiteral("透明标签1"), QStringLiteral("Marlowen"), this);
    dragStrip_->setDragsWindow(true);
    dragStrip_->setGeometry(0, 0, 404, 40);
    dragStrip_->setIndent(14);
    LabelLook::apply(dragStrip_, {Qt::white, 18, true});

    auto* userCaption = new QLabel(QStringLiteral("用户名称："), this);
    userCaption->setGeometry(70, 64, 80, 26);
    users_ = new QComboBox(this);
    users_->setObjectName(QStringLiteral("组合框_用户名称"));
    users_->setGeometry(150, 64, 180, 26);

    auto* passwordCaption = new QLabel(QStringLiteral("登陆密码："), this);
    passwordCaption->setGeometry(70, 102, 80, 26);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("编辑框_登陆密码"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setGeometry(150, 102, 180, 26);

    initialPasswordHint_ = new QLabel(this);
    initialPasswordHint_->setObjectName(QStringLiteral("透明标签_显示登陆密码"));
    initialPasswordHint_->setGeometry(150, 132, 220, 20);
    LabelLook::apply(initialPasswordHint_, {QColor(0xa0, 0x00, 0x00)});

    helpSwitch_ = new QCheckBox(QStringLiteral("开启使用帮助提示框"), this);
    helpSwitch_->setObjectName(QStringLiteral("选择框_使用说明开关"));
    helpSwitch_->setGeometry(150, 156, 200, 22);

    loginButton_ = new QPushButton(QStringLiteral("登 陆"), this);
    loginButton_->setObjectName(QStringLiteral("图形按钮_登陆软件"));
    loginButton_->setGeometry(110, 192, 86, 30);
    exitButton_ = new QPushButton(QStringLiteral("退 出"), this);
    exitButton_->setObjectName(QStringLiteral("图形按钮_退出登陆"));
    exitButton_->setGeometry(214, 192, 86, 30);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    initialPasswordHint_->setText(QStringLiteral("软件初始登陆密码：") +
                                  SecuritySettings::initialPassword(app_.settings));
    db_ = connection ? std::move(connection) : app_.openDatabase(objectName());
    fillUsers();
    app_.control = ControlRecord::load(*db_, app_.controlCipher());
    helpSwitch_->setChecked(HelpTips::enabled(app_.settings));
    attachTips();
    counter.wait();
    initialPasswordHint_->setVisible(earlierRuns.get() == 0);

    connect(users_, &QComboBox::currentIndexChanged, password_, &QLineEdit::clear);
    connect(password_, &QLineEdit::returnPressed, this, &LoginWindow::logIn);
    connect(loginButton_, &QPushButton::clicked, this, &LoginWindow::logIn);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(helpSwitch_, &QCheckBox::clicked, this,
            [this](bool on) { HelpTips::setEnabled(app_.settings, on); });
    password_->setFocus();
}

// Defined here, where ReagentDatabase is a complete type, as unique_ptr needs to delete it; the
// header only declares it.
LoginWindow::~LoginWindow() = default;

void LoginWindow::resizeEvent(QResizeEvent* event) {
    QPainterPath outline;
    // A corner ellipse of 5 by 5 pixels.
    outline.addRoundedRect(QRectF(rect()), 2.5, 2.5);
    // Pixels outside the mask are neither painted nor clickable, which gives the frameless window
    // its rounded corners.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    QWidget::resizeEvent(event);
}

void LoginWindow::paintEvent(QPaintEvent*) {
    // A blue title band over a light body.
    QLinearGradient background(0, 0, 0, height());
    // At 244 pixels high the band ends at 0.18, about row 44, just below the 40-pixel drag strip.
    // The next stop is a quarter of a pixel further on, so the edge looks sharp instead of
    // blended.
    background.setColorAt(0, QColor(0x2f, 0x6f, 0xb0));
    background.setColorAt(0.18, QColor(0x2f, 0x6f, 0xb0));
    background.setColorAt(0.181, QColor(0xee, 0xf3, 0xf9));
    background.setColorAt(1, QColor(0xd9, 0xe4, 0xf1));
    QPainter(this).fillRect(rect(), background);
}

// Each entry carries the user's id as its data, which logIn reads back. With no users the index is
// -1, and logIn refuses without asking the database.
void LoginWindow::fillUsers() {
    users_->clear();
    for (const UserEntry& user : Login::users(*db_))
        users_->addItem(user.name, user.id);
    users_->setCurrentIndex(users_->count() > 0 ? 0 : -1);
}

void LoginWindow::attachTips() {
    const QString initial = SecuritySettings::initialPassword(app_.settings);
    Tips::attachAll(
        this,
        {{password_->objectName(), QStringLiteral("初始登陆密码为：") + initial +
                                       QStringLiteral("，登陆后可以在〖用户管理〗窗口修改密码。")},
         {helpSwitch_->objectName(),
          QStringLiteral(
              "当为选中状态时，登陆软件后将启动鼠标悬停帮助功能，建议熟悉软件功能后关闭。")},
         {loginButton_->objectName(),
          QStringLiteral("单击进入Marlowen，体验Quorvex软件工作室给你带来的高效办公。")},
         {exitButton_->objectName(), QStringLiteral("单击退出Marlowen。")}});
}

void LoginWindow::logIn() {
    std::optional<UserSession> session;
    if (users_->currentIndex() >= 0)
        session = Login::authenticate(*db_, users_->currentData().toLongLong(), password_->text());
    if (!session) {
        prompt_.show(Login::wrongPasswordText, MessageIcon::Stop, Titles::friendlyFullWidth);
        password_->clear();
        return;
    }
    // The session is in place before loggedIn is emitted, so whoever answers the signal can read
    // it. db_ is null once this method ends, so logIn must not be called again on this window.
    app_.session = *session;
    hide();
    // Left for the main window, which opens next, instead of held unused for the whole run:
    // on PostgreSQL a server process and a new connection's 40 ms less.
    db_.reset();
    emit loggedIn();
}
