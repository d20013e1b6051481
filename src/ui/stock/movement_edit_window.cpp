/*
 * Shows one recorded movement line for correction and saves the fields that may be changed. The
 * constructor opens a database of its own, loads the line and fills a panel for the kind of
 * movement: one for receipts, one shared by issues and write-offs. Saving collects the boxes into
 * a change record, hands it to LineCorrection and shows the answer; success emits saved and closes
 * the window. The widgets, the line and the database are shared through State, where only the
 * boxes of the panel in use are set.
 */
#include "ui/stock/movement_edit_window.h"

#include "core/app/app_context.h"
#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/masterdata/base_lists.h"
#include "core/stock/line_correction.h"
#include "core/stock/scrap.h"
#include "ui/app/date_box.h"
#include "ui/app/prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr qint64 departmentsList = 1;
constexpr qint64 personsList = 2;
constexpr qint64 placesList = 5;

// Returns the widget, so it can be named within the expression that creates it.
template <typename T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLineEdit* readOnly(QLineEdit* box) {
    box->setReadOnly(true);
    return box;
}

// A list of texts with the stored one chosen; a stored text no longer in the list is kept
// as an extra entry, so saving without a change never erases it.
void fillTexts(QComboBox* box, QStringList texts, const QString& stored) {
    if (!stored.isEmpty() && !texts.contains(stored))
        texts.append(stored);
    box->addItems(texts);
    // An empty stored text selects nothing, and chosen() turns that back into an empty text, so an
    // untouched box saves what it was loaded with.
    box->setCurrentIndex(stored.isEmpty() ? -1 : box->findText(stored));
}

QString chosen(const QComboBox* box) {
    return box->currentIndex() < 0 ? QStringLiteral("") : box->currentText();
}

// The minimum date, 1 January 1900, stands for "no date" and cannot be entered as a real one. It
// must be set before the date, because it is also the value given to a line without one.
QDateEdit* dateBox(const QString& name, const QDate& date, bool editable) {
    QDateEdit* box = makeDateBox(nullptr, name, {});
    box->setCalendarPopup(editable);
    box->setMinimumDate(QDate(1900, 1, 1));
    // A line without a date shows an empty box and keeps no date.
    box->setSpecialValueText(QStringLiteral(" "));
    box->setDate(date.isValid() ? date : box->minimumDate());
    box->setReadOnly(!editable);
    return box;
}

// Undoes the substitution of dateBox: the minimum date comes back as an invalid QDate.
QDate dateOf(const QDateEdit* box) {
    return box->date() == box->minimumDate() ? QDate() : box->date();
}

} // namespace

// The widgets belong to their Qt parents, and the pointers here only reach them. Those of the
// panel not built stay null, so each save method may run only for its own kind. The database lives
// as long as the window, because saving uses it again.
struct MovementEditWindow::State {
    AppContext& app;
    Prompt& prompt;
    MovementKind kind;
    qint64 movementId;
    std::unique_ptr<ReagentDatabase> db;
    std::optional<RecordedLine::Values> line;
    QStackedWidget* pages = nullptr;
    // Receipt panel.
    QComboBox* supplier = nullptr;
    QLineEdit* invoice = nullptr;
    QLineEdit* batch = nullptr;
    QDateEdit* expiry = nullptr;
    QLineEdit* quantity = nullptr;
    QLineEdit* price = nullptr;
    QComboBox* place = nullptr;
    // Issue and write-off panel.
    QComboBox* department = nullptr;
    QComboBox* person = nullptr;
    QComboBox* reason = nullptr;
};

