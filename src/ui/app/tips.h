#pragma once

#include <QString>

class QWidget;
class SettingsFile;

// Hover help: a text attached to a control, shown while the mouse rests on it.
namespace Tips {

void attach(QWidget* control, const QString& text);
// Attaches each (object name, text) pair to the child of that name.
void attachAll(QWidget* window, const QList<std::pair<QString, QString>>& tips);
// As attachAll, but only while the help switch is on.
void attachIfEnabled(const SettingsFile& settings, QWidget* window,
                     const QList<std::pair<QString, QString>>& tips);

} // namespace Tips
