/*
 * Collects the rows of every warning category into one Report and renders it as text, CSV or JSON.
 * read() does all the database work and write() only formats, so the three formats show the same
 * rows and counts. formatNamed() turns the user's word into the Format that write() expects.
 * Sections keep the order of Warnings::categories() in each format, and a category without rows
 * still appears with its count or its headers.
 */
#include "cli/warnings_report.h"

#include "core/app/formats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace WarningsReport {

namespace {

// Stable names for scripts that read the JSON or CSV; the Chinese name is for people.
QString keyOf(Warnings::Category category) {
    // There is no default case, so a compiler can warn when a new category has no key. Scripts
    // depend on these strings, so changing one breaks their matching.
    switch (category) {
    case Warnings::Category::Expired:
        return QStringLiteral("expired");
    case Warnings::Category::NearExpiry:
        return QStringLiteral("near-expiry");
    case Warnings::Category::BelowLower:
        return QStringLiteral("below-lower-limit");
    case Warnings::Category::AboveUpper:
        return QStringLiteral("above-upper-limit");
    case Warnings::Category::ZeroStock:
        return QStringLiteral("zero-stock");
    }
    return {};
}

// RFC 4180: a field holding a comma, quote or line break is quoted, quotes doubled.
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    // Inner quotes are doubled before the outer pair is added; the other order would double the
    // outer ones as well. The field a"b,c becomes "a""b,c".
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Each field is escaped before joining, so a comma inside a value cannot shift the columns. Lines
// end in CR LF on every platform.
QString csvLine(const QStringList& fields) {
    QStringList out;
    out.reserve(fields.size());
    for (const QString& field : fields)
        out << csvField(field);
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString text(const Report& report) {
    // The leading :: is needed because inside this namespace Format means the enum of output
    // formats, not the date helpers.
    QString out = Warnings::rootText() + QStringLiteral(" ") + ::Format::dateText(report.today) +
                  QStringLiteral("（近效期 %1 天）\n").arg(report.reminderDays);
    for (const Section& section : report.sections) {
        out += QStringLiteral("\n") +
               Warnings::itemText(section.category, int(section.rows.size())) +
               QStringLiteral("\n");
        // An empty category keeps its title line with the count but gets no column headers.
        if (section.rows.isEmpty())
            continue;
        out += section.headers.join(QLatin1Char('\t')) + QStringLiteral("\n");
        for (const QStringList& row : section.rows)
            out += row.join(QLatin1Char('\t')) + QStringLiteral("\n");
    }
    return out;
}

// One block per category, each under its own header line, as the categories' columns differ.
QString csv(const Report& report) {
    QString out;
    for (const Section& section : report.sections) {
        // The extra first column holds the category key in each row, so a row can still be
        // assigned once it is separated from its header. An empty category leaves just this header
        // line.
        out += csvLine(QStringList{QStringLiteral("类别")} + section.headers);
        for (const QStringList& row : section.rows)
            out += csvLine(QStringList{keyOf(section.category)} + row);
    }
    return out;
}

QString json(const Report& report) {
    QJsonArray categories;
    for (const Section& section : report.sections) {
        QJsonArray rows;
        for (const QStringList& row : section.rows) {
            QJsonObject object;
            // Stops at the shorter of the two lists, so a short row yields fewer keys and no
            // out-of-range read. Headers become the keys, so they must differ within a category: a
            // repeated one would overwrite the earlier value. Values stay strings.
            for (int i = 0; i < section.headers.size() && i < row.size(); ++i)
                object.insert(section.headers[i], row[i]);
            rows.append(object);
        }
        categories.append(QJsonObject{
            {QStringLiteral("category"), keyOf(section.category)},
            {QStringLiteral("title"),
             Warnings::itemText(section.category, int(section.rows.size()))},
            {QStringLiteral("count"), int(section.rows.size())},
            {QStringLiteral("rows"), rows},
        });
    }
    // QJsonObject keeps its keys sorted, so the output begins with "anyExpired" whatever the order
    // here. Readers should go by key, not position.
    const QJsonObject root{
        {QStringLiteral("date"), report.today.toString(Qt::ISODate)},
        {QStringLiteral("reminderDays"), report.reminderDays},
        {QStringLiteral("anyExpired"), report.anyExpired()},
        {QStringLiteral("categories"), categories},
    };
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

} // namespace

// An Expired section is present even when nothing has expired, so its rows have to be checked too.
// The warnings command bases its exit status on this.
bool Report::anyExpired() const {
    for (const Section& section : sections)
        if (section.category == Warnings::Category::Expired && !section.rows.isEmpty())
            return true;
    return false;
}

// All or nothing: the first list that fails ends the reading and discards the sections gathered so
// far, so a partial report cannot pass for a complete one. `error` must point to a string and is
// left untouched on success. The same day and day count are used for each category and kept for
// the heading.
std::optional<Report> read(ReagentDatabase& db, const QDate& today, int reminderDays,
                           QString* error) {
    Report report{today, reminderDays, {}};
    for (Warnings::Category category : Warnings::categories()) {
        const Warnings::List list = Warnings::list(db, category, today, reminderDays);
        if (!list.ok) {
            *error = Warnings::failureText(list.error);
            return std::nullopt;
        }
        QList<QStringList> rows;
        rows.reserve(list.rows->rowCount());
        for (qsizetype row = 0; row < list.rows->rowCount(); ++row)
            rows.append(list.rows->row(row));
        report.sections.append({category, Warnings::headers(category), rows});
    }
    return report;
}

// The match is exact, so "CSV" gives nothing, which the command line reports as a bad argument
// before opening any database.
std::optional<Format> formatNamed(const QString& name) {
    if (name == QLatin1String("text"))
        return Format::Text;
    if (name == QLatin1String("csv"))
        return Format::Csv;
    if (name == QLatin1String("json"))
        return Format::Json;
    return std::nullopt;
}

// The returned text already carries its line ends, so the caller prints it as it is.
QString write(const Report& report, Format format) {
    switch (format) {
    case Format::Text:
        return text(report);
    case Format::Csv:
        return csv(report);
    case Format::Json:
        return json(report);
    }
    return {};
}

} // namespace WarningsReport
