/*
 * Turns the lines listed under one stock-in, stock-out or scrap document into a printable table
 * and a workbook sheet. Both build() and sheet() ask printedColumns() which columns to keep and
 * take their title from title(). The table hands over the full rows with the chosen column
 * indexes, whereas the sheet receives rows already cut down to them. The remaining functions
 * supply the right, the wording and the messages that go with each kind.
 */
#include "core/reports/document_report.h"

#include "core/app/formats.h"
#include "core/app/rights.h"
#include "core/reports/list_report.h"
#include "core/stock/document_list.h"

namespace DocumentReport {

namespace {

// Keys and numbers of the list that mean nothing on paper; the number is in the title.
const QStringList unprinted = {QStringLiteral("厂家ID"), QStringLiteral("变动ID"),
                               QStringLiteral("入库ID"), QStringLiteral("入库单号"),
                               QStringLiteral("单号")};

// Strips the grouping commas and the yuan sign first, so "￥1,234.50" reaches leadingNumber as
// "1234.50".
double amountOf(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char(',')).remove(QChar(u'￥'));
    return Format::leadingNumber(plain);
}

} // namespace

QString documentName(MovementKind kind) {
    return QStringLiteral("试剂") + DocumentNumbers::kindWord(kind) + QStringLiteral("单");
}

QString title(const QString& shortName, MovementKind kind, const QString& number) {
    return shortName + documentName(kind) + QStringLiteral("〖") + number + QStringLiteral("〗");
}

// An invalid date leaves the first part empty, so the text then starts with the print date.
QString conditionLine(MovementKind kind, const QDate& date, const QDate& today, qsizetype lines) {
    QString line;
    if (date.isValid())
        line = DocumentNumbers::kindWord(kind) + QStringLiteral("日期：") + Format::dateText(date) +
               QStringLiteral("    ");
    return line + ListReport::printDateText(today) + QStringLiteral("    共") +
           QString::number(lines) + QStringLiteral("条");
}

// The result holds positions in the full header list, so it fits only rows and widths laid out in
// that same order.
QList<int> printedColumns(const QStringList& headers) {
    return ListReport::columnsWithout(headers, unprinted);
}

double total(const QStringList& headers, const QList<QStringList>& rows) {
    // The header is matched exactly, so both spellings are tried; a list with neither has a total
    // of 0.
    qsizetype column = headers.indexOf(QStringLiteral("金额"));
    if (column < 0)
        column = headers.indexOf(QStringLiteral("金 额"));
    if (column < 0)
        return 0;
    double sum = 0;
    // value() yields an empty string for a row too short to have the column, where indexing would
    // run out of range.
    for (const QStringList& row : rows)
        sum += amountOf(row.value(column));
    return sum;
}

ReportTable build(MovementKind kind, const QString& shortName, const QString& number,
                  const QDate& date, const QStringList& headers, const QList<QStringList>& rows,
                  const QDate& today) {
    const QList<int> columns = printedColumns(headers);
    ListReport::Content content;
    content.title = title(shortName, kind, number);
    content.conditionLine = conditionLine(kind, date, today, rows.size());
    content.headers = ListReport::pick(headers, columns);
    content.rows = std::make_shared<TextTable>(rows, static_cast<int>(headers.size()));
    // The rows above stay at full width, and these indexes select their cells; headers and widths
    // are picked with the same list, which keeps all three aligned.
    content.rowColumns = columns;
    content.widths = ListReport::widthsFromScreen(DocumentList::defaultWidths(kind), columns);
    // Takes the unfiltered headers and rows, because the position found in the headers is used to
    // index each row. Picked headers with full rows would add up the wrong column.
    content.total = total(headers, rows);
    return ListReport::build(content);
}

SpreadsheetExport::Sheet sheet(MovementKind kind, const QString& shortName, const QString& number,
                               const QStringList& headers, const QList<QStringList>& rows) {
    const QList<int> columns = printedColumns(headers);
    SpreadsheetExport::Sheet s;
    s.title = title(shortName, kind, number);
    s.name = s.title;
    s.headers = ListReport::pick(headers, columns);
    QList<QStringList> picked;
    picked.reserve(rows.size());
    // Cells are copied in the order of the picked headers, so each value stays under its own
    // header.
    for (const QStringList& row : rows)
        picked.append(ListReport::pick(row, columns));
    s.setRows(std::move(picked));
    return s;
}

Right right(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return Right::PrintStockIn;
    case MovementKind::StockOut:
        return Right::PrintStockOut;
    case MovementKind::Scrap:
        return Right::PrintScrap;
    }
    // Reached only by a value outside the three kinds, which gets the stock-in right.
    return Right::PrintStockIn;
}

QString printWording(MovementKind kind) {
    return QStringLiteral("打印") + DocumentNumbers::kindWord(kind) + QStringLiteral("单");
}

QString exportWording(MovementKind kind) {
    return QStringLiteral("导出") + DocumentNumbers::kindWord(kind) + QStringLiteral("单");
}

Message nothingToPrint(MovementKind kind) {
    return {QStringLiteral("目前还没有可打印的") + documentName(kind) + QStringLiteral("信息！"),
            MessageIcon::Exclamation, Titles::friendlyFullWidth};
}

Message nothingToExport(MovementKind kind) {
    return {QStringLiteral("目前还没有可导出的") + documentName(kind) + QStringLiteral("信息！"),
            MessageIcon::Exclamation, Titles::friendlyFullWidth};
}

} // namespace DocumentReport
