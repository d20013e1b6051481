#include "ui/app/widget_prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <limits>

namespace {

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
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return message.buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel
                                                              : MessageAnswer::Ok;
    }
}

std::optional<QString> WidgetPrompt::input(const InputRequest& request) {
    bool ok = false;
    QString text;
    switch (request.kind) {
    case InputKind::Text:
    case InputKind::Masked:
        text = QInputDialog::getText(owner(), request.title, request.label,
                                     request.kind == InputKind::Masked ? QLineEdit::Password
                                                                       : QLineEdit::Normal,
                                     request.initial, &ok);
        break;
    case InputKind::Decimal:
        text = QString::number(QInputDialog::getDouble(owner(), request.title, request.label,
                                                       request.initial.toDouble(), 0.0,
                                                       std::numeric_limits<int>::max(), 4, &ok),
                               'g', 12);
        break;
    case InputKind::Integer:
        text = QString::number(QInputDialog::getInt(owner(), request.title, request.label,
                                                    request.initial.toInt(), 0,
                                                    std::numeric_limits<int>::max(), 1, &ok));
        break;
    }
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetPrompt::openFile(const QString& title, const QString& filter, const QString& folder) {
    return QFileDialog::getOpenFileName(owner(), title, folder, filter);
}

QString WidgetPrompt::saveFile(const QString& title, const QString& filter, const QString& folder) {
    return QFileDialog::getSaveFileName(owner(), title, folder, filter);
}

QString WidgetPrompt::chooseFolder(const QString& label) {
    return QFileDialog::getExistingDirectory(owner(), label);
}

void WidgetPrompt::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
