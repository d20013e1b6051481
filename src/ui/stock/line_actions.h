#pragma once

#include "core/stock/document_numbers.h"

#include <QObject>

struct AppContext;
class DocumentPanel;
class Prompt;
class QPushButton;
class ReagentDatabase;

// The undo and edit buttons of a movement page and the double click on its document list:
// both act on the current line of the list, after the user's password.
class LineActions : public QObject {
    Q_OBJECT
public:
    LineActions(MovementKind kind, AppContext& app, Prompt& prompt, ReagentDatabase& db,
                DocumentPanel* panel, QPushButton* undoButton, QPushButton* editButton,
                QWidget* owner);

    void undo();
    void edit(bool byDoubleClick = false);

signals:
    // A line was undone: the page reads its lots again.
    void undone();

private:
    std::optional<QString> askPassword(const QString& title);

    MovementKind kind_;
    AppContext& app_;
    Prompt& prompt_;
    ReagentDatabase& db_;
    DocumentPanel* panel_;
    QWidget* owner_;
};
