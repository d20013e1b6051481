#include "core/app/app_context.h"
#include "core/app/data_directory.h"
#include "core/app/startup.h"
#include "ui/app/login_window.h"
#include "ui/app/main_window.h"
#include "ui/app/widget_prompt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QFontDatabase>

#include <memory>

namespace {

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

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marlowen"));
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    chooseFont(application);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Marlowen 试剂库存管理"));
    parser.addHelpOption();
    const QCommandLineOption dataDirOption(
        QStringLiteral("data-dir"), QStringLiteral("数据目录（设置文件与数据库所在的文件夹）"),
        QStringLiteral("DIR"));
    parser.addOption(dataDirOption);
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("几台电脑共用的数据库：postgresql://用户@主机:端口/数据库名"
                       "（密码放在 ~/.pgpass）；不写时用数据目录中的数据库文件"),
        QStringLiteral("URL"));
    parser.addOption(databaseOption);
    parser.process(application);

    const DataDirectory directory(parser.isSet(dataDirOption) ? parser.value(dataDirOption)
                                                              : DataDirectory::defaultRoot());
    SystemClock clock;
    AppContext app(directory, clock);
    WidgetPrompt prompt;

    QString problem;
    const std::optional<DatabaseLocation> database =
        DatabaseLocation::choose(parser.value(databaseOption), app.settings, directory, &problem);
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
