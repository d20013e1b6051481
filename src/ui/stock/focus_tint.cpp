#include "ui/stock/focus_tint.h"

#include <QEvent>
#include <QList>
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

void clear(QWidget* box) {
    paint(box, Qt::white);
}

} // namespace FocusTint
