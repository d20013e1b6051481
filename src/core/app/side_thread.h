#pragma once

#include <functional>
#include <thread>

#include <sched.h>

// A thread for work that overlaps the work of the thread that starts it. Linux puts a new
// thread on the core of the thread that made it, where it waits until that one blocks or
// uses up its time slice, and the idle cores take it over only later: the work ran after
// what it was meant to run beside, not beside it. Started here, it is kept off the starting
// core while the starter works, and may use every core again once the starter waits for it,
// so a busy machine never leaves it waiting for another core while the starter's stands idle.
class SideThread {
public:
    explicit SideThread(std::function<void()> work);
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;
    ~SideThread();

    // Waits until the work is done; at once when it already is.
    void wait();

private:
    std::thread thread_;
    cpu_set_t cores_;
    bool keptOff_ = false;
};
