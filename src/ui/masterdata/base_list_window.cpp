/*
 * Edits the program's base lists: a tree of list headings on the left, the chosen list's entries
 * on the right, and one edit box for the text to add or rename. Choosing a heading stores its key
 * and name in State and fills the grid. The buttons read the selected row's key from the grid,
 * hand the change to BaseLists and refill the grid from the database, so what is shown is what was
 * stored. Adding, renaming and deleting also emit openerListsChanged() after success.
 */
#include "ui/masterdata/base_list_window.h"

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "core/app/schema_upgrade.h"
#include "core/masterdata/base_lists.h"
#include "ui/app/dialog_button.h"
#include "ui/app/grid_list.h"
#include "ui/app/item_tree.h"
#include "ui/app/prompt.h"
#include "ui/app/tips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Also serves as the list name passed to BaseLists::add() when the root is selected.
const QString rootText = QStringLiteral("试剂基础信息设置");

// Columns of the entry list: running number, text, key, stored order.
enum Column { Number = 0, Text = 1, Key = 2, Order = 3 };

} // namespace

// What the handlers share. The widgets are children of the window, so the plain pointers own
// nothing; the database is owned here and stays open as long as the window.
struct BaseListWindow::State {
    AppContext& app;
    Prompt& prompt;
    std::unique_ptr<ReagentDatabase> db;

    QTreeWidget* tree = nullptr;
    QLabel* hint = nullptr;
    GridList* list = nullptr;
    QLineEdit* edit = nullptr;

    // The list shown on the right: its heading's key and its name for the messages.
    qint64 listId = 0;
    // Changes together with listId in selectList(), and keeps the last list while the root is
    // selected.
    QString listName;

    State(AppContext& a, Prompt& p) : app(a), prompt(p) {}
};

