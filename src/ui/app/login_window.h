#pragma once

#include <QWidget>

#include <memory>

struct AppContext;
class ClickableLabel;
class Prompt;
class ReagentDatabase;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The first window: pick a user, type the password, enter. After a successful login it
// only hides, keeping its connection for the rest of the run.
class LoginWindow : public QWidget {
    Q_OBJECT
public:
    LoginWindow(AppContext& app, Prompt& prompt, QWidget* parent = nullptr);
    // On the connection start-up opened and checked, instead of one of its own.
    LoginWindow(AppContext& app, Prompt& prompt, std::unique_ptr<ReagentDatabase> connection,
                QWidget* parent = nullptr);
    ~LoginWindow() override;

    void logIn();

signals:
    void loggedIn();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fillUsers();
    void attachTips();

    AppContext& app_;
    Prompt& prompt_;
    std::unique_ptr<ReagentDatabase> db_;
    QComboBox* users_;
    QLineEdit* password_;
    QLabel* initialPasswordHint_;
    QCheckBox* helpSwitch_;
    QPushButton* loginButton_;
    QPushButton* exitButton_;
    ClickableLabel* dragStrip_;
};
