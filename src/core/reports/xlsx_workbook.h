#pragma once

#include "core/reports/zip_archive.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// An Excel workbook (.xlsx) of one worksheet whose every cell is a text cell. The sheet's
// rows are given as markup made with rowStart(), cell() and rowEnd(), in row order, in
// blocks that may be made on other threads; the styles the cells name are collected on the
// way and written when the workbook is finished.
class XlsxWorkbook {
public:
    enum class Horizontal { General, Left, Center, Right };
    enum class Vertical { Top, Center, Bottom };
    enum Edge : int { LeftEdge = 1, TopEdge = 2, RightEdge = 4, BottomEdge = 8 };

    struct Style {
        double fontPoints = 11;
        bool bold = false;
        Horizontal horizontal = Horizontal::General;
        Vertical vertical = Vertical::Bottom;
        bool wrap = false;
        std::optional<unsigned> fill; // 0xRRGGBB
        int borders = 0;              // thin lines on the edges of Edge
        bool operator==(const Style&) const = default;
    };

    // Starts the workbook in the file at path: a sheet of that name (already cleaned to
    // what Excel accepts) holding rows × columns cells, with the widths of its first
    // columns in characters (the others Excel's default).
    XlsxWorkbook(const QString& path, const QString& sheetName, qsizetype rows, int columns,
                 const QList<double>& columnWidths = {});

    // The number a cell of this style carries.
    int style(const Style& style);
    // Rows 0 to n from first to last row and column, both included.
    void merge(qsizetype firstRow, int firstColumn, qsizetype lastRow, int lastColumn);

    void appendRows(QByteArray markup);
    // The next rows' markup, made by make() on a pool thread.
    void appendRowsLater(std::function<QByteArray()> make);

    // Writes the rest of the workbook; false when anything failed.
    bool finish();
    // Stops writing; the file is left incomplete for the caller to remove.
    void abandon();

    static void rowStart(QByteArray& markup, qsizetype row,
                         std::optional<double> heightPoints = std::nullopt);
    static void rowEnd(QByteArray& markup);
    // Rows and columns count from 0.
    static void cell(QByteArray& markup, qsizetype row, int column, QStringView text, int style);

private:
    ZipArchive archive_;
    QList<Style> styles_;
    QByteArray merges_;
    int mergeCount_ = 0;
};
