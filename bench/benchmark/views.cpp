#include "benchmark/view_registry.h"

#include "benchmark/statement_trace.h"
#include "core/app/app_context.h"
#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/transaction.h"
#include "core/reports/movement_report.h"
#include "core/reports/spreadsheet_export.h"
#include "ui/alerts/statistics_window.h"
#include "ui/alerts/warning_window.h"
#include "ui/app/grid_list.h"
#include "ui/app/main_window.h"
#include "ui/masterdata/base_list_window.h"
#include "ui/masterdata/partner_window.h"
#include "ui/masterdata/reagent_editor.h"
#include "ui/purchasing/purchase_page.h"
#include "ui/reports/movement_query_panel.h"
#include "ui/reports/preview_pages.h"
#include "ui/reports/print_preview.h"
#include "ui/reports/query_page.h"
#include "ui/reports/report_preview.h"
#include "ui/stock/document_panel.h"
#include "ui/stock/quantity_box.h"
#include "ui/stock/scrap_page.h"
#include "ui/stock/stock_in_page.h"
#include "ui/stock/stock_out_page.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <memory>

namespace {

class OpenWindow : public ViewBench {
public:
    OpenWindow(BenchContext& context, WindowFactory create)
        : context_(context), create_(std::move(create)) {}
    void fill() override {
        window_.reset(create_(context_));
        QCoreApplication::processEvents();
    }
    void reset() override {
        window_.reset();
        QCoreApplication::processEvents();
    }

private:
    BenchContext& context_;
    WindowFactory create_;
    std::unique_ptr<QWidget> window_;
};

class ActOnWindow : public ViewBench {
public:
    ActOnWindow(QWidget* window, WindowAction action, WindowAction reset)
        : window_(window), action_(std::move(action)), reset_(std::move(reset)) {
        window_->show();
        QCoreApplication::processEvents();
        if (reset_)
            reset_(*window_);
        QCoreApplication::processEvents();
    }
    void fill() override {
        action_(*window_);
        QCoreApplication::processEvents();
    }
    void reset() override {
        if (reset_)
            reset_(*window_);
        QCoreApplication::processEvents();
    }
    QStringList bareStatements(const QStringList& ranByFill) const override {
        const QVariant named = window_->property(bareStatementsProperty);
        return named.isValid() ? named.toStringList() : ranByFill;
    }

private:
    std::unique_ptr<QWidget> window_;
    WindowAction action_;
    WindowAction reset_;
};

// Each control is searched for once per window: a search through the thousands of objects
// of a page is the benchmark's own work, and a view that names its controls several times
// would otherwise be timed with it (a fifth of a stock view's fill).
template <typename T> T& child(QWidget& window, const char* name) {
    static QHash<std::pair<const QWidget*, QByteArray>, QPointer<QObject>> known;
    QPointer<QObject>& entry = known[{&window, QByteArray(name)}];
    T* found = qobject_cast<T*>(entry.data());
    if (!found) {
        found = window.findChild<T*>(QString::fromUtf8(name));
        entry = found;
    }
    if (!found)
        qFatal("the window has no control %s: update the benchmark's view", name);
    return *found;
}

// The root of a tree, or the view is unavailable.
QTreeWidgetItem& rootOf(QTreeWidget& tree) {
    QTreeWidgetItem* root = tree.topLevelItem(0);
    if (!root)
        throw ViewUnavailable(tree.objectName() + QStringLiteral(" is empty"));
    return *root;
}

// A child of an entry by its position (negative counts from the end), or the view is
// unavailable.
QTreeWidgetItem& childOf(const QTreeWidget& tree, QTreeWidgetItem& entry, int position) {
    const int count = entry.childCount();
    QTreeWidgetItem* found = entry.child(position < 0 ? count + position : position);
    if (!found)
        throw ViewUnavailable(tree.objectName() + QStringLiteral(": 〖") + entry.text(0) +
                              QStringLiteral("〗 has no entries"));
    return *found;
}

QTreeWidgetItem& middleChild(const QTreeWidget& tree, QTreeWidgetItem& entry) {
    return childOf(tree, entry, entry.childCount() / 2);
}

// The child of a tree's root with the given text, else its last child.
QTreeWidgetItem* treeEntry(QTreeWidget& tree, const QString& text) {
    QTreeWidgetItem& root = rootOf(tree);
    for (int i = 0; i < root.childCount(); ++i)
        if (root.child(i)->text(0) == text)
            return root.child(i);
    return &childOf(tree, root, -1);
}

// The child of a tree's root whose key (Qt::UserRole) is given.
QTreeWidgetItem* keyedEntry(QTreeWidget& tree, qint64 key) {
    QTreeWidgetItem& root = rootOf(tree);
    for (int i = 0; i < root.childCount(); ++i)
        if (root.child(i)->data(0, Qt::UserRole).toLongLong() == key)
            return root.child(i);
    throw ViewUnavailable(tree.objectName() + QStringLiteral(" has no entry of key ") +
                          QString::number(key));
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Stands in for the main window around one work page: the page's connection lives here, as
// the main window's does, and is closed only after the page is gone.
class PageHost : public QWidget {
public:
    explicit PageHost(BenchContext& context)
        : db_(context.app.openDatabase(QStringLiteral("主窗口"))), prompt_(context.prompt) {
        resize(1280, 760);
    }
    ~PageHost() override { qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly)); }
    ReagentDatabase& db() { return *db_; }
    Prompt& prompt() { return prompt_; }

private:
    std::unique_ptr<ReagentDatabase> db_;
    Prompt& prompt_;
};

