#include "core/stock/document_numbers.h"

#include "core/app/formats.h"
#include "core/app/like_pattern.h"
#include "core/app/movement_keys.h"
#include "core/app/reagent_database.h"
#include "core/app/row_reader.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace DocumentNumbers {

namespace {

constexpr int sequenceDigits = 3;
// Candidates looked up per statement by the new-number button.
constexpr int candidatesPerLookup = 32;

QString sequenceText(qint64 sequence) {
    return QStringLiteral("%1").arg(sequence, sequenceDigits, 10, QLatin1Char('0'));
}

// The whole number after the last "-", or nothing when there is no "-".
std::optional<qint64> sequenceOf(const QString& number) {
    const qsizetype dash = number.lastIndexOf(QLatin1Char('-'));
    if (dash < 0)
        return std::nullopt;
    const double value = Format::leadingNumber(number.mid(dash + 1));
    return value >= 1 && value < 1e15 ? static_cast<qint64>(value) : 0;
}

// The kind is compared here rather than in SQL: with the flag in the WHERE an engine without
// statistics prefers the (flag, date) index and walks every line of the kind; on 单号 alone
// the look-up is an index seek.
bool inUse(ReagentDatabase& db, MovementKind kind, const QString& number) {
    QSqlQuery q = db.run(QStringLiteral("SELECT 变动标志 FROM 试剂变动 WHERE 单号 = ?"), {number});
    while (q.next())
        if (q.value(0).toString() == flag(kind))
            return true;
    return false;
}

} // namespace

QString kindWord(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return QStringLiteral("入库");
    case MovementKind::StockOut:
        return QStringLiteral("出库");
    case MovementKind::Scrap:
        return QStringLiteral("报损");
    }
    return {};
}

QString flag(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return QStringLiteral("1");
    case MovementKind::StockOut:
        return QStringLiteral("2");
    case MovementKind::Scrap:
        return QStringLiteral("3");
    }
    return {};
}

QString prefix(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return QStringLiteral("[入]");
    case MovementKind::StockOut:
        return QStringLiteral("[出]");
    case MovementKind::Scrap:
        return QStringLiteral("[报]");
    }
    return {};
}

QString dateKey(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString suggest(ReagentDatabase& db, MovementKind kind, const QDate& date) {
    const QString stem = prefix(kind) + dateKey(date);
    // The numbers of the date form one range of the 单号 index: [stem, stem of the next day).
    // The LIKE keeps the result exact under any collation of the range; the first line of
    // the kind (lowest 变动ID) names the day's first document.
    QSqlQuery q =
        db.run(QStringLiteral("SELECT 单号, 变动标志 FROM 试剂变动 WHERE 单号 >= ? AND 单号 < ?"
                              " AND 单号 LIKE ? ESCAPE '\\' ORDER BY 变动ID"),
               {stem, prefix(kind) + dateKey(date.addDays(1)), LikePattern::startsWith(stem)});
    qint64 sequence = 1;
    while (q.next()) {
        if (q.value(1).toString() != flag(kind))
            continue;
        sequence = std::max<qint64>(1, sequenceOf(q.value(0).toString()).value_or(1));
        break;
    }
    return stem + QLatin1Char('-') + sequenceText(sequence);
}

TextList recorded(ReagentDatabase& db, MovementKind kind, int limit) {
    // The empty entry is put last by choiceTexts: NULLS LAST would make PostgreSQL sort
    // them all.
    return choiceTexts(db, MovementKeys::documentNumbersSql(db), {flag(kind)}, limit);
}

Next next(ReagentDatabase& db, MovementKind kind, const QString& current) {
    if (!inUse(db, kind, current)) {
        const QString word = DocumentNumbers::kindWord(kind);
        return {std::nullopt,
                Message{QStringLiteral("目前没有〖") + current + QStringLiteral("〗试剂") + word +
                            QStringLiteral("单,建议你使用本单号作为") + word +
                            QStringLiteral("单号！"),
                        MessageIcon::Information, QString()}};
    }
    const qsizetype dash = current.lastIndexOf(QLatin1Char('-'));
    const QString stem = dash >= 0 ? current.left(dash + 1) : current + QLatin1Char('-');
    qint64 sequence = sequenceOf(current).value_or(1);

    // One statement looks up a run of candidates; the first unused one is the new number.
    QString placeholders = QStringLiteral("?");
    for (int i = 1; i < candidatesPerLookup; ++i)
        placeholders += QStringLiteral(",?");
    const QString sql =
        QStringLiteral("SELECT DISTINCT 单号, 变动标志 FROM 试剂变动 WHERE 单号 IN (") +
        placeholders + QLatin1Char(')');
    for (int round = 0; round < 1000; ++round) {
        QStringList candidates;
        QVariantList values;
        for (int i = 1; i <= candidatesPerLookup; ++i) {
            candidates.append(stem + sequenceText(sequence + i));
            values.append(candidates.last());
        }
        QSet<QString> used;
        QSqlQuery q = db.run(sql, values);
        while (q.next())
            if (q.value(1).toString() == flag(kind))
                used.insert(q.value(0).toString());
        for (const QString& candidate : candidates)
            if (!used.contains(candidate))
                return {candidate, {}};
        sequence += candidatesPerLookup;
    }
    return {stem + sequenceText(sequence + 1), {}};
}

QDate documentDate(const QString& number) {
    return QDate::fromString(number.mid(3, 8), QStringLiteral("yyyyMMdd"));
}

} // namespace DocumentNumbers
