/*
 * Declares the dialog for managing users; the widgets, the database handle and the add mode sit
 * behind state_, so code including this header needs none of their headers.
 */
#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class Prompt;

// "用户及权限管理": the users, their names, passwords and the 28 rights.
class UsersWindow : public QDialog {
    Q_OBJECT
public:
    UsersWindow(AppContext& app, Prompt& prompt, QWidget* parent = nullptr);
    ~UsersWindow() override;

    bool inAddMode() const;

private:
    void fillList();
    void showUser(int row);
    void setAddMode(bool on);
    void addUser();
    void modifyUser();
    void deleteUser();
    QString permissions() const;

    struct State;
    std::unique_ptr<State> state_;
};
