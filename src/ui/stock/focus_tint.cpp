#include "ui/stock/focus_tint.h"

#include "ui/app/box_colour.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

// Only one box is tinted at a time, so the focus moving on turns just that one white again: a
// style sheet set on a box repolishes it, and doing so for every box of the three pages made
// each press of Tab slow.
class Watcher : public QObject {
public:
    QPointer<QWidget> tinted;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched != tinted) {
            if (tinted)
                BoxColour::paint(tinted, Qt::white);
            tinted = static_cast<QWidget*>(watched);
            BoxColour::paint(tinted, BoxColour::focused());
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
    BoxColour::paint(box, Qt::white);
    box->installEventFilter(&watcher());
}

void clear(QWidget* box) {
    Watcher& w = watcher();
    if (w.tinted == box)
        w.tinted = nullptr;
    BoxColour::paint(box, Qt::white);
}

} // namespace FocusTint
