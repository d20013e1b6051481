/*
 * Lets the user browse a database's reagents by group, state and pinyin code, and add, change or
 * delete them or set their limits. Choosing a group, a state or a search text runs applyFilter(),
 * whose result fills the list; selecting a row copies its cells into the fields, and entry()
 * gathers the fields for saving. The captions of the add and modify buttons hold the mode: one
 * press starts, the next saves. After a successful write the listed rows are patched instead of
 * read again, and the grid's ID column ties a row to its record.
 */
#include "ui/masterdata/reagent_editor.h"

#include "core/app/app_context.h"
#include "core/app/cell_table.h"
#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/masterdata/pinyin_code.h"
#include "ui/app/box_colour.h"
#include "ui/app/dialog_button.h"
#include "ui/app/grid_list.h"
#include "ui/app/item_tree.h"
#include "ui/app/label_look.h"
#include "ui/app/modal.h"
#include "ui/app/prompt.h"
#include "ui/app/rights_check.h"
#include "ui/app/tips.h"
#include "ui/masterdata/base_list_window.h"
#include "ui/masterdata/partner_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

using namespace ReagentCatalog;

namespace {

// These captions are also the mode of the two buttons: addOrSave() and modify() compare a button's
// text with them to tell the press that starts from the press that saves.
const QString addCaption = QStringLiteral("新增记录");
const QString saveAddCaption = QStringLiteral("保存新增");
const QString modifyCaption = QStringLiteral("修改记录");
const QString saveModifyCaption = QStringLiteral("保存修改");
// Shared by the list's cells and the entries of the state box. copyRowToFields() compares a cell
// with retiredText and looks the text up in the box, so both places need the same strings.
const QString inUseText = QStringLiteral("使用中");
const QString retiredText = QStringLiteral("已停用");
const QString treeRootText = QStringLiteral("试剂信息按组别显示");

// List columns.
enum Column {
    // The numbers are positions in the grid: the headings given to setColumns() follow the same
    // order, and so must a new column. Row colouring runs from CodeColumn to UpperColumn, so it
    // depends on the order too.
    NumberColumn = 0,
    NameColumn = 1,
    CodeColumn = 2,
    SpecificationColumn = 3,
    UnitColumn = 4,
    GroupColumn = 5,
    ManufacturerColumn = 6,
    ApprovalColumn = 7,
    BarCodeColumn = 8,
    StateColumn = 9,
    LowerColumn = 10,
    IdColumn = 11,
    UpperColumn = 12,
};

// 13, which holds while UpperColumn is the last of the enum; a column added behind it would be
// left out of the table and of appended rows.
constexpr int columnCount = UpperColumn + 1;

// The cell of the list's row `row` for the reagent at `at` of the list.
QString cellText(const ReagentList& reagents, qsizetype at, qsizetype row, int column) {
    // `at` and `row` are apart because a reagent's place in its list need not be its place in the
    // grid: rowTexts() reads entry 0 of a list of one for, say, grid row 12, and the number column
    // then shows 13.
    switch (column) {
    case NumberColumn:
        return QString::number(row + 1);
    case NameColumn:
        return reagents.text(at, ReagentList::Name);
    case CodeColumn:
        return reagents.text(at, ReagentList::PinyinCode);
    case SpecificationColumn:
        return reagents.text(at, ReagentList::Specification);
    case UnitColumn:
        return reagents.text(at, ReagentList::Unit);
    case GroupColumn:
        return reagents.text(at, ReagentList::Group);
    case ManufacturerColumn:
        return reagents.text(at, ReagentList::ManufacturerName);
    case ApprovalColumn:
        return reagents.text(at, ReagentList::ApprovalNumber);
    case BarCodeColumn:
        return reagents.text(at, ReagentList::BarCode);
    case StateColumn:
        return reagents.inUse(at) ? inUseText : retiredText;
    case LowerColumn:
        return Format::plainNumber(reagents.lowerLimit(at));
    case IdColumn:
        return QString::number(reagents.id(at));
    case UpperColumn:
        return Format::plainNumber(reagents.upperLimit(at));
    default:
        return {};
    }
}

// In a loaded list the reagent's index is the grid row, so one number serves as both.
QString listedCell(const ReagentList& reagents, qsizetype row, int column) {
    return cellText(reagents, row, row, column);
}

// Wraps the record in a list of one, so that an appended row goes through cellText() as loaded
// rows do and its numbers and state look the same.
QStringList rowTexts(int row, const Reagent& r) {
    ReagentList one;
    one.append(r);
    QStringList cells;
    for (int column = 0; column < columnCount; ++column)
        cells.append(cellText(one, 0, row, column));
    return cells;
}

// Refills a pick list and keeps the entry chosen before, when it is still there.
void refill(QComboBox* box, const QStringList& items) {
    // The choice is remembered by its text. When that entry has been renamed or removed,
    // findText() gives -1 and the box ends with nothing chosen.
    const QString kept = box->currentIndex() >= 0 ? box->currentText() : QString();
    // Clearing and filling move the current index on their way; with the signals blocked, no
    // listener hears of a choice the user did not make.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(kept.isEmpty() ? -1 : box->findText(kept));
}

// A text the box does not offer gives -1 and clears the choice, so a row with an unknown unit does
// not keep the unit of the row shown before.
void selectText(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
}

// attachTips() finds the edit by this name, so the two have to match.
QLineEdit* lineEdit(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// A drop-down list of the fields, whose open list passes the arrows sideways on: they leave
// the field even then. Its list is watched from the first time it opens; asking for the list
// sooner would make all four lists, with their views and frames, when the window opens.
class FieldBox : public QComboBox {
public:
    using Sideways = std::function<void(QComboBox* box, int step)>;

    FieldBox(const QString& name, Sideways sideways, QWidget* parent)
        : QComboBox(parent), sideways_(std::move(sideways)) {
        setObjectName(name);
        setMinimumWidth(70);
    }

    void showPopup() override {
        // Installing the same filter again at a later opening does no harm: Qt moves it to the
        // front instead of adding a second one.
        view()->installEventFilter(this);
        QComboBox::showPopup();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched == view()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Left || key == Qt::Key_Right) {
                // The list closes before the focus moves, as an open popup would go on taking the
                // keys. Returning true ends the key here, so the view does not act on it as well.
                hidePopup();
                sideways_(this, key == Qt::Key_Right ? 1 : -1);
                return true;
            }
        }
        return QComboBox::eventFilter(watched, event);
    }

private:
    Sideways sideways_;
};

} // namespace

