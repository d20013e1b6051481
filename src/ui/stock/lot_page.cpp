/*
 * Runs the lot side of a movement page: it searches lots, lets the user choose one and fills in
 * quantity, amount, date and document number. A search fills listed_ and the grid together, so a
 * grid row is also an index into listed_; choose() copies that lot into chosen_, which supplies
 * the price for the amount, and every new search drops the choice. build() must come first, since
 * it stores the controls and makes the list and document panel the other methods use. Once the
 * handlers are connected, code that sets the date or number blocks the signal and makes the
 * follow-up call itself.
 */
#include "ui/stock/lot_page.h"

#include "core/app/app_context.h"
#include "core/app/cell_table.h"
#include "core/app/formats.h"
#include "core/masterdata/base_lists.h"
#include "core/stock/stock_in.h"
#include "core/stock/stock_in_search.h"
#include "ui/app/grid_list.h"
#include "ui/app/prompt.h"
#include "ui/stock/document_panel.h"
#include "ui/stock/focus_tint.h"
#include "ui/stock/message_focus.h"
#include "ui/stock/quantity_box.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Keys under which the entries of the department and person boxes are read from the base lists.
constexpr qint64 departmentsList = 1;
constexpr qint64 personsList = 2;
// The grid columns that showLotQuantity() rewrites. They must agree with the column order of
// Lots::headers() and of the list's cell().
enum LotColumn { QuantityColumn = 8, AmountColumn = 11 };

// Puts a widget into an empty placeholder of the form.
void place(QWidget* placeholder, QWidget* widget) {
    // A layout constructed on a widget installs itself there, and addWidget() makes the
    // placeholder the widget's parent. A placeholder that already had a layout would not take a
    // second one.
    auto* layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
}

// What one press of "1" proposes: one unit, or the whole lot when less than one is left.
double oneOrLess(double lotQuantity) {
    // A lot of 12 gives 1, a lot of 0.4 gives 0.4.
    return std::min(1.0, lotQuantity);
}

} // namespace

LotPage::LotPage(MovementKind kind, const QString& objectName, AppContext& app, Prompt& prompt,
                 ReagentDatabase& db, QWidget* parent)
    : WorkPage(objectName, parent), app_(app), prompt_(prompt), db_(db), kind_(kind) {}

LotPage::~LotPage() = default;

void LotPage::build(const Controls& controls) {
    c_ = controls;
    lotList_ = new GridList(c_.lotListName, this);
    lotList_->setColumns(Lots::headers(), &app_.settings, c_.lotListKey, Lots::defaultWidths());
    place(c_.lotArea, lotList_);
    documents_ = new DocumentPanel(kind_, db_, app_.settings, this);
    place(c_.documentArea, documents_);
    // Set before the handlers are connected, so no number is proposed yet; enterPage() does that.
    c_.date->setDate(app_.clock.today());

    for (QWidget* box : QList<QWidget*>{c_.date, c_.number, c_.department, c_.person, c_.searchBox,
                                        c_.name, c_.quantity, c_.unit, c_.amount})
        FocusTint::watch(box);
    // Qt calls the filter installed last first, so on these boxes the page sees an event before
    // the tint does.
    for (QObject* watched : QList<QObject*>{c_.department, c_.person, c_.searchBox, c_.quantity})
        watched->installEventFilter(this);

    // Handlers meant for the user: code that fills or sets these controls blocks them.
    connect(c_.date, &QDateEdit::dateChanged, this, &LotPage::proposeNumber);
    connect(c_.number, &QLineEdit::textChanged, documents_, &DocumentPanel::showNumber);
    connect(c_.today, &QPushButton::clicked, this, &LotPage::toToday);
    connect(c_.newNumber, &QPushButton::clicked, this, &LotPage::newNumber);
    connect(c_.searchBox, &QLineEdit::textChanged, this, &LotPage::searchTextChanged);
    connect(lotList_, &GridList::currentRowChanged, this, &LotPage::choose);
    // Needs a chosen lot, not just a valid row. The text is set without blocking, so the amount
    // follows it.
    connect(lotList_, &GridList::rowDoubleClicked, this, [this](int row) {
        if (row >= 0 && row < listed_.size() && chosen_)
            c_.quantity->setText(Format::plainNumber(oneOrLess(chosen_->quantity)));
    });
    connect(c_.quantity, &QuantityBox::textChanged, this, &LotPage::updateAmount);
    connect(documents_, &DocumentPanel::numberPicked, this, &LotPage::numberPicked);
}

