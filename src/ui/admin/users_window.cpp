/*
 * Shows the user accounts in a list and edits the chosen one's name, password and rights beside
 * it. Selecting a row leads through showUser, which reads the account afresh from the database and
 * fills the boxes; permissions() turns the check boxes back into a string of 0s and 1s for saving.
 * Adding takes two clicks on one button, with addMode in State remembering which of them comes
 * next. UserAccounts decides whether a change is accepted, and the window shows the message it
 * returns. The order of rightBoxes ties each check box to its place in the string.
 */
#include "ui/admin/users_window.h"

#include "core/admin/user_accounts.h"
#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "core/app/rights.h"
#include "core/app/schema.h"
#include "ui/app/dialog_button.h"
#include "ui/app/grid_list.h"
#include "ui/app/prompt.h"
#include "ui/app/tips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace {

// One check box of the rights table. The entry's place in the table, not its group, decides which
// right it stands for, so moving an entry changes the meaning of stored strings.
struct RightBox {
    const char* objectName;
    const char* caption;
    int group; // index into groupCaptions
};

// Indexed by RightBox::group and parallel to groupFrames in the constructor; a new group needs an
// entry in both and a higher loop bound there.
const char* const groupCaptions[] = {"基础设置", "业务操作", "报表查询", "数据和用户", "单据打印"};

// Position i + 1 of the permission string is box i.
const std::array<RightBox, Rights::count> rightBoxes{{
    {"选择框_基础字段设置", "基础字段设置", 0},
    {"选择框_供应商设置", "供应商设置", 0},
    {"选择框_厂商设置", "厂商设置", 0},
    {"选择框_试剂信息编辑", "试剂信息编辑", 0},
    {"选择框_试剂入库", "试剂入库", 1},
    {"选择框_试剂出库", "试剂出库", 1},
    {"选择框_批量出库", "批量出库", 1},
    {"选择框_试剂报损", "试剂报损", 1},
    {"选择框_试剂采购", "试剂采购", 1},
    {"选择框_撤消入库", "撤消入库", 1},
    {"选择框_撤消出库", "撤消出库", 1},
    {"选择框_撤消报损", "撤消报损", 1},
    {"选择框_入库查询", "入库查询", 2},
    {"选择框_出库查询", "出库查询", 2},
    {"选择框_报损查询", "报损查询", 2},
    {"选择框_库存查询", "库存查询", 2},
    {"选择框_数据备份", "数据备份", 3},
    {"选择框_数据恢复", "数据恢复", 3},
    {"选择框_总账查询", "总账查询", 2},
    {"选择框_用户管理", "用户管理", 3},
    {"选择框_效期设置", "效期设置", 3},
    {"选择框_一键恢复", "一键恢复", 3},
    {"选择框_打印入库单", "打印及导出入库单", 4},
    {"选择框_打印出库单", "打印及导出出库单", 4},
    {"选择框_打印报损单", "打印及导出报损单", 4},
    {"选择框_打印查询报表", "打印及导出查询报表", 4},
    {"选择框_打印总账报表", "打印及导出总账报表", 4},
    {"选择框_打印采购定单", "打印及导出采购定单", 4},
}};

const QString addCaption = QStringLiteral("新增用户及权限");
const QString saveCaption = QStringLiteral("保存新增用户");

// Column positions in the user grid; they must match the order given to setColumns and the order
// in which fillList builds a row.
enum Column { Number = 0, Name = 1, Id = 2 };

} // namespace

// The widgets belong to the dialog through their parents; State itself owns only the database
// handle.
struct UsersWindow::State {
    AppContext& app;
    Prompt& prompt;
    std::unique_ptr<ReagentDatabase> db;

    GridList* list = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* password = nullptr;
    QCheckBox* selectAll = nullptr;
    // Box i holds right i + 1; showUser and permissions() both rely on this order.
    QList<QCheckBox*> boxes;
    QPushButton* add = nullptr;
    QPushButton* modify = nullptr;
    QPushButton* remove = nullptr;
    // True between the first click on the add button, which empties the boxes, and a successful
    // save or a change of row.
    bool addMode = false;

    State(AppContext& a, Prompt& p) : app(a), prompt(p) {}