// The order of the steps matters. The controls exist before anything fills them; the pick lists
// are filled before the first row is selected, because copying a row into the boxes finds just the
// texts already there; the tree comes last, because choosing its first group queries the list
// again.
ReagentEditor::ReagentEditor(AppContext& app, Prompt& prompt, QWidget* parent)
    : QDialog(parent), app_(app), prompt_(prompt) {
    setObjectName(QStringLiteral("试剂信息编辑"));
    setWindowTitle(QStringLiteral("试剂信息编辑"));
    const QRect screenArea = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    setGeometry(0, 0, screenArea.width(), screenArea.height() - 30);

    // The database is opened under the window's object name, so setObjectName() has to come first.
    db_ = app_.openDatabase(objectName());
    buildControls();

    fillUnitsAndGroups();
    fillManufacturers(ReagentCatalog::manufacturersInUse(*db_));
    list_->setColumns({QStringLiteral("序号"), QStringLiteral("试剂名称"),
                       QStringLiteral("拼音代码"), QStringLiteral("试剂规格"),
                       QStringLiteral("单 位"), QStringLiteral("试剂组别"),
                       QStringLiteral("生产厂家"), QStringLiteral("批准文号"),
                       QStringLiteral("条形码"), QStringLiteral("停用否"), QStringLiteral("下限"),
                       QStringLiteral("ID"), QStringLiteral("上限")},
                      &app_.settings, QStringLiteral("试剂信息列表"),
                      QStringLiteral("49,134,81,79,35,70,77,171,114,58,41,26,41"));
    list_->grid().setAllAlignment(Qt::AlignCenter);
    // The tree is still empty: the first list is that of the group with an empty name.
    showReagents(ReagentCatalog::reagents(*db_, {{}, QString(), StateFilter::InUse}));
    attachTips();
    // With at least one group this selects the first, and its reagents of every state replace the
    // list above, since the button for all reagents starts checked. Without groups the first list
    // stays.
    fillTree();
}

ReagentEditor::~ReagentEditor() = default;

