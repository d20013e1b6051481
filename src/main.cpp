#include "cli/command_line.h"
#include "core/app/app_context.h"
#include "core/app/data_directory.h"
#include "core/app/startup.h"
#include "ui/app/login_window.h"
#include "ui/app/main_window.h"
#include "ui/app/widget_prompt.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Marlowen"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARLOWEN_VERSION));
}

// A font with Chinese glyphs, so no text ever shows as boxes.
void chooseFont(QApplication& application) {
    for (const QString& family :
         {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
          QStringLiteral("Microsoft YaHei")}) {
        if (QFontDatabase::hasFamily(family)) {
            QFont font(family);
            font.setPointSize(10);
            application.setFont(font);
            return;
        }
    }
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/marlowen.png").arg(size), QSize(size, size));
    return icon;
}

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

    QApplication application(argc, argv);
    nameApplication();
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("marlowen"));
    chooseFont(application);

    const DataDirectory directory(start->dataDir.isEmpty() ? DataDirectory::defaultRoot()
                                                           : start->dataDir);
    SystemClock clock;
    AppContext app(directory, clock);
    WidgetPrompt prompt;

    QString problem;
    const std::optional<DatabaseLocation> database =
        DatabaseLocation::choose(start->databaseUrl, app.settings, directory, &problem);
    if (database) {
        app.database = *database;
        problem = Startup::prepareDatabase(directory, app.database, app.settings);
    }
    if (!problem.isEmpty()) {
        prompt.show(problem, MessageIcon::Stop, Titles::friendlyFullWidth);
        return 1;
    }

    LoginWindow login(app, prompt);
    std::unique_ptr<MainWindow> mainWindow;
    QObject::connect(&login, &LoginWindow::loggedIn, [&] {
        mainWindow = std::make_unique<MainWindow>(app, prompt);
        QObject::connect(mainWindow.get(), &MainWindow::programEnded, &application,
                         [] { QApplication::exit(0); });
        mainWindow->show();
    });
    login.show();
    return application.exec();
}
