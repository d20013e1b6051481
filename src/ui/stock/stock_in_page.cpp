/*
 * Runs the form on which a receipt is entered and turns what the user does into calls of
 * StockInSearch and StockIn. Group, search text and supplier lead to showReagents, which replaces
 * listed_ and drops the choice; a current row leads to choose, which keeps the reagent in chosen_
 * and fills name, unit and last price. commit gathers the fields into one request, and its result
 * decides between clearing for the next line and moving the focus to the refused field. Where a
 * control's signal would repeat a step, the code blocks it and calls the step itself.
 */
#include "ui/stock/stock_in_page.h"

#include "core/app/app_context.h"
#include "core/app/cell_table.h"
#include "core/app/formats.h"
#include "core/app/read_ahead.h"
#include "core/app/reagent_database.h"
#include "ui/app/grid_list.h"
#include "ui/app/prompt.h"
#include "ui/app/tips.h"
#include "ui/stock/document_output.h"
#include "ui/stock/document_panel.h"
#include "ui/stock/focus_tint.h"
#include "ui/stock/line_actions.h"
#include "ui/stock/message_focus.h"
#include "ui/stock/stock_in_tips.h"
#include "ui_stock_in_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using StockInSearch::SearchClass;

namespace {

const QString allReagents = QStringLiteral("所有试剂");
const QString summaryEnd = QStringLiteral("条试剂信息，选择试剂信息编辑可以增加试剂信息。");
const QString restrictionSection = QStringLiteral("供应商限制");
const QString restrictionKey = QStringLiteral("开启");

enum SearchColumn { CodeColumn = 1, NameColumn = 2 };

constexpr int columnCount = 11;

// Gives the text of one grid cell. Column 0 counts from 1, so row 0 shows 1; it is a position in
// the list, while the reagent's id stands in column 8. A column outside 0 to 10 gives an empty
// text.
QString cellText(const StockInSearch::ReagentList& reagents, qsizetype row, int column) {
    using List = StockInSearch::ReagentList;
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return reagents.text(row, List::PinyinCode);
    case 2:
        return reagents.text(row, List::Name);
    case 3:
        return reagents.text(row, List::Specification);
    case 4:
        return reagents.text(row, List::Unit);
    case 5:
        return reagents.text(row, List::Group);
    case 6:
        return reagents.text(row, List::ApprovalNumber);
    case 7:
        return reagents.text(row, List::ManufacturerName);
    case 8:
        return QString::number(reagents.id(row));
    case 9:
        return reagents.text(row, List::ManufacturerId);
    case 10:
        return reagents.text(row, List::BarCode);
    default:
        return {};
    }
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void focusAfterMessage(QWidget* target) {
    MessageFocus::after(target);
}

void focusAndDrop(QComboBox* box) {
    MessageFocus::dropDown(box);
}

// Puts a widget into an empty placeholder of the form.
void place(QWidget* placeholder, QWidget* widget) {
    auto* layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
}

} // namespace

// setupUi has to run before findControls, which looks the controls up in the finished form. The
// signals are connected last, so the dates set here do not yet propose a number; filling the lists
// from the database is left to setUp.
StockInPage::StockInPage(AppContext& app, Prompt& prompt, ReagentDatabase& db, QWidget* parent)
    : WorkPage(QStringLiteral("页面_试剂入库"), parent), app_(app), prompt_(prompt), db_(db),
      ui_(std::make_unique<Ui::StockInPageForm>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("页面_试剂入库"));
    findControls();

    searchList_ = new GridList(QStringLiteral("高级表格_检索"), this);
    searchList_->setColumns(
        {QStringLiteral("序号"), QStringLiteral("拼音代码"), QStringLiteral("试剂名称"),
         QStringLiteral("规格"), QStringLiteral("单位"), QStringLiteral("组别"),
         QStringLiteral("批准文号"), QStringLiteral("生产厂家"), QStringLiteral("试剂ID"),
         QStringLiteral("厂家ID"), QStringLiteral("条形码")},
        &app_.settings, QStringLiteral("入库试剂信息检索列表"),
        QStringLiteral("38,68,107,81,47,60,83,97,58,58,61"));
    place(findChild<QWidget*>(QStringLiteral("区域_检索列表")), searchList_);
    documents_ = new DocumentPanel(MovementKind::StockIn, db_, app_.settings, this);
    place(findChild<QWidget*>(QStringLiteral("区域_入库单据")), documents_);

    const QDate today = app_.clock.today();
    date_->setDate(today);
    expiry_->setDate(today.addYears(1));
    for (QWidget* box :
         QList<QWidget*>{date_, number_, supplier_, invoice_, searchBox_, name_, batch_, expiry_,
                         quantity_, unit_, price_, amount_, storage_})
        FocusTint::watch(box);
    for (QObject* watched : QList<QObject*>{supplier_, invoice_, searchBox_, batch_, expiry_,
                                            quantity_, price_, storage_})
        watched->installEventFilter(this);
    connectControls();
}

