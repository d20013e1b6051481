/*
 * Gives a control the focus again after a message box closes, using a short-lived event filter on
 * the whole application that deletes itself when done.
 */
#include "ui/stock/message_focus.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FocusOnActivation : public QObject {
public:
    // The target is also the parent, so its destruction removes the filter and target_ never
    // dangles.
    explicit FocusOnActivation(QWidget* target) : QObject(target), target_(target) {
        qApp->installEventFilter(this);
        // An already active window sends no activation event, so that case is settled here.
        QTimer::singleShot(0, this, [this] {
            if (target_->window()->isActiveWindow())
                settle();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (watched == target_->window())
                QTimer::singleShot(0, this, [this] { settle(); });
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void settle() {
        target_->setFocus();
        deleteLater();
    }

    QWidget* target_;
};

} // namespace

namespace MessageFocus {

void after(QWidget* target) {
    target->setFocus();
    new FocusOnActivation(target);
}

void dropDown(QComboBox* box) {
    box->setFocus();
    box->showPopup();
}

} // namespace MessageFocus
