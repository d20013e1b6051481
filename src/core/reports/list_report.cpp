/*
 * Lays out a printed list from a Content and prepares its widths, columns and cells. build works
 * from the top down: title, condition line and headers take rows 1 to 3, the list's rows follow,
 * and a closing row comes last when there is a total or a closing text. Formatting by range waits
 * until every row is in place, because the ranges are worked out from the final row count. The
 * helpers below it work on zero-based list columns, while the report counts from 1.
 */
#include "core/reports/list_report.h"

#include "core/app/formats.h"

#include <QDate>

namespace ListReport {

using Range = ReportTable::Range;

QString printDateText(const QDate& today) {
    return QStringLiteral("打印时间：") + Format::dateText(today);
}

QStringList closingTexts(double total) {
    const double fen = Format::fenRounded(total);
    return {QStringLiteral("金额（大写）："),
            QStringLiteral("人民币：") + Format::chineseCapitalAmount(fen),
            QStringLiteral("￥") + Format::money(fen)};
}

ReportTable build(const Content& content) {
    const int n = static_cast<int>(content.headers.size());
    ReportTable t;
    t.setSize(0, 0);
    t.appendRows(2);
    t.insertColumns(1, n);
    t.merge({1, 1, 1, n});
    t.setRowHeight(1, 1, 55);
    t.merge({2, 1, 1, n});
    t.setRowHeight(2, 1, 40);

    t.setText(1, 1, content.title);
    t.setFontHeight({1, 1, 1, n}, 35);
    t.setFontAttributes({1, 1, 1, n}, ReportTable::Bold);
    t.setAlignment({1, 1, 1, n}, 5);
    t.setText(2, 1, content.conditionLine);
    t.setAlignment({2, 1, 1, n}, 5);
    t.setFontHeight({2, 1, 1, n}, 25);
    t.setFontAttributes({2, 1, 1, n}, 0);

    // Widths beyond the last column are ignored, and columns beyond the last width are left as
    // they are.
    for (int c = 0; c < n && c < content.widths.size(); ++c)
        t.setColumnWidth(c + 1, 1, content.widths[c]);

    t.appendRows(1);
    for (int c = 0; c < n; ++c)
        t.setText(3, c + 1, content.headers[c]);
    // List row i lands on report row 4 + i, directly under the headers.
    t.appendListRows(content.rows, content.rowColumns);

    const bool closing = content.total.has_value() || !content.closingText.isEmpty();
    if (closing) {
        t.appendRows(1);
        const int last = t.rowCount();
        // The middle part is n − 5 columns wide, so three parts need at least six: with n = 6 they
        // cover columns 1–2, 3 and 4–6. A total takes precedence over closingText in both
        // branches.
        if (content.total && n >= 6) {
            const QStringList texts = closingTexts(*content.total);
            t.merge({last, 1, 1, 2});
            t.merge({last, 3, 1, n - 5});
            t.merge({last, n - 2, 1, 3});
            t.setText(last, 1, texts[0]);
            t.setText(last, 3, texts[1]);
            t.setText(last, n - 2, texts[2]);
        } else {
            // Too few columns for three parts: the words and the figures in one cell.
            const QString text = content.total
                                     ? closingTexts(*content.total).join(QStringLiteral("  "))
                                     : content.closingText;
            t.merge({last, 1, 1, n});
            t.setText(last, 1, text);
        }
    }

    const int rows = t.rowCount();
    // From here the ranges run from the header row to the last row: 10 list rows and a closing row
    // make rows = 14, and rows − 2 = 12 covers rows 3 to 14.
    t.setRowHeight(3, rows - 2, 50);
    t.setAlignment({3, 1, rows - 2, n}, 5);
    t.setFontHeight({3, 1, 1, n}, 27);
    t.setFontAttributes({3, 1, 1, n}, ReportTable::Bold);
    // With neither list rows nor a closing row the table ends at row 3, and this range would have
    // no rows.
    if (rows >= 4)
        t.setFontHeight({4, 1, rows - 3, n}, 25);
    t.setBackground({1, 1, rows, n}, 0xFFFFFF);
    t.addLines({3, 1, rows - 2, n}, ReportTable::FullGrid);
    // Must follow the formatting above, which also covers the closing row: height 50 and font 25
    // give way here to 60 and 30.
    if (closing) {
        t.setRowHeight(rows, 1, 60);
        t.setFontHeight({rows, 1, 1, n - 1}, 30);
        t.setFontAttributes({rows, 1, 1, n - 1}, ReportTable::Bold);
        t.setAlignment({rows, 1, 1, n - 1}, 5);
    }

    t.setHeaderRowCount(3);
    t.setPageSetup(ReportTable::PageSetup{});
    return t;
}

// Scales by three: "38,92" gives 114 and 276. A part that is not a number becomes 0 but keeps its
// place, so later widths stay with their columns. Without columns the zeros are returned as they
// are; with columns, a zero, negative or missing width becomes the default.
QList<int> widthsFromScreen(const QString& widths, const QList<int>& columns) {
    const QStringList parts = widths.split(QLatin1Char(','));
    QList<int> all;
    for (const QString& part : parts)
        all.append(qRound(part.trimmed().toInt() * 3.0));
    if (columns.isEmpty())
        return all;
    QList<int> picked;
    for (const int c : columns)
        picked.append(c < all.size() && all[c] > 0 ? all[c] : ReportTable::defaultColumnWidth);
    return picked;
}

// Headers are compared whole, and every column bearing a named header is left out. The indexes
// come out ascending and zero-based, as widthsFromScreen takes them.
QList<int> columnsWithout(const QStringList& headers, const QStringList& left) {
    QList<int> columns;
    for (int c = 0; c < headers.size(); ++c)
        if (!left.contains(headers[c]))
            columns.append(c);
    return columns;
}

// A column beyond the end of cells gives an empty text, so the result is as long as columns.
QStringList pick(const QStringList& cells, const QList<int>& columns) {
    QStringList picked;
    picked.reserve(columns.size());
    for (const int c : columns)
        picked.append(cells.value(c));
    return picked;
}

} // namespace ListReport
