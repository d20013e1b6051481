/*
 * Builds a small fixed-size dialog with three masked boxes and hands their texts, together with
 * the session and a database handle, to PasswordChange. The constructor lays out the boxes, opens
 * the database and connects the buttons; after that, a click on the change button runs one attempt
 * through change(). State carries what the two share.
 */
#include "ui/admin/password_window.h"

#include "core/admin/password_change.h"
#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "ui/app/dialog_button.h"
#include "ui/app/prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The boxes are children of the dialog, which deletes them; of these members only the database
// handle is owned here.
struct PasswordWindow::State {
    AppContext& app;
    Prompt& prompt;
    std::unique_ptr<ReagentDatabase> db;
    QLineEdit* current = nullptr;
    QLineEdit* fresh = nullptr;
    QLineEdit* confirmation = nullptr;

    State(AppContext& a, Prompt& p) : app(a), prompt(p) {}
};

PasswordWindow::PasswordWindow(AppContext& app, Prompt& prompt, QWidget* parent)
    : QDialog(parent), state_(std::make_unique<State>(app, prompt)) {
    State& s = *state_;
    setObjectName(QStringLiteral("密码修改窗口"));
    setWindowTitle(QStringLiteral("密码修改"));
    setFixedSize(320, 200);

    const auto addBox = [this](const QString& caption, const QString& name, int y) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(20, y, 90, 26);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setEchoMode(QLineEdit::Password);
        box->setGeometry(114, y, 180, 26);
        return box;
    };
    s.current = addBox(QStringLiteral("原 密 码："), QStringLiteral("编辑框_原密码"), 24);
    s.fresh = addBox(QStringLiteral("新 密 码："), QStringLiteral("编辑框_新密码"), 62);
    s.confirmation =
        addBox(QStringLiteral("新密码确认："), QStringLiteral("编辑框_新密码确认"), 100);

    auto* changeButton =
        makeDialogButton(this, QStringLiteral("按钮_修改密码"), QStringLiteral("修改密码"));
    changeButton->setGeometry(60, 148, 90, 30);
    auto* quit =
        makeDialogButton(this, QStringLiteral("按钮_退出修改"), QStringLiteral("退出修改"));
    quit->setGeometry(170, 148, 90, 30);

    // The object name is the argument here, so setObjectName must already have run.
    s.db = app.openDatabase(objectName());
    if (!s.db->isOpen())
        prompt.show(QStringLiteral("数据库打开失败!"), MessageIcon::Information,
                    Titles::friendlyAscii);

    connect(changeButton, &QPushButton::clicked, this, &PasswordWindow::change);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
}

// Defined here, where State is complete, because unique_ptr cannot delete an incomplete type.
PasswordWindow::~PasswordWindow() = default;

void PasswordWindow::change() {
    State& s = *state_;
    // The texts go on exactly as typed, and the returned message is shown for success and refusal
    // alike; after a refusal the boxes keep their text for another try.
    const Outcome outcome = PasswordChange::change(*s.db, s.app.session, s.current->text(),
                                                   s.fresh->text(), s.confirmation->text());
    s.prompt.show(outcome.message);
    // Typed passwords do not linger once they have done their work.
    if (outcome.ok)
        for (QLineEdit* box : {s.current, s.fresh, s.confirmation})
            box->clear();
}
