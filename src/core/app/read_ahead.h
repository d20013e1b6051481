#pragma once

#include "core/app/database_location.h"
#include "core/app/reagent_database.h"
#include "core/app/side_result.h"

#include <QString>

#include <functional>

// A reading done on a side thread over a connection of its own, while the thread that starts
// it goes on with other work. Qt lets a connection serve only the thread that opened it, so
// this one is opened, used and closed on the side thread; what it reads must be plain values.
template <typename Result> class ReadAhead {
public:
    ReadAhead(const DatabaseLocation& location, const QString& owner,
              std::function<Result(ReagentDatabase&)> read)
        : reading_([location, owner, read = std::move(read)] {
              ReagentDatabase db(location, owner);
              return read(db);
          }) {}

    // Waits for the reading when it is still under way; once only.
    Result take() { return reading_.take(); }

private:
    SideResult<Result> reading_;
};
