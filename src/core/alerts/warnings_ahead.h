#pragma once

#include "core/alerts/warnings.h"
#include "core/app/database_location.h"
#include "core/app/side_thread.h"

#include <QDate>

#include <future>

// The warning window's opening, read on a side thread over a connection of its own. Started
// as the main window begins after login, the statements run while the pages are built, which
// takes longer, so the warnings come up with the frame instead of after it.
class WarningsAhead {
public:
    WarningsAhead(const DatabaseLocation& location, const QDate& today, int reminderDays);

    // Waits for the reading when it is still under way; once only.
    Warnings::Opening take();

private:
    std::packaged_task<Warnings::Opening()> reading_;
    std::future<Warnings::Opening> opening_;
    // Last, so it is joined before the task it runs goes.
    SideThread thread_;
};
