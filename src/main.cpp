#include "cli/command_line.h"
#include "core/app/app_context.h"
#include "core/app/data_directory.h"
#include "core/app/reagent_database.h"
#include "core/app/side_thread.h"
#include "core/app/startup.h"
#include "ui/app/login_window.h"
#include "ui/app/main_window.h"
#include "ui/app/program_font.h"
#include "ui/app/program_style.h"
#include "ui/app/widget_prompt.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QTextStream>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <functional>
#include <future>
#include <memory>

namespace {

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Marlowen"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARLOWEN_VERSION));
}

// The system's font configuration, as FcInit loads it but for the files of fontconfig's
// template folder: FcInit reads all of them too, only to describe them to fc-conflist, half of
// its time. A configuration that cannot be read, or names no cache folder, is left to FcInit,
// which falls back or picks a cache folder as it always does.
void loadFontConfiguration() {
    if (FcConfig* config = FcConfigCreate()) {
        bool loaded = FcConfigParseAndLoad(config, nullptr, FcTrue);
        if (loaded) {
            FcStrList* cacheDirs = FcConfigGetCacheDirs(config);
            loaded = cacheDirs && FcStrListNext(cacheDirs);
            if (cacheDirs)
                FcStrListDone(cacheDirs);
        }
        loaded = loaded && FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
        FcConfigDestroy(config); // the current configuration keeps a reference of its own
        if (loaded)
            return;
    }
    FcInit();
}

// The login window's first text waits until the system's fonts are read: fontconfig's
// configuration (seven milliseconds or more on a desktop with a hundred fonts), then Qt's list
// built from it. A second core reads the configuration while the application object starts
// and Qt's list for the program font while the database opens. Both are thread-safe.
class FontWarmUp {
public:
    FontWarmUp()
        : thread_([this] {
              loadFontConfiguration();
              const QString family = family_.get_future().get();
              if (!family.isEmpty())
                  QFontDatabase::styles(family);
          }) {}
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;
    ~FontWarmUp() {
        if (!familyGiven_)
            family_.set_value({});
        thread_.wait();
    }

    void readFamily(const QString& family) {
        family_.set_value(family);
        familyGiven_ = true;
    }

private:
    std::promise<QString> family_;
    bool familyGiven_ = false;
    SideThread thread_;
};

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/marlowen.png").arg(size), QSize(size, size));
    return icon;
}

// Runs work once, right after the window has been painted for the first time: what the
// window does not need can wait until it is on screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> work)
        : QObject(&window), work_(std::move(work)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                work_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> work_;
};

QStringList argumentList(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Scheduled work needs no display: it runs on a core application only.
int runCommand(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    nameApplication();
    QTextStream out(stdout);
    QTextStream err(stderr);
    SystemClock clock;
    return CommandLine::run(QCoreApplication::arguments(), clock, out, err);
}

} // namespace

int main(int argc, char* argv[]) {
    const QStringList arguments = argumentList(argc, argv);
    if (CommandLine::wanted(arguments))
        return runCommand(argc, argv);
    // Checked before the windows start, so a mistyped option is reported even without a
    // display.
    QTextStream err(stderr);
    const std::optional<CommandLine::WindowStart> start = CommandLine::windowStart(arguments, err);
    if (!start)
        return CommandLine::BadArguments;

    std::optional<FontWarmUp> fontWarmUp(std::in_place);
    QApplication application(argc, argv);
    QApplication::setStyle(new ProgramStyle);
    nameApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("marlowen"));
    ProgramFont::apply(application);
    fontWarmUp->readFamily(application.font().families().value(0));

    const DataDirectory directory(start->dataDir.isEmpty() ? DataDirectory::defaultRoot()
                                                           : start->dataDir);
    SystemClock clock;
    AppContext app(directory, clock);
    WidgetPrompt prompt;

    Startup::PreparedDatabase prepared;
    const std::optional<DatabaseLocation> database =
        DatabaseLocation::choose(start->databaseUrl, app.settings, directory, &prepared.problem);
    if (database) {
        app.database = *database;
        prepared = Startup::openPreparedDatabase(directory, app.database, app.settings);
    }
    // Ended before the login window draws text, and before the application object goes.
    fontWarmUp.reset();
    if (!prepared.problem.isEmpty()) {
        prompt.show(prepared.problem, MessageIcon::Stop, Titles::friendlyFullWidth);
        return 1;
    }

    LoginWindow login(app, prompt, std::move(prepared.connection));
    std::unique_ptr<MainWindow> mainWindow;
    QObject::connect(&login, &LoginWindow::loggedIn, [&] {
        mainWindow = std::make_unique<MainWindow>(app, prompt);
        QObject::connect(mainWindow.get(), &MainWindow::programEnded, &application,
                         [] { QApplication::exit(0); });
        mainWindow->show();
    });
    // Reading the icon's images loads every image format plugin: ten milliseconds the login
    // window need not wait for. The frameless login window shows no icon of its own; the
    // task bar takes it a moment later, and every later window has it from the start.
    new AfterFirstPaint(login, [] { QApplication::setWindowIcon(programIcon()); });
    login.show();
    return application.exec();
}