void LotPage::enterPage() {
    layOut();
    fillPeople();
    // fillPeople() keeps the earlier picks; entering the page drops them, so chosenText() gives
    // nothing until the user picks again.
    for (QComboBox* box : {c_.department, c_.person}) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(-1);
    }
    // The proposal follows the date the box shows, so a line is never recorded under a
    // number of another day than its own.
    proposeNumber();
    searchLots();
}

void LotPage::layOut() {
    // The form's layouts follow the window; the tree keeps its open or closed state.
}

void LotPage::refillMasterData() {
    fillPeople();
    // Names and units may have changed: the lots are read again (which clears the choice).
    searchLots();
}

void LotPage::fillCombo(QComboBox* box, const QStringList& texts) {
    // The pick is remembered by its text because its index may shift: if an entry is added before
    // the second one, the pick is found again as the third. A text that is gone gives -1, which
    // leaves the box without a pick.
    const QString kept = box->currentIndex() >= 0 ? box->currentText() : QString();
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(texts);
    box->setCurrentIndex(kept.isEmpty() ? -1 : box->findText(kept));
}

void LotPage::fillPeople() {
    fillCombo(c_.department, BaseLists::texts(db_, departmentsList));
    fillCombo(c_.person, BaseLists::texts(db_, personsList));
}

std::optional<QString> LotPage::chosenText(const QComboBox* box) {
    // Tells "nothing picked" apart from an entry whose text is empty.
    if (box->currentIndex() < 0)
        return std::nullopt;
    return box->currentText();
}

void LotPage::searchLots() {
    showLots(Lots::search(db_, StockInSearch::normalised(c_.searchBox->text())));
}

void LotPage::searchTextChanged(const QString& text) {
    // Emptying the box (as its focus does) leaves the list as it is.
    if (!text.isEmpty())
        searchLots();
}

void LotPage::clearChoice() {
    // Reset before updateAmount() runs, which then takes a price of 0. The quantity is emptied
    // with its signal blocked, so the amount is worked out once, at the end.
    chosen_.reset();
    c_.name->clear();
    c_.unit->clear();
    {
        const QSignalBlocker blocker(c_.quantity);
        c_.quantity->setText(QString());
        c_.quantity->setRange(0, 0);
    }
    updateAmount();
}

void LotPage::showLots(Lots::LotList lots, const QColor& colour) {
    // A refilled list has no current row, and the lot chosen before is no longer chosen.
    clearChoice();
    listed_ = std::move(lots);
    // Held until the end of the method, so neither filling the grid nor taking away its current
    // row calls choose().
    const QSignalBlocker blocker(lotList_);
    GridModel& grid = lotList_->grid();
    grid.setTable(std::make_shared<ListTable<Lots::LotList>>(
        listed_, Lots::columnCount, [](const Lots::LotList& lots, qsizetype row, int column) {
            return lots.cell(row, column);
        }));
    // One colour is repeated for every row; an invalid colour leaves the rows as they are.
    if (colour.isValid())
        grid.setRowsForeground(QList<QColor>(grid.rowCount(), colour), Lots::firstColouredColumn,
                               Lots::lastColouredColumn);
    lotList_->selectRow(-1);
}

void LotPage::choose(int row) {
    if (row < 0 || row >= listed_.size())
        return;
    const Lots::Lot lot = listed_.at(row);
    // Set before the quantity text below, because that change calls updateAmount(), which reads
    // the price from here.
    chosen_ = lot;
    QString quantity = Format::plainNumber(lot.quantity);
    bool asked = false;
    // A line dated before its lot was received would give the reagent ledger a negative
    // balance for a while: offer the receipt's date instead.
    const QDate received = Lots::receivedOn(db_, lot.lotId);
    // With the page on 8 May and a lot received on 10 May the question appears. Yes moves the date
    // to 10 May, proposes a number for that day and offers one unit; any other answer keeps the
    // date and the whole lot.
    if (received.isValid() && received > c_.date->date()) {
        asked = true;
        if (prompt_.show(Lots::laterReceiptQuestion(kind_, lot.name, received)) ==
            MessageAnswer::Yes) {
            {
                const QSignalBlocker blocker(c_.date);
                c_.date->setDate(received);
            }
            proposeNumber();
            quantity = QStringLiteral(" ") + Format::plainNumber(oneOrLess(lot.quantity));
        }
    }
    c_.name->setText(lot.name);
    // The range goes first, so the text meets this lot's limits and not the 0 to 0 left by
    // clearChoice(). A lot of 12 allows 1 to 12, a lot of 0.4 just 0.4.
    c_.quantity->setRange(oneOrLess(lot.quantity), lot.quantity);
    c_.quantity->setText(quantity);
    c_.unit->setText(lot.unit);
    if (asked)
        MessageFocus::after(c_.quantity);
    else
        c_.quantity->setFocus();
}