// Creates the controls, lays them out and connects them last, because the slots use controls from
// all over the window and a signal during the building would reach members not yet set.
void ReagentEditor::buildControls() {
    heading_ = new QLabel(QStringLiteral("试剂基本信息维护"), this);
    heading_->setObjectName(QStringLiteral("标签_主标题"));
    heading_->setFixedHeight(50);
    heading_->setAlignment(Qt::AlignCenter);
    LabelLook::apply(heading_, {Qt::white, 22, true, false, QColor(47, 111, 176)});

    footer_ = new QLabel(QStringLiteral("回车键或右光标键跳到下一项，左光标键回到上一项。"), this);
    footer_->setObjectName(QStringLiteral("标签_底部"));
    footer_->setFixedHeight(27);
    LabelLook::fillBackground(footer_, QColor(217, 228, 241));
    LabelLook::pad(footer_, QMargins(8, 0, 0, 0));

    // Left: group tree above the state filter.
    tree_ = new ItemTree(QStringLiteral("树型框_试剂信息"), this);
    tree_->setFixedWidth(200);

    auto* stateFrame = new QFrame(this);
    stateFrame->setObjectName(QStringLiteral("框架_停用状态"));
    stateFrame->setFrameShape(QFrame::StyledPanel);
    stateFrame->setFixedSize(200, 110);
    allReagents_ = new QRadioButton(QStringLiteral("显示所有试剂"), stateFrame);
    allReagents_->setObjectName(QStringLiteral("单选框_所有试剂"));
    inUseReagents_ = new QRadioButton(QStringLiteral("仅显示在用试剂"), stateFrame);
    inUseReagents_->setObjectName(QStringLiteral("单选框_非停用试剂"));
    retiredReagents_ = new QRadioButton(QStringLiteral("仅显示停用试剂"), stateFrame);
    retiredReagents_->setObjectName(QStringLiteral("单选框_停用试剂"));
    // applyFilter() reads this when the first group is chosen. Setting it starts no query, as
    // nothing is connected yet.
    allReagents_->setChecked(true);
    auto* stateLayout = new QVBoxLayout(stateFrame);
    stateLayout->addWidget(allReagents_);
    stateLayout->addWidget(inUseReagents_);
    stateLayout->addWidget(retiredReagents_);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(tree_, 1);
    left->addWidget(stateFrame);

    // Right: filter bar, list, editing frame.
    auto* filterBar = new QWidget(this);
    filterBar->setFixedHeight(30);
    auto* filterCaption = new QLabel(QStringLiteral("拼音检索："), filterBar);
    filter_ = lineEdit(QStringLiteral("编辑框_拼音检索"), filterBar);
    filter_->setFixedWidth(160);
    summary_ = new QLabel(filterBar);
    summary_->setObjectName(QStringLiteral("标签_查询信息显示"));
    auto* filterLayout = new QHBoxLayout(filterBar);
    filterLayout->setContentsMargins(4, 0, 4, 0);
    filterLayout->addWidget(filterCaption);
    filterLayout->addWidget(filter_);
    filterLayout->addSpacing(20);
    filterLayout->addWidget(summary_, 1);

    list_ = new GridList(QStringLiteral("高级表格_试剂信息"), this);

    auto* editFrame = new QFrame(this);
    editFrame->setObjectName(QStringLiteral("框架_试剂编辑"));
    editFrame->setFrameShape(QFrame::StyledPanel);

    name_ = lineEdit(QStringLiteral("编辑框_试剂名称"), editFrame);
    code_ = lineEdit(QStringLiteral("编辑框_拼音代码"), editFrame);
    specification_ = lineEdit(QStringLiteral("编辑框_试题规格"), editFrame);
    // The box gets moveFocus() for the keys its open list receives; with the list closed, the
    // dialog's own eventFilter() handles them.
    const auto comboBox = [this](const QString& name, QWidget* parent) {
        return new FieldBox(
            name, [this](QComboBox* box, int step) { moveFocus(box, step); }, parent);
    };
    unit_ = comboBox(QStringLiteral("组合框_试剂单位"), editFrame);
    openUnits_ =
        makeDialogButton(editFrame, QStringLiteral("超级按钮_打开试剂单位"), QStringLiteral("*"));
    group_ = comboBox(QStringLiteral("组合框_试剂组别"), editFrame);
    openGroups_ =
        makeDialogButton(editFrame, QStringLiteral("超级按钮_打开试剂组别"), QStringLiteral("*"));
    approval_ = lineEdit(QStringLiteral("编辑框_批准文号"), editFrame);
    manufacturer_ = comboBox(QStringLiteral("组合框_生产厂家"), editFrame);
    openManufacturers_ =
        makeDialogButton(editFrame, QStringLiteral("超级按钮_打开供应商2"), QStringLiteral("*"));
    barCode_ = lineEdit(QStringLiteral("编辑框_条形码"), editFrame);
    lower_ = lineEdit(QStringLiteral("编辑框_库存下限"), editFrame);
    upper_ = lineEdit(QStringLiteral("编辑框_库存上限"), editFrame);
    state_ = comboBox(QStringLiteral("组合框_是否停用"), editFrame);
    // The entry's data, not its text, is the state that entry() saves. Index 0 is retired and
    // index 1 in use, so the box starts at in use.
    state_->addItem(retiredText, ReagentCatalog::retiredState);
    state_->addItem(inUseText, ReagentCatalog::inUseState);
    state_->setCurrentIndex(1);
    lower_->setMinimumWidth(60);
    upper_->setMinimumWidth(60);
    for (QPushButton* star : {openUnits_, openGroups_, openManufacturers_})
        star->setFixedWidth(26);

    const auto caption = [editFrame](const QString& text) {
        auto* l = new QLabel(text, editFrame);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // Puts a box and its star button into one widget, so that the pair takes a single cell of the
    // grid; the box grows and the button keeps its 26 pixels.
    const auto withStar = [editFrame](QComboBox* box, QPushButton* star) {
        auto* w = new QWidget(editFrame);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(box, 1);
        h->addWidget(star);
        return w;
    };

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->addWidget(caption(QStringLiteral("试剂名称：")), 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(caption(QStringLiteral("拼音代码：")), 0, 2);
    grid->addWidget(code_, 0, 3);
    grid->addWidget(caption(QStringLiteral("试剂规格：")), 0, 4);
    grid->addWidget(specification_, 0, 5);
    grid->addWidget(caption(QStringLiteral("试剂单位：")), 0, 6);
    grid->addWidget(withStar(unit_, openUnits_), 0, 7);

    grid->addWidget(caption(QStringLiteral("试剂组别：")), 1, 0);
    grid->addWidget(withStar(group_, openGroups_), 1, 1);
    grid->addWidget(caption(QStringLiteral("批准文号：")), 1, 2);
    grid->addWidget(approval_, 1, 3);
    grid->addWidget(caption(QStringLiteral("生产厂家：")), 1, 4);
    grid->addWidget(withStar(manufacturer_, openManufacturers_), 1, 5);
    grid->addWidget(caption(QStringLiteral("条形码：")), 1, 6);
    grid->addWidget(barCode_, 1, 7);

    const auto withNote = [editFrame](QLineEdit* edit, const QString& name, const QString& text) {
        auto* w = new QWidget(editFrame);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edit, 1);
        auto* note = new QLabel(text, w);
        note->setObjectName(name);
        h->addWidget(note);
        return w;
    };
    grid->addWidget(caption(QStringLiteral("库存下限：")), 2, 0);
    grid->addWidget(
        withNote(lower_, QStringLiteral("标签_下限说明"), QStringLiteral("少于下限将报警提示")), 2,
        1);
    grid->addWidget(caption(QStringLiteral("库存上限：")), 2, 2);
    grid->addWidget(
        withNote(upper_, QStringLiteral("标签_上限说明"), QStringLiteral("超过上限将报警提醒")), 2,
        3);
    grid->addWidget(caption(QStringLiteral("是否停用：")), 2, 4);
    grid->addWidget(state_, 2, 5);
    // The fields sit in the odd columns and their captions in the even ones; spare width goes to
    // the fields in equal shares.
    for (int c : {1, 3, 5, 7})
        grid->setColumnStretch(c, 1);

    addButton_ = makeDialogButton(editFrame, QStringLiteral("超级按钮_添加记录"), addCaption);
    modifyButton_ = makeDialogButton(editFrame, QStringLiteral("超级按钮_修改记录"), modifyCaption);
    copyButton_ = makeDialogButton(editFrame, QStringLiteral("超级按钮_复制试剂信息"),
                                   QStringLiteral("复制试剂信息"));
    deleteButton_ = makeDialogButton(editFrame, QStringLiteral("超级按钮_删除记录"),
                                     QStringLiteral("删除记录"));
    clearLimitsButton_ = makeDialogButton(editFrame, QStringLiteral("超级按钮_一键取消上下限"),
                                          QStringLiteral("一键取消上下限"));
    upperButton_ = makeDialogButton(editFrame, QStringLiteral("超级按钮_设置试剂上限"),
                                    QStringLiteral("设置所有上限"));
    lowerButton_ = makeDialogButton(editFrame, QStringLiteral("超级按钮_设置试剂下限"),
                                    QStringLiteral("设置所有下限"));
    exitButton_ = makeDialogButton(editFrame, QStringLiteral("超级按钮_退出编辑"),
                                   QStringLiteral("退出编辑"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {addButton_, modifyButton_, copyButton_, deleteButton_,
                           clearLimitsButton_, upperButton_, lowerButton_, exitButton_}) {
        b->setMinimumHeight(30);
        buttons->addWidget(b);
    }

    auto* editLayout = new QVBoxLayout(editFrame);
    editLayout->addLayout(grid);
    editLayout->addSpacing(6);
    editLayout->addLayout(buttons);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(filterBar);
    right->addWidget(list_, 1);
    right->addWidget(editFrame);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(2, 2, 2, 2);
    middle->setSpacing(4);
    middle->addLayout(left);
    middle->addLayout(right, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(heading_);
    outer->addLayout(middle, 1);
    outer->addWidget(footer_);

    // The path of Enter and the arrow keys, index 0 to 9. The pinyin code is not on it; fields_
    // adds it at index 1, so it is highlighted like the others but keeps its arrow keys for moving
    // the text cursor.
    order_ = {name_,         specification_, unit_,  group_, approval_,
              manufacturer_, barCode_,       lower_, upper_, state_};
    fields_ = order_;
    fields_.insert(1, code_);
    for (QWidget* field : fields_) {
        // eventFilter() handles the events of these widgets alone. All start white, because
        // highlight() later repaints just the field it leaves and the one it marks.
        field->installEventFilter(this);
        BoxColour::paint(field, Qt::white);
    }

    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // The root and an empty tree choose no group, so the list stays as it is.
        if (!current || !current->parent())
            return;
        applyFilter();
        list_->setFocus();
    });
    // clicked comes once for a choice; toggled would come from the button losing its check as well
    // and query the database twice.
    for (QRadioButton* radio : {allReagents_, inUseReagents_, retiredReagents_})
        connect(radio, &QRadioButton::clicked, this, &ReagentEditor::applyFilter);
    connect(filter_, &QLineEdit::textChanged, this, &ReagentEditor::applyFilter);
    connect(list_, &GridList::currentRowChanged, this, &ReagentEditor::rowSelected);
    // Runs for a name set by code too, so copying a row or clearing the fields renews the pinyin
    // code. A code corrected by hand lasts until the name changes next, so it has to be typed
    // after the name.
    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString& text) { code_->setText(PinyinCode::of(text)); });

    // Choosing an entry moves on to the next field.
    connect(unit_, &QComboBox::activated, this, [this] { group_->setFocus(); });
    // activated is sent for the user's choice and not for setCurrentIndex(), so showing a row in
    // the fields does not move the focus. setFocus() gives the reason OtherFocusReason, on which
    // eventFilter() opens a list: choosing a unit therefore opens the groups.
    connect(group_, &QComboBox::activated, this, [this] { approval_->setFocus(); });
    connect(manufacturer_, &QComboBox::activated, this, [this] { barCode_->setFocus(); });

    connect(addButton_, &QPushButton::clicked, this, &ReagentEditor::addOrSave);
    connect(modifyButton_, &QPushButton::clicked, this, &ReagentEditor::modify);
    connect(copyButton_, &QPushButton::clicked, this, &ReagentEditor::copyReagent);
    connect(deleteButton_, &QPushButton::clicked, this, &ReagentEditor::deleteReagent);
    connect(lowerButton_, &QPushButton::clicked, this, [this] { setAllLimits(Limit::Lower); });
    connect(upperButton_, &QPushButton::clicked, this, [this] { setAllLimits(Limit::Upper); });
    connect(clearLimitsButton_, &QPushButton::clicked, this, &ReagentEditor::clearAllLimits);
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::close);
    // 4 and 3 are places in BaseListWindow's order of lists: departments, persons, groups, units,
    // storage places.
    connect(openUnits_, &QPushButton::clicked, this, [this] { openBaseList(4); });
    connect(openGroups_, &QPushButton::clicked, this, [this] { openBaseList(3); });
    connect(openManufacturers_, &QPushButton::clicked, this, &ReagentEditor::openManufacturers);
}

