/*
 * Exercises the grid list, its model and its delegate, first through their data and then through
 * their pixels. The data tests change rows, colours, merges, widths and shared tables through
 * GridModel and read the result back from the model or the view. The drawing tests render a shown
 * view to an image and either probe single cells or compare the whole picture with a reference
 * drawn another way: by a fresh list, a plain QTableView, Qt's own item delegate or Qt's text
 * drawing. Views are exposed before they are drawn, because a window that did not appear would
 * make a comparison meaningless.
 */
#include "core/app/cell_table.h"
#include "test_data.h"
#include "ui/app/grid_delegate.h"
#include "ui/app/grid_list.h"
#include "ui/app/grid_model.h"
#include "ui/app/item_tree.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>

#include <functional>
#include <memory>

class GridListTest : public QObject {
    Q_OBJECT
private slots:
    void widthsLoadAndEveryDragIsSaved();
    void wrongCountFallsBackToDefault();
    void zeroWidthStaysHiddenNextTime();
    void cellsCarryColourAndAlignment();
    void spansMoveWithRemovedRows();
    void cellsKeepTheirTexts();
    void tableRowsCanBeChangedLikeOwnRows();
    void replacedTablesAreLetGo();
    void cellTextsAreDrawnAlignedAndInsideTheirCell();
    void selectedAndColouredCellsKeepTheirBackground();
    void rowColoursColourTheirTexts();
    void textsCopiedFromPicturesLookAsDrawn();
    void entriesWithAnIconLookAsTheStyleDrawsThem();
    void listLooksAsAPlainTableDrawsIt_data();
    void listLooksAsAPlainTableDrawsIt();
    void plainTextsLookAsTheShaperDrawsThem_data();
    void plainTextsLookAsTheShaperDrawsThem();
};

namespace {
const QStringList headers = {"序号", "名称", "ID"};
}

void GridListTest::widthsLoadAndEveryDragIsSaved() {
    TestData data;
    GridList list("高级表格_测试");
    // The last argument holds the widths to use while the settings have none stored under this
    // list's name; the third column starts at 0, which hides it.
    list.setColumns(headers, &data.app().settings, "测试列表", "38,68,0");
    QCOMPARE(list.columnWidths(), (QList<int>{38, 68, 0}));
    // Loading alone writes nothing.
    QCOMPARE(data.app().settings.read("测试列表", "列宽"), QString());
    // A drag is many small resizes with events in between; the list writes once it rests.
    for (int width = 70; width <= 120; width += 1) {
        list.horizontalHeader()->resizeSection(1, width);
        // The wait lets timers run between the 51 resizes, which together take at least 255 ms. A
        // list that saved on a timer not put off by further resizes could write in the middle of
        // the drag and fail the next check.
        QTest::qWait(5);
    }
    QCOMPARE(data.app().settings.read("测试列表", "列宽"), QString());
    // The macro keeps processing events and retries until the value appears or its time limit
    // passes, so the test does not depend on the exact length of the list's delay.
    QTRY_COMPARE(data.app().settings.read("测试列表", "列宽"), QString("38,120,0"));
    QCOMPARE(
        list.grid().headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
        Qt::Alignment(Qt::AlignCenter));
}

void GridListTest::wrongCountFallsBackToDefault() {
    TestData data;
    // Two stored widths cannot serve three columns. The whole stored text is passed over, so 50
    // and 60 are not mixed with the default 0.
    data.app().settings.write("测试列表", "列宽", "50,60");
    GridList list("高级表格_测试");
    list.setColumns(headers, &data.app().settings, "测试列表", "38,68,0");
    QCOMPARE(list.columnWidths(), (QList<int>{38, 68, 0}));
}

void GridListTest::zeroWidthStaysHiddenNextTime() {
    TestData data;
    {
        GridList list("高级表格_测试");
        list.setColumns(headers, &data.app().settings, "测试列表", "38,68,40");
        // The list is destroyed right after this resize and no event loop runs in between, so the
        // pending width has to be written by the destructor at the latest. The next list would
        // otherwise come up with the default 40.
        list.horizontalHeader()->resizeSection(2, 0);
    }
    GridList next("高级表格_测试");
    next.setColumns(headers, &data.app().settings, "测试列表", "38,68,40");
    QCOMPARE(next.columnWidth(2), 0);
}

