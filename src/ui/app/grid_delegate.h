#pragma once

#include <QStyledItemDelegate>

// Draws a list's cells as the style does, but lays each one-line text out once. The style's
// own item drawing lays a text out two or three times (to measure it, to elide it and to
// draw it), and painting a page of a list cost more than reading its rows from the database.
// Cells with an icon, a check box or several lines keep the style's full drawing.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
