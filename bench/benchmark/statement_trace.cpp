/*
 * Hooks every SQLite connection as it opens and, between start() and stop(), collects the text of
 * each statement it begins.
 */
#include "benchmark/statement_trace.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace StatementTrace {

namespace {

std::atomic<bool> recording{false};
// Guards the list, as connections in different threads may report at once.
std::mutex mutex;
QStringList recorded;

int onTrace(unsigned type, void*, void* statement, void* text) {
    if (type != SQLITE_TRACE_STMT || !recording.load(std::memory_order_relaxed))
        return 0;
    // Statements of triggers arrive as comments; only the application's own count.
    const char* unexpanded = static_cast<const char*>(text);
    if (unexpanded && unexpanded[0] == '-' && unexpanded[1] == '-')
        return 0;
    // The expansion can fail and give null; the text with its placeholders is then recorded
    // instead. The expanded string belongs to the caller, hence sqlite3_free, which accepts null.
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    const QString sql = QString::fromUtf8(expanded ? expanded : unexpanded);
    sqlite3_free(expanded);
    std::lock_guard lock(mutex);
    recorded.append(sql);
    return 0;
}

int onOpen(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onTrace, nullptr);
    return SQLITE_OK;
}

} // namespace

void install() {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen));
}

void start() {
    std::lock_guard lock(mutex);
    recorded.clear();
    recording = true;
}

QStringList stop() {
    recording = false;
    std::lock_guard lock(mutex);
    return std::exchange(recorded, {});
}

} // namespace StatementTrace