    // The database id of the selected user, read back from the grid's Id column, or 0 when no row
    // is selected.
    qint64 currentId() const {
        const int row = list->currentRow();
        return row >= 0 ? list->grid().text(row, Id).toLongLong() : 0;
    }
};

UsersWindow::UsersWindow(AppContext& app, Prompt& prompt, QWidget* parent)
    : QDialog(parent), state_(std::make_unique<State>(app, prompt)) {
    State& s = *state_;
    setObjectName(QStringLiteral("用户及权限管理窗口"));
    setWindowTitle(QStringLiteral("用户及权限管理"));
    setFixedSize(720, 520);

    auto* heading = new QLabel(QStringLiteral("用户及权限管理"), this);
    heading->setObjectName(QStringLiteral("标签_主标题"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(0, 4, 720, 36);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));

    s.list = new GridList(QStringLiteral("高级表格_用户列表"), this);
    s.list->setGeometry(10, 46, 170, 464);
    s.list->setColumns({QStringLiteral("序号"), QStringLiteral("用户名称"), QStringLiteral("ID")});
    // The Id column has width 0: the user does not see it, but currentId and showUser read the id
    // from it.
    s.list->setColumnWidths({60, 80, 0});
    s.list->grid().setColumnAlignment(Number, Qt::AlignCenter);

    auto* nameCaption = new QLabel(QStringLiteral("用户名称:"), this);
    nameCaption->setGeometry(194, 48, 70, 26);
    s.name = new QLineEdit(this);
    s.name->setObjectName(QStringLiteral("编辑框_用户名称"));
    s.name->setGeometry(266, 48, 160, 26);
    auto* passwordCaption = new QLabel(QStringLiteral("登陆密码"), this);
    passwordCaption->setGeometry(444, 48, 60, 26);
    s.password = new QLineEdit(this);
    s.password->setObjectName(QStringLiteral("编辑框_用户密码"));
    // The stored password is a hash: the box only ever sets a new one.
    s.password->setEchoMode(QLineEdit::Password);
    s.password->setPlaceholderText(QStringLiteral("不填则保持原密码"));
    s.password->setGeometry(506, 48, 200, 26);

    s.selectAll = new QCheckBox(QStringLiteral("全选权限"), this);
    s.selectAll->setObjectName(QStringLiteral("选择框_权限"));
    s.selectAll->setGeometry(194, 82, 120, 24);

    // Five groups; their boxes in the order of the permission string.
    const QRect groupFrames[] = {{194, 110, 250, 84},
                                 {456, 110, 250, 140},
                                 {194, 200, 250, 112},
                                 {456, 256, 250, 112},
                                 {194, 318, 250, 194}};
    QList<QGroupBox*> groups;
    // Counts the boxes already placed in each group, because the entries of a group need not be
    // neighbours in rightBoxes.
    QList<int> filled;
    for (int g = 0; g < 5; ++g) {
        auto* group = new QGroupBox(QString::fromUtf8(groupCaptions[g]), this);
        group->setGeometry(groupFrames[g]);
        groups << group;
        filled << 0;
    }
    for (int i = 0; i < Rights::count; ++i) {
        const RightBox& entry = rightBoxes[i];
        auto* box = new QCheckBox(QString::fromUtf8(entry.caption), groups[entry.group]);
        box->setObjectName(QString::fromUtf8(entry.objectName));
        box->setProperty("tag", i + 1);
        // The next free place in this group, two to a row outside group 4. 总账查询 is the fifth entry
        // of group 2, so its slot is 4 and it lands at x = 10 + 0 * 120 = 10, y = 20 + 2 * 28 =
        // 76.
        const int slot = filled[entry.group]++;
        // The long captions of the printing rights stand in one column.
        if (entry.group == 4)
            box->setGeometry(10, 20 + slot * 28, 230, 24);
        else
            box->setGeometry(10 + (slot % 2) * 120, 20 + (slot / 2) * 28, 118, 24);
        s.boxes << box;
    }

    s.add = makeDialogButton(this, QStringLiteral("超级按钮_新增用户"), addCaption);
    s.add->setGeometry(456, 376, 124, 30);
    s.modify = makeDialogButton(this, QStringLiteral("超级按钮_修改信息"),
                                QStringLiteral("修改用户及权限"));
    s.modify->setGeometry(586, 376, 124, 30);
    s.remove =
        makeDialogButton(this, QStringLiteral("超级按钮_删除用户"), QStringLiteral("删除用户资料"));
    s.remove->setGeometry(456, 414, 124, 30);
    auto* quit =
        makeDialogButton(this, QStringLiteral("超级按钮_退出窗口"), QStringLiteral("退出当前窗口"));
    quit->setGeometry(586, 414, 124, 30);

    // Must come before fillList and before a row change can reach showUser, since both read
    // through this handle.
    s.db = app.openDatabase(objectName());

    // Moving to another row abandons an unfinished add; otherwise the save button would stay armed
    // while the boxes show an existing user.
    connect(s.list, &GridList::currentRowChanged, this, [this](int row) {
        setAddMode(false);
        showUser(row);
    });
    // Listens to clicked, which setChecked does not emit, so showUser can set this box without
    // overwriting the single rights.
    connect(s.selectAll, &QCheckBox::clicked, this, [this](bool on) {
        for (QCheckBox* box : state_->boxes)
            box->setChecked(on);
    });
    connect(s.add, &QPushButton::clicked, this, &UsersWindow::addUser);
    connect(s.modify, &QPushButton::clicked, this, &UsersWindow::modifyUser);
    connect(s.remove, &QPushButton::clicked, this, &UsersWindow::deleteUser);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);

    fillList();

    Tips::attachIfEnabled(
        app.settings, this,
        {{QStringLiteral("编辑框_用户名称"),
          QStringLiteral("用户名称输入框,输入的用户名显示在登陆窗口的用户列表中.")},
         {QStringLiteral("编辑框_用户密码"),
          QStringLiteral("用户密码输入框,输入的密码用于你登陆软件!")},
         {QStringLiteral("超级按钮_新增用户"),
          QStringLiteral("单击将用户名称、用户密码、及所设权限保存到数据库中.")},
         {QStringLiteral("超级按钮_修改信息"),
          QStringLiteral("单击将修改后的用户名称、用户密码、及所设权限保存到数据库中，注意："
                         "管理员用户不能修改权限，其拥有全部权限.")},
         {QStringLiteral("超级按钮_删除用户"),
          QStringLiteral("单击删除在右表用选择的用户信息。注意：管理员账号不能被删除、已被软件"
                         "使用的用户名称不能被删除。")},
         {QStringLiteral("超级按钮_退出窗口"), QStringLiteral("退出用户管理界面。")},
         {QStringLiteral("选择框_权限"),
          QStringLiteral("选中状态时,将下方权限全部打√,非选中状态时,将下方权限全部取消.")}});
}

