#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class Prompt;

// "软件设置": organisation short name, reminder days and switches, query counts, the reset
// to initial settings, and the data-management page with backup and restore.
class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    enum PageIndex { Initial = 0, DataManagement, Expiry, About, Organisation };

    OptionsWindow(AppContext& app, Prompt& prompt, QWidget* parent = nullptr);
    ~OptionsWindow() override;

    int currentPage() const;
    void choosePage(int page);

signals:
    // The data were restored and every connection is closed: the program must end now,
    // without the questions of a normal exit.
    void restored();

private:
    void buildOrganisationPage(QWidget* page);
    void buildExpiryPage(QWidget* page);
    void buildInitialPage(QWidget* page);
    void buildDataPage(QWidget* page);
    void buildAboutPage(QWidget* page);
    void loadValues();
    void refreshBackupPage();
    void setShortName();
    void setReminderDays();
    void setQueryCounts();
    void resetToInitial();
    void chooseBackupFolder();
    void backUp();
    void chooseRestoreFile();
    void restore();

    struct State;
    std::unique_ptr<State> state_;
};
