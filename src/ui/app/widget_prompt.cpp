/*
 * Answers each Prompt call with a Qt dialog that runs its own event loop, so the caller waits for
 * the result. owner() picks the parent window anew at each call. Messages and input requests are
 * translated into Qt's settings before the dialog runs, and the result is translated back into the
 * program's own types afterwards.
 */
#include "ui/app/widget_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <limits>

namespace {

// An open modal window comes before the active one, so that a box raised from a dialog belongs to
// that dialog. The result is null when the program has no active window, and the box then has no
// parent.
QWidget* owner() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer WidgetPrompt::show(const Message& message) {
    QMessageBox box(owner());
    box.setIcon(iconOf(message.icon));
    box.setWindowTitle(message.title.isEmpty() ? Titles::defaultTitle : message.title);
    // The message is const and replace() works in place, so the line ends are changed in a copy.
    QString text = message.text;
    box.setText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    switch (message.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The program speaks Chinese; so do its buttons.
    const std::pair<QMessageBox::StandardButton, const char16_t*> captions[] = {
        {QMessageBox::Ok, u"确定"},
        {QMessageBox::Cancel, u"取消"},
        {QMessageBox::Yes, u"是(&Y)"},
        {QMessageBox::No, u"否(&N)"}};
    // The buttons exist only once setStandardButtons() has run, so captions come after it.
    // button() gives null for those the box does not have: an OkCancel box passes over Yes and No.
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QString::fromUtf16(caption));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    // Ok ends up here, as does any result not named above; only a YesNoCancel box turns that into
    // Cancel.
    default:
        return message.buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel
                                                              : MessageAnswer::Ok;
    }
}

// Nothing means cancelled; an accepted empty text comes back as an empty string, so callers can
// tell the two apart.
std::optional<QString> WidgetPrompt::input(const InputRequest& request) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.label);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    switch (request.kind) {
    case InputKind::Text:
    case InputKind::Masked:
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextEchoMode(request.kind == InputKind::Masked ? QLineEdit::Password
                                                                 : QLineEdit::Normal);
        dialog.setTextValue(request.initial);
        break;
    case InputKind::Decimal:
        dialog.setInputMode(QInputDialog::DoubleInput);
        // Range and decimals are set before the value, because the spin box clamps and rounds a
        // value when it is set.
        dialog.setDoubleRange(0.0, std::numeric_limits<int>::max());
        dialog.setDoubleDecimals(4);
        // An initial text that is no number converts to 0, so the field then starts at 0.
        dialog.setDoubleValue(request.initial.toDouble());
        break;
    case InputKind::Integer:
        dialog.setInputMode(QInputDialog::IntInput);
        dialog.setIntRange(0, std::numeric_limits<int>::max());
        dialog.setIntValue(request.initial.toInt());
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    switch (request.kind) {
    case InputKind::Decimal:
        // Twelve significant digits without trailing zeros: 2.5000 comes back as "2.5", and the
        // smallest step, 0.0001, still prints without an exponent.
        return QString::number(dialog.doubleValue(), 'g', 12);
    case InputKind::Integer:
        return QString::number(dialog.intValue());
    default:
        return dialog.textValue();
    }
}

QString WidgetPrompt::openFile(const QString& title, const QString& filter, const QString& folder) {
    // Qt takes the folder before the filter, the reverse of this interface.
    return QFileDialog::getOpenFileName(owner(), title, folder, filter);
}

QString WidgetPrompt::saveFile(const QString& title, const QString& filter, const QString& folder) {
    return QFileDialog::getSaveFileName(owner(), title, folder, filter);
}

QString WidgetPrompt::chooseFolder(const QString& label) {
    return QFileDialog::getExistingDirectory(owner(), label);
}

// Override cursors form a stack, so each true needs one matching false; nested BusyCursor guards
// keep the wait cursor until the outermost ends.
void WidgetPrompt::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
