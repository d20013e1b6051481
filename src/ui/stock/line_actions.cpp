/*
 * Runs the undo and edit actions on the current line of a document panel. Either action copies the
 * line's movement id and name from the panel into a request; LineUndo or LineCorrection then
 * decides whether it goes ahead, calling back for the password and, for an undo, for a
 * confirmation. A finished undo refreshes the panel and emits a signal for the page, while an
 * accepted edit opens a window whose save refreshes the same panel.
 */
#include "ui/stock/line_actions.h"

#include "core/app/app_context.h"
#include "core/stock/line_correction.h"
#include "core/stock/line_undo.h"
#include "core/stock/recorded_line.h"
#include "ui/app/grid_list.h"
#include "ui/app/modal.h"
#include "ui/app/prompt.h"
#include "ui/stock/document_panel.h"
#include "ui/stock/movement_edit_window.h"

#include <QPushButton>

namespace {

constexpr int nameColumn = 2;

} // namespace

LineActions::LineActions(MovementKind kind, AppContext& app, Prompt& prompt, ReagentDatabase& db,
                         DocumentPanel* panel, QPushButton* undoButton, QPushButton* editButton,
                         QWidget* owner)
    : QObject(owner), kind_(kind), app_(app), prompt_(prompt), db_(db), panel_(panel),
      owner_(owner) {
    undoButton->setEnabled(true);
    editButton->setEnabled(true);
    connect(undoButton, &QPushButton::clicked, this, &LineActions::undo);
    connect(editButton, &QPushButton::clicked, this, [this] { edit(false); });
    connect(panel_->list(), &GridList::rowDoubleClicked, this, [this] { edit(true); });
}

std::optional<QString> LineActions::askPassword(const QString& title) {
    return prompt_.input(
        {title, RecordedLine::passwordLabel, QString(), Prompt::InputKind::Masked});
}

void LineActions::undo() {
    LineUndo::Request request;
    request.kind = kind_;
    request.listedLines = panel_->list()->dataRowCount();
    request.movementId = panel_->currentMovementId();
    request.name = panel_->currentCell(nameColumn);
    const LineUndo::Result result = LineUndo::undo(
        db_, app_.session, app_.clock.now(), request,
        [this](const Message& m) { return prompt_.show(m) == MessageAnswer::Ok; },
        [this](const QString& title) { return askPassword(title); });
    // A user who backed out needs no message; the other outcomes bring one to show.
    if (result.step == LineUndo::Step::Declined || result.step == LineUndo::Step::Cancelled)
        return;
    prompt_.show(result.message);
    // Gone is not a success, but it means the list is out of date, so it takes the same refresh
    // and signal as a completed undo.
    if (result.ok || result.step == LineUndo::Step::Gone) {
        panel_->refresh();
        emit undone();
    }
}

void LineActions::edit(bool byDoubleClick) {
    LineCorrection::OpenRequest request;
    request.kind = kind_;
    request.movementId = panel_->currentMovementId();
    request.name = panel_->currentCell(nameColumn);
    request.byDoubleClick = byDoubleClick;
    const LineCorrection::Opening opening = LineCorrection::open(
        db_, app_.session, request, [this](const QString& title) { return askPassword(title); });
    if (opening.step == LineCorrection::OpenStep::Cancelled)
        return;
    if (!opening.ok) {
        prompt_.show(opening.message);
        return;
    }
    // The dereference relies on open() answering ok only for a request that carries a movement id.
    auto* window = new MovementEditWindow(app_, prompt_, kind_, *request.movementId, owner_);
    connect(window, &MovementEditWindow::saved, panel_, &DocumentPanel::refresh);
    openModal(window);
}
