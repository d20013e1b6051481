#include "core/app/like_pattern.h"

#include "core/app/reagent_database.h"

namespace LikePattern {

QString condition(const ReagentDatabase& db, const QString& column) {
    // Upper-casing every row's text cost the SQLite searches a fifth to a half of their time.
    if (db.isSqlite())
        return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
    return QStringLiteral("UPPER(") + column + QStringLiteral(") LIKE UPPER(?) ESCAPE '\\'");
}

QString escaped(const QString& text) {
    QString result;
    result.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

QString contains(const QString& text) {
    return QLatin1Char('%') + escaped(text) + QLatin1Char('%');
}

QString startsWith(const QString& text) {
    return escaped(text) + QLatin1Char('%');
}

} // namespace LikePattern