StockInPage::~StockInPage() = default;

// Fills the control pointers, which have no value before this. A name has to match the form's
// object name exactly: findChild gives null otherwise, and the constructor uses the pointers right
// afterwards.
void StockInPage::findControls() {
    const auto edit = [this](const char* name) {
        return findChild<QLineEdit*>(QString::fromUtf8(name));
    };
    const auto combo = [this](const char* name) {
        return findChild<QComboBox*>(QString::fromUtf8(name));
    };
    const auto button = [this](const char* name) {
        return findChild<QPushButton*>(QString::fromUtf8(name));
    };
    date_ = findChild<QDateEdit*>(QStringLiteral("日期框_入库时间"));
    number_ = edit("编辑框_入库单号");
    today_ = button("按钮_转今日");
    newNumber_ = button("按钮_入库新单号");
    supplier_ = combo("组合框_供应商");
    restriction_ = findChild<QCheckBox*>(QStringLiteral("选择框_限定"));
    invoice_ = edit("编辑框_发票号");
    searchBox_ = edit("编辑框_试剂名称拼音");
    name_ = edit("编辑框_试剂名称");
    batch_ = edit("编辑框_试剂批号");
    batchRequired_ = findChild<QCheckBox*>(QStringLiteral("选择框_必输批号"));
    expiry_ = findChild<QDateEdit*>(QStringLiteral("日期框_有效期"));
    quantity_ = edit("编辑框_数量");
    unit_ = edit("编辑框_包装单位");
    price_ = edit("编辑框_单价");
    amount_ = edit("编辑框_价格显示");
    storage_ = combo("组合框_存放地点");
    group_ = combo("组合框_按组别查询");
    summary_ = findChild<QLabel*>(QStringLiteral("标签_试剂信息"));
    commit_ = button("按钮_确定入库");
}

void StockInPage::connectControls() {
    // Handlers meant for the user: code that fills or sets these controls blocks them.
    connect(date_, &QDateEdit::dateChanged, this, &StockInPage::proposeNumber);
    connect(number_, &QLineEdit::textChanged, documents_, &DocumentPanel::showNumber);
    connect(today_, &QPushButton::clicked, this, &StockInPage::toToday);
    connect(newNumber_, &QPushButton::clicked, this, &StockInPage::newNumber);
    connect(supplier_, &QComboBox::activated, this, &StockInPage::supplierChosen);
    connect(restriction_, &QCheckBox::clicked, this, &StockInPage::restrictionToggled);
    connect(searchBox_, &QLineEdit::textChanged, this, &StockInPage::search);
    connect(group_, &QComboBox::activated, this, [this] { listGroup(); });
    connect(searchList_, &GridList::currentRowChanged, this, &StockInPage::choose);
    connect(quantity_, &QLineEdit::textChanged, this, &StockInPage::updateAmount);
    connect(price_, &QLineEdit::textChanged, this, &StockInPage::updateAmount);
    connect(commit_, &QPushButton::clicked, this, &StockInPage::commit);
    connect(documents_, &DocumentPanel::numberPicked, this, &StockInPage::numberPicked);

    connect(findChild<QPushButton*>(QStringLiteral("按钮_打开供应商")), &QPushButton::clicked, this,
            &WorkPage::suppliersRequested);
    connect(findChild<QPushButton*>(QStringLiteral("按钮_打开试剂信息")), &QPushButton::clicked,
            this, &WorkPage::reagentEditorRequested);
    connect(findChild<QPushButton*>(QStringLiteral("按钮_打开存放地点")), &QPushButton::clicked,
            this, [this] { emit baseListRequested(5); });
    new LineActions(MovementKind::StockIn, app_, prompt_, db_, documents_,
                    findChild<QPushButton*>(QStringLiteral("按钮_撤消入库")),
                    findChild<QPushButton*>(QStringLiteral("按钮_修改入库")), this);
    new DocumentOutput(
        MovementKind::StockIn, app_, prompt_, documents_,
        findChild<QPushButton*>(QStringLiteral("按钮_打印入库单")),
        findChild<QPushButton*>(QStringLiteral("超级按钮_导出入库数据")),
        [this] { return number_->text(); }, [this] { return date_->date(); }, this);
}

