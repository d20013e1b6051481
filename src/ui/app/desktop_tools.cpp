/*
 * Launches desktop programs from fixed candidate lists and hands folders to the desktop's URL
 * handler. Both program starters go through one helper that reports whether a launch succeeded,
 * and a failure ends in an information prompt.
 */
#include "ui/app/desktop_tools.h"

#include "ui/app/prompt.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace {

// Tries the names in list order, so earlier ones are preferred. A name that is not found, or whose
// process fails to start, passes the turn to the next; an empty list gives false.
bool startFirst(const QStringList& programs) {
    for (const QString& program : programs) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return true;
    }
    return false;
}

} // namespace

namespace DesktopTools {

void startCalculator(Prompt& prompt) {
    if (!startFirst({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                     QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"),
                     QStringLiteral("mate-calc"), QStringLiteral("xcalc")}))
        prompt.show(QStringLiteral("本机没有安装计算器程序。"), MessageIcon::Information,
                    Titles::friendlyFullWidth);
}

void startTextEditor(Prompt& prompt) {
    if (!startFirst({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
                     QStringLiteral("kate"), QStringLiteral("kwrite"), QStringLiteral("mousepad"),
                     QStringLiteral("xed"), QStringLiteral("pluma"), QStringLiteral("leafpad")}))
        prompt.show(QStringLiteral("本机没有安装记事本程序。"), MessageIcon::Information,
                    Titles::friendlyFullWidth);
}

void openFolder(Prompt& prompt, const QString& folder) {
    // fromLocalFile keeps characters such as # in the path, which parsing the text as a URL would
    // take for a fragment.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        prompt.show(QStringLiteral("无法打开文件夹，请在文件管理器中打开：\n") + folder,
                    MessageIcon::Information, Titles::friendlyFullWidth);
}

} // namespace DesktopTools
