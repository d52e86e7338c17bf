// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "threads/ShortSlice.h"

#include <QTest>
#include <cstdint>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

struct Attr {
    std::uint32_t size, policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime, deadline, period;
    std::uint32_t utilMin, utilMax;
};

Attr current() {
    Attr a{};
    if (::syscall(SYS_sched_getattr, 0, &a, sizeof a, 0) != 0) a.policy = ~0u;
    return a;
}

struct Outcome {
    bool taken = false;
    Attr before{}, after{};
};

// On a thread of its own, started at `nice` in `policy`: the request, and
// the thread's attributes before and after it.
Outcome requestOn(int policy, int nice) {
    Outcome o;
    std::thread([&] {
        const sched_param none{};
        if (policy != SCHED_OTHER) ::sched_setscheduler(0, policy, &none);
        if (nice != 0) ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), nice);
        o.before = current();
        o.taken = threads::requestShortSlice(std::chrono::microseconds(500));
        o.after = current();
    }).join();
    return o;
}

} // namespace

class TestShortSlice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsClassAndNice_data() {
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("nice");
        QTest::addColumn<bool>("taken");
        QTest::newRow("ordinary") << int(SCHED_OTHER) << 0 << true;
        QTest::newRow("niced") << int(SCHED_OTHER) << 7 << true;
        QTest::newRow("batch") << int(SCHED_BATCH) << 0 << true;
        // Idle threads run only when nothing else would: left as they are.
        QTest::newRow("idle class") << int(SCHED_IDLE) << 0 << false;
    }
    void keepsClassAndNice() {
        QFETCH(int, policy);
        QFETCH(int, nice);
        QFETCH(bool, taken);
        const Outcome o = requestOn(policy, nice);
        QCOMPARE(int(o.before.policy), policy);
        QCOMPARE(o.before.nice, nice);
        QCOMPARE(o.taken, taken);
        QCOMPARE(int(o.after.policy), policy);
        QCOMPARE(o.after.nice, nice);
        // A kernel that keeps slices reports the one asked for; older ones
        // report none. Refused: what it was.
        if (taken && o.after.runtime != 0) QCOMPARE(o.after.runtime, std::uint64_t(500000));
        if (!taken) QCOMPARE(o.after.runtime, o.before.runtime);
    }

    void onlyTheCallingThread() {
        const Attr mine = current();
        const Outcome o = requestOn(SCHED_OTHER, 0);
        QVERIFY(o.taken);
        QCOMPARE(current().runtime, mine.runtime);
    }
};

QTEST_GUILESS_MAIN(TestShortSlice)
#include "tst_shortslice.moc"
