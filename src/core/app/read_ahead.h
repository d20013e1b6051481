#pragma once

#include "core/app/database_location.h"
#include "core/app/reagent_database.h"
#include "core/app/side_thread.h"

#include <QString>

#include <functional>
#include <future>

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
          }),
          result_(reading_.get_future()), thread_([this] { reading_(); }) {}

    // Waits for the reading when it is still under way, letting the side thread use the
    // waiting thread's core meanwhile; once only.
    Result take() {
        thread_.wait();
        return result_.get();
    }

private:
    std::packaged_task<Result()> reading_;
    std::future<Result> result_;
    // Last, so it is joined before the task it runs goes.
    SideThread thread_;
};