// The first text of a pair is an object name given in buildControls(), so this runs after it, and
// a control renamed there needs its new name here too.
void ReagentEditor::attachTips() {
    const auto line = QStringLiteral("\r\n\r\n");
    Tips::attachIfEnabled(
        app_.settings, this,
        {{QStringLiteral("编辑框_试剂名称"),
          QStringLiteral("输入要添加的试剂名称，为便于检索方便建议有试剂名称代码尽量用代码，如："
                         "总蛋白 填写：TP") +
              line +
              QStringLiteral("注意：用回车键或右光标键编辑焦点向下跳转，用左光标键编辑焦点向上跳转"
                             "！")},
         {QStringLiteral("编辑框_拼音代码"),
          QStringLiteral(
              "拼音代码由软件自动生成，如发现代码错误可自行修改，注意：这里的拼音代码直接"
              "影响到试剂入库时的拼音检索。")},
         {QStringLiteral("编辑框_条形码"),
          QStringLiteral(
              "如果你在试剂入库时用条形码检索，请在这里设置试剂的条形码，注意：条形码长度"
              "要一样，否则将会影响试剂入库的检索。") +
              line +
              QStringLiteral(
                  "条码可以按试剂组别编排：如：总蛋白：100001   白蛋白：100002 ，溶血剂："
                  "200001，清洗液：200002，此项为选填项目，不填写时试剂入库无法使用条码检"
                  "索。")},
         {QStringLiteral("编辑框_库存上限"),
          QStringLiteral(
              "库存上限是指，当你的库存超过你设置的值时，软件在启动时会弹出窗口提醒你该试"
              "剂库存超量，数值必须为整数。如：当你设置上限为10时，库存量11时软件将会提"
              "示。")},
         {QStringLiteral("编辑框_库存下限"),
          QStringLiteral(
              "库存下限是指，当你的库存少于你设置的值时，软件在启动时会弹出窗口提醒你该试"
              "剂库存超量，数值必须为整数。如：当你设置下限为10时，库存量9时软件将会提"
              "示。")},
         {QStringLiteral("编辑框_试题规格"), QStringLiteral("请按试剂说明书填写")},
         {QStringLiteral("编辑框_批准文号"),
          QStringLiteral("请按试剂说明书填写，此项为选填项目,双击这里加入批准文号模块文本。")},
         {QStringLiteral("编辑框_拼音检索"),
          QStringLiteral(
              "这里输入试剂名称的拼音代码，软件将自动检索相关试剂到下表中，支持模糊查询。")},
         {QStringLiteral("组合框_试剂单位"),
          QStringLiteral(
              "单击右侧下拉三角弹出试剂单位列表供你选择，如果下拉列表中没有你所要的试剂单"
              "位，单击右*键按钮进行试剂单位设置。")},
         {QStringLiteral("组合框_试剂组别"),
          QStringLiteral(
              "单击右侧下拉三角弹出试剂组别列表供你选择，如果下拉列表中没有你所要的试剂组"
              "别，单击右*键按钮进行试剂组别设置。")},
         {QStringLiteral("组合框_生产厂家"),
          QStringLiteral(
              "单击右侧下拉三角弹出生产厂家列表供你选择，如果下拉列表中没有你所要的生产厂"
              "家，单击右*键按钮进行生产厂家设置。")},
         {QStringLiteral("组合框_是否停用"),
          QStringLiteral(
              "单击右侧下拉三角弹出是否停用列表供你选择，如果想停用某试剂，先在右表中选择"
              "试剂信息，") +
              line +
              QStringLiteral(
                  "然后在列表中选择〖已停用〗再保存修改即可,注意：已停用的试剂在试剂入库时"
                  "不列入检索范围。")},
         {QStringLiteral("单选框_所有试剂"),
          QStringLiteral(
              "〖所有试剂〗被选中时，在试剂检索时将从所有试剂中检索符合检索条件试剂到下表"
              "中。")},
         {QStringLiteral("单选框_停用试剂"),
          QStringLiteral(
              "〖停用试剂〗被选中时，在试剂检索时将从已停用试剂中检索符合检索条件试剂到下"
              "表中。")},
         {QStringLiteral("单选框_非停用试剂"),
          QStringLiteral(
              "〖非停用试剂〗被选中时，在试剂检索时将从非已停用试剂中检索符合检索条件试剂"
              "到下表中。")},
         {QStringLiteral("超级按钮_退出编辑"), QStringLiteral("退出当前界面。")},
         {QStringLiteral("超级按钮_删除记录"),
          QStringLiteral(
              "删除你在右表中选择的试剂信息，注意：如果当前试剂已被软件使用则不能删除。")},
         {QStringLiteral("超级按钮_修改记录"),
          QStringLiteral("修改试剂信息操作方法：") + line +
              QStringLiteral(
                  "  1、单击〖修改记录〗按钮，然后〖修改记录〗按钮将变成〖保存修改〗字样") +
              line + QStringLiteral("  2、在上方编辑你想修改的内容 ；") + line +
              QStringLiteral("  3、单击〖保存修改〗将保存你修改后的内容。")},
         {QStringLiteral("超级按钮_添加记录"),
          QStringLiteral("添加试剂信息操作方法：") + line +
              QStringLiteral(
                  "  1、单击〖新增记录〗按钮，然后〖新增记录〗按钮将变成〖保存新增〗字样；") +
              line + QStringLiteral("  2、在上方填写完整要新的试剂信息；") + line +
              QStringLiteral(
                  "  3、单击〖保存新增〗按钮试剂信息写入数据库，并将新增试剂显示在右侧列表"
                  "中。")},
         {QStringLiteral("超级按钮_复制试剂信息"),
          QStringLiteral("复制试剂信息操作方法：") + line +
              QStringLiteral(
                  "  1、单击〖复制试剂信息〗按钮，然后〖新增记录〗按钮将变成〖保存新增〗字"
                  "样；") +
              line +
              QStringLiteral(
                  "  2、试剂名称内容前面加上 复制的 字样，试剂拼音代码前 加上 FZD 样，修改"
                  "相应内容后；") +
              line +
              QStringLiteral(
                  "  3、单击〖保存新增〗按钮试剂信息写入数据库，并将新增试剂显示在右侧列表"
                  "中。这种方法添加试剂信息较快速。")},
         {QStringLiteral("超级按钮_一键取消上下限"),
          QStringLiteral("单击此按钮，在弹出的对话框中选择是，将取消全部试剂的上下限设置")},
         {QStringLiteral("超级按钮_设置试剂上限"),
          QStringLiteral(
              "单击此按钮，在弹出的输入框中输入上限数值，为所选定的试剂设置上限，数量为整数"
              "。")},
         {QStringLiteral("超级按钮_设置试剂下限"),
          QStringLiteral(
              "单击此按钮，在弹出的输入框中输入下限数值，为所选定的试剂设置下限，数量为整数"
              "。")}});
}