// The stock-in page in its host; entered once (as after a click on its label) when asked.
// A stock-out or scrap page in its host, entered (set up) unless told otherwise.
template <typename Page> WindowFactory lotPage(bool entered) {
    return [entered](BenchContext& c) -> QWidget* {
        auto* host = new PageHost(c);
        auto* page = new Page(c.app, c.prompt, host->db(), host);
        page->resize(host->size());
        host->show();
        if (entered)
            page->setUp();
        return host;
    };
}

WindowFactory stockInPage(bool entered) {
    return [entered](BenchContext& c) -> QWidget* {
        auto* host = new PageHost(c);
        auto* page = new StockInPage(c.app, c.prompt, host->db(), host);
        page->resize(host->size());
        // The receipt whose lines the document list shows: the last one of the history.
        host->setProperty("number", host->db().scalar(QStringLiteral(
                                        "SELECT 单号 FROM 试剂变动 WHERE 变动标志 = '1'"
                                        " ORDER BY 变动ID DESC LIMIT 1")));
        host->show();
        if (entered)
            page->setUp();
        return host;
    };
}

// Picks an entry of a box as the user does: the box changes, then tells its handlers.
void choose(QComboBox& box, int index) {
    box.setCurrentIndex(index);
    emit box.activated(index);
}

// Takes back what the timed saves wrote, all or nothing, so every fill finds the database as
// generated.
void takeBack(ReagentDatabase& db, const QList<std::pair<QString, QVariantList>>& statements) {
    Transaction transaction(db);
    for (const auto& [sql, values] : statements)
        if (!db.execute(sql, values))
            qFatal("the benchmark could not take back a save: %s", qPrintable(db.lastError()));
    if (!transaction.commit())
        qFatal("the benchmark could not take back a save: %s", qPrintable(db.lastError()));
}

// A receipt line saved with the page's 确定入库 button, the form filled beforehand (untimed) as
// the user fills it, the reagent found by its bar code. Every fill saves a new line and lot;
// the reset removes them, so the database stays as generated.
ViewEntry stockInSave() {
    return onWindow(
        utf8("入库"), utf8("入库页 · 保存一行入库"),
        [](BenchContext& c) -> QWidget* {
            QWidget* host = stockInPage(true)(c);
            ReagentDatabase& db = static_cast<PageHost*>(host)->db();
            host->setProperty("lastLine",
                              db.scalar(QStringLiteral("SELECT MAX(变动ID) FROM 试剂变动")));
            const QVariant barCode = db.scalar(QStringLiteral(
                "SELECT MIN(条形码) FROM 试剂信息表 WHERE 条形码 <> '' AND 停用 = '1'"));
            if (barCode.isNull()) {
                delete host;
                throw ViewUnavailable(QStringLiteral("no reagent in use has a bar code"));
            }
            host->setProperty("barCode", barCode);
            return host;
        },
        [](QWidget& w) { child<QPushButton>(w, "按钮_确定入库").click(); },
        [](QWidget& w) {
            ReagentDatabase& db = static_cast<PageHost&>(w).db();
            const QVariant last = w.property("lastLine");
            takeBack(db, {{QStringLiteral("DELETE FROM 库存表 WHERE 入库ID > ?"), {last}},
                          {QStringLiteral("DELETE FROM 试剂变动 WHERE 变动ID > ?"), {last}}});
            choose(child<QComboBox>(w, "组合框_供应商"), 0);
            child<QLineEdit>(w, "编辑框_试剂名称拼音").setText(w.property("barCode").toString());
            child<QLineEdit>(w, "编辑框_试剂批号").setText(QStringLiteral("B2612-01"));
            child<QLineEdit>(w, "编辑框_数量").setText(QStringLiteral("2"));
            child<QLineEdit>(w, "编辑框_单价").setText(QStringLiteral("125.5"));
            choose(child<QComboBox>(w, "组合框_存放地点"), 0);
        });
}

