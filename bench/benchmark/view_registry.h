#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct AppContext;
class Prompt;
class QWidget;

// What every measured view gets: the program's context on the benchmark's data directory
// (logged in as the administrator) and a prompt that answers without showing anything.
struct BenchContext {
    AppContext& app;
    Prompt& prompt;
};

// One measured view. fill() is what the user waits for and is timed; reset() puts the view
// back between fills and is not.
class ViewBench {
public:
    virtual ~ViewBench() = default;
    virtual void fill() = 0;
    virtual void reset() {}
};

struct ViewEntry {
    QString area;
    QString name;
    // Sets the view up (not timed); empty while the view's code does not exist yet.
    std::function<std::unique_ptr<ViewBench>(BenchContext&)> make;
};

using WindowFactory = std::function<QWidget*(BenchContext&)>;
using WindowAction = std::function<void(QWidget&)>;

// A window that fills itself when it is created: each fill creates it, each reset closes it.
ViewEntry openWindow(const QString& area, const QString& name, WindowFactory create);
// An action on a window created and shown once beforehand: each fill runs `action`, each
// reset runs `reset` (both with the window).
ViewEntry onWindow(const QString& area, const QString& name, WindowFactory create,
                   WindowAction action, WindowAction reset = {});
// A view whose window or page is still to be written.
ViewEntry notBuiltYet(const QString& area, const QString& name);

// Every view, in the order of the result table.
QList<ViewEntry> allViews();