// Runs at the start and again whenever BaseListWindow reports a change; the choices in both boxes
// survive as long as their texts do.
void ReagentEditor::fillUnitsAndGroups() {
    refill(unit_, ReagentCatalog::unitChoices(*db_));
    refill(group_, ReagentCatalog::groupChoices(*db_));
}

void ReagentEditor::fillManufacturers(const QList<Manufacturer>& manufacturers) {
    // Kept by id and not by text as in refill(), so a manufacturer that was renamed stays chosen.
    // An invalid value means nothing was chosen; for an id no longer offered findData() gives -1.
    const QVariant kept = manufacturer_->currentData();
    const QSignalBlocker blocker(manufacturer_);
    manufacturer_->clear();
    // The id goes in as a text because entry() hands it on as one.
    for (const Manufacturer& m : manufacturers)
        manufacturer_->addItem(m.name, QString::number(m.id));
    manufacturer_->setCurrentIndex(kept.isValid() ? manufacturer_->findData(kept) : -1);
}

void ReagentEditor::fillTree() {
    QTreeWidgetItem* firstChild = nullptr;
    {
        // Clearing and filling could report changes of the current item and start queries for a
        // half-built tree. The blocker ends with this scope, so the selection after it is heard.
        const QSignalBlocker blocker(tree_);
        tree_->clear();
        auto* root = new QTreeWidgetItem(tree_, {treeRootText});
        for (const QString& group : ReagentCatalog::groups(*db_)) {
            auto* child = new QTreeWidgetItem(root, {group});
            if (!firstChild)
                firstChild = child;
        }
        tree_->expandAll();
    }
    // This selection is what loads the list: the slot in buildControls() sees a child of the root
    // and calls applyFilter(). Without groups nothing is selected and the list keeps its rows.
    if (firstChild)
        tree_->setCurrentItem(firstChild);
}

