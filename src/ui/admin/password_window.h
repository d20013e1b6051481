#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class Prompt;

// "密码修改": the logged-in user changes his own login password.
class PasswordWindow : public QDialog {
    Q_OBJECT
public:
    PasswordWindow(AppContext& app, Prompt& prompt, QWidget* parent = nullptr);
    ~PasswordWindow() override;

private:
    void change();

    struct State;
    std::unique_ptr<State> state_;
};