void GridListTest::cellsCarryColourAndAlignment() {
    GridList list("高级表格_测试");
    list.setColumns(headers);
    list.grid().setRows({{"1", "总蛋白", "7"}, {"2", "白蛋白", "8"}});
    // The arguments are the row, the first and last column, and the colour. Both column ends are
    // included: cells 1 and 2 turn red and cell 0 keeps an invalid, that is default, colour.
    list.grid().setRowForeground(1, 1, 2, Qt::red);
    list.grid().setAllAlignment(Qt::AlignCenter);
    const QModelIndex red = list.grid().index(1, 2);
    QCOMPARE(red.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!list.grid().index(1, 0).data(Qt::ForegroundRole).isValid());
    QVERIFY(!list.grid().index(0, 2).data(Qt::ForegroundRole).isValid());
    QCOMPARE(red.data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignCenter));
    list.selectRow(1);
    QCOMPARE(list.currentRow(), 1);
    // Removing row 0 moves the second row up, so its name is now found at row 0.
    list.grid().removeDataRow(0);
    QCOMPARE(list.grid().text(0, 1), QString("白蛋白"));

    // Colours for all rows at once: an invalid one gives a row back its default.
    list.grid().setRows({{"1", "a", "x"}, {"2", "b", "y"}, {"3", "c", "z"}});
    list.grid().setRowForeground(1, 0, 2, Qt::red);
    // The list holds one colour per row, applied to columns 1 to 2. For row 1 the invalid colour
    // clears the red from those two columns, while column 0 lies outside the range and stays red.
    list.grid().setRowsForeground({Qt::blue, QColor(), Qt::green}, 1, 2);
    QCOMPARE(list.grid().foreground(0, 2), QColor(Qt::blue));
    QVERIFY(!list.grid().foreground(0, 0).isValid());
    QCOMPARE(list.grid().foreground(1, 0), QColor(Qt::red));
    QVERIFY(!list.grid().foreground(1, 1).isValid());
    QCOMPARE(list.grid().foreground(2, 1), QColor(Qt::green));
}

void GridListTest::spansMoveWithRemovedRows() {
    GridList list("高级表格_测试");
    list.setColumns(headers);
    list.grid().setRows({{"1", "a", ""}, {"2", "b", ""}, {"3", "c", ""}, {"合计", "", ""}});
    // A span is given as row, column, row count and column count. This one joins rows 1 and 2 in
    // column 1; the next joins the three cells of the totals line in row 3.
    list.grid().addSpan({1, 1, 2, 1});
    list.grid().addSpan({3, 0, 1, 3});

    list.grid().removeDataRow(0);
    // The totals line keeps its merge on its own row, and the two-row merge moved up.
    QCOMPARE(list.rowSpan(0, 1), 2);
    QCOMPARE(list.columnSpan(2, 0), 3);
    // Row 3 no longer exists after the removal, and a cell without a merge reports a span of 1.
    // The view must not keep the merge at its former place.
    QCOMPARE(list.columnSpan(3, 0), 1);

    // Row 1 is now the lower half of the two-row merge, which shrinks from 2 rows to 1. The totals
    // line moves from row 2 to row 1 and keeps its 3 columns.
    list.grid().removeDataRow(1);
    // A merge left with one cell is no merge.
    QCOMPARE(list.rowSpan(0, 1), 1);
    QCOMPARE(list.grid().spans().size(), 1);
    QCOMPARE(list.columnSpan(1, 0), 3);
}

void GridListTest::cellsKeepTheirTexts() {
    GridList list("高级表格_测试");
    list.setColumns(headers);
    GridModel& grid = list.grid();
    grid.setRows({{"", "总蛋白", ""}, {"1", QString("a") + QChar(0x1F) + "b", "7"}});
    // An appended row has to read like the rows set before it, including its empty middle cell,
    // which must not shift the 9 into column 1.
    grid.appendRow({"3", "", "9"});
    QCOMPARE(grid.text(0, 0), QString());
    QCOMPARE(grid.text(0, 1), QString("总蛋白"));
    QCOMPARE(grid.text(0, 2), QString());
    // A separator inside a text can never split its cell.
    QCOMPARE(grid.text(1, 1), QString("a b"));
    QCOMPARE(grid.text(1, 2), QString("7"));
    QCOMPARE(grid.row(2), (QStringList{"3", "", "9"}));
    // A column past the last one reads as an empty text, so callers may ask for it without a check
    // of their own.
    QCOMPARE(grid.text(2, 5), QString());
    grid.setText(2, 1, "白蛋白");
    QCOMPARE(grid.row(2), (QStringList{"3", "白蛋白", "9"}));
    QCOMPARE(grid.index(2, 1).data().toString(), QString("白蛋白"));
}

