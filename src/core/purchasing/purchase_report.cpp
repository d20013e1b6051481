/*
 * Turns the lines of a purchase list into a printable table and a workbook sheet that share one
 * title and one set of headers. build() collects its parts in a ListReport::Content and leaves the
 * layout to ListReport::build, while sheet() fills the export structure directly, without summary
 * line or total.
 */
#include "core/purchasing/purchase_report.h"

#include "core/reports/list_report.h"

namespace PurchaseReport {

QStringList headers() {
    return {QStringLiteral("序号"),     QStringLiteral("试剂名称"),   QStringLiteral("试剂规格"),
            QStringLiteral("生产厂家"), QStringLiteral("供  应  商"), QStringLiteral("库存"),
            QStringLiteral("拟采购"),   QStringLiteral("单价"),       QStringLiteral("单位"),
            QStringLiteral("金额"),     QStringLiteral("备注信息")};
}

// One width per entry of headers(), in the same order: 43 belongs to 序号 and 229 to 备注信息. A column
// added there needs its width here.
QString defaultWidths() {
    return QStringLiteral("43,110,75,87,101,63,77,51,53,70,229");
}

QString title(const QString& shortName) {
    return shortName + QStringLiteral("试剂采购定单");
}

ReportTable build(const QList<PurchaseOrders::Line>& lines, const QString& summary,
                  const QString& shortName, const QDate& today) {
    ListReport::Content content;
    content.title = title(shortName);
    // PurchaseSuggestions::summary starts its text with a space; trimming leaves exactly the four
    // spaces added here between date and summary.
    content.conditionLine =
        ListReport::printDateText(today) + QStringLiteral("    ") + summary.trimmed();
    content.headers = headers();
    content.rows = std::make_shared<TextTable>(lines, static_cast<int>(content.headers.size()));
    content.widths = ListReport::widthsFromScreen(defaultWidths());
    content.total = PurchaseOrders::total(lines);
    return ListReport::build(content);
}

SpreadsheetExport::Sheet sheet(const QList<PurchaseOrders::Line>& lines, const QString& shortName) {
    SpreadsheetExport::Sheet s;
    s.title = title(shortName);
    s.name = s.title;
    s.headers = headers();
    s.setRows(lines);
    return s;
}

Message nothingToPrint() {
    return {QStringLiteral("目前还没有可打印的试剂采购定单信息！"), MessageIcon::Exclamation,
            Titles::friendlyFullWidth};
}

Message nothingToExport() {
    return {QStringLiteral("目前还没有可导出的试剂采购定单信息！"), MessageIcon::Exclamation,
            Titles::friendlyFullWidth};
}

} // namespace PurchaseReport