// Brings the page to its starting state. The fill functions keep an earlier choice, so supplier
// and storage place are cleared after them; the group goes to index 0 before listGroup, because a
// list read ahead is used at that index alone.
void StockInPage::setUp() {
    {
        const QSignalBlocker blocker(restriction_);
        restriction_->setChecked(app_.settings.read(restrictionSection, restrictionKey) ==
                                 QStringLiteral("真"));
    }
    fillSuppliers();
    fillStoragePlaces();
    {
        const QSignalBlocker blocker(supplier_);
        supplier_->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker blocker(storage_);
        storage_->setCurrentIndex(-1);
    }
    // The proposal follows the date the box shows, so a line is never recorded under a
    // number of another day than its own.
    proposeNumber();
    {
        const QSignalBlocker blocker(expiry_);
        expiry_->setDate(app_.clock.today().addYears(1));
    }
    fillGroups();
    {
        const QSignalBlocker blocker(group_);
        group_->setCurrentIndex(0);
    }
    // exchange empties the member, so the list read ahead serves one set-up; a later one reads the
    // database again. Without it listGroup gets nullopt and does the reading.
    listGroup(reagentsAhead_ ? std::optional(std::exchange(reagentsAhead_, nullptr)->take())
                             : std::nullopt);
    Tips::attachIfEnabled(app_.settings, this, stockInTips());
}

// Has to be called before setUp to help it. The function given to ReadAhead works on the database
// it is handed and not on db_. On a server reagentsAhead_ is left alone and setUp reads the list
// itself.
void StockInPage::readReagentsAhead() {
    if (db_.isSqlite())
        reagentsAhead_ = std::make_unique<ReadAhead<StockInSearch::ReagentList>>(
            db_.location(), objectName(),
            [](ReagentDatabase& db) { return StockInSearch::all(db); });
}

void StockInPage::refillMasterData() {
    fillSuppliers();
    fillStoragePlaces();
    fillGroups();
    listGroup();
}

// The supplier is kept by id, so the choice survives a changed name or order. If the id is no
// longer listed, findData gives -1 and no supplier is chosen.
void StockInPage::fillSuppliers() {
    const QVariant kept = supplier_->currentIndex() >= 0 ? supplier_->currentData() : QVariant();
    const QSignalBlocker blocker(supplier_);
    supplier_->clear();
    for (const StockInSearch::Supplier& s : StockInSearch::suppliersInUse(db_))
        supplier_->addItem(s.name, s.id);
    supplier_->setCurrentIndex(kept.isValid() ? supplier_->findData(kept) : -1);
}

void StockInPage::fillStoragePlaces() {
    const QString kept = storage_->currentIndex() >= 0 ? storage_->currentText() : QString();
    const QSignalBlocker blocker(storage_);
    storage_->clear();
    storage_->addItems(StockInSearch::storagePlaces(db_));
    storage_->setCurrentIndex(kept.isEmpty() ? -1 : storage_->findText(kept));
}

void StockInPage::fillGroups() {
    const QString kept = group_->currentText();
    const QSignalBlocker blocker(group_);
    group_->clear();
    group_->addItem(allReagents);
    group_->addItems(StockInSearch::groups(db_));
    // A group that is gone gives -1 from findText, which max turns into 0: the box falls back to
    // all reagents rather than to no entry.
    group_->setCurrentIndex(std::max(0, group_->findText(kept)));
}

void StockInPage::clearChoice() {
    chosen_.reset();
    name_->clear();
    unit_->clear();
}

void StockInPage::showReagents(StockInSearch::ReagentList reagents) {
    // A refilled list has no current row, and the reagent chosen before is no longer chosen.
    clearChoice();
    listed_ = std::move(reagents);
    // Without the blocker a row change during the refill could reach choose, which would pick a
    // reagent and move the focus to the batch box.
    const QSignalBlocker blocker(searchList_);
    searchList_->grid().setTable(
        std::make_shared<ListTable<StockInSearch::ReagentList>>(listed_, columnCount, &cellText));
    searchList_->selectRow(-1);
}

void StockInPage::setSummary(const QString& text) {
    summary_->setText(text);
}

// A list passed in counts only at index 0; with a group chosen it is ignored and the group is
// read. The summary takes its count from listed_, so it has to follow showReagents: 120 reagents
// at index 0 give 〖所有试剂〗共有120 and the fixed ending.
void StockInPage::listGroup(std::optional<StockInSearch::ReagentList> allReagents) {
    const QString group = group_->currentText();
    showReagents(group_->currentIndex() > 0 ? StockInSearch::ofGroup(db_, group)
                 : allReagents              ? *std::move(allReagents)
                                            : StockInSearch::all(db_));
    setSummary(QStringLiteral("〖") + group + QStringLiteral("〗共有") +
               QString::number(listed_.size()) + summaryEnd);
}