void GridListTest::tableRowsCanBeChangedLikeOwnRows() {
    GridList list("高级表格_测试");
    list.setColumns(headers);
    GridModel& grid = list.grid();
    grid.setRows({{"旧", "", ""}});
    // The old row is coloured first so that a colour surviving setTable would show up on the new
    // row 0.
    grid.setRowForeground(0, 0, 2, Qt::red);
    grid.setTable(std::make_shared<TextTable>(
        QList<QStringList>{{"1", "总蛋白", "7"}, {"2", "白蛋白", "8"}, {"3", "葡萄糖", "9"}}, 3));
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.index(1, 1).data().toString(), QString("白蛋白"));
    // The former rows' colours went with them.
    QVERIFY(!grid.index(0, 0).data(Qt::ForegroundRole).isValid());

    // Colours must travel with their rows. Blue is set on row 2, the removal of row 0 takes it to
    // row 1, and the row appended afterwards becomes row 2 and must start without a colour.
    grid.setRowForeground(2, 0, 2, Qt::blue);
    grid.removeDataRow(0);
    grid.setText(0, 1, "前白蛋白");
    grid.appendRow({"4", "尿素", "10"});
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.row(0), (QStringList{"2", "前白蛋白", "8"}));
    QCOMPARE(grid.row(1), (QStringList{"3", "葡萄糖", "9"}));
    QCOMPARE(grid.row(2), (QStringList{"4", "尿素", "10"}));
    QCOMPARE(grid.index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    QVERIFY(!grid.index(2, 2).data(Qt::ForegroundRole).isValid());
}

void GridListTest::replacedTablesAreLetGo() {
    GridModel grid;
    grid.setHeaders({"名称"});
    const auto table = [](const QString& text) {
        return std::make_shared<TextTable>(QList<QStringList>{{text}}, 1);
    };
    // A weak pointer watches the table without keeping it alive, so it expires as soon as the last
    // owner lets go.
    std::weak_ptr<const CellTable> dropped;
    std::shared_ptr<const CellTable> kept = table("留");
    {
        std::shared_ptr<const CellTable> first = table("旧");
        dropped = first;
        // Moving hands over this scope's share. Once the block ends, nothing in the test owns the
        // first table, and whether it lives on depends on the model alone.
        grid.setTable(std::move(first));
    }
    grid.setTable(table("新"));
    grid.setTable(kept);
    // The order matters: the kept table has to be replaced too, so that its count can fall back to
    // 1, the test's own share. Its text must still be readable, since letting go of a table must
    // not empty it.
    grid.setTable(table("再"));
    QVERIFY(dropped.expired());
    QCOMPARE(kept.use_count(), 1);
    QCOMPARE(kept->text(0, 0), QString("留"));
    QCOMPARE(grid.index(0, 0).data().toString(), QString("再"));
}

namespace {

// The columns of the image that hold ink (a pixel darker than the cell's background) within
// the rows of a cell: [first, last], or {-1, -1} when the cell is blank.
std::pair<int, int> inkColumns(const QImage& image, const QRect& rows, const QColor& background) {
    // Both ends stay at -1 when no pixel qualifies, and callers test for that. With a white
    // background of grey 255, a pixel counts as ink below 195, so faint edge smoothing is ignored.
    // The loop also leaves out two pixel rows at the top and bottom of the cell, where a grid line
    // could be taken for ink.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = rows.top() + 2; y < rows.bottom() - 1; ++y)
            if (qGray(image.pixel(x, y)) < qGray(background.rgb()) - 60) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel is enough to mark the column, so the rest of it need not be
                // searched.
                break;
            }
    return {first, last};
}

} // namespace

