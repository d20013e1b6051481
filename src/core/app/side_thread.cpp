/*
 * Starts the work at once, then bars its thread from the starter's current core; waiting restores
 * the full core set before joining.
 */
#include "core/app/side_thread.h"

#include <pthread.h>

SideThread::SideThread(std::function<void()> work) : thread_(std::move(work)) {
    CPU_ZERO(&cores_);
    if (sched_getaffinity(0, sizeof cores_, &cores_) != 0)
        return;
    const int here = sched_getcpu();
    // With one allowed core, removing it would leave an empty set.
    if (here < 0 || !CPU_ISSET(here, &cores_) || CPU_COUNT(&cores_) < 2)
        return;
    cpu_set_t others = cores_;
    CPU_CLR(here, &others);
    keptOff_ = pthread_setaffinity_np(thread_.native_handle(), sizeof others, &others) == 0;
}

SideThread::~SideThread() {
    wait();
}

void SideThread::wait() {
    if (!thread_.joinable())
        return;
    if (keptOff_)
        pthread_setaffinity_np(thread_.native_handle(), sizeof cores_, &cores_);
    thread_.join();
}
