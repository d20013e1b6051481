/*
 * An event filter compares the tab widget's present arrangement with the one recorded when a
 * layout request last went through. An equal one is swallowed; a different one is recorded and
 * passed on.
 */
#include "ui/app/tab_layout_guard.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

#include <optional>

namespace {

struct Arrangement {
    QSize size;
    QSize barHint;
    QSize barMinimum;
    bool barShown = false;

    bool operator==(const Arrangement&) const = default;
};

class Guard : public QObject {
public:
    // The tab widget is the parent, so the guard goes with it and tabs_ needs no check.
    explicit Guard(QTabWidget* tabs) : QObject(tabs), tabs_(tabs) {
        tabs->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != tabs_ || event->type() != QEvent::LayoutRequest)
            return false;
        const Arrangement now = arrangement();
        // laidOut_ starts empty and so equals no arrangement: the first request goes through.
        if (laidOut_ == now) {
            tabs_->updateGeometry();
            return true;
        }
        laidOut_ = now;
        return false;
    }

private:
    Arrangement arrangement() const {
        const QTabBar* bar = tabs_->tabBar();
        return {tabs_->size(), bar->sizeHint(), bar->minimumSizeHint(), bar->isVisibleTo(tabs_)};
    }

    QTabWidget* tabs_;
    std::optional<Arrangement> laidOut_;
};

} // namespace

namespace TabLayoutGuard {

void attach(QTabWidget* tabs) {
    new Guard(tabs);
}

} // namespace TabLayoutGuard
