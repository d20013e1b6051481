/*
 * Checks that SideThread runs its work on another core while the starter spins, and that both
 * wait() and the destructor return only once the work is done.
 */
#include "core/app/side_thread.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>

#include <sched.h>

class SideThreadTest : public QObject {
    Q_OBJECT
private slots:
    void workRunsBesideABusyStarter();
    void waitingEndsOnceTheWorkIsDone();
};

// The starter keeps its core busy and never blocks: the work still runs, and on another core.
void SideThreadTest::workRunsBesideABusyStarter() {
    cpu_set_t cores;
    QCOMPARE(sched_getaffinity(0, sizeof cores, &cores), 0);
    if (CPU_COUNT(&cores) < 2)
        QSKIP("the process may use one core only");
    std::atomic<bool> done = false;
    std::atomic<int> workCore = -1;
    const int starterCore = sched_getcpu();
    SideThread side([&] {
        workCore = sched_getcpu();
        done = true;
    });
    QElapsedTimer spinning;
    spinning.start();
    // Spins without a blocking call that would free the core; the limit of ten seconds ends it if
    // the work never runs.
    while (!done && spinning.elapsed() < 10000) {
    }
    QVERIFY(done);
    QVERIFY(workCore != starterCore);
    side.wait();
}

void SideThreadTest::waitingEndsOnceTheWorkIsDone() {
    int steps = 0;
    {
        SideThread side([&steps] {
            QTest::qSleep(20);
            ++steps;
        });
        side.wait();
        QCOMPARE(steps, 1);
        side.wait();
    }
    {
        // Destruction alone has to wait here, otherwise steps could still be 1 below.
        SideThread unwaited([&steps] { ++steps; });
    }
    QCOMPARE(steps, 2);
}

QTEST_GUILESS_MAIN(SideThreadTest)
#include "test_side_thread.moc"