// A regular stock-out line saved with the page's 确定出库 button: half a unit of the first lot
// the page lists, for its first department and person, the form filled beforehand (untimed).
// The reset removes the saved line and gives the lot back what it held, then lists the lots
// again, as entering the page does.
ViewEntry stockOutSave() {
    return onWindow(
        utf8("出库"), utf8("出库页 · 保存一行出库"), lotPage<StockOutPage>(true),
        [](QWidget& w) { child<QPushButton>(w, "超级按钮_常规出库").click(); },
        [](QWidget& w) {
            ReagentDatabase& db = static_cast<PageHost&>(w).db();
            auto* page = w.findChild<StockOutPage*>();
            if (!w.property("lot").isValid()) {
                child<GridList>(w, "高级表格_出库检索").selectRow(0);
                if (!page->chosenLot())
                    throw ViewUnavailable(QStringLiteral("the stock-out page lists no lot"));
                w.setProperty("lot", page->chosenLot()->lotId);
                w.setProperty("held", page->chosenLot()->quantity);
                w.setProperty("lastLine",
                              db.scalar(QStringLiteral("SELECT MAX(变动ID) FROM 试剂变动")));
            }
            takeBack(db, {{QStringLiteral("DELETE FROM 试剂变动 WHERE 变动ID > ?"),
                           {w.property("lastLine")}},
                          {QStringLiteral("UPDATE 库存表 SET 数量 = ? WHERE 入库ID = ?"),
                           {w.property("held"), w.property("lot")}}});
            page->setUp();
            choose(child<QComboBox>(w, "组合框_出库领取部门"), 0);
            choose(child<QComboBox>(w, "组合框_出库领取人员"), 0);
            child<QComboBox>(w, "组合框_出库领取人员").hidePopup();
            child<GridList>(w, "高级表格_出库检索").selectRow(0);
            child<QuantityBox>(w, "编辑框_出库数量").setText(QStringLiteral("0.5"));
        });
}

DocumentPanel& documents(QWidget& w) {
    return *w.findChild<DocumentPanel*>();
}

void closeTree(QWidget& w) {
    if (documents(w).treeOpen())
        documents(w).toggleTree();
}

// The query page in its host, entered once as after a click on its label. The last day of
// the history is looked up here, untimed, for the custom ranges.
WindowFactory queryPage() {
    return [](BenchContext& c) -> QWidget* {
        auto* host = new PageHost(c);
        auto* page = new QueryPage(c.app, c.prompt, host->db(), host);
        page->resize(host->size());
        host->setProperty("lastDay",
                          host->db().scalar(QStringLiteral("SELECT MAX(登记日期) FROM 试剂变动")));
        host->show();
        page->setUp();
        return host;
    };
}

// A conditions query of stock-in lines over a time range: a radio of the page, or the
// custom range over the last day, month or year of the history (the benchmark's today lies
// past its end).
ViewEntry movementQuery(const QString& name, const char* radio, int customDays = 0,
                        const char* kind = "单选框_入库查询") {
    return onWindow(
        utf8("查询"), name, queryPage(),
        [radio, customDays](QWidget& w) {
            if (customDays > 0) {
                const QDate last = w.property("lastDay").toDate();
                child<QDateEdit>(w, "日期框_起始时间").setDate(last.addDays(1 - customDays));
                child<QDateEdit>(w, "日期框_终止时间").setDate(last);
            }
            child<QRadioButton>(w, radio).setChecked(true);
            child<QPushButton>(w, "按钮_确定查询").click();
        },
        // The kind is chosen beforehand, untimed: choosing it prepares its number lists.
        [kind](QWidget& w) {
            auto& kindRadio = child<QRadioButton>(w, kind);
            if (!kindRadio.isChecked())
                kindRadio.click();
        });
}

// A drop-down list of the query page opened, for the kind of movement chosen beforehand.
ViewEntry dropDown(const QString& name, const char* box, const char* kind) {
    return onWindow(
        utf8("查询"), name, queryPage(),
        [box](QWidget& w) { child<QComboBox>(w, box).showPopup(); },
        [box, kind](QWidget& w) {
            if (!child<QRadioButton>(w, kind).isChecked())
                child<QRadioButton>(w, kind).click();
            child<QComboBox>(w, box).hidePopup();
        });
}

