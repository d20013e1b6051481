#pragma once

#include "core/app/cell_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// What a ledger puts on screen: its columns, its rows, the merged cells and the title line.
// The texts of a merged range sit in its first cell, the one a list shows. The rows are shared
// with the list that shows them and the report that prints them.
struct LedgerTable {
    struct Merge {
        int row;
        int column;
        int rowCount;
        int columnCount;
    };

    QStringList headers;
    QList<int> widths;
    std::shared_ptr<const CellTable> rows = std::make_shared<TextTable>(QList<QStringList>{}, 0);
    QList<Merge> merges;
    QString label;

    // Rows made as texts, one text per header.
    void setRows(QList<QStringList> texts) {
        rows = std::make_shared<TextTable>(std::move(texts), static_cast<int>(headers.size()));
    }
};
