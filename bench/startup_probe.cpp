// Linked into a program (the real main, or an empty window) to time its start: the process
// ends at once when its first window is painted, so the parent's wall time of the process is
// the time to the first shown window.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                std::fflush(nullptr);
                std::_Exit(0);
            }
        }
        return false;
    }
};

void installProbe() {
    QCoreApplication::instance()->installEventFilter(new FirstPaint(QCoreApplication::instance()));
    // A window that never shows is a failure, not a hang.
    QTimer::singleShot(30000, [] { std::_Exit(3); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