// A stock view: its tree item (a detail category's middle child) is chosen; the reset goes
// back to the root, which runs nothing.
ViewEntry stockView(const QString& name, const QString& item, bool detail) {
    const auto tree = [](QWidget& w) -> QTreeWidget& {
        return child<QTreeWidget>(w, "树型框_库存查询");
    };
    const auto prepare = [detail, tree](QWidget& w) {
        child<QRadioButton>(w, "单选框_库存查询").click();
        if (detail)
            child<QTabBar>(w, "高级选择夹_库存查询").setCurrentIndex(1);
        tree(w).setCurrentItem(tree(w).topLevelItem(0));
    };
    return onWindow(
        utf8("查询"), name, queryPage(),
        [item, detail, tree, prepare](QWidget& w) {
            if (tree(w).currentItem() != tree(w).topLevelItem(0))
                prepare(w);
            QTreeWidgetItem* entry = treeEntry(tree(w), item);
            if (detail) {
                entry->setExpanded(true);
                entry = &middleChild(tree(w), *entry);
            }
            tree(w).setCurrentItem(entry);
        },
        prepare);
}

// The general ledger chosen on the query page (untimed), then one of its runs.
ViewEntry generalLedger(const QString& name, const char* summary) {
    return onWindow(
        utf8("账簿"), name, queryPage(),
        [summary](QWidget& w) {
            child<QPushButton>(w, summary ? "按钮_确定查询2" : "按钮_确定查询1").click();
        },
        [summary](QWidget& w) {
            child<QRadioButton>(w, "单选框_总账查询").click();
            // The last full year of the history, or the year up to its last day.
            const QDate last = w.property("lastDay").toDate();
            child<QDateEdit>(w, "日期框_起始时间_总账").setDate(last.addDays(-364));
            child<QDateEdit>(w, "日期框_终止时间_总账").setDate(last);
            auto& years = child<QComboBox>(w, "组合框_查询年度");
            years.setCurrentIndex(std::min(1, years.count() - 1));
            if (summary)
                child<QRadioButton>(w, summary).setChecked(true);
        });
}

// The ledger of the reagent with the most lines over a period entry; the reset chooses the
// tree's root, whose ledger has no line.
ViewEntry reagentLedger(const QString& name, int span) {
    const auto tree = [](QWidget& w) -> QTreeWidget& {
        return child<QTreeWidget>(w, "树型框_试剂台账");
    };
    return onWindow(
        utf8("账簿"), name,
        [](BenchContext& c) -> QWidget* {
            QWidget* host = queryPage()(c);
            host->setProperty("busiest", static_cast<PageHost*>(host)->db().scalar(QStringLiteral(
                                             "SELECT 试剂ID FROM 试剂变动 GROUP BY 试剂ID"
                                             " ORDER BY COUNT(*) DESC, 试剂ID LIMIT 1")));
            child<QRadioButton>(*host, "单选框_试剂台账").click();
            return host;
        },
        [tree](QWidget& w) {
            tree(w).setCurrentItem(keyedEntry(tree(w), w.property("busiest").toLongLong()));
        },
        [tree, span](QWidget& w) {
            child<QComboBox>(w, "组合框_台账周期").setCurrentIndex(span);
            tree(w).setCurrentItem(tree(w).topLevelItem(0));
        });
}

QList<ViewEntry> ledgerViews() {
    return {
        onWindow(
            utf8("账簿"), utf8("总账 · 选择总账查询"), queryPage(),
            [](QWidget& w) { child<QRadioButton>(w, "单选框_总账查询").click(); },
            [](QWidget& w) { child<QRadioButton>(w, "单选框_入库查询").click(); }),
        generalLedger(utf8("总账 · 期间一年"), nullptr),
        generalLedger(utf8("总账 · 按月份汇总一年"), "单选框_按月汇总"),
        generalLedger(utf8("总账 · 按部门汇总一年"), "单选框_按部门汇总"),
        generalLedger(utf8("总账 · 按月份及部门明细汇总一年"), "单选框_按月份及部门明细汇总"),
        onWindow(
            utf8("账簿"), utf8("试剂台账 · 选择试剂台账"), queryPage(),
            [](QWidget& w) { child<QRadioButton>(w, "单选框_试剂台账").click(); },
            [](QWidget& w) { child<QRadioButton>(w, "单选框_入库查询").click(); }),
        reagentLedger(utf8("试剂台账 · 最多变动的试剂建账以来"), 0),
        reagentLedger(utf8("试剂台账 · 最多变动的试剂本年"), 1),
    };
}

