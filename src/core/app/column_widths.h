#pragma once

#include <QList>
#include <QString>

class SettingsFile;

// The column widths each list keeps in the settings file under its list key, "列宽".
namespace ColumnWidths {

// The widths to apply, one per piece: the stored list when it has exactly one piece per
// column, else the default list whatever its own length. An empty piece is width 0.
QList<int> load(const SettingsFile& settings, const QString& listKey, const QString& defaults,
                int columnCount);
void save(const SettingsFile& settings, const QString& listKey, const QList<int>& widths);

} // namespace ColumnWidths