UsersWindow::~UsersWindow() = default;

bool UsersWindow::inAddMode() const {
    return state_->addMode;
}

// Rebuilds the list from the database, numbering the rows from 1, and selects the first user.
// showUser is then called directly, so the boxes are loaded even if the selection reported no
// change of row.
void UsersWindow::fillList() {
    State& s = *state_;
    QList<QStringList> rows;
    for (const UserAccount& user : UserAccounts::list(*s.db))
        rows.append({QString::number(rows.size() + 1), user.name, QString::number(user.id)});
    s.list->grid().setRows(std::move(rows));
    if (s.list->dataRowCount() > 0)
        s.list->selectRow(0);
    showUser(s.list->currentRow());
}

// Loads the user of the given row into the boxes. The password box is emptied first in every case,
// so a password typed for one user is not carried over to the next. Without a row, or if the
// account is no longer found, the other boxes stay as they are.
void UsersWindow::showUser(int row) {
    State& s = *state_;
    s.password->clear();
    if (row < 0)
        return;
    const std::optional<UserAccount> user =
        UserAccounts::find(*s.db, s.list->grid().text(row, Id).toLongLong());
    if (!user)
        return;
    s.name->setText(user->name);
    // The administrator always holds every right: shown so, and not to be changed.
    const bool administrator = user->id == UserAccounts::administratorId;
    const QString rights = administrator ? Schema::allRights : user->permissions;
    if (rights == QString(Rights::count, QLatin1Char('0')))
        s.selectAll->setChecked(false);
    else if (rights == Schema::allRights)
        s.selectAll->setChecked(true);
    // Rights are counted from 1, boxes from 0. Enabling is set on each call because setAddMode may
    // have unlocked the boxes while the administrator was shown.
    for (int i = 0; i < Rights::count; ++i) {
        s.boxes[i]->setChecked(Rights::allowed(rights, i + 1));
        s.boxes[i]->setEnabled(!administrator);
    }
    s.selectAll->setEnabled(!administrator);
}