MovementEditWindow::MovementEditWindow(AppContext& app, Prompt& prompt, MovementKind kind,
                                       qint64 movementId, QWidget* parent)
    : QDialog(parent), s_(new State{app, prompt, kind, movementId, {}, {}}) {
    const QString caption = LineCorrection::kindText(kind) + QStringLiteral("窗口");
    setObjectName(caption);
    setWindowTitle(caption);
    s_->db = app.openDatabase(caption);
    // Stays empty when the line could not be loaded, which loaded() reports; the panels are then
    // built from default values.
    s_->line = LineCorrection::load(*s_->db, kind, movementId);

    const QString word = DocumentNumbers::kindWord(kind);
    auto* title =
        named(new QLabel(QStringLiteral("当前修改的") + word + QStringLiteral("试剂〖") +
                         (s_->line ? s_->line->reagentName : QString()) + QStringLiteral("〗")),
              QStringLiteral("标签_主标题"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title->setFont(big);
    s_->pages = named(new QStackedWidget, QStringLiteral("高级选择夹1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(s_->pages, 1);
    // The order fixes the page indexes used below: receipts 0, issues and write-offs 1.
    buildStockIn();
    buildIssue();
    s_->pages->setCurrentIndex(kind == MovementKind::StockIn ? 0 : 1);
    setMinimumWidth(460);
}

MovementEditWindow::~MovementEditWindow() = default;

bool MovementEditWindow::loaded() const {
    return s_->line.has_value();
}

void MovementEditWindow::buildStockIn() {
    auto* frame = named(new QFrame, QStringLiteral("外形框_入库"));
    // The frame is added even for another kind, because leaving it out would shift the index of
    // the second page.
    s_->pages->addWidget(frame);
    if (s_->kind != MovementKind::StockIn)
        return;
    const RecordedLine::Values v = s_->line.value_or(RecordedLine::Values{});
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("入库时间："), dateBox(QStringLiteral("日期框1"), v.date, false));
    form->addRow(QStringLiteral("入库单号："),
                 readOnly(named(new QLineEdit(v.number), QStringLiteral("编辑框_入库单号"))));

    s_->supplier = named(new QComboBox, QStringLiteral("组合框_供应商"));
    for (const LineCorrection::Supplier& supplier : LineCorrection::suppliers(*s_->db))
        s_->supplier->addItem(supplier.name, supplier.id);
    // Keeps a stored supplier that is no longer in the list, so that saving without a change does
    // not lose it. If its name is empty too, an id of 7 appears as "供应商ID 7".
    if (v.supplierId && s_->supplier->findData(*v.supplierId) < 0)
        s_->supplier->addItem(v.supplierName.isEmpty()
                                  ? QStringLiteral("供应商ID ") + QString::number(*v.supplierId)
                                  : v.supplierName,
                              *v.supplierId);
    // Looked up by id, so suppliers of the same name are not confused.
    s_->supplier->setCurrentIndex(v.supplierId ? s_->supplier->findData(*v.supplierId) : -1);
    form->addRow(QStringLiteral("供 应 商："), s_->supplier);

    s_->invoice = named(new QLineEdit(v.invoice), QStringLiteral("编辑框_发票号"));
    form->addRow(QStringLiteral("发 票 号："), s_->invoice);
    s_->batch = named(new QLineEdit(v.batch), QStringLiteral("编辑框_试剂批号"));
    form->addRow(QStringLiteral("试剂批号："), s_->batch);
    s_->expiry = dateBox(QStringLiteral("日期框_有效期"), v.expiry, true);
    form->addRow(QStringLiteral("有 效 期："), s_->expiry);
    s_->quantity =
        named(new QLineEdit(Format::plainNumber(v.quantity)), QStringLiteral("编辑框_数量"));
    form->addRow(QStringLiteral("数    量："), s_->quantity);
    form->addRow(QStringLiteral("包装单位："),
                 readOnly(named(new QLineEdit(v.unit), QStringLiteral("编辑框_包装单位"))));
    s_->price = named(new QLineEdit(Format::plainNumber(v.price)), QStringLiteral("编辑框_单价"));
    form->addRow(QStringLiteral("单    价："), s_->price);
    s_->place = named(new QComboBox, QStringLiteral("组合框_存放地点"));
    fillTexts(s_->place, BaseLists::texts(*s_->db, placesList), v.place);
    form->addRow(QStringLiteral("存放地点："), s_->place);

    finishPanel(frame, form, QStringLiteral("超级按钮_确定修改"),
                QStringLiteral("超级按钮_取消退出"), &MovementEditWindow::saveStockIn);
}

void MovementEditWindow::buildIssue() {
    auto* frame = named(new QFrame, QStringLiteral("外形框_入库1"));
    s_->pages->addWidget(frame);
    if (s_->kind == MovementKind::StockIn)
        return;
    const bool scrap = s_->kind == MovementKind::Scrap;
    const QString word = scrap ? QStringLiteral("报损") : QStringLiteral("出库");
    // A line that was not loaded gives empty boxes instead of reading an empty optional.
    const RecordedLine::Values v = s_->line.value_or(RecordedLine::Values{});
    auto* form = new QFormLayout;
    form->addRow(word + QStringLiteral("时间"),
                 dateBox(QStringLiteral("日期框_出库或报损"), v.date, false));
    form->addRow(word + QStringLiteral("单号"),
                 readOnly(named(new QLineEdit(v.number), QStringLiteral("编辑框_出库或报损单号"))));
    form->addRow(word + QStringLiteral("数量"),
                 readOnly(named(new QLineEdit(Format::plainNumber(v.quantity)),
                                QStringLiteral("编辑框_出库或报损数量"))));
    form->addRow(QStringLiteral("单价"), readOnly(named(new QLineEdit(Format::plainNumber(v.price)),
                                                        QStringLiteral("编辑框_出库或报损单价"))));
    form->addRow(QStringLiteral("单位"),
                 readOnly(named(new QLineEdit(v.unit), QStringLiteral("编辑框_出库或报损单位"))));
    s_->department = named(new QComboBox, QStringLiteral("组合框_出库领取部门"));
    fillTexts(s_->department, BaseLists::texts(*s_->db, departmentsList), v.department);
    form->addRow(QStringLiteral("领取部门"), s_->department);
    s_->person = named(new QComboBox, QStringLiteral("组合框_出库领取人员"));
    fillTexts(s_->person, BaseLists::texts(*s_->db, personsList), v.person);
    form->addRow(QStringLiteral("领取人员"), s_->person);
    // Built and filled for issues as well, though hidden there, because saveIssue reads it for
    // both kinds; a stored reason thus passes through unchanged.
    s_->reason = named(new QComboBox, QStringLiteral("组合框_报损原因"));
    fillTexts(s_->reason, Scrap::reasons(), v.reason);
    auto* reasonLabel =
        named(new QLabel(QStringLiteral("报损原因")), QStringLiteral("标签_报损原因"));
    form->addRow(reasonLabel, s_->reason);
    // The label and the box are separate widgets in the form row, so both have to be hidden.
    reasonLabel->setVisible(scrap);
    s_->reason->setVisible(scrap);

    finishPanel(frame, form, QStringLiteral("超级按钮_确定修改出库或报损"),
                QStringLiteral("超级按钮_取消退出1"), &MovementEditWindow::saveIssue);
}

// Completes either panel: the fields above, the buttons below. The save method comes in as a
// member pointer, which ties each panel's button to the method that reads that panel's boxes.
void MovementEditWindow::finishPanel(QFrame* frame, QFormLayout* form, const QString& saveName,
                                     const QString& cancelName,
                                     void (MovementEditWindow::*save)()) {
    auto* saveButton = named(new QPushButton(QStringLiteral("确定修改")), saveName);
    auto* cancelButton = named(new QPushButton(QStringLiteral("取消退出")), cancelName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, save);
    // Leaves without emitting saved, so the document list is not read again.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void MovementEditWindow::saveStockIn() {
    LineCorrection::StockInChange c;
    c.movementId = s_->movementId;
    // With nothing selected, supplierId keeps its default instead of becoming the 0 that an empty
    // item would convert to.
    if (s_->supplier->currentIndex() >= 0)
        c.supplierId = s_->supplier->currentData().toLongLong();
    c.invoice = s_->invoice->text();
    c.batch = s_->batch->text();
    c.expiry = dateOf(s_->expiry);
    // Quantity and price are passed on as typed; this window does not parse them.
    c.quantity = s_->quantity->text();
    c.price = s_->price->text();
    c.place = chosen(s_->place);
    const LineCorrection::Saved result =
        LineCorrection::saveStockIn(*s_->db, s_->app.session, s_->app.clock.now(), c);
    s_->prompt.show(result.message);
    // A refused change leaves the window open with the entries intact, so the user can correct
    // them and try again.
    if (!result.ok)
        return;
    // Emitted before the window closes; LineActions connects it to the panel's refresh.
    emit saved();
    accept();
}

void MovementEditWindow::saveIssue() {
    // Only department, person and reason can be changed here, as the other boxes are read-only.
    // The kind goes along because issues and write-offs share this method.
    LineCorrection::IssueChange c;
    c.kind = s_->kind;
    c.movementId = s_->movementId;
    c.department = chosen(s_->department);
    c.person = chosen(s_->person);
    c.reason = chosen(s_->reason);
    const LineCorrection::Saved result =
        LineCorrection::saveIssue(*s_->db, s_->app.session, s_->app.clock.now(), c);
    s_->prompt.show(result.message);
    // As with receipts, a failure keeps the window and its entries.
    if (!result.ok)
        return;
    emit saved();
    accept();
}
