#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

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
// back between fills and is not. The sqlite3 shell times the view's bare statements beside
// it: by default those its first fill ran.
class ViewBench {
public:
    virtual ~ViewBench() = default;
    virtual void fill() = 0;
    virtual void reset() {}
    virtual QStringList bareStatements(const QStringList& ranByFill) const { return ranByFill; }
};

// Set by a window factory (a QStringList) when the fill works on rows read beforehand and
// runs no statement of its own, e.g. an export of the list on screen: the view is then
// compared with the statements that read those rows.
inline constexpr char bareStatementsProperty[] = "bareStatements";

// Thrown while a view is set up or driven when the data holds nothing it could work on (a
// tree without entries, no receipts in any year, no order): that view is reported as skipped,
// with the reason, and the others still run. A database of another generator, or of another
// span of years, need not have what the default history has.
class ViewUnavailable : public std::runtime_error {
public:
    explicit ViewUnavailable(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

struct ViewEntry {
    QString area;
    QString name;
    // Sets the view up (not timed).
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
// Every view, in the order of the result table.
QList<ViewEntry> allViews();