namespace {

const QString longName = QStringLiteral("一个名称很长很长很长的试剂");

// A list of three columns without alternating rows or a current cell (so no focus frame), not
// yet shown.
std::unique_ptr<GridList> plainList(const QString& name, const QList<int>& widths,
                                    const QList<QStringList>& rows) {
    // The widths are set after the columns exist, and the rows come last. A test that needs
    // another delegate, alignment or selection sets it on the returned list before showing it.
    auto list = std::make_unique<GridList>(name);
    list->setColumns(headers);
    list->setColumnWidths(widths);
    list->setAlternatingRowColors(false);
    list->setFocusPolicy(Qt::NoFocus);
    list->resize(340, 120);
    list->grid().setRows(rows);
    return list;
}

// Colours the second row's cells, as the ledger colours its totals row.
class SecondRowDelegate : public GridDelegate {
public:
    using GridDelegate::GridDelegate;

protected:
    QBrush cellBackground(const QModelIndex& index) const override {
        // An empty brush means no colour of its own: such a row keeps the background the view
        // gives it, here the selection's or the base colour.
        return index.row() == 1 ? QBrush(QColor(255, 168, 255)) : QBrush();
    }
};

} // namespace

void GridListTest::cellTextsAreDrawnAlignedAndInsideTheirCell() {
    const auto list = plainList("高级表格_测试", {120, 60, 120}, {{"1", longName, ""}});
    GridModel& grid = list->grid();
    grid.setColumnAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    // Cell rectangles from visualRect are in the viewport's logical pixels and are used directly
    // to cut this image, which fits at a device pixel ratio of 1.
    const QImage image = list->viewport()->grab().toImage();
    const QColor background = list->palette().color(QPalette::Base);

    // Right-aligned: the number sits at the right edge of its 120-pixel cell.
    const QImage first = image.copy(list->visualRect(grid.index(0, 0)));
    const auto [numberFrom, numberTo] = inkColumns(first, first.rect(), background);
    QVERIFY2(numberFrom > 90 && numberTo < 120, qPrintable(QString::number(numberFrom)));

    // A text wider than its cell is cut short inside it: the next, empty cell stays blank.
    const QImage second = image.copy(list->visualRect(grid.index(0, 1)));
    QVERIFY(inkColumns(second, second.rect(), background).first >= 0);
    // The first pixel column is left out, so that something drawn on the border between the two
    // cells is not counted as text running over.
    const QImage third = image.copy(list->visualRect(grid.index(0, 2)).adjusted(1, 0, 0, 0));
    QCOMPARE(inkColumns(third, third.rect(), background).first, -1);

    // Drawn again the same; and when its column narrows, cut as a list of that width cuts it.
    QCOMPARE(list->viewport()->grab().toImage(), image);
    // The name was already drawn for a width of 60. A cut text remembered from then would be too
    // long for 40, which the comparison with a list that never had the wider column brings out.
    list->setColumnWidths({120, 40, 120});
    const auto fresh = plainList("高级表格_对照", {120, 40, 120}, {{"1", longName, ""}});
    fresh->show();
    QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
    const QRect narrowCell = list->visualRect(grid.index(0, 1));
    QCOMPARE(list->viewport()->grab().toImage().copy(narrowCell),
             fresh->viewport()->grab().toImage().copy(narrowCell));
}

void GridListTest::selectedAndColouredCellsKeepTheirBackground() {
    const auto list =
        plainList("高级表格_测试", {60, 60, 60}, {{"1", "", ""}, {"2", "", ""}, {"3", "", ""}});
    // The view does not take ownership of a delegate set on it; the list as parent deletes it.
    list->setItemDelegate(new SecondRowDelegate(list.get()));
    list->selectRow(0);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    const QImage image = list->viewport()->grab().toImage();
    const auto colourAt = [&](int row) {
        // Column 1 is empty in these rows, so the pixel in the middle of its cell is background
        // and not part of a text.
        return image.pixelColor(list->visualRect(list->grid().index(row, 1)).center());
    };
    const QColor selected = colourAt(0);
    // An exposed window need not be the active one, and the palette has a highlight colour for
    // either state, so both are accepted.
    QVERIFY(selected == list->palette().color(QPalette::Active, QPalette::Highlight) ||
            selected == list->palette().color(QPalette::Inactive, QPalette::Highlight));
    QCOMPARE(colourAt(1), QColor(255, 168, 255));
    QCOMPARE(colourAt(2), list->palette().color(QPalette::Base));
}

