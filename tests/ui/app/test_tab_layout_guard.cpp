#include "ui/app/tab_layout_guard.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

class TabLayoutGuardTest : public QObject {
    Q_OBJECT
private slots:
    void aPageLabelRepaintsOnlyItself();
    void theTabBarStillRearrangesTheTabs();
    void aPageSizeHintStillReachesTheWindow();
};

namespace {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A window with a guarded tab widget whose one page holds a status line over a button, as the
// query pages show a summary over their list.
struct GuardedPage {
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    QWidget* page = new QWidget;
    QPushButton* button = new QPushButton(QStringLiteral("查询数据"), page);
    QLabel* status = new QLabel(QStringLiteral("请选择查询条件"), page);

    GuardedPage() {
        status->setFixedHeight(30);
        auto* column = new QVBoxLayout(page);
        column->addWidget(status);
        column->addWidget(button, 1);
        tabs->addTab(page, QStringLiteral("查询"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tabs);
        TabLayoutGuard::attach(tabs);
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

void TabLayoutGuardTest::aPageLabelRepaintsOnlyItself() {
    GuardedPage w;
    const PaintCounter buttonPaints(w.button);
    const PaintCounter statusPaints(w.status);
    // A longer text asks for a new layout of the page, as a query's summary does.
    w.status->setText(QStringLiteral("共查询到 1,234 条入库信息，金额总计：¥ 56,789.00"));
    QTRY_VERIFY(statusPaints.paints > 0);
    // The request climbs one level per pass of the event loop before the tab widget sees it.
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
    QCOMPARE(buttonPaints.paints, 0);
}

void TabLayoutGuardTest::theTabBarStillRearrangesTheTabs() {
    GuardedPage w;
    const auto* stack = w.tabs->findChild<QStackedWidget*>();
    QVERIFY(stack);
    const int barBottom = w.tabs->tabBar()->geometry().bottom();
    QFont large = w.tabs->tabBar()->font();
    large.setPixelSize(40);
    w.tabs->tabBar()->setFont(large);
    QTRY_VERIFY(w.tabs->tabBar()->geometry().bottom() > barBottom + 10);
    QVERIFY(stack->geometry().top() > w.tabs->tabBar()->geometry().bottom() - 5);
}

void TabLayoutGuardTest::aPageSizeHintStillReachesTheWindow() {
    GuardedPage w;
    const int before = w.window.minimumSizeHint().height();
    w.button->setMinimumHeight(before + 200);
    QTRY_VERIFY(w.window.minimumSizeHint().height() >= before + 200);
    QTRY_VERIFY(w.window.height() >= before + 200);
}

QTEST_MAIN(TabLayoutGuardTest)
#include "test_tab_layout_guard.moc"