// Corrects the chosen lot in place, because a new search would drop the choice.
void LotPage::showLotQuantity(double quantity) {
    if (!chosen_)
        return;
    chosen_->quantity = quantity;
    const int row = lotList_->currentRow();
    // The current row may no longer be the chosen lot, so the ids are compared; if they differ,
    // only the choice and the quantity box change.
    if (row >= 0 && row < listed_.size() && listed_.lotId(row) == chosen_->lotId) {
        listed_.setQuantity(row, quantity);
        // Read back from listed_ after its quantity was set, so the list and the grid show the
        // same values.
        for (const int column : {QuantityColumn, AmountColumn})
            lotList_->grid().setText(row, column, listed_.cell(row, column));
    }
    c_.quantity->setRange(oneOrLess(quantity), quantity);
    c_.quantity->setText(Format::plainNumber(quantity));
}

void LotPage::updateAmount() {
    const double price = chosen_ ? chosen_->price : 0.0;
    // A quantity of 2.5 at a price of 4 gives 10. A product that is not finite, from an overflow
    // for example, is shown as 0.
    const double amount = StockIn::typedNumber(c_.quantity->text()) * price;
    c_.amount->setText(QStringLiteral("￥") + Format::money(std::isfinite(amount) ? amount : 0.0));
}

void LotPage::afterCommit() {
    documents_->showNumber(c_.number->text());
    // Searches while the text is still in the box, so the user sees the same lots with their new
    // quantities; the box is emptied only afterwards.
    searchLots();
    // The focus empties the search box; the list just read stays.
    {
        const QSignalBlocker blocker(c_.searchBox);
        c_.searchBox->clear();
    }
    MessageFocus::after(c_.searchBox);
    documents_->collapseTree();
}

// textChanged stays silent when the text is the same, so the lines are listed by a direct call:
// exactly once, and also for an unchanged number.
void LotPage::setNumber(const QString& number) {
    {
        const QSignalBlocker blocker(c_.number);
        c_.number->setText(number);
    }
    documents_->showNumber(number);
}

void LotPage::proposeNumber() {
    setNumber(DocumentNumbers::suggest(db_, kind_, c_.date->date()));
}

void LotPage::toToday() {
    {
        // Blocked for the same reason: on a box that already shows today dateChanged would not
        // fire, yet a number is still proposed.
        const QSignalBlocker blocker(c_.date);
        c_.date->setDate(app_.clock.today());
    }
    proposeNumber();
}

void LotPage::newNumber() {
    const DocumentNumbers::Next next = DocumentNumbers::next(db_, kind_, c_.number->text());
    // Without a next number the reason is shown and the box keeps the number it had.
    if (!next.number) {
        prompt_.show(next.refusal);
        return;
    }
    setNumber(*next.number);
}

void LotPage::numberPicked(const QString& number, const QDate& date) {
    if (date.isValid()) {
        // Unblocked, the new date would call proposeNumber() and list a suggested number before
        // the picked one. An invalid date leaves the date box alone.
        const QSignalBlocker blocker(c_.date);
        c_.date->setDate(date);
    }
    setNumber(number);
}

bool LotPage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // Selecting waits for the next turn of the event loop, because the box handles the focus only
    // after this filter and could undo the selection. The box is the timer's context, so nothing
    // runs once it is destroyed.
    case QEvent::FocusIn:
        if (watched == c_.searchBox)
            c_.searchBox->clear();
        else if (watched == c_.quantity)
            QTimer::singleShot(0, c_.quantity, &QAbstractSpinBox::selectAll);
        return false;
    // Just these two boxes lose their tint at once; the others keep it until another watched box
    // gets the focus.
    case QEvent::FocusOut:
        if (watched == c_.searchBox || watched == c_.quantity)
            FocusTint::clear(static_cast<QWidget*>(watched));
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the search box moves on to the quantity, and true keeps the key from the box
        // itself.
        if (watched == c_.searchBox && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            c_.quantity->setFocus();
            return true;
        }
        // The answer of keyPressed() decides whether the box still receives the key: true swallows
        // it.
        return keyPressed(watched, key);
    }
    default:
        return false;
    }
}
