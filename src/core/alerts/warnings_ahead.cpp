#include "core/alerts/warnings_ahead.h"

#include "core/app/reagent_database.h"

WarningsAhead::WarningsAhead(const DatabaseLocation& location, const QDate& today, int reminderDays)
    : reading_([location, today, reminderDays] {
          // Qt lets a connection serve only the thread that opened it: this one is opened,
          // used and closed here.
          ReagentDatabase db(location, QStringLiteral("试剂警示信息窗口"));
          return Warnings::opening(db, today, reminderDays);
      }),
      opening_(reading_.get_future()), thread_([this] { reading_(); }) {}

Warnings::Opening WarningsAhead::take() {
    return opening_.get();
}