BaseListWindow::BaseListWindow(AppContext& app, Prompt& prompt, int preselectedList,
                               QWidget* parent)
    : QDialog(parent), state_(std::make_unique<State>(app, prompt)) {
    State& s = *state_;
    setObjectName(QStringLiteral("试剂基础字段设置窗口"));
    setWindowTitle(QStringLiteral("试剂基础字段设置"));
    // There is no layout manager: each control has a fixed place inside 560 by 420. The button
    // columns start at 190, 313 and 436, each 114 wide with gaps of 9, and end at 550 like the
    // grid (190 + 360).
    setFixedSize(560, 420);

    auto* heading = new QLabel(QStringLiteral("试剂基础字段设置"), this);
    heading->setObjectName(QStringLiteral("标签_主标题"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(0, 4, 560, 38);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));

    s.tree = new ItemTree(QStringLiteral("树型框_资料设置"), this);
    s.tree->setGeometry(10, 50, 170, 360);

    s.hint = new QLabel(this);
    s.hint->setObjectName(QStringLiteral("标签_编辑提示信息"));
    s.hint->setGeometry(190, 50, 360, 22);

    s.list = new GridList(QStringLiteral("高级表格1"), this);
    s.list->setGeometry(190, 74, 360, 220);

    auto* editCaption = new QLabel(QStringLiteral("信息操作框"), this);
    editCaption->setGeometry(190, 304, 80, 26);
    s.edit = new QLineEdit(this);
    s.edit->setObjectName(QStringLiteral("编辑框_信息操作框"));
    s.edit->setGeometry(272, 304, 278, 26);

    auto* addRecord =
        makeDialogButton(this, QStringLiteral("按钮_添加记录"), QStringLiteral("添加记录"));
    addRecord->setGeometry(190, 340, 114, 30);
    auto* renameRecord =
        makeDialogButton(this, QStringLiteral("按钮_修改记录"), QStringLiteral("修改记录"));
    renameRecord->setGeometry(313, 340, 114, 30);
    auto* deleteRecord =
        makeDialogButton(this, QStringLiteral("按钮_删除记录"), QStringLiteral("删除记录"));
    deleteRecord->setGeometry(436, 340, 114, 30);
    auto* moveUp = makeDialogButton(this, QStringLiteral("按钮_上移"), QStringLiteral("上移表项"));
    moveUp->setGeometry(190, 378, 114, 30);
    auto* moveDown =
        makeDialogButton(this, QStringLiteral("按钮_下移"), QStringLiteral("下移表项"));
    moveDown->setGeometry(313, 378, 114, 30);
    auto* quit =
        makeDialogButton(this, QStringLiteral("按钮_退出编辑"), QStringLiteral("退出编辑"));
    quit->setGeometry(436, 378, 114, 30);

    // The database is opened under the window's object name, so the name must be set before this.
    s.db = app.openDatabase(objectName());
    // Runs before the lists are first read, since the entries are shown with their stored order
    // and moved by it.
    if (const std::optional<Message> upgraded = SchemaUpgrade::ensureBaseListOrder(*s.db))
        prompt.show(*upgraded);

    auto* root = new QTreeWidgetItem(s.tree, {rootText});
    // Each heading carries its key in UserRole; selectList() and addEntry() read it back from
    // there.
    for (const BaseListHeading& list : BaseLists::headings(*s.db)) {
        auto* child = new QTreeWidgetItem(root, {list.name});
        child->setData(0, Qt::UserRole, list.id);
    }
    root->setExpanded(true);

    connect(s.tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { selectList(current); });
    connect(s.list, &GridList::currentRowChanged, this, [this](int row) {
        // Row -1 means nothing is selected, and the edit box then keeps its text. Otherwise the
        // entry's text is copied there, ready to be altered for a rename.
        if (row >= 0)
            state_->edit->setText(state_->list->grid().text(row, Text));
    });
    connect(addRecord, &QPushButton::clicked, this, &BaseListWindow::addEntry);
    connect(renameRecord, &QPushButton::clicked, this, &BaseListWindow::renameEntry);
    connect(deleteRecord, &QPushButton::clicked, this, &BaseListWindow::deleteEntry);
    connect(moveUp, &QPushButton::clicked, this, [this] { moveEntry(-1); });
    connect(moveDown, &QPushButton::clicked, this, [this] { moveEntry(1); });
    connect(quit, &QPushButton::clicked, this, &QDialog::close);

    // A shortcut names its list; the menu reopens the list a shortcut named last.
    BaseLists::rememberList(preselectedList);
    // This is a 1-based position in the tree, not a key. With five headings, 3 selects child(2),
    // while 6 is out of range and leaves the root selected.
    const int position = preselectedList > 0 ? preselectedList : BaseLists::rememberedList();
    QTreeWidgetItem* selected = root;
    if (position > 0 && position <= root->childCount())
        selected = root->child(position - 1);
    // Must follow the connections above: the change of current item calls selectList(), which
    // fills the grid for a heading. For the root it returns at once and the grid stays empty.
    s.tree->setCurrentItem(selected);

    // Comes last because the tips look up controls that must already exist. The names here must
    // match the object names given above, or a control gets no tip.
    Tips::attachIfEnabled(
        app.settings, this,
        {{QStringLiteral("树型框_资料设置"),
          QStringLiteral("试剂基础信息列表,选择相应列表内容,在右表将显示该列表的具体内容。")},
         {QStringLiteral("编辑框_信息操作框"),
          QStringLiteral("基础信息编辑操作框,在这里输入新增或修改的内容。")},
         {QStringLiteral("按钮_添加记录"),
          QStringLiteral("添加记录时先在信息操作框中输入新增内容,然后单击添加记录就可以了。")},
         {QStringLiteral("按钮_修改记录"),
          QStringLiteral("修改记录时先选择上表内容,然后在信息操作框中输入修改后的内容,"
                         "单击修改记录就可以了。")},
         {QStringLiteral("按钮_删除记录"),
          QStringLiteral("删除记录时先选择上表内容,单击删除就可以了。")},
         {QStringLiteral("按钮_上移"),
          QStringLiteral("单击上移选中的表项，建议将常用的表项上移。")},
         {QStringLiteral("按钮_下移"),
          QStringLiteral("单击下移选中的表项，建议将不常用的表项下移。")},
         {QStringLiteral("按钮_退出编辑"), QStringLiteral("退出当前界面。")}});
}

// Defined here because unique_ptr needs the complete State to delete it.
BaseListWindow::~BaseListWindow() = default;

void BaseListWindow::selectList(QTreeWidgetItem* item) {
    State& s = *state_;
    // The root is no list: the entries shown stay as they are.
    if (!item || !item->parent())
        return;
    // Only headings get this far, as they alone have a parent. Key and name are stored first,
    // because the column title and fillList() use them.
    s.listId = item->data(0, Qt::UserRole).toLongLong();
    s.listName = item->text(0);
    s.hint->setText(QStringLiteral("当前编辑字段： ") + s.listName);
    s.list->setColumns(
        {QStringLiteral("序号"), s.listName, QStringLiteral("ID"), QStringLiteral("顺序号")});
    // Key and Order get width 0: the user has no need of them, but rename, delete and move read
    // the key from its column.
    s.list->setColumnWidths({60, 150, 0, 0});
    s.list->grid().setAllAlignment(Qt::AlignCenter);
    fillList();
}