QList<ViewEntry> queryViews() {
    QList<ViewEntry> views{
        onWindow(utf8("查询"), utf8("查询页 · 进入页面"), queryPage(),
                 [](QWidget& w) { w.findChild<WorkPage*>()->setUp(); }),
        onWindow(
            utf8("查询"), utf8("查询页 · 选择出库查询"), queryPage(),
            [](QWidget& w) { child<QRadioButton>(w, "单选框_出库查询").click(); },
            [](QWidget& w) { child<QRadioButton>(w, "单选框_入库查询").click(); }),
        // The drop-down of the stock-out numbers: every number of the history, as the
        // settings list them unless a count is set.
        dropDown(utf8("查询页 · 展开出库单号列表"), "组合框_单号查询", "单选框_出库查询"),
        // The reagents that ever moved.
        dropDown(utf8("查询页 · 展开试剂名称列表"), "组合框_试剂名称", "单选框_入库查询"),
        movementQuery(utf8("出入库查询 · 一天"), "单选框_自定义时间", 1),
        movementQuery(utf8("出入库查询 · 一月"), "单选框_自定义时间", 30),
        movementQuery(utf8("出入库查询 · 一年"), "单选框_自定义时间", 365),
        movementQuery(utf8("出入库查询 · 全部"), "单选框_不限时间"),
        movementQuery(utf8("出入库查询 · 出库一月"), "单选框_自定义时间", 30, "单选框_出库查询"),
        movementQuery(utf8("出入库查询 · 出库一年"), "单选框_自定义时间", 365, "单选框_出库查询"),
    };
    for (const char* radio :
         {"单选框_今天", "单选框_本月", "单选框_上月", "单选框_今年", "单选框_去年"})
        views.append(movementQuery(utf8("出入库查询 · ") + utf8(radio).mid(4), radio));
    for (const char* view :
         {"全部库存试剂", "零库存试剂", "将要过期试剂", "已经过期试剂", "超下限试剂", "超上限试剂"})
        views.append(stockView(utf8("库存查询 · ") + utf8(view), utf8(view), false));
    for (const char* view :
         {"按试剂名称查询", "按试剂组别查询", "按存放地点查询", "按供应商查询", "按生产厂家查询"})
        views.append(stockView(utf8("库存查询 · ") + utf8(view), utf8(view), true));
    return views;
}

// The purchase page in its host, entered (suppliers in use and the order history listed) as
// after a click on its label.
WindowFactory purchasePage() {
    return [](BenchContext& c) -> QWidget* {
        auto* host = new PageHost(c);
        auto* page = new PurchasePage(c.app, c.prompt, host->db(), host);
        page->resize(host->size());
        host->show();
        page->setUp();
        return host;
    };
}

// A command of a context menu of the window, as the user clicks it.
QAction& menuCommand(QWidget& window, const char* menu, const char* text) {
    for (QAction* action : child<QMenu>(window, menu).actions())
        if (action->text() == utf8(text))
            return *action;
    qFatal("the menu %s has no command %s: update the benchmark's view", menu, text);
}

QList<ViewEntry> purchaseViews() {
    const QString area = utf8("采购");
    return {
        // Entered again, as after a later click on its label.
        onWindow(area, utf8("采购页 · 进入页面"), purchasePage(),
                 [](QWidget& w) { w.findChild<WorkPage*>()->setUp(); }),
        // The supplier menu's "生成本供应商所有试剂" for the supplier in use that moved the
        // most reagents in the year before today (the command's window), chosen untimed: the
        // longest list a generation gives. The other commands run the same statement and keep
        // only the lines short of stock. Where today lies past the history's end (the
        // generated one ends in mid-2026), the window holds only its last months.
        onWindow(
            area, utf8("采购生成 · 本供应商所有试剂"),
            [](BenchContext& c) -> QWidget* {
                QWidget* host = purchasePage()(c);
                const qint64 busiest =
                    static_cast<PageHost*>(host)
                        ->db()
                        .scalar(QStringLiteral(
                                    "SELECT v.供应商ID FROM 试剂变动 v WHERE v.登记日期 >= ?"
                                    " AND EXISTS (SELECT 1 FROM 供应商 s"
                                    " WHERE s.供应商ID = v.供应商ID AND s.停用 = '使用中')"
                                    " GROUP BY v.供应商ID"
                                    " ORDER BY COUNT(DISTINCT v.试剂ID) DESC, v.供应商ID LIMIT 1"),
                                {Format::sqlDate(c.app.clock.today().addYears(-1))})
                        .toLongLong();
                auto& suppliers = child<QTreeWidget>(*host, "树型框_生成采购订单");
                suppliers.setCurrentItem(keyedEntry(suppliers, busiest));
                return host;
            },
            [](QWidget& w) { menuCommand(w, "采购订单", "生成本供应商所有试剂").trigger(); }),
        // The saved order with the most lines, chosen in the tree of the history tab (the
        // tab chosen untimed); the reset chooses the tree's root, which opens nothing.
        onWindow(
            area, utf8("历史订单 · 打开一单"),
            [](BenchContext& c) -> QWidget* {
                QWidget* host = purchasePage()(c);
                host->setProperty("largest",
                                  static_cast<PageHost*>(host)->db().scalar(QStringLiteral(
                                      "SELECT 订单表ID FROM 采购订单明细 GROUP BY 订单表ID"
                                      " ORDER BY COUNT(*) DESC, 订单表ID LIMIT 1")));
                child<QTabWidget>(*host, "高级选择夹_采购订单").setCurrentIndex(1);
                return host;
            },
            [](QWidget& w) {
                auto& history = child<QTreeWidget>(w, "树型框_采购历史订单");
                history.setCurrentItem(keyedEntry(history, w.property("largest").toLongLong()));
            },
            [](QWidget& w) {
                auto& history = child<QTreeWidget>(w, "树型框_采购历史订单");
                history.setCurrentItem(history.topLevelItem(0));
            }),
    };
}

