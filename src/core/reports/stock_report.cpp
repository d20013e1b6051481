/*
 * Turns a stock result into a printable ReportTable or a workbook Sheet, without querying again.
 * Both outputs take their title from title() and their columns from StockQuery, and both share the
 * result's table of cells. The view and child text passed in must therefore be those the result
 * was made with.
 */
#include "core/reports/stock_report.h"

#include "core/reports/list_report.h"

namespace StockReport {

namespace {

// The child's text is left out for a common view, whatever was passed.
QString viewName(StockQuery::View view, const QString& childText) {
    if (StockQuery::detailViews().contains(view))
        return StockQuery::viewText(view) + QStringLiteral("：") + childText;
    return StockQuery::viewText(view);
}

} // namespace

QString title(const QString& shortName, StockQuery::View view, const QString& childText) {
    return shortName + QStringLiteral("试剂库存查询报表〖") + viewName(view, childText) +
           QStringLiteral("〗");
}

ReportTable build(StockQuery::View view, const QString& childText, const StockQuery::Result& result,
                  const QString& shortName, const QDate& today) {
    ListReport::Content content;
    content.title = title(shortName, view, childText);
    // trimmed() removes the two blanks each summary begins with.
    content.conditionLine = ListReport::printDateText(today) + QStringLiteral("    ") +
                            StockQuery::summary(view, childText, result).trimmed();
    content.headers = StockQuery::headers(view);
    content.rows = result.rows;
    // The cut leaves one width per header: fourteen for lots, the first eight for reagents.
    content.widths =
        ListReport::widthsFromScreen(StockQuery::defaultWidths()).mid(0, content.headers.size());
    // Only lot views have a money total; a reagent view closes with its number of rows instead.
    if (StockQuery::layout(view) == StockQuery::Layout::Lots)
        content.total = result.total;
    else
        content.closingText = QStringLiteral("合计：共有") + QString::number(result.size()) +
                              QStringLiteral("种试剂");
    return ListReport::build(content);
}

SpreadsheetExport::Sheet sheet(StockQuery::View view, const QString& childText,
                               const StockQuery::Result& result, const QString& shortName) {
    SpreadsheetExport::Sheet s;
    s.title = title(shortName, view, childText);
    // The title may be too long for a worksheet name, which sheetName() takes care of.
    s.name = s.title;
    s.headers = StockQuery::headers(view);
    s.rows = result.rows;
    return s;
}

Message nothingToPrint() {
    return {QStringLiteral("目前还没有可打印的试剂库存报表信息！"), MessageIcon::Exclamation,
            Titles::friendlyFullWidth};
}

Message nothingToExport() {
    return {QStringLiteral("目前还没有可导出的试剂库存报表信息！"), MessageIcon::Exclamation,
            Titles::friendlyFullWidth};
}

} // namespace StockReport