std::optional<qint64> StockInPage::supplierId() const {
    if (supplier_->currentIndex() < 0)
        return std::nullopt;
    return supplier_->currentData().toLongLong();
}

// Lists the reagents matching the search box, then selects the row itself if a list of at most one
// holds an exact match. The normalised text decides the class and the query, the typed text the
// exact match.
void StockInPage::search() {
    {
        const QSignalBlocker blocker(group_);
        group_->setCurrentIndex(0);
    }
    const QString typed = searchBox_->text();
    const QString text = StockInSearch::normalised(typed);
    const SearchClass searchClass = StockInSearch::classify(text);
    const StockInSearch::Restriction restriction{restriction_->isChecked(), supplierId()};
    if (searchClass == SearchClass::None) {
        showReagents({});
        if (!restriction.on)
            setSummary(QStringLiteral("含有〖") + text + QStringLiteral("〗的试剂共有0") +
                       summaryEnd);
        return;
    }
    showReagents(StockInSearch::search(db_, text, searchClass, restriction, app_.clock.today()));
    if (listed_.size() > 1)
        return;
    // selectRow is not blocked here, so the row change goes on to choose, which fills the boxes
    // and moves the focus to the batch. The summary is then left alone.
    if (const auto row = StockInSearch::exactMatch(listed_, searchClass, typed)) {
        searchList_->selectRow(*row);
        return;
    }
    setSummary(StockInSearch::className(searchClass) + QStringLiteral("含有〖") +
               (restriction.on ? typed : text) + QStringLiteral("〗的试剂共有") +
               QString::number(listed_.size()) + summaryEnd);
}

void StockInPage::supplierChosen() {
    listSupplierReagents();
    invoice_->setFocus();
}

void StockInPage::listSupplierReagents() {
    const std::optional<qint64> id = supplierId();
    if (!restriction_->isChecked() || !id)
        return;
    showReagents(StockInSearch::fromSupplier(db_, *id, app_.clock.today()));
    setSummary(QStringLiteral("以下是近一年内供应商为〖") + supplier_->currentText() +
               QStringLiteral("〗的试剂信息."));
}

void StockInPage::restrictionToggled(bool on) {
    app_.settings.write(restrictionSection, restrictionKey,
                        on ? QStringLiteral("真") : QStringLiteral("假"));
    search();
}

// Copies the reagent out of listed_, so commit does not depend on the grid. A row of -1, meaning
// no current row, changes nothing.
void StockInPage::choose(int row) {
    if (row < 0 || row >= listed_.size())
        return;
    using List = StockInSearch::ReagentList;
    const qint64 id = listed_.id(row);
    chosen_ = StockIn::ChosenReagent{id, listed_.text(row, List::ManufacturerId),
                                     listed_.text(row, List::Name), listed_.text(row, List::Unit)};
    unit_->setText(chosen_->unit);
    name_->setText(chosen_->name);
    const std::optional<double> last = StockInSearch::lastPrice(db_, id);
    // Setting the price also updates the amount through textChanged. Without an earlier price the
    // box is emptied, so the previous reagent's price does not carry over.
    price_->setText(last ? Format::plainNumber(*last) : QString());
    batch_->setFocus();
}

// For display alone: commit sends the texts of the two boxes, not this product. 3 at 12.5 gives
// 37.5; a product too large for a double becomes infinite and is shown as 0.
void StockInPage::updateAmount() {
    const double amount =
        StockIn::typedNumber(quantity_->text()) * StockIn::typedNumber(price_->text());
    amount_->setText(QStringLiteral("￥") + Format::money(std::isfinite(amount) ? amount : 0.0));
}

// The direct call shows the document even when the number is unchanged, a case in which
// textChanged stays silent.
void StockInPage::setNumber(const QString& number) {
    {
        const QSignalBlocker blocker(number_);
        number_->setText(number);
    }
    documents_->showNumber(number);
}

void StockInPage::proposeNumber() {
    setNumber(DocumentNumbers::suggest(db_, MovementKind::StockIn, date_->date()));
}

// dateChanged is silent if the box already shows today, so the number is proposed by a direct
// call; blocking keeps it to one proposal when the date does change.
void StockInPage::toToday() {
    {
        const QSignalBlocker blocker(date_);
        date_->setDate(app_.clock.today());
    }
    proposeNumber();
}

