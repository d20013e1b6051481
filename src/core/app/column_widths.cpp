/*
 * Keeps a list's column widths as one comma-joined settings value, so 80,0,120 stands for three
 * columns with the middle one at width 0.
 */
#include "core/app/column_widths.h"

#include "core/app/formats.h"
#include "core/app/settings_file.h"

#include <QStringList>

namespace {

const QString widthKey = QStringLiteral("列宽");

} // namespace

namespace ColumnWidths {

QList<int> load(const SettingsFile& settings, const QString& listKey, const QString& defaults,
                int columnCount) {
    QStringList pieces = settings.read(listKey, widthKey).split(QLatin1Char(','));
    // An empty entry still splits into one empty piece, so a list of several columns falls back to
    // its defaults here.
    if (pieces.size() != columnCount)
        pieces = defaults.split(QLatin1Char(','));
    QList<int> widths;
    widths.reserve(pieces.size());
    // Text that is no number gives 0, and a negative width is raised to 0.
    for (const QString& piece : pieces)
        widths.append(std::max(0, static_cast<int>(Format::leadingNumber(piece))));
    return widths;
}

void save(const SettingsFile& settings, const QString& listKey, const QList<int>& widths) {
    QStringList pieces;
    pieces.reserve(widths.size());
    for (int width : widths)
        pieces.append(QString::number(width));
    settings.write(listKey, widthKey, pieces.join(QLatin1Char(',')));
}

} // namespace ColumnWidths