void GridListTest::rowColoursColourTheirTexts() {
    const auto list = plainList("高级表格_测试", {80, 80},
                                {{"8888", "AV试剂"}, {"8888", "AV试剂"}, {"8888", "AV试剂"}});
    // Rows 0 and 2 are red and row 1 keeps the default. Selecting row 2 then sets its own red
    // against the selection's text colour.
    list->grid().setRowsForeground({Qt::red, QColor(), Qt::red}, 0, 1);
    list->selectRow(2);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    const QImage image = list->viewport()->grab().toImage();
    const auto redInk = [&](int row, int column) {
        const QRect cell = list->visualRect(list->grid().index(row, column));
        int red = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The condition adds 1 for a clearly red pixel and 0 otherwise. Pure red (255, 0,
                // 0) counts, while a smoothed edge such as (255, 128, 128) does not, so a few
                // pixels of tolerance are left to the checks below.
                red += c.red() > 160 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    // Digits drawn from the font, letters through the shaper: both take the row's colour; a
    // selected row's texts take the selection's.
    for (int column : {0, 1}) {
        QVERIFY(redInk(0, column) > 5);
        QCOMPARE(redInk(1, column), 0);
        QCOMPARE(redInk(2, column), 0);
    }
}

namespace {

// Serves as the reference: with pictures turned off, the texts are drawn anew each time by
// otherwise unchanged delegate code.
class DrawingDelegate : public GridDelegate {
public:
    using GridDelegate::GridDelegate;

protected:
    bool keepsPictures() const override { return false; }
};

} // namespace

// A plain cell's text drawn again is copied from a picture of it; in a list and a tree, on
// alternate rows, in a row's own colour, shaped or not, at twice the pixels, drawn the first
// time, when its picture is made and from its picture, it looks the same as drawn glyph by glyph.
void GridListTest::textsCopiedFromPicturesLookAsDrawn() {
    const QList<QStringList> rows{{"1", longName, "12,345.67"},
                                  {"2", "AV试剂 Wave", "2025-06-30"},
                                  {"3", "总蛋白测定试剂盒（双缩脲法）", ""},
                                  {"4", "批号2025/06 第1批", "100测试/盒 [2×5ml]"}};
    // The view's viewport rendered three times at `ratio`, once shown.
    const auto renders = [](QAbstractItemView& view, qreal ratio) {
        view.setFocusPolicy(Qt::NoFocus);
        view.resize(340, 150);
        view.show();
        QList<QImage> drawn;
        // The test macros return without a value and cannot be used in a lambda that returns one.
        // An empty list reports the failure instead, and the size checks below catch it.
        if (!QTest::qWaitForWindowExposed(&view))
            return drawn;
        // The image grows with the ratio, while the device pixel ratio set on it keeps the
        // painter's coordinates logical. At 2.0 a viewport 300 wide fills 600 pixels.
        QImage image((QSizeF(view.viewport()->size()) * ratio).toSize(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        for (int time = 0; time < 3; ++time) {
            // The same image is used for the three passes, so it is refilled to keep one pass from
            // showing through in the next. The copies already appended stay as they are, because a
            // shared QImage detaches when it is written to.
            image.fill(Qt::black);
            view.viewport()->render(&image);
            drawn.append(image);
        }
        return drawn;
    };
    const auto list = [&](bool kept, qreal ratio) {
        GridList list("高级表格_测试");
        if (!kept)
            list.setItemDelegate(new DrawingDelegate(&list));
        list.setColumns(headers);
        list.setColumnWidths({40, 160, 120});
        list.grid().setRows(rows);
        list.grid().setRowsForeground({QColor(), Qt::red, QColor(), Qt::blue}, 0, 3);
        list.grid().setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        return renders(list, ratio);
    };
    const auto tree = [&](bool kept, qreal ratio) {
        ItemTree tree("树型框_测试", nullptr);
        if (!kept)
            tree.setItemDelegate(new DrawingDelegate(&tree));
        QTreeWidgetItem* root = ItemTree::entry(QStringLiteral("所有试剂"), Qt::UserRole, 0);
        tree.addTopLevelItem(root);
        for (const QStringList& row : rows)
            root->addChild(ItemTree::entry(row[1], Qt::UserRole, row[0].toInt()));
        // A collapsed root would hide its children and leave their texts undrawn. Expanding works
        // through the view, so the root has to be in the tree first.
        root->setExpanded(true);
        return renders(tree, ratio);
    };
    for (const qreal ratio : {1.0, 2.0}) {
        // The two lambdas have different types; wrapping them in one function type lets a single
        // loop run the same checks on the list and the tree.
        for (const auto& view : {std::function<QList<QImage>(bool, qreal)>(list),
                                 std::function<QList<QImage>(bool, qreal)>(tree)}) {
            const QList<QImage> drawn = view(false, ratio);
            const QList<QImage> copied = view(true, ratio);
            QCOMPARE(drawn.size(), 3);
            QCOMPARE(copied.size(), 3);
            // The pass that makes the pictures and the two after it are all held against the first
            // reference image.
            for (const QImage& image : copied)
                QCOMPARE(image, drawn[0]);
        }
    }
}

// A tree's entries with an icon before their text (closed, and open when selected) look as the
// style's own item drawing draws them, selected or not, the icon missing or the text too long.
void GridListTest::entriesWithAnIconLookAsTheStyleDrawsThem() {
    // The icon's two states differ in colour, so choosing the wrong one for a selected entry
    // changes the picture.
    QPixmap closed(16, 16);
    closed.fill(Qt::darkYellow);
    QPixmap open(16, 16);
    open.fill(Qt::darkGreen);
    QIcon icon;
    icon.addPixmap(closed, QIcon::Normal);
    icon.addPixmap(open, QIcon::Selected);
    const auto drawn = [&](QAbstractItemDelegate* delegate) {
        ItemTree tree("树型框_测试", nullptr);
        tree.setItemDelegate(delegate);
        tree.setFocusPolicy(Qt::NoFocus);
        tree.resize(200, 120);
        auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("所有试剂试剂名称")});
        root->setIcon(0, icon);
        root->addChildren(
            {ItemTree::entry(QStringLiteral("葡萄糖测定试剂盒"), Qt::UserRole, 1, icon),
             ItemTree::entry(longName, Qt::UserRole, 2, icon),
             ItemTree::entry(QStringLiteral("尿酸(已停用)"), Qt::UserRole, 3, QIcon()),
             ItemTree::entry(QStringLiteral("白蛋白"), Qt::UserRole, 4, icon)});
        root->setExpanded(true);
        // The fourth child becomes the selected entry and has an icon, so the open picture is
        // drawn for it while the other entries show the closed one or none.
        tree.setCurrentItem(root->child(3));
        tree.show();
        return QTest::qWaitForWindowExposed(&tree) ? tree.viewport()->grab().toImage() : QImage();
    };
    const QImage own = drawn(new GridDelegate);
    // Without this check two windows that failed to appear would give two null images, which
    // compare equal.
    QVERIFY(!own.isNull());
    QCOMPARE(own, drawn(new QStyledItemDelegate));
}

void GridListTest::listLooksAsAPlainTableDrawsIt_data() {
    QTest::addColumn<bool>("spanned");
    QTest::addColumn<int>("selected");
    // A selected value of -1 stands for no selected row.
    QTest::newRow("plain") << false << -1;
    QTest::newRow("selected row") << false << 2;
    QTest::newRow("spanned cells") << true << 1;
}

// The list draws its grid and its rows' panels itself; the picture is the table's own, for
// every row, past the last row and across and around spanned cells.
void GridListTest::listLooksAsAPlainTableDrawsIt() {
    QFETCH(bool, spanned);
    QFETCH(int, selected);
    const QList<QStringList> rows{
        {"1", longName, "7"}, {"2", "合计", ""}, {"3", "12,345.67", "AV"}, {"4", "", "9"}};
    GridList list("高级表格_测试");
    list.setColumns(headers);
    list.setColumnWidths({50, 90, 60});
    list.setFocusPolicy(Qt::NoFocus);
    // The columns take 50 + 90 + 60 = 200 of the 260 pixels, so the empty area to their right is
    // compared as well.
    list.resize(260, 180);
    list.grid().setRows(rows);
    if (spanned) {
        // The first merge covers columns 0 and 1 of row 1, the row selected in the spanned case.
        // The second covers rows 2 and 3 in columns 1 and 2, so grid lines have to stop in both
        // directions.
        list.grid().addSpan({1, 0, 1, 2});
        list.grid().addSpan({2, 1, 2, 2});
    }

    QTableView table;
    // Both views read one model, so texts, colours and alignments cannot differ and the comparison
    // is about drawing. The table is declared after the list and is therefore destroyed before the
    // model it uses.
    table.setModel(&list.grid());
    table.setItemDelegate(new GridDelegate(&table));
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setAlternatingRowColors(true);
    table.setWordWrap(false);
    table.setFocusPolicy(Qt::NoFocus);
    table.verticalHeader()->hide();
    // Row heights and column widths are taken from the list rather than written out, as a single
    // pixel of difference would shift everything after it.
    table.verticalHeader()->setDefaultSectionSize(list.verticalHeader()->defaultSectionSize());
    for (int column = 0; column < 3; ++column)
        table.setColumnWidth(column, list.columnWidth(column));
    // A plain QTableView keeps its own spans and does not learn them from the model, so they are
    // copied over.
    for (const GridModel::Span& s : list.grid().spans())
        table.setSpan(s.row, s.column, s.rowCount, s.columnCount);
    table.resize(list.size());

    list.selectRow(selected);
    if (selected >= 0)
        table.selectRow(selected);
    list.show();
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QCOMPARE(list.viewport()->grab().toImage(), table.viewport()->grab().toImage());
}

void GridListTest::plainTextsLookAsTheShaperDrawsThem_data() {
    QTest::addColumn<QString>("text");
    // Tells whether plainGlyphs must return glyphs for the text or an empty run. None of the texts
    // expected to be plain contains a Latin letter.
    QTest::addColumn<bool>("plain");
    QTest::newRow("money") << "12,345.67" << true;
    QTest::newRow("date") << "2025-06-30" << true;
    QTest::newRow("chinese") << "总蛋白测定试剂盒（双缩脲法）" << true;
    QTest::newRow("specification") << "100测试/盒 [2×5ml]" << false;
    QTest::newRow("digits and chinese") << "100测试/盒 [2,5ml]" << false;
    QTest::newRow("chinese and numbers") << "批号2025/06 第1批" << true;
    QTest::newRow("latin letters, kerned") << "PTT-A1 Wave AV To" << false;
    QTest::newRow("combining mark") << QString("Cafe\u0301") << false;
    QTest::newRow("arabic") << QString("\u0627\u0644\u0639") << false;
}

// The glyphs drawn without the shaper give the same picture as Qt's own text drawing.
void GridListTest::plainTextsLookAsTheShaperDrawsThem() {
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QFont font = QApplication::font(); // the program's font, as the program chooses it
    font.setFamilies({"WenQuanYi Micro Hei", "Noto Sans CJK SC"});
    font.setPointSize(10);
    GridDelegate delegate;
    // An empty run is the delegate's answer for a text it does not lay out itself. For such texts
    // that refusal is the whole test, and no picture is compared.
    const QGlyphRun glyphs = delegate.plainGlyphs(text, font);
    QCOMPARE(!glyphs.isEmpty(), plain);
    if (!plain)
        return;
    const QFontMetrics metrics(font);
    // The run's width has to equal the advance Qt measures for the text, otherwise alignment
    // worked out from one would not fit the other.
    QCOMPARE(glyphs.boundingRect().width(), QFontMetricsF(font).horizontalAdvance(text));
    const auto picture = [&](bool direct) {
        QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Both drawing calls take the baseline and not the top left corner, hence the ascent. The
        // offset of 4 leaves a margin on each side of the text, which accounts for the 8 added to
        // the image's size.
        const QPointF baseline(4, 4 + metrics.ascent());
        if (direct)
            painter.drawGlyphRun(baseline, glyphs);
        else
            painter.drawText(baseline, text);
        return image;
    };
    QCOMPARE(picture(true), picture(false));
}

QTEST_MAIN(GridListTest)
#include "test_grid_list.moc"
