#include "ui/stock/focus_tint.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace {

const QColor tint(255, 168, 255);

void paint(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    box->setPalette(palette);
}

class Watcher : public QObject {
public:
    QList<QPointer<QWidget>> boxes;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            for (const QPointer<QWidget>& box : boxes)
                if (box)
                    paint(box, Qt::white);
            paint(static_cast<QWidget*>(watched), tint);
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
    Watcher& w = watcher();
    w.boxes.removeAll(nullptr);
    w.boxes.append(box);
    paint(box, Qt::white);
    box->installEventFilter(&w);
}

} // namespace FocusTint
