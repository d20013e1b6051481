#pragma once

#include "core/stock/document_numbers.h"

#include <QDialog>

#include <memory>

struct AppContext;
class Prompt;
class QFormLayout;
class QFrame;

// The window that corrects one recorded line: a receipt's batch, expiry, storage place,
// invoice, supplier, quantity and price, or an issue's or write-off's department, person
// and reason. It opens its own connection and reads the line itself.
class MovementEditWindow : public QDialog {
    Q_OBJECT
public:
    MovementEditWindow(AppContext& app, Prompt& prompt, MovementKind kind, qint64 movementId,
                       QWidget* parent = nullptr);
    ~MovementEditWindow() override;

    // Whether the line could be read (a line undone meanwhile gives an empty window).
    bool loaded() const;

signals:
    void saved();

private:
    void buildStockIn();
    void buildIssue();
    // Puts the form and its 确定修改 / 取消退出 buttons into the panel's frame.
    void finishPanel(QFrame* frame, QFormLayout* form, const QString& saveName,
                     const QString& cancelName, void (MovementEditWindow::*save)());
    void saveStockIn();
    void saveIssue();

    struct State;
    std::unique_ptr<State> s_;
};
