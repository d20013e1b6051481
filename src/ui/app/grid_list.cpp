/*
 * Sets up a read-only looking table over its own model and turns Qt's index signals into plain row
 * numbers. Header drags start a timer that writes the column widths through the settings; a mouse
 * release, new columns or destruction write a pending change early. Widths applied by code are
 * kept from starting that timer. Merged cells are copied from the model whenever it reports a
 * change.
 */
#include "ui/app/grid_list.h"

#include "core/app/column_widths.h"
#include "ui/app/grid_delegate.h"

#include <QEvent>
#include <QHeaderView>

GridList::GridList(const QString& objectName, QWidget* parent) : QTableView(parent) {
    setObjectName(objectName);
    setModel(&model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(false);

    // The selection model exists only after setModel, so this connection has to follow it. No
    // current row is reported as -1.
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
    // Each step restarts the 400 ms wait: steps at 0, 100 and 200 ms lead to one write at 600 ms.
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

bool GridList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched == horizontalHeader()->viewport() &&
        saveTimer_.isActive()) {
        saveTimer_.stop();
        saveWidths();
    }
    return QTableView::eventFilter(watched, event);
}

GridList::~GridList() {
    if (saveTimer_.isActive())
        saveWidths();
}

void GridList::setColumns(const QStringList& headers, const SettingsFile* settings,
                          const QString& listKey, const QString& defaultWidths) {
    // A pending change belongs to the old columns and key, so it is written before either is
    // replaced.
    if (saveTimer_.isActive())
        saveWidths();
    // While this is null, header resizes caused by the new columns cannot start a save.
    settings_ = nullptr;
    model_.setHeaders(headers);
    if (settings && !listKey.isEmpty()) {
        setColumnWidths(ColumnWidths::load(*settings, listKey, defaultWidths,
                                           static_cast<int>(headers.size())));
        settings_ = settings;
        listKey_ = listKey;
    }
}

// Extra widths are ignored, and columns beyond the list keep the width they have.
void GridList::setColumnWidths(const QList<int>& widths) {
    applyingWidths_ = true;
    const int columns = model_.columnCount();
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

// A row out of range clears the current cell instead of keeping the old one.
void GridList::selectRow(int row) {
    if (row < 0 || row >= model_.rowCount()) {
        setCurrentIndex({});
        return;
    }
    setCurrentIndex(model_.index(row, 0));
}
