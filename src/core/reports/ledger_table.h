#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a ledger puts on screen: its columns, the rows as texts, the merged cells and the title
// line. The texts of a merged range sit in its first cell, the one a list shows.
struct LedgerTable {
    struct Merge {
        int row;
        int column;
        int rowCount;
        int columnCount;
    };

    QStringList headers;
    QList<int> widths;
    QList<QStringList> rows;
    QList<Merge> merges;
    QString label;
};
