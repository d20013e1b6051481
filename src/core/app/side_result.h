#pragma once

#include "core/app/side_thread.h"

#include <functional>
#include <future>

// A result worked out on a side thread while the thread that starts it goes on with other
// work.
template <typename Result> class SideResult {
public:
    explicit SideResult(std::function<Result()> work)
        : task_(std::move(work)), result_(task_.get_future()), thread_([this] { task_(); }) {}

    // Waits for the work when it is still under way, letting the side thread use the waiting
    // thread's core meanwhile; once only.
    Result take() {
        thread_.wait();
        return result_.get();
    }

private:
    std::packaged_task<Result()> task_;
    std::future<Result> result_;
    // Last, so it is joined before the task it runs goes.
    SideThread thread_;
};