// The query page listing about 100,000 lines: the stock-out lines of the last 401 days of
// the history (100,075 in the generated one), queried once beforehand, untimed, as the user
// does before printing or exporting them. The print and export views run no statement of
// their own, so the shell times the list's query instead: their ratio is what they cost
// beside reading the rows.
QWidget* hundredThousandLines(BenchContext& c) {
    QWidget* host = queryPage()(c);
    child<QRadioButton>(*host, "单选框_出库查询").click();
    const QDate last = host->property("lastDay").toDate();
    child<QDateEdit>(*host, "日期框_起始时间").setDate(last.addDays(-400));
    child<QDateEdit>(*host, "日期框_终止时间").setDate(last);
    child<QRadioButton>(*host, "单选框_自定义时间").setChecked(true);
    StatementTrace::start();
    child<QPushButton>(*host, "按钮_确定查询").click();
    host->setProperty(bareStatementsProperty, StatementTrace::stop());
    host->setProperty("shortName", c.app.control.organisationShortName);
    return host;
}

// The 导出Excel button once its save dialog has a file name: the sheet of the rows the list
// holds, written by the program's workbook writer to a new file in a temporary folder, events
// processed between blocks of rows as the button's progress does (no dialog shown, the file
// not opened afterwards).
// The movement query panel of a page that listed lines beforehand.
const MovementQueryPanel& listedLines(QWidget& w) {
    const MovementQueryPanel& list = *w.findChild<MovementQueryPanel*>();
    if (!list.description() || list.result().size() == 0)
        throw ViewUnavailable(QStringLiteral("the movement query listed no line"));
    return list;
}

ViewEntry listExport() {
    const auto folder = std::make_shared<QTemporaryDir>();
    const QString path = folder->filePath(QStringLiteral("出库查询.xlsx"));
    return onWindow(
        utf8("导出"), utf8("导出Excel · 100,000行"), hundredThousandLines,
        [folder, path](QWidget& w) {
            const MovementQueryPanel& list = listedLines(w);
            const SpreadsheetExport::Sheet sheet = MovementReport::sheet(
                *list.description(), list.result(), w.property("shortName").toString());
            const SpreadsheetExport::Status status =
                SpreadsheetExport::write(path, sheet, [](qsizetype, qsizetype) {
                    QCoreApplication::processEvents();
                    return true;
                });
            if (status != SpreadsheetExport::Status::Written)
                qFatal("the workbook was not written to %s", qPrintable(path));
        },
        // Each export writes a new file, as to a name the user has just typed.
        [path](QWidget&) { QFile::remove(path); });
}

// The 打印报表 button: the report of the 100,000 lines built and its preview window open with
// the first page painted, as the user sees it. The window is shown without its modal loop
// and closed when the fill ends.
ViewEntry listPreview() {
    return onWindow(utf8("打印"), utf8("打印预览 · 100,000行"), hundredThousandLines,
                    [](QWidget& w) {
                        listedLines(w);
                        Prompt& prompt = static_cast<PageHost&>(w).prompt();
                        int pages = 0;
                        ReportPreview::setViewer([&](const ReportTable& table) {
                            const std::unique_ptr<PrintPreview> preview =
                                ReportPreview::window(prompt, table, &w);
                            preview->show();
                            QCoreApplication::processEvents();
                            pages = preview->pages().paintedPages();
                        });
                        child<QPushButton>(w, "按钮_打印查询报表").click();
                        ReportPreview::setViewer({});
                        if (pages == 0)
                            qFatal("the preview painted no page: update the benchmark's view");
                    });
}

} // namespace

