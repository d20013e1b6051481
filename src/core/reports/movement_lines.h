#pragma once

#include "core/app/cell_table.h"
#include "core/app/text_pool.h"

#include <QList>

class RowReader;

// The lines of a movement query as they were read: numbers stay numbers and every text is a
// number into one pool, so ten years of receipts (two hundred thousand lines) take a few
// tens of bytes each and the cells are formatted only when shown, printed or exported.
class MovementLines : public CellTable {
public:
    // The columns the reader's statement gives, in this order.
    enum Field {
        Date,
        ReagentName,
        Specification,
        Batch,
        ManufacturerName,
        Quantity,
        Price,
        Unit,
        Expiry,
        Group,
        Approval,
        SupplierName,
        Number,
        Invoice,
        StoragePlace,
        Operator,
        Receiver,
        Flag,
    };

    // Adds the reader's current row; gives its amount (quantity × unit price).
    double append(RowReader& row);

    qsizetype rowCount() const override { return lines_.size(); }
    int columnCount() const override { return columns; }
    QString text(qsizetype row, int column) const override;

private:
    static constexpr int columns = 18;
    struct Line {
        int pooled[columns]; // the text of each column that shows a stored text or date
        double quantity;
        double price;
    };

    TextPool pool_;
    QList<Line> lines_;
};