void StockInPage::newNumber() {
    const DocumentNumbers::Next next =
        DocumentNumbers::next(db_, MovementKind::StockIn, number_->text());
    if (!next.number) {
        prompt_.show(next.refusal);
        return;
    }
    setNumber(*next.number);
}

// The date is set with its signal blocked, as dateChanged would put a proposed number into the box
// before the picked one. An invalid date leaves the date box alone.
void StockInPage::numberPicked(const QString& number, const QDate& date) {
    if (date.isValid()) {
        const QSignalBlocker blocker(date_);
        date_->setDate(date);
    }
    setNumber(number);
}

// Hands the entries over as typed and leaves the checks to StockIn::commit, whose result names the
// step refused. A refusal leaves the entries in place; after a success date, number, supplier,
// invoice, expiry and storage place stay for the next line of the same document.
void StockInPage::commit() {
    StockIn::Request request;
    request.reagent = chosen_;
    request.documentNumber = number_->text();
    request.invoiceNumber = invoice_->text();
    request.date = date_->date();
    request.supplierId = supplierId();
    request.nameText = name_->text();
    request.unitText = unit_->text();
    request.batchNumber = batch_->text();
    request.batchRequired = batchRequired_->isChecked();
    request.expiry = expiry_->date();
    request.quantity = quantity_->text();
    request.price = price_->text();
    if (storage_->currentIndex() >= 0)
        request.storagePlace = storage_->currentText();

    const StockIn::Result result = StockIn::commit(db_, app_.session, request);
    prompt_.show(result.message);
    if (!result.ok) {
        focusAfterRefusal(result.step);
        return;
    }
    documents_->showNumber(number_->text());
    for (QLineEdit* box : {price_, quantity_, name_, batch_})
        box->clear();
    focusAfterMessage(searchBox_);
    {
        // Blocked so that the search runs once, by the call below, whether or not the box held any
        // text.
        const QSignalBlocker blocker(searchBox_);
        searchBox_->clear();
    }
    search();
    // Comes after search, which replaces the list too: in the other order the supplier's reagents
    // would be gone again at once.
    listSupplierReagents();
    documents_->collapseTree();
}

void StockInPage::focusAfterRefusal(StockIn::Step step) {
    switch (step) {
    case StockIn::Step::Supplier:
        focusAndDrop(supplier_);
        break;
    case StockIn::Step::Name:
        focusAfterMessage(searchBox_);
        break;
    case StockIn::Step::Batch:
        focusAfterMessage(batch_);
        break;
    case StockIn::Step::StoragePlace:
        focusAndDrop(storage_);
        break;
    case StockIn::Step::Quantity:
        focusAfterMessage(quantity_);
        break;
    case StockIn::Step::Price:
        focusAfterMessage(price_);
        break;
    default:
        break;
    }
}

// Moves the focus through the entry fields by Enter, Up and Down. Returning true uses the key up,
// so the control does not act on it as well; false passes it on. Focus events are passed on in any
// case.
bool StockInPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Selecting waits for the event loop, because the control's own handling of a mouse press
        // would undo a selection made now. Entering the search box empties the name but keeps
        // chosen_.
        if (watched == price_)
            QTimer::singleShot(0, price_, &QLineEdit::selectAll);
        else if (watched == searchBox_)
            name_->clear();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = isEnter(key);
    const bool up = key == Qt::Key_Up;
    const bool down = key == Qt::Key_Down;
    const auto go = [](QWidget* target) {
        target->setFocus();
        return true;
    };
    if (watched == supplier_) {
        if (up)
            return go(number_);
        if (down)
            return go(invoice_);
    } else if (watched == invoice_) {
        if (enter || down)
            return go(searchBox_);
        if (up) {
            focusAndDrop(supplier_);
            return true;
        }
    } else if (watched == searchBox_) {
        if (up)
            return go(invoice_);
        if (down)
            return go(batch_);
    } else if (watched == batch_) {
        if (enter || down)
            return go(expiry_);
        if (up)
            return go(searchBox_);
    } else if (watched == expiry_) {
        // Up and Down are left to the date box, which steps the date with them, so Enter is the
        // way on from here.
        if (enter)
            return go(quantity_);
    } else if (watched == quantity_) {
        if (enter || down)
            return go(price_);
        if (up)
            return go(expiry_);
    } else if (watched == price_) {
        if (enter || down) {
            focusAndDrop(storage_);
            return true;
        }
        if (up)
            return go(quantity_);
    } else if (watched == storage_) {
        // The last field: Enter commits the receipt, while Up and Down stay with the box to pick a
        // place.
        if (enter) {
            commit();
            return true;
        }
    }
    return false;
}
