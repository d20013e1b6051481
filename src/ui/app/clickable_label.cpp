/*
 * Turns left-button events into clicked and doubleClicked signals or, with dragging on, into moves
 * of the whole window; every handler then passes the event on to QLabel.
 */
#include "ui/app/clickable_label.h"

#include <QMouseEvent>
#include <QWindow>

ClickableLabel::ClickableLabel(const QString& objectName, const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setObjectName(objectName);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragsWindow_) {
        // The window manager moves the window where it can; elsewhere we follow the mouse.
        QWindow* handle = window()->windowHandle();
        if (!handle || !handle->startSystemMove()) {
            dragging_ = true;
            // With the pointer at (510, 320) and the frame at (500, 300) the offset is (10, 20);
            // subtracting it on each move keeps the same spot under the pointer.
            grabOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
        }
    }
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - grabOffset_);
    QLabel::mouseMoveEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Saved before the reset, so that the release ending a manual drag does not count as a click.
    const bool wasDragging = dragging_;
    dragging_ = false;
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        !wasDragging)
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}
