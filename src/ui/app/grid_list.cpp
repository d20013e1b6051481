/*
 * Shows its own model as a read-only table selected by rows, paints the grid lines itself and
 * remembers column widths in the settings. The table draws its cells first, then the lines go over
 * the repainted region. A width the user changes starts a timer; its timeout, a mouse release on
 * the header, new columns or destruction writes the widths. Saving is held off while columns are
 * set up, so loaded widths are not written straight back.
 */
#include "ui/app/grid_list.h"

#include "core/app/column_widths.h"
#include "ui/app/grid_delegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

GridList::GridList(const QString& objectName, QWidget* parent) : QTableView(parent) {
    setObjectName(objectName);
    setModel(&model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    // The table keeps the grid's room between the cells; paintGrid draws the lines.
    setGridStyle(Qt::NoPen);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(false);

    // Has to follow setModel, which creates the selection model connected to here. Listeners get
    // -1 when no row is current.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                emit currentRowChanged(current.isValid() ? current.row() : -1);
            });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
    // A drag resizes a column many times a second; the widths are written once it rests
    // (no change for a moment) or the mouse is released, not on every step.
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(400);
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(&saveTimer_, &QTimer::timeout, this, &GridList::saveWidths);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!applyingWidths_ && settings_)
            saveTimer_.start();
    });
    connect(&model_, &GridModel::spansChanged, this, [this] {
        clearSpans();
        for (const GridModel::Span& s : model_.spans())
            setSpan(s.row, s.column, s.rowCount, s.columnCount);
    });
}

// A release with no resize pending writes nothing. The event is still passed on, so the header can
// finish its drag.
bool GridList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched == horizontalHeader()->viewport() &&
        saveTimer_.isActive()) {
        saveTimer_.stop();
        saveWidths();
    }
    return QTableView::eventFilter(watched, event);
}

void GridList::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    paintGrid(event->region());
}

void GridList::paintGrid(const QRegion& region) {
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    if (rows->count() == 0 || columns->count() == 0)
        return;
    const bool rightToLeft = isRightToLeft();
    // The last pixels the cells cover, so lines do not run into empty space: widths totalling 180,
    // scrolled by 30, end at 180 - 30 - 1 = 149. Right to left, this is a distance from the
    // viewport's right edge.
    const int right = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    const int bottom = rows->length() - rows->offset() - 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool leftTopLines =
        style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);

    QPainter painter(viewport());
    // A spanned cell has no lines through it, only around it.
    QRegion open = region;
    const QList<GridModel::Span>& spans = model_.spans();
    for (const GridModel::Span& span : spans)
        open -= visualRect(model_.index(span.row, span.column));
    if (!spans.isEmpty())
        painter.setClipRegion(open);
    for (QRect area : region) {
        area.setBottom(qMin(area.bottom(), bottom));
        if (rightToLeft)
            area.setLeft(qMax(area.left(), viewport()->width() - right));
        else
            area.setRight(qMin(area.right(), right));
        if (!area.isValid())
            continue;
        // visualIndexAt gives -1 where no section lies: for the bottom edge the last row stands
        // in, for the top edge nothing is drawn.
        int first = rows->visualIndexAt(area.top());
        int last = rows->visualIndexAt(area.bottom());
        if (last == -1)
            last = rows->count() - 1;
        if (first == -1 || first > last)
            continue;
        while (last > first && rows->isSectionHidden(rows->logicalIndex(last)))
            --last;
        for (int visual = first; visual <= last; ++visual) {
            const int row = rows->logicalIndex(visual);
            if (rows->isSectionHidden(row))
                continue;
            // The line takes the lowest pixel of the row: a row at 20 that is 24 high gets it at
            // 43.
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            painter.fillRect(QRect(area.left(), y, area.width(), 1), colour);
        }
        // Right to left, the left edge holds the higher visual index, so the ends are swapped to
        // let the loop count upwards.
        int left = columns->visualIndexAt(area.left());
        int rightmost = columns->visualIndexAt(area.right());
        if (rightToLeft)
            std::swap(left, rightmost);
        if (left == -1)
            left = 0;
        if (rightmost == -1)
            rightmost = columns->count() - 1;
        for (int visual = left; visual <= rightmost; ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column))
                continue;
            const int x =
                columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
            painter.fillRect(QRect(x, area.top(), 1, area.height()), colour);
        }
        // The loops draw no line before the first row or column; a style that asks for one gets it
        // here, when no header borders that edge.
        if (leftTopLines && columns->isHidden() &&
            rowViewportPosition(rows->logicalIndex(first)) == 0)
            painter.fillRect(QRect(area.left(), 0, area.width(), 1), colour);
        if (leftTopLines && rows->isHidden() &&
            columnViewportPosition(columns->logicalIndex(left)) == 0)
            painter.fillRect(QRect(0, area.top(), 1, area.height()), colour);
    }
}

// Writes a resize made within the last 400 ms, which the timer would no longer deliver.
GridList::~GridList() {
    if (saveTimer_.isActive())
        saveWidths();
}

void GridList::setColumns(const QStringList& headers, const SettingsFile* settings,
                          const QString& listKey, const QString& defaultWidths) {
    // Pending widths belong to the old columns and the old key, so they are written before either
    // changes.
    if (saveTimer_.isActive())
        saveWidths();
    settings_ = nullptr;
    model_.setHeaders(headers);
    if (settings && !listKey.isEmpty()) {
        setColumnWidths(ColumnWidths::load(*settings, listKey, defaultWidths,
                                           static_cast<int>(headers.size())));
        // Set only now: while it was null, resizes caused by the new headers and loaded widths
        // could not start the timer. Without settings or a key it stays null and nothing is saved.
        settings_ = settings;
        listKey_ = listKey;
    }
}

void GridList::setColumnWidths(const QList<int>& widths) {
    applyingWidths_ = true;
    const int columns = model_.columnCount();
    // Surplus widths are ignored and columns without one keep theirs: 3 widths for 5 columns set
    // the first 3.
    for (int c = 0; c < columns && c < widths.size(); ++c) {
        setColumnHidden(c, false);
        setColumnWidth(c, widths[c]);
    }
    applyingWidths_ = false;
}

QList<int> GridList::columnWidths() const {
    QList<int> widths;
    for (int c = 0; c < model_.columnCount(); ++c)
        widths.append(columnWidth(c));
    return widths;
}

void GridList::saveWidths() {
    if (settings_)
        ColumnWidths::save(*settings_, listKey_, columnWidths());
}

int GridList::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A row out of range, such as -1 or any row of an empty list, leaves no current row, so
// currentRow() gives -1.
void GridList::selectRow(int row) {
    if (row < 0 || row >= model_.rowCount()) {
        setCurrentIndex({});
        return;
    }
    setCurrentIndex(model_.index(row, 0));
}