ViewEntry openWindow(const QString& area, const QString& name, WindowFactory create) {
    return {area, name, [create](BenchContext& context) -> std::unique_ptr<ViewBench> {
                return std::make_unique<OpenWindow>(context, create);
            }};
}

ViewEntry onWindow(const QString& area, const QString& name, WindowFactory create,
                   WindowAction action, WindowAction reset) {
    return {area, name, [=](BenchContext& context) -> std::unique_ptr<ViewBench> {
                return std::make_unique<ActOnWindow>(create(context), action, reset);
            }};
}

QList<ViewEntry> allViews() {
    const QString master = utf8("基础资料");
    const WindowFactory reagentEditor = [](BenchContext& c) {
        return new ReagentEditor(c.app, c.prompt);
    };
    const WindowFactory suppliers = [](BenchContext& c) {
        return new PartnerWindow(c.app, c.prompt, PartnerKind::Supplier);
    };
    const WindowFactory makers = [](BenchContext& c) {
        return new PartnerWindow(c.app, c.prompt, PartnerKind::Manufacturer);
    };

    QList<ViewEntry> views{
        // What a login is followed by: the frame with its five pages, the stock-in page set
        // up, and the warnings that open over it at start.
        openWindow(utf8("启动"), utf8("登录后主窗口"),
                   [](BenchContext& c) { return new MainWindow(c.app, c.prompt); }),
        openWindow(master, utf8("试剂信息编辑 · 打开"), reagentEditor),
        onWindow(
            master, utf8("试剂信息编辑 · 选择组别(生化类)"), reagentEditor,
            [](QWidget& w) {
                auto& tree = child<QTreeWidget>(w, "树型框_试剂信息");
                tree.setCurrentItem(treeEntry(tree, utf8("生化类")));
            },
            [](QWidget& w) {
                auto& tree = child<QTreeWidget>(w, "树型框_试剂信息");
                tree.setCurrentItem(tree.topLevelItem(0));
            }),
        onWindow(
            master, utf8("试剂信息编辑 · 检索键入一字"), reagentEditor,
            [](QWidget& w) { QTest::keyClicks(&child<QLineEdit>(w, "编辑框_拼音检索"), "J"); },
            [](QWidget& w) {
                auto& filter = child<QLineEdit>(w, "编辑框_拼音检索");
                const QSignalBlocker blocker(filter);
                filter.clear();
            }),
        openWindow(master, utf8("供应商窗口 · 打开"), suppliers),
        openWindow(master, utf8("厂商窗口 · 打开"), makers),
        onWindow(
            master, utf8("供应商窗口 · 选择一个供应商"), suppliers,
            [](QWidget& w) {
                auto& tree = child<QTreeWidget>(w, "树型框1");
                tree.setCurrentItem(&middleChild(tree, rootOf(tree)));
            },
            [](QWidget& w) {
                auto& tree = child<QTreeWidget>(w, "树型框1");
                tree.setCurrentItem(tree.topLevelItem(0));
            }),
        openWindow(master, utf8("基础资料设置 · 打开人员名单"),
                   [](BenchContext& c) { return new BaseListWindow(c.app, c.prompt, 2); }),
        onWindow(
            master, utf8("基础资料设置 · 选择科室部门"),
            [](BenchContext& c) { return new BaseListWindow(c.app, c.prompt, 0); },
            [](QWidget& w) {
                auto& tree = child<QTreeWidget>(w, "树型框_资料设置");
                tree.setCurrentItem(&childOf(tree, rootOf(tree), 0));
            },
            [](QWidget& w) {
                auto& tree = child<QTreeWidget>(w, "树型框_资料设置");
                tree.setCurrentItem(tree.topLevelItem(0));
            }),
    };

    const QString stockIn = utf8("入库");
    views += {
        onWindow(stockIn, utf8("入库页 · 进入页面"), stockInPage(false),
                 [](QWidget& w) { w.findChild<WorkPage*>()->setUp(); }),
        onWindow(
            stockIn, utf8("入库页 · 检索键入一字"), stockInPage(true),
            [](QWidget& w) { QTest::keyClicks(&child<QLineEdit>(w, "编辑框_试剂名称拼音"), "J"); },
            [](QWidget& w) {
                auto& search = child<QLineEdit>(w, "编辑框_试剂名称拼音");
                const QSignalBlocker blocker(search);
                search.clear();
            }),
        stockInSave(),
        // Data entry moves from box to box many times a line; each move repaints the boxes
        // whose focus colour changes.
        onWindow(
            stockIn, utf8("入库页 · 焦点移到下一格"), stockInPage(true),
            [](QWidget& w) { child<QLineEdit>(w, "编辑框_试剂批号").setFocus(); },
            [](QWidget& w) { child<QLineEdit>(w, "编辑框_发票号").setFocus(); }),
        onWindow(
            stockIn, utf8("入库页 · 当前入库单列表"), stockInPage(true),
            [](QWidget& w) {
                child<QLineEdit>(w, "编辑框_入库单号").setText(w.property("number").toString());
            },
            [](QWidget& w) {
                auto& number = child<QLineEdit>(w, "编辑框_入库单号");
                const QSignalBlocker blocker(number);
                number.clear();
            }),
        onWindow(
            stockIn, utf8("入库页 · 打开单号树"), stockInPage(true),
            [](QWidget& w) { documents(w).toggleTree(); }, closeTree),
        onWindow(
            stockIn, utf8("入库页 · 单号树展开一年(2025)"), stockInPage(true),
            [](QWidget& w) {
                auto& tree = child<QTreeWidget>(w, "树型框_入库单号扩展");
                treeEntry(tree, utf8("2025年"))->setExpanded(true);
            },
            [](QWidget& w) {
                // A fresh tree, its years not yet opened.
                closeTree(w);
                documents(w).toggleTree();
            }),
        onWindow(
            stockIn, utf8("入库页 · 单号树展开一月(2025年12月)"), stockInPage(true),
            [](QWidget& w) {
                auto& tree = child<QTreeWidget>(w, "树型框_入库单号扩展");
                childOf(tree, *treeEntry(tree, utf8("2025年")), -1).setExpanded(true);
            },
            [](QWidget& w) {
                closeTree(w);
                documents(w).toggleTree();
                auto& tree = child<QTreeWidget>(w, "树型框_入库单号扩展");
                treeEntry(tree, utf8("2025年"))->setExpanded(true);
            }),
    };

    const QString stockOut = utf8("出库");
    const QString scrap = utf8("报损");
    const auto clearSearch = [](const char* name) {
        return [name](QWidget& w) {
            auto& search = child<QLineEdit>(w, name);
            const QSignalBlocker blocker(search);
            search.clear();
        };
    };
    views += {
        onWindow(stockOut, utf8("出库页 · 进入页面"), lotPage<StockOutPage>(false),
                 [](QWidget& w) { w.findChild<WorkPage*>()->setUp(); }),
        stockOutSave(),
        onWindow(
            stockOut, utf8("出库页 · 检索键入一字"), lotPage<StockOutPage>(true),
            [](QWidget& w) {
                QTest::keyClicks(&child<QLineEdit>(w, "编辑框_出库试剂拼音检索"), "J");
            },
            clearSearch("编辑框_出库试剂拼音检索")),
        // Batch mode (its receipt box is filled on page entry, with every stock-in number);
        // then the lines of the newest receipt with what remains of each.
        onWindow(
            stockOut, utf8("出库页 · 切换批量出库模式"), lotPage<StockOutPage>(true),
            [](QWidget& w) { choose(child<QComboBox>(w, "组合框_出库模式"), 1); },
            [](QWidget& w) { choose(child<QComboBox>(w, "组合框_出库模式"), 0); }),
        onWindow(
            stockOut, utf8("出库页 · 批量出库选择入库单"),
            [](BenchContext& c) -> QWidget* {
                QWidget* host = lotPage<StockOutPage>(true)(c);
                choose(child<QComboBox>(*host, "组合框_出库模式"), 1);
                return host;
            },
            [](QWidget& w) { choose(child<QComboBox>(w, "组合框_批量出库"), 0); }, nullptr),
        onWindow(scrap, utf8("报损页 · 进入页面"), lotPage<ScrapPage>(false),
                 [](QWidget& w) { w.findChild<WorkPage*>()->setUp(); }),
        onWindow(scrap, utf8("报损页 · 近效试剂"), lotPage<ScrapPage>(true),
                 [](QWidget& w) { child<QPushButton>(w, "超级按钮_检索将过期试剂").click(); }),
        onWindow(scrap, utf8("报损页 · 过期试剂"), lotPage<ScrapPage>(true),
                 [](QWidget& w) { child<QPushButton>(w, "超级按钮_检索已过期试剂1").click(); }),
    };

    views += queryViews();
    views += ledgerViews();
    views += {openWindow(utf8("预警"), utf8("有效期与库存预警"),
                         [](BenchContext& c) { return new WarningWindow(c.app, c.prompt); }),
              openWindow(utf8("统计"), utf8("统计概览"),
                         [](BenchContext& c) { return new StatisticsWindow(c.app, c.prompt); })};
    views += purchaseViews();
    views.append(listPreview());
    views.append(listExport());
    return views;
}
