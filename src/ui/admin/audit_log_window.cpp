/*
 * Shows the audit records of a period in a read-only list with a count below it. The constructor
 * opens the database, builds the controls, connects them and fills the list once. After that, each
 * change of a date, a press of Enter in the filter or a click on the search button runs fill()
 * again. fill() reads the controls afresh each time and replaces the whole list, so no query state
 * is kept between runs.
 */
#include "ui/admin/audit_log_window.h"

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "core/reports/periods.h"
#include "core/stock/audit_log.h"
#include "ui/app/date_box.h"
#include "ui/app/grid_list.h"
#include "ui/app/prompt.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The controls are plain pointers because the dialog owns them through Qt's parent chain once they
// are in its layout; the database connection belongs to this struct.
struct AuditLogWindow::State {
    AppContext& app;
    Prompt& prompt;
    std::unique_ptr<ReagentDatabase> db;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    QLineEdit* filter = nullptr;
    QLabel* count = nullptr;
    GridList* list = nullptr;
};

AuditLogWindow::AuditLogWindow(AppContext& app, Prompt& prompt, QWidget* parent)
    : QDialog(parent), s_(new State{app, prompt, {}}) {
    setObjectName(QStringLiteral("操作日志"));
    setWindowTitle(QStringLiteral("操作日志"));
    // The object name goes along with the request for a connection, so it has to be set before
    // this line.
    s_->db = app.openDatabase(objectName());
    // Read once, so that both date boxes start from the same day even around midnight.
    const QDate today = app.clock.today();
    // The month so far: the changes someone asks about are usually recent.
    s_->from = makeDateBox(nullptr, QStringLiteral("日期框_开始"),
                           Periods::of(Periods::Kind::ThisMonth, today).from);
    s_->to = makeDateBox(nullptr, QStringLiteral("日期框_结束"), today);
    s_->filter = new QLineEdit;
    s_->filter->setObjectName(QStringLiteral("编辑框_检索"));
    s_->filter->setPlaceholderText(QStringLiteral("操作员、试剂名称或拼音代码"));
    auto* search = new QPushButton(QStringLiteral("查询"));
    search->setObjectName(QStringLiteral("按钮_查询"));
    auto* close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("按钮_关闭"));
    s_->count = new QLabel;
    s_->count->setObjectName(QStringLiteral("标签_记录数"));
    s_->list = new GridList(QStringLiteral("高级表格_操作日志"), this);
    s_->list->setColumns(AuditLog::headers(), &app.settings, QStringLiteral("操作日志列表"),
                         QStringLiteral("40,190,70,70,130,100,340,340,60"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("从")));
    top->addWidget(s_->from);
    top->addWidget(new QLabel(QStringLiteral("到")));
    top->addWidget(s_->to);
    top->addWidget(new QLabel(QStringLiteral("检索：")));
    top->addWidget(s_->filter, 1);
    top->addWidget(search);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(s_->count, 1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(s_->list, 1);
    layout->addLayout(bottom);
    resize(1100, 560);

    // The signals are connected after the boxes have their first dates, so setting up the window
    // does not run the query. Typing in the filter alone does not search; it waits for Enter or
    // the button.
    connect(search, &QPushButton::clicked, this, &AuditLogWindow::fill);
    connect(s_->filter, &QLineEdit::returnPressed, this, &AuditLogWindow::fill);
    connect(s_->from, &QDateEdit::dateChanged, this, &AuditLogWindow::fill);
    connect(s_->to, &QDateEdit::dateChanged, this, &AuditLogWindow::fill);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because fill() uses the database, both dates, the filter, the list and the count.
    fill();
}

// Defined here, where State is complete, because the header only declares it and unique_ptr needs
// the full type to delete it.
AuditLogWindow::~AuditLogWindow() = default;

// The cursor shows busy until the method returns, so it covers the query and the filling of the
// grid.
void AuditLogWindow::fill() {
    const BusyCursor busy(s_->prompt);
    // The last day counts whole: the range ends before the next day.
    const QList<AuditLog::Entry> entries =
        AuditLog::list(*s_->db, s_->from->date(), s_->to->date().addDays(1), s_->filter->text());
    QList<QStringList> rows;
    rows.reserve(entries.size());
    // The size before the append gives the running number: the first record gets 1, the second 2.
    for (const AuditLog::Entry& e : entries)
        rows.append(AuditLog::cells(e, static_cast<int>(rows.size()) + 1));
    // The rows are moved away here, so the count below is taken from the entries.
    s_->list->grid().setRows(std::move(rows));
    s_->list->selectRow(-1);
    s_->count->setText(QStringLiteral("共有") + QString::number(entries.size()) +
                       QStringLiteral("条操作记录"));
}
