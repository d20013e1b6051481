#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class Prompt;

// "操作日志": the trail of undone, corrected and batch-issued lines, read only: who changed
// which line and when, with its values before and after, for a period and a filter text.
class AuditLogWindow : public QDialog {
    Q_OBJECT
public:
    AuditLogWindow(AppContext& app, Prompt& prompt, QWidget* parent = nullptr);
    ~AuditLogWindow() override;

    // Lists the records of the period and filter shown.
    void fill();

private:
    struct State;
    std::unique_ptr<State> s_;
};
