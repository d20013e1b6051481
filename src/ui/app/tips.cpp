/*
 * Finds controls by object name and sets their tooltips. A name without a matching child yields
 * null, which attach() skips, so one wrong name does not stop the rest.
 */
#include "ui/app/tips.h"

#include "core/app/help_tips.h"

#include <QList>
#include <QWidget>

namespace Tips {

void attach(QWidget* control, const QString& text) {
    if (!control)
        return;
    // replace() changes the string in place, hence the copy.
    QString shown = text;
    control->setToolTip(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void attachAll(QWidget* window, const QList<std::pair<QString, QString>>& tips) {
    for (const auto& [name, text] : tips)
        attach(window->findChild<QWidget*>(name), text);
}

void attachIfEnabled(const SettingsFile& settings, QWidget* window,
                     const QList<std::pair<QString, QString>>& tips) {
    if (HelpTips::enabled(settings))
        attachAll(window, tips);
}

} // namespace Tips
