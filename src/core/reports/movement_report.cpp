/*
 * Turns the result of a movement query into a printable report, a workbook sheet and the messages
 * that go with them. The Description kept with the result decides the wording: reportName and
 * periodText supply the pieces of the title, conditionLine spells out the query, and build and
 * sheet join these to the result's line table. exportPeriod runs the whole path by itself: it
 * queries, stops when the read failed, then writes the sheet and turns the write status into a
 * message.
 */
#include "core/reports/movement_report.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/reports/list_report.h"

namespace MovementReport {

namespace {

// The report's columns, as columns of the query list (序号 … 金额 without the rest).
const QList<int> reportColumns = {0, 1, 2, 3, 4, 5, 13, 14, 6, 7, 8, 9};
// One width for each entry of reportColumns, in the same order: the 230 belongs to list column 14.
// A column added to or taken from one list needs the same change in the other.
const QList<int> reportWidths = {90, 190, 180, 170, 170, 150, 180, 230, 110, 110, 120, 140};

QString yearMonth(const QDate& date) {
    return QStringLiteral("%1年%2月").arg(date.year()).arg(date.month());
}

} // namespace

QString reportName(const QString& shortName, MovementKind kind) {
    return shortName + QStringLiteral("试剂") + DocumentNumbers::kindWord(kind) +
           QStringLiteral("查询报表");
}

QString periodText(const Description& d) {
    if (!d.period)
        return {};
    const Periods::Period& p = *d.period;
    switch (p.kind) {
    case Periods::Kind::Today:
        return Format::dateText(p.from);
    case Periods::Kind::ThisMonth:
    case Periods::Kind::LastMonth:
        return yearMonth(p.from);
    case Periods::Kind::ThisYear:
    case Periods::Kind::LastYear:
        return QStringLiteral("%1年").arg(p.from.year());
    case Periods::Kind::Custom:
        // The range ends on the first day past it, so one day is taken off to print the last day
        // included: 1 to 30 June is held with 1 July as its end and prints 30 June.
        return Format::dateText(p.from) + QStringLiteral("-") + Format::dateText(p.to.addDays(-1));
    case Periods::Kind::ThisQuarter:
        return Format::dateText(p.from) + QStringLiteral("-") + Format::dateText(p.to.addDays(-1));
    case Periods::Kind::All:
        return QStringLiteral("不限时间");
    }
    return {};
}

QString conditionLine(const Description& d, const QDate& today) {
    const QString head = ListReport::printDateText(today);
    switch (d.mode) {
    case Description::Mode::Conditions: {
        // An unused filter arrives as an empty name and prints as 不限, so the line names all four
        // filters whichever were set.
        auto part = [](const QString& lead, const QString& name) {
            return lead + (name.isEmpty() ? QStringLiteral("不限") : name);
        };
        return head + QStringLiteral("    查询条件:") +
               part(QStringLiteral("〖供应商〗"), d.supplier) +
               part(QStringLiteral(" 〖组别〗"), d.group) +
               part(QStringLiteral(" 〖试剂名称〗"), d.reagent) +
               part(QStringLiteral(" 〖生产厂家〗"), d.manufacturer);
    }
    case Description::Mode::Number:
        return head + QStringLiteral("    查询条件:") + DocumentNumbers::kindWord(d.kind) +
               QStringLiteral("单号〖") + d.number + QStringLiteral("〗");
    case Description::Mode::InvoiceOrReason:
        if (d.kind == MovementKind::StockIn)
            return head + QStringLiteral("    查询条件:发票号〖") + d.invoiceOrReason +
                   QStringLiteral("〗");
        if (d.kind == MovementKind::Scrap)
            return head + QStringLiteral("    查询条件:报损原因〖") + d.invoiceOrReason +
                   QStringLiteral("〗");
        // Stock-out has neither an invoice nor a reason to show, so in this mode it gets an empty
        // line, without even the print date.
        return {};
    }
    return {};
}

ReportTable build(const Description& d, const MovementQuery::Result& result,
                  const QString& shortName, const QDate& today) {
    ListReport::Content content;
    content.title =
        reportName(shortName, d.kind) + QStringLiteral("〖") + periodText(d) + QStringLiteral("〗");
    content.conditionLine = conditionLine(d, today);
    content.headers = ListReport::pick(MovementQuery::headers(d.kind), reportColumns);
    // The line table is shared with the query result, not copied; rowColumns makes the report take
    // its cells from the same twelve columns as the headers picked above.
    content.rows = result.lines;
    content.rowColumns = reportColumns;
    content.widths = reportWidths;
    content.total = result.total;
    return ListReport::build(content);
}

SpreadsheetExport::Sheet sheet(const Description& d, const MovementQuery::Result& result,
                               const QString& shortName) {
    const QString name = reportName(shortName, d.kind);
    const QString period = periodText(d);
    SpreadsheetExport::Sheet s;
    s.name = name + QStringLiteral("〖") + period + QStringLiteral("〗");
    s.title = name + QStringLiteral("—查询时段〖") + period + QStringLiteral("〗");
    s.headers = MovementQuery::headers(d.kind);
    s.rows = result.lines;
    return s;
}

Message exportedMessage(const Description& d, const QString& shortName) {
    return SpreadsheetExport::successMessage(reportName(shortName, d.kind) + QStringLiteral("〖") +
                                             periodText(d) + QStringLiteral("〗试剂查询报表"));
}

QString printWording() {
    return QStringLiteral("打印查询报表");
}

QString exportWording() {
    return QStringLiteral("导出查询报表");
}

Message nothingToPrint() {
    return {QStringLiteral("目前还没有可打印的试剂查询报表信息！"), MessageIcon::Exclamation,
            Titles::friendlyFullWidth};
}

Message nothingToExport() {
    return {QStringLiteral("目前还没有可导出的试剂查询报表信息！"), MessageIcon::Exclamation,
            Titles::friendlyFullWidth};
}

FileExport exportPeriod(ReagentDatabase& db, const QString& shortName, MovementKind kind,
                        const Periods::Period& period, const QString& path) {
    MovementQuery::Conditions conditions;
    conditions.kind = kind;
    conditions.period = period;
    const MovementQuery::Result result = MovementQuery::byConditions(db, conditions);
    FileExport done;
    // An empty workbook would pass for a period without lines.
    if (!result.ok) {
        // Status and rows keep their defaults here, Failed and 0, so a caller that looks only at
        // the status still sees the failure.
        done.message = MovementQuery::readFailure(db.lastError());
        return done;
    }
    Description d;
    d.kind = kind;
    d.period = period;
    // Set before the write because the too-many-rows message below reports this count. It is the
    // number of lines queried, so it stays filled even when nothing was written.
    done.rows = result.size();
    done.status = SpreadsheetExport::write(path, sheet(d, result, shortName));
    switch (done.status) {
    case SpreadsheetExport::Status::Written:
        done.message = exportedMessage(d, shortName);
        break;
    case SpreadsheetExport::Status::TooManyRows:
        done.message = SpreadsheetExport::tooManyRowsMessage(done.rows);
        break;
    // A cancelled write is reported in the same words as a failed one; only the status tells them
    // apart.
    case SpreadsheetExport::Status::Cancelled:
    case SpreadsheetExport::Status::Failed:
        done.message = SpreadsheetExport::failureMessage(path);
        break;
    }
    return done;
}

} // namespace MovementReport
