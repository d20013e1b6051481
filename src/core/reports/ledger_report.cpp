#include "core/reports/ledger_report.h"

#include "core/reports/general_ledger.h"

namespace LedgerReport {

namespace {

constexpr int titleFont = 35;
constexpr int headerFont = 27;
// A list column of the screen (pixels at 96 dpi) in tenths of a millimetre.
constexpr double tenthsPerPixel = 254.0 / 96.0;

// The first rows of a ledger's rows, the ones the report shows from the list.
class LeadingRows : public CellTable {
public:
    LeadingRows(std::shared_ptr<const CellTable> rows, qsizetype count)
        : rows_(std::move(rows)), count_(count) {}
    qsizetype rowCount() const override { return count_; }
    int columnCount() const override { return rows_->columnCount(); }
    QString text(qsizetype row, int column) const override {
        return row < count_ ? rows_->text(row, column) : QString();
    }

private:
    std::shared_ptr<const CellTable> rows_;
    qsizetype count_;
};

// Title on row 1, then the header rows, then the ledger's rows and merges below them. The
// ledger's rows are shown from its list, but for the last `ownLastRows`, which get cells of
// their own for a format of theirs.
ReportTable frame(const LedgerTable& t, const QList<QStringList>& headerRows,
                  const QList<ReportTable::Range>& headerMerges, const QList<int>& widths,
                  int ownLastRows = 0) {
    ReportTable r;
    const qsizetype rowCount = t.rows->rowCount();
    const int columns = rowCount == 0
                            ? static_cast<int>(t.headers.size())
                            : std::max(static_cast<int>(t.headers.size()), t.rows->columnCount());
    const int heads = static_cast<int>(headerRows.size());
    const int first = 2 + heads; // the first ledger row
    r.setSize(first - 1, columns);
    r.setText(1, 1, t.label.trimmed());
    r.merge({1, 1, 1, columns});
    r.setFontHeight({1, 1, 1, columns}, titleFont);
    r.setFontAttributes({1, 1, 1, columns}, ReportTable::Bold);
    r.setRowHeight(1, 1, 100);
    for (int h = 0; h < heads; ++h)
        for (int c = 0; c < columns; ++c)
            r.setText(2 + h, c + 1, headerRows[h].value(c));
    for (const ReportTable::Range& m : headerMerges)
        r.merge(m);
    r.setFontHeight({2, 1, heads, columns}, headerFont);
    r.setFontAttributes({2, 1, heads, columns}, ReportTable::Bold);
    const qsizetype listed = std::max<qsizetype>(0, rowCount - ownLastRows);
    r.appendListRows(listed == rowCount ? t.rows : std::make_shared<LeadingRows>(t.rows, listed),
                     {});
    r.appendRows(static_cast<int>(rowCount - listed));
    for (qsizetype i = listed; i < rowCount; ++i)
        for (int c = 0; c < columns; ++c)
            r.setText(first + static_cast<int>(i), c + 1, t.rows->text(i, c));
    for (const LedgerTable::Merge& m : t.merges)
        r.merge({first + m.row, m.column + 1, m.rowCount, m.columnCount});
    r.addLines({2, 1, r.rowCount() - 1, columns}, ReportTable::FullGrid);
    for (int c = 0; c < columns && c < widths.size(); ++c)
        r.setColumnWidth(c + 1, 1, std::max(60, static_cast<int>(widths[c] * tenthsPerPixel)));
    r.setHeaderRowCount(1 + heads);
    return r;
}

} // namespace

ReportTable generalLedger(const LedgerTable& table, const QList<int>& screenWidths) {
    ReportTable r = frame(table, {table.headers}, {}, screenWidths);
    if (table.headers.size() == 6 && table.rows->rowCount() > 0)
        r.setRowHeight(r.rowCount(), 1, GeneralLedger::totalRowHeight * 2);
    return r;
}

ReportTable reagentLedger(const ReagentLedger::Ledger& ledger, const QList<int>& screenWidths) {
    QList<ReportTable::Range> heads;
    for (int c = 0; c < 19; ++c)
        if (!ReagentLedger::groupColumns().contains(c) &&
            !ReagentLedger::groupColumns().contains(c - 1) &&
            !ReagentLedger::groupColumns().contains(c - 2))
            heads.append({2, c + 1, 2, 1});
    for (const int c : ReagentLedger::groupColumns())
        heads.append({2, c + 1, 1, 3});
    // The totals row, last of all, is coloured.
    const int ownLastRows =
        ledger.totalsRow >= 0 ? int(ledger.table.rows->rowCount()) - ledger.totalsRow : 0;
    ReportTable r = frame(ledger.table, {ReagentLedger::topHeaders(), ReagentLedger::subHeaders()},
                          heads, screenWidths, ownLastRows);
    if (ledger.totalsRow >= 0)
        r.setBackground({4 + ledger.totalsRow, 2, 1, 18}, 0xFFA8FF);
    return r;
}

Message nothingToPrint() {
    return {QStringLiteral("目前还没有可打印的试剂账簿信息！"), MessageIcon::Exclamation,
            Titles::friendlyFullWidth};
}

Message nothingToExport() {
    return {QStringLiteral("目前还没有可导出的试剂账簿信息！"), MessageIcon::Exclamation,
            Titles::friendlyFullWidth};
}

} // namespace LedgerReport
