#pragma once

#include "core/app/cell_table.h"
#include "core/reports/report_table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The common shape of every printed list: a title row, a condition row, the column headers
// and the rows of the list, and a closing row; the first three rows repeat on every page;
// A4 landscape, fitted to the paper width, page numbers bottom right. The movement report
// and the reports of the other lists (documents, stock views, ledgers, orders) are built
// with it, so they look alike.
namespace ListReport {

struct Content {
    QString title;         // row 1: font 35, bold
    QString conditionLine; // row 2: font 25
    QStringList headers;   // row 3: font 27, bold
    // The rows, shared with the list they come from, shown by the list's columns named here
    // (in this order; none named: all of them); their cells are made only when the report is
    // printed or written.
    std::shared_ptr<const CellTable> rows = std::make_shared<TextTable>(QList<QStringList>(), 0);
    QList<int> rowColumns;
    // Tenths of a millimetre per column; missing widths are ReportTable's default.
    QList<int> widths;
    // A closing row with the total in Chinese capitals and in figures:
    // "金额（大写）：" | "人民币：…" | "￥1,234.50" over 2, n − 5 and 3 columns.
    std::optional<double> total;
    // Without a total: this text across the whole closing row (none when empty).
    QString closingText;
};

ReportTable build(const Content& content);

// "打印时间：2015年6月30日".
QString printDateText(const QDate& today);

// "金额（大写）：", "人民币：壹仟贰佰叁拾肆元伍角整", "￥1,234.50": the total rounded to the fen
// once, so the words and the figures agree.
QStringList closingTexts(double total);

// Report widths from a list's screen widths ("38,92,128,…" pixels), about three tenths of a
// millimetre per pixel: the report keeps the proportions the user sees.
QList<int> widthsFromScreen(const QString& widths, const QList<int>& columns = {});

// The columns of a list to print: every column except those whose header is named (keys and
// other internal numbers).
QList<int> columnsWithout(const QStringList& headers, const QStringList& left);
QStringList pick(const QStringList& cells, const QList<int>& columns);

} // namespace ListReport
