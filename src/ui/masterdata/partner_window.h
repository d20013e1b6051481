#pragma once

#include "core/masterdata/partners.h"

#include <QDialog>

#include <memory>

struct AppContext;
class Prompt;
class QTreeWidgetItem;

// One window for both kinds of business partner: manufacturers and suppliers.
class PartnerWindow : public QDialog {
    Q_OBJECT
public:
    enum class Opener { MainWindow, ReagentEditor };

    PartnerWindow(AppContext& app, Prompt& prompt, PartnerKind kind, Opener opener,
                  QWidget* parent = nullptr);
    ~PartnerWindow() override;

signals:
    // After every successful add, modify or delete: the opener refills its partner list.
    void partnersChanged();

private:
    void rebuildTree();
    qint64 selectedId() const;
    void showEntry(QTreeWidgetItem* item);
    void showPicture(int index);
    void importPicture(int index);
    void clearPicture(int index);
    void previewPicture(int index);
    PartnerRecord record() const;
    void finish(const Outcome& outcome);
    void addEntry();
    void modifyEntry();
    void deleteEntry();

    struct State;
    std::unique_ptr<State> state_;
};
