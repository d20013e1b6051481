#pragma once

#include "core/app/rights.h"
#include "core/masterdata/partners.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

struct AppContext;
class ClickableLabel;
class Prompt;
class ReagentDatabase;
class StockInPage;
template <typename Result> class ReadAhead;
namespace Warnings {
struct Opening;
}
class WorkPage;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;

// The frame around the five work pages: its own title bar with the page labels and the
// settings menu, the status bar, the tray icon and the way out of the program.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The page last chosen by a title-bar label; Settings after the settings label.
    enum Page { NoPage = 0, StockIn, StockOut, Scrap, Purchase, Query, Settings };

    MainWindow(AppContext& app, Prompt& prompt, QWidget* parent = nullptr);
    ~MainWindow() override;

    int currentPage() const { return currentPage_; }
    // "最大化" or "原始".
    QString windowStateText() const {
        return maximised_ ? QStringLiteral("最大化") : QStringLiteral("原始");
    }
    QMenu* settingsMenu() const { return settingsMenu_; }
    WorkPage* page(Page page) const;

    void choosePage(Page page);
    void toggleMaximise();
    void minimiseToTray();
    void restoreFromTray();
    void requestExit();
    void changePassword();
    // The master-data windows, opened from the menu or from a page's "*" button;
    // preselectedList 0 keeps the list chosen last.
    void openPartners(PartnerKind kind);
    void openBaseLists(int preselectedList);
    void openReagentEditor();

signals:
    // The program is to end with exit code 0; the window is already closed.
    void programEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTitleBar();
    void buildStatusBar();
    void buildMenu();
    StockInPage* newStockInPage();
    QAction* addAction(QMenu* menu, const QString& name, std::function<void()> handler);
    QAction* addGuardedAction(QMenu* menu, const QString& name, Right right,
                              std::function<void()> opener);
    void styleLabels(ClickableLabel* highlighted);
    void setUpCurrentPage();
    void layOutCurrentPage();
    void attachStatusTips();
    void layOut();
    void refreshTimeLabel();
    void placeMaximised();
    void placeOriginal();
    void endProgram();
    void refillMasterData();
    // The warning window by itself after login, when switched on and a lot needs attention.
    void openStartupWarning();

    AppContext& app_;
    Prompt& prompt_;
    std::unique_ptr<ReagentDatabase> db_;
    // The warnings that open by themselves after login, read while the pages are built.
    std::unique_ptr<ReadAhead<Warnings::Opening>> startupWarnings_;
    int currentPage_ = NoPage;
    bool maximised_ = true;
    bool ending_ = false;

    QFrame* titleBar_;
    QLabel* icon_;
    QList<ClickableLabel*> pageLabels_;
    QPushButton* minimiseButton_;
    QPushButton* restoreButton_;
    QPushButton* closeButton_;
    ClickableLabel* dragStrip_;
    QList<QLabel*> titleBackgrounds_;
    QLabel* leftStrip_;
    QLabel* rightStrip_;
    QFrame* pageFrame_;
    QTabWidget* pages_;
    QList<WorkPage*> workPages_;
    QFrame* statusBar_;
    ClickableLabel* userLabel_;
    ClickableLabel* hintLabel_;
    ClickableLabel* timeLabel_;
    QList<QLabel*> statusBackgrounds_;
    QMenu* settingsMenu_;
    QMenu* trayMenu_;
    QSystemTrayIcon* tray_ = nullptr;
};