// Reads the shown list afresh from the database. The running number is the count of rows so far
// plus one, so it restarts at 1 and is never stored. Keys go in as text and are converted back
// with toLongLong() when used.
void BaseListWindow::fillList() {
    State& s = *state_;
    QList<QStringList> rows;
    for (const BaseListEntry& entry : BaseLists::entries(*s.db, s.listId))
        rows.append(
            {QString::number(rows.size() + 1), entry.text, QString::number(entry.id), entry.order});
    s.list->grid().setRows(std::move(rows));
}

void BaseListWindow::addEntry() {
    State& s = *state_;
    // With the root selected the entry becomes a further list heading (FID '0').
    const QTreeWidgetItem* item = s.tree->currentItem();
    const bool onList = item && item->parent();
    const qint64 listId = onList ? item->data(0, Qt::UserRole).toLongLong() : 0;
    const QString listName = onList ? item->text(0) : rootText;
    const Outcome outcome = BaseLists::add(*s.db, listId, listName, s.edit->text());
    s.prompt.show(outcome.message);
    // On failure the typed text stays in the edit box, so the user can correct it and try again.
    if (!outcome.ok)
        return;
    s.edit->clear();
    fillList();
    emit openerListsChanged();
}

void BaseListWindow::renameEntry() {
    State& s = *state_;
    const int row = s.list->currentRow();
    // With no row selected, 0 goes to BaseLists::rename() as the key; the answer, good or bad,
    // comes back in the outcome's message.
    const qint64 id = row >= 0 ? s.list->grid().text(row, Key).toLongLong() : 0;
    const Outcome outcome = BaseLists::rename(*s.db, id, s.listName, s.edit->text());
    s.prompt.show(outcome.message);
    if (!outcome.ok)
        return;
    fillList();
    emit openerListsChanged();
}

void BaseListWindow::deleteEntry() {
    State& s = *state_;
    const int row = s.list->currentRow();
    // Checked here, unlike in renameEntry(), because the question below quotes the selected
    // entry's text.
    if (row < 0) {
        s.prompt.show(QStringLiteral("请选择你要删除的") + s.listName);
        return;
    }
    // Only Ok goes on to delete; with any other answer the entry stays and no message follows.
    if (s.prompt.show(BaseLists::deleteQuestion(s.list->grid().text(row, Text))) !=
        MessageAnswer::Ok)
        return;
    const Outcome outcome =
        BaseLists::remove(*s.db, s.list->grid().text(row, Key).toLongLong(), s.listName);
    s.prompt.show(outcome.message);
    if (!outcome.ok)
        return;
    emit openerListsChanged();
    fillList();
}

// step is -1 for up and 1 for down. In a list of four, row 1 moved down goes to row 2; row 0 moved
// up gives -1 and row 3 moved down gives 4, and both are refused with a message naming the entry.
void BaseListWindow::moveEntry(int step) {
    State& s = *state_;
    const int row = s.list->currentRow();
    if (row < 0) {
        s.prompt.show(QStringLiteral("请选择要移动的项目!"), MessageIcon::Information,
                      step < 0 ? Titles::friendlyPlain : Titles::friendlyFullWidth);
        return;
    }
    const int target = row + step;
    if (target < 0 || target >= s.list->dataRowCount()) {
        const QString text = s.list->grid().text(row, Text);
        s.prompt.show(QStringLiteral("〖") + text +
                          (step < 0 ? QStringLiteral("〗为第一条记录,不能进行上移操作!")
                                    : QStringLiteral("〗为最后一条记录,不能进行下移操作!")),
                      MessageIcon::Information, Titles::friendlyFullWidth);
        return;
    }
    GridModel& grid = s.list->grid();
    // Both keys are read before the refill, while the rows still show the old order. If the
    // exchange fails, grid and selection stay as they were.
    if (!BaseLists::exchange(*s.db, s.listId, grid.text(row, Key).toLongLong(),
                             grid.text(target, Key).toLongLong()))
        return;
    // The two entries trade places; the running numbers stay where they are. The stored
    // order is read back, as the exchange may have numbered the whole list.
    fillList();
    // Selection follows the entry to its new row, so repeated clicks carry it further: from row 2,
    // two clicks on up bring it to row 0. This must come after the refill, which replaces the
    // rows.
    s.list->selectRow(target);
}
