#include "ui/stock/focus_tint.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

const QColor tint(255, 168, 255);

// A style sheet of the box's own colours date boxes, drop-down lists and line edits alike; a
// palette's base colour does not reach the face of a drop-down list that cannot be typed in.
void paint(QWidget* box, const QColor& colour) {
    box->setStyleSheet(
        QStringLiteral("%1 { background-color: %2; }")
            .arg(QString::fromLatin1(box->metaObject()->className()), colour.name()));
}

// Only one box is tinted at a time, so the focus moving on turns just that one white again: a
// style sheet set on a box repolishes it, and doing so for every box of the three pages made
// each press of Tab slow.
class Watcher : public QObject {
public:
    QPointer<QWidget> tinted;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched != tinted) {
            if (tinted)
                paint(tinted, Qt::white);
            tinted = static_cast<QWidget*>(watched);
            paint(tinted, tint);
        }
        return false;
    }
};

Watcher& watcher() {
    static Watcher instance;
    return instance;
}

} // namespace

namespace FocusTint {

void watch(QWidget* box) {
    paint(box, Qt::white);
    box->installEventFilter(&watcher());
}

void clear(QWidget* box) {
    Watcher& w = watcher();
    if (w.tinted == box)
        w.tinted = nullptr;
    paint(box, Qt::white);
}

} // namespace FocusTint