// Reads all three criteria from the controls at each call, so it can serve as the slot of any of
// them, and changing one keeps the other two.
void ReagentEditor::applyFilter() {
    Filter filter;
    filter.pinyin = filter_->text();
    // The root stands for no group: for it, or with nothing current, the filter's group keeps its
    // default.
    if (QTreeWidgetItem* item = tree_->currentItem(); item && item->parent())
        filter.group = item->text(0);
    // The three buttons exclude each other, so what remains after the two tests is the button for
    // all reagents.
    filter.state = retiredReagents_->isChecked() ? StateFilter::Retired
                   : inUseReagents_->isChecked() ? StateFilter::InUse
                                                 : StateFilter::All;
    showReagents(ReagentCatalog::reagents(*db_, filter));
}

void ReagentEditor::showReagents(const ReagentList& reagents) {
    GridModel& grid = list_->grid();
    // The grid takes the list together with the function that makes a cell's text, so no texts are
    // built here for all the rows and columns.
    grid.setTable(std::make_shared<ListTable<ReagentList>>(reagents, columnCount, &listedCell));
    // One colour a row, in the order of the list. An invalid QColor gives a row in use no colour
    // of its own; a retired row turns red from the code to the last column, leaving out its number
    // and name.
    QList<QColor> colours;
    colours.reserve(reagents.size());
    for (qsizetype row = 0; row < reagents.size(); ++row)
        colours.append(reagents.inUse(row) ? QColor() : QColor(Qt::red));
    grid.setRowsForeground(colours, CodeColumn, UpperColumn);
    showSummary();
    // The selection brings the first reagent into the fields by way of rowSelected(). An empty
    // result selects nothing, and this method leaves the fields alone.
    if (grid.rowCount() > 0)
        list_->selectRow(0);
}

// Takes the group from the tree and the count from the grid, so it has to be called after rows
// come or go. A group 生化 with 12 rows gives 〖生化〗共有12试剂信息。 and with nothing current the brackets
// stay empty.
void ReagentEditor::showSummary() {
    const QTreeWidgetItem* item = tree_->currentItem();
    summary_->setText(QStringLiteral("〖") + (item ? item->text(0) : QString()) +
                      QStringLiteral("〗共有") + QString::number(list_->dataRowCount()) +
                      QStringLiteral("试剂信息。"));
}

// Does for one row changed in place what showReagents() does for a whole list. A reagent in use is
// set to black explicitly, else a row that was retired before would stay red.
void ReagentEditor::colourRow(int row, bool inUse) {
    list_->grid().setRowForeground(row, CodeColumn, UpperColumn,
                                   inUse ? QColor(Qt::black) : QColor(Qt::red));
}

void ReagentEditor::rowSelected(int row) {
    // A negative row means that none is current; the fields then stay as they are.
    if (row < 0)
        return;
    copyRowToFields(row);
    // Choosing a row ends an addition that was begun, as its cells have just replaced the new
    // record's fields. The modify button keeps its caption, so a row may still be chosen after
    // modifying was started.
    addButton_->setText(addCaption);
    // Marks the name without giving it the focus, so the keys go on walking through the list.
    highlight(name_);
}

void ReagentEditor::copyRowToFields(int row) {
    const GridModel& grid = list_->grid();
    name_->setText(grid.text(row, NameColumn));
    approval_->setText(grid.text(row, ApprovalColumn));
    specification_->setText(grid.text(row, SpecificationColumn));
    barCode_->setText(grid.text(row, BarCodeColumn));
    selectText(manufacturer_, grid.text(row, ManufacturerColumn));
    selectText(unit_, grid.text(row, UnitColumn));
    selectText(group_, grid.text(row, GroupColumn));
    lower_->setText(grid.text(row, LowerColumn));
    upper_->setText(grid.text(row, UpperColumn));
    // Any text other than retiredText counts as in use, so this box does not end without a choice.
    selectText(state_, grid.text(row, StateColumn) == retiredText ? retiredText : inUseText);
}

// Takes the fields as they are, limits as text too, and checks nothing: add() and update() report
// a bad value through failedCheck. A box without a choice gives an empty text, apart from the
// state, which then counts as in use.
Entry ReagentEditor::entry() const {
    Entry e;
    e.name = name_->text();
    e.pinyinCode = code_->text();
    e.specification = specification_->text();
    e.unit = unit_->currentIndex() >= 0 ? unit_->currentText() : QString();
    e.group = group_->currentIndex() >= 0 ? group_->currentText() : QString();
    // The id stored as the entry's data, not the name the box shows.
    e.manufacturerId =
        manufacturer_->currentIndex() >= 0 ? manufacturer_->currentData().toString() : QString();
    e.approvalNumber = approval_->text();
    e.barCode = barCode_->text();
    e.lowerLimit = lower_->text();
    e.upperLimit = upper_->text();
    e.state =
        state_->currentIndex() >= 0 ? state_->currentData().toString() : ReagentCatalog::inUseState;
    return e;
}

// Unit, group and manufacturer are left alone, so a new record starts with the ones last shown.
void ReagentEditor::clearFields() {
    for (QLineEdit* edit : {name_, code_, specification_, approval_, barCode_})
        edit->clear();
    lower_->setText(QStringLiteral("0"));
    upper_->setText(QStringLiteral("0"));
    selectText(state_, inUseText);
}

// Only the two fields whose colour changes are painted again: restyling all twelve on
// every row of the list the user walks through costs more than reading the row.
void ReagentEditor::highlight(QWidget* field) {
    // moveFocus() marks a field whose focus event has often marked it already; the second call
    // ends here without painting.
    if (field == highlighted_)
        return;
    if (highlighted_)
        BoxColour::paint(highlighted_, Qt::white);
    highlighted_ = field;
    if (field)
        BoxColour::paint(field, BoxColour::focused());
}