// Switches the add button between its two captions and blocks modify and delete while a new user
// is being typed. Leaving the mode does not lock the boxes again; that is left to the showUser
// call that follows.
void UsersWindow::setAddMode(bool on) {
    State& s = *state_;
    s.addMode = on;
    s.add->setText(on ? saveCaption : addCaption);
    s.modify->setEnabled(!on);
    s.remove->setEnabled(!on);
    if (on) {
        // The new user starts from the rights shown, and may change every one of them.
        for (QCheckBox* box : s.boxes)
            box->setEnabled(true);
        s.selectAll->setEnabled(true);
    }
}

// Builds the string in box order, one character per right: with only the first and third boxes
// checked it starts with 101 and goes on with zeros.
QString UsersWindow::permissions() const {
    QString rights;
    for (const QCheckBox* box : state_->boxes)
        rights += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return rights;
}

// The first click only empties name and password and enters add mode; the second one saves. After
// a successful save the list is refilled, which selects the first row, not the new user.
void UsersWindow::addUser() {
    State& s = *state_;
    if (!s.addMode) {
        s.name->clear();
        s.password->clear();
        setAddMode(true);
        s.name->setFocus();
        return;
    }
    const Outcome outcome =
        UserAccounts::add(*s.db, s.name->text(), s.password->text(), permissions());
    s.prompt.show(outcome.message);
    // A refused add stays in add mode, so the next 修改 cannot overwrite the user shown before.
    if (!outcome.ok)
        return;
    setAddMode(false);
    fillList();
}

void UsersWindow::modifyUser() {
    State& s = *state_;
    const int row = s.list->currentRow();
    if (row < 0) {
        s.prompt.show(QStringLiteral("请选择你要修改的用户信息!"), MessageIcon::Exclamation,
                      Titles::friendlyAscii);
        return;
    }
    // An empty password box is passed on as it is; its placeholder tells the user that this keeps
    // the old password.
    const Outcome outcome = UserAccounts::modify(*s.db, s.app.session, s.currentId(),
                                                 s.name->text(), s.password->text(), permissions());
    s.prompt.show(outcome.message);
    if (!outcome.ok)
        return;
    // Only the name cell is updated instead of refilling the list, so the selection stays on the
    // edited user. The trimmed name goes into both the grid and the box.
    s.list->grid().setText(row, Name, s.name->text().trimmed());
    s.name->setText(s.name->text().trimmed());
    s.password->clear();
}

void UsersWindow::deleteUser() {
    State& s = *state_;
    if (s.list->dataRowCount() == 0) {
        s.prompt.show(QStringLiteral("目前没有可删除用户信息!"), MessageIcon::Exclamation,
                      Titles::friendlyAscii);
        return;
    }
    if (s.list->currentRow() < 0) {
        s.prompt.show(QStringLiteral("请选择你要删除的用户信息!"), MessageIcon::Exclamation,
                      Titles::friendlyAscii);
        return;
    }
    // Taken before the prompts, so that the question and the removal concern the same user.
    const qint64 id = s.currentId();
    // The result serves two purposes: if ok is set, the message is a question and needs the answer
    // Ok; if not, it is a refusal, and the removal is skipped whatever the answer.
    const Outcome question = UserAccounts::deletionQuestion(*s.db, s.app.session, id);
    const MessageAnswer answer = s.prompt.show(question.message);
    if (!question.ok || answer != MessageAnswer::Ok)
        return;
    const Outcome outcome = UserAccounts::remove(*s.db, s.app.session, id);
    s.prompt.show(outcome.message);
    // Refilled after a refused removal too, so the list again matches the database and the row
    // numbers have no gap.
    fillList();
}
