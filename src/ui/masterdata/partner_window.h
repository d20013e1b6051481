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
    PartnerWindow(AppContext& app, Prompt& prompt, PartnerKind kind, QWidget* parent = nullptr);
    ~PartnerWindow() override;

signals:
    // After every successful add, modify or delete; whoever opened the window decides what
    // to refill by what it connects here.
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