// `from` has to be in order_, which both callers make sure of: for another widget indexOf() gives
// -1, and a step forward would land on the first field. From upper_ at index 8 a step of 1 leads
// to state_ at 9; from there 10 equals the size, so the focus stays. The ends do not join.
void ReagentEditor::moveFocus(QWidget* from, int step) {
    const auto next = order_.indexOf(from) + step;
    if (next < 0 || next >= order_.size())
        return;
    order_[next]->setFocus();
    // While the window is not active, setFocus() brings no focus event yet, so the mark is set
    // here too.
    highlight(order_[next]);
}

// Sees the fields' events before the fields do. Returning true ends an event here; one that merely
// leaves the switch goes on to its field and has its usual effect.
bool ReagentEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field || !fields_.contains(field))
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::FocusIn: {
        highlight(field);
        auto* box = qobject_cast<QComboBox*>(field);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Entering a drop-down list opens it; returning from its own popup does not.
        if (box && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                    reason == Qt::OtherFocusReason))
            QTimer::singleShot(0, box, [box] {
                // The zero delay lets the focus change finish before the popup takes over. By then
                // the focus may have moved on or the list may be open already, so both are asked
                // again; with the box as context, the call is dropped when the box is gone.
                if (box->hasFocus() && !box->view()->isVisible())
                    box->showPopup();
            });
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (field == approval_) {
            // A pattern whose X the user types over. It replaces the whole text, and ending the
            // event keeps the edit from selecting a word at the double click.
            approval_->setText(QStringLiteral("X食药监械[准]XXXX第XXX号"));
            return true;
        }
        break;
    case QEvent::KeyPress: {
        if (!order_.contains(field))
            break;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // In a closed box, left and right leave it, while up and down pass through to the box and
        // change its choice.
        if (auto* box = qobject_cast<QComboBox*>(field)) {
            if (key == Qt::Key_Left || key == Qt::Key_Right) {
                moveFocus(field, key == Qt::Key_Right ? 1 : -1);
                return true;
            }
            if (enter) {
                box->showPopup(); // Enter chooses in the list, it does not move on
                return true;
            }
            break;
        }
        // Right leaves an edit wherever its text cursor stands, as left does below. Ending Enter
        // here also keeps it from the dialog, which would press a default button with it.
        if (enter || key == Qt::Key_Right) {
            moveFocus(field, 1);
            return true;
        }
        if (key == Qt::Key_Left) {
            moveFocus(field, -1);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void ReagentEditor::modify() {
    if (modifyButton_->text() == modifyCaption) {
        // The first press writes nothing and leaves the fields alone, as they may already show the
        // row to change; it also ends an addition that was begun.
        modifyButton_->setText(saveModifyCaption);
        addButton_->setText(addCaption);
        return;
    }
    // The row is looked up at saving, so one chosen after the first press is the one changed.
    // Without a row the button stays in its saving mode, and the user can choose one and press
    // again.
    const int row = list_->currentRow();
    if (row < 0) {
        prompt_.show(QStringLiteral("请选择你要修改的试剂信息记录！"), MessageIcon::Exclamation,
                     Titles::friendlyFullWidth);
        return;
    }
    const Entry e = entry();
    const SaveOutcome outcome =
        ReagentCatalog::update(*db_, list_->grid().text(row, IdColumn).toLongLong(), e);
    prompt_.show(outcome.message);
    // After a failed check the user corrects the fields and saves again.
    if (outcome.failedCheck)
        return;
    if (outcome.ok) {
        // The row is rewritten in place, so it stays listed until the next query even when its new
        // group or state no longer fits the filter.
        GridModel& grid = list_->grid();
        grid.setText(row, NameColumn, e.name);
        grid.setText(row, CodeColumn, e.pinyinCode);
        grid.setText(row, SpecificationColumn, e.specification);
        grid.setText(row, UnitColumn, e.unit);
        grid.setText(row, GroupColumn, e.group);
        // Entry holds just the manufacturer's id; the name comes from the box.
        grid.setText(row, ManufacturerColumn, manufacturer_->currentText());
        grid.setText(row, ApprovalColumn, e.approvalNumber);
        grid.setText(row, BarCodeColumn, e.barCode);
        const bool inUse = e.state != ReagentCatalog::retiredState;
        grid.setText(row, StateColumn, inUse ? inUseText : retiredText);
        // Goes through the number functions so that the cell has the form cellText() gives it, not
        // whatever was typed.
        grid.setText(row, LowerColumn, Format::plainNumber(Format::leadingNumber(e.lowerLimit)));
        grid.setText(row, UpperColumn, Format::plainNumber(Format::leadingNumber(e.upperLimit)));
        colourRow(row, inUse);
    }
    // Reached after success and after a failed write alike; only a failed check keeps the saving
    // mode.
    modifyButton_->setText(modifyCaption);
}

void ReagentEditor::addOrSave() {
    if (addButton_->text() == addCaption) {
        // The first press empties the fields and waits. copyReagent() reaches the same mode
        // without emptying them.
        addButton_->setText(saveAddCaption);
        modifyButton_->setText(modifyCaption);
        clearFields();
        name_->setFocus();
        highlight(name_);
        return;
    }
    qint64 id = 0;
    const SaveOutcome outcome = ReagentCatalog::add(*db_, entry(), &id);
    prompt_.show(outcome.message);
    // After a failed check the user corrects the fields and saves again.
    if (outcome.failedCheck)
        return;
    addButton_->setText(addCaption);
    if (!outcome.ok)
        return;
    // Read back from the database, so the row shows what was stored and not what was typed. If
    // that gives nothing, the list and the tree are left as they were.
    const std::optional<Reagent> added = ReagentCatalog::reagent(*db_, id);
    if (!added)
        return;

    // A new group joins the tree without changing what the list shows.
    if (QTreeWidgetItem* root = tree_->topLevelItem(0)) {
        bool known = false;
        for (int i = 0; i < root->childCount() && !known; ++i)
            known = root->child(i)->text(0) == added->group;
        if (!known) {
            // With the tree silent, the new item cannot be taken for a change of group, which
            // would query the list again and lose the row appended below.
            const QSignalBlocker blocker(tree_);
            new QTreeWidgetItem(root, {added->group});
        }
    }
    GridModel& grid = list_->grid();
    // The count before appending is the new row's index: with 12 rows it is 12, and the number
    // column shows 13. The row is added whether or not the record fits the filter.
    const int row = grid.rowCount();
    grid.appendRow(rowTexts(row, *added));
    colourRow(row, added->inUse());
    showSummary();
    list_->selectRow(row);
    list_->scrollTo(grid.index(row, 0));
}

// Turns the fields into a new record: the other values stay, the changed name renews the pinyin
// code, and the caption makes the next press of the add button save instead of clear. Selecting
// another row before that ends the copy.
void ReagentEditor::copyReagent() {
    name_->setText(QStringLiteral("复制的 ") + name_->text());
    addButton_->setText(saveAddCaption);
}

void ReagentEditor::deleteReagent() {
    const int row = list_->currentRow();
    if (row < 0) {
        prompt_.show(QStringLiteral("请选择你要删除的试剂信息！"), MessageIcon::Exclamation,
                     Titles::friendlyFullWidth);
        return;
    }
    // Read while the row still exists; the question and remove() both use it.
    const QString name = list_->grid().text(row, NameColumn);
    if (prompt_.show(QStringLiteral("你直的要删除〖") + name + QStringLiteral("〗试剂信息吗？"),
                     MessageIcon::Exclamation, Titles::deletion,
                     MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;
    const Outcome outcome =
        ReagentCatalog::remove(*db_, list_->grid().text(row, IdColumn).toLongLong(), name);
    prompt_.show(outcome.message);
    if (outcome.ok) {
        list_->grid().removeDataRow(row);
        // The rows behind the removed one have moved up with their old numbers. After removing
        // index 3, the row numbered 5 stands there and becomes 4; the rows before it need no
        // change.
        for (int r = row; r < list_->dataRowCount(); ++r)
            list_->grid().setText(r, NumberColumn, QString::number(r + 1));
        showSummary();
    }
}

// The reagents that the limit commands act on: those in the list at the moment, as narrowed by
// group, state and search text, and not the whole database.
QList<qint64> ReagentEditor::listedIds() const {
    QList<qint64> ids;
    for (int row = 0; row < list_->dataRowCount(); ++row)
        ids.append(list_->grid().text(row, IdColumn).toLongLong());
    return ids;
}

// Asks for a number, has it confirmed, writes it and changes the cells last, so a cancelled or
// failed command leaves the list as it was.
void ReagentEditor::setAllLimits(Limit limit) {
    const bool upper = limit == Limit::Upper;
    // "上" or "下": the two commands differ in that word, their start value and number kind.
    const QString bound = upper ? QStringLiteral("上") : QStringLiteral("下");
    const std::optional<QString> typed =
        prompt_.input({QStringLiteral("试剂") + bound + QStringLiteral("限值设置窗口"),
                       QStringLiteral("请输入你想设置的试剂") + bound + QStringLiteral("限值"),
                       upper ? QStringLiteral("10") : QStringLiteral("1"),
                       upper ? Prompt::InputKind::Integer : Prompt::InputKind::Decimal});
    if (!typed)
        return;
    const double value = Format::leadingNumber(*typed);
    // One text for the question and the cells, so the user confirms what the list will show.
    const QString shown = Format::plainNumber(value);
    if (prompt_.show(QStringLiteral("所有试剂") + bound + QStringLiteral("限值将设置为:〖") +
                         shown + QStringLiteral("〗,你确定本次操作吗?"),
                     MessageIcon::Information, Titles::friendlyAscii,
                     MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    const bool saved = upper ? ReagentCatalog::setUpperLimits(*db_, listedIds(), value)
                             : ReagentCatalog::setLowerLimits(*db_, listedIds(), value);
    if (!saved) {
        prompt_.show(QStringLiteral("试剂") + bound + QStringLiteral("限值设置失败!"),
                     MessageIcon::Information, Titles::friendlyAscii);
        return;
    }
    for (int row = 0; row < list_->dataRowCount(); ++row)
        list_->grid().setText(row, upper ? UpperColumn : LowerColumn, shown);
    prompt_.show(QStringLiteral("试剂") + bound + QStringLiteral("限值设置成功!"),
                 MessageIcon::Information, Titles::friendlyAscii);
}

void ReagentEditor::clearAllLimits() {
    // Yes is the one answer that goes on; anything else leaves database and list alone.
    if (prompt_.show(QStringLiteral("你是否真的要取消试剂库存上下限报警设置?取消后将有报警提示!"),
                     MessageIcon::None, Titles::friendlyAscii,
                     MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    if (!ReagentCatalog::clearLimits(*db_, listedIds())) {
        prompt_.show(QStringLiteral("取消试剂上下限报警设置失败!"), MessageIcon::Information,
                     Titles::friendlyAscii);
        return;
    }
    // Runs over the same rows as listedIds(), so the cells match what was written without a new
    // query.
    for (int row = 0; row < list_->dataRowCount(); ++row) {
        list_->grid().setText(row, LowerColumn, QStringLiteral("0"));
        list_->grid().setText(row, UpperColumn, QStringLiteral("0"));
    }
    prompt_.show(QStringLiteral("你已成功取消试剂上下限报警设置!"), MessageIcon::Information,
                 Titles::friendlyAscii);
}

void ReagentEditor::openBaseList(int list) {
    auto* window = new BaseListWindow(app_, prompt_, list, this);
    // Connected before the window opens, as the changes are reported while it is in use. A chosen
    // unit or group that is renamed there is no longer found by its text, and its box ends without
    // a choice.
    connect(window, &BaseListWindow::openerListsChanged, this, &ReagentEditor::fillUnitsAndGroups);
    openModal(window);
}

void ReagentEditor::openManufacturers() {
    // The user has already been shown the refusal by then, so nothing more is said here.
    if (!requireRight(prompt_, app_.session, Right::Manufacturers))
        return;
    auto* window = new PartnerWindow(app_, prompt_, PartnerKind::Manufacturer, this);
    // From the first change on the box offers allManufacturers(), where the constructor filled it
    // from manufacturersInUse(). The choice is carried over by its id.
    connect(window, &PartnerWindow::partnersChanged, this,
            [this] { fillManufacturers(ReagentCatalog::allManufacturers(*db_)); });
    openModal(window);
}
