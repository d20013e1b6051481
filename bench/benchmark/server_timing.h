#pragma once

class ReagentDatabase;

// On a PostgreSQL server the bare cost of a view is the server's own time for the statements
// the view ran, as the pg_stat_statements extension counts it: execution and planning, no
// client, driver or network. The server must load the extension
// (shared_preload_libraries = 'pg_stat_statements', with pg_stat_statements.track_planning
// on for the planning); scripts/postgresql-test-server.sh starts its servers so.
namespace ServerTiming {

struct Totals {
    double milliseconds = 0;
    long long statements = 0;
};

// Creates the extension in the database when the server has it loaded; false otherwise (the
// bare column then stays empty).
bool enable(ReagentDatabase& db);
// Forgets everything counted so far.
void reset(ReagentDatabase& db);
// What the server counted since the last reset, leaving out these statistics' own queries.
Totals read(ReagentDatabase& db);

} // namespace ServerTiming
