// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "threads/ShortSlice.h"

#ifdef __linux__
#include <cstdint>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace threads {

#ifdef __linux__
namespace {

// The kernel's struct sched_attr (the C library has no wrapper for it).
struct SchedAttr {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime; // for an ordinary thread: its requested slice, in ns
    std::uint64_t deadline;
    std::uint64_t period;
    std::uint32_t utilMin;
    std::uint32_t utilMax;
};

constexpr std::uint64_t kResetOnFork = 0x01;

} // namespace

bool requestShortSlice(std::chrono::microseconds slice) {
    SchedAttr attr{};
    if (::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return false;
    if (attr.policy != SCHED_OTHER && attr.policy != SCHED_BATCH) return false;
    // Everything else as it is: the same class and nice value.
    attr.size = sizeof attr;
    attr.flags &= kResetOnFork;
    attr.runtime = std::uint64_t(std::chrono::nanoseconds(slice).count());
    attr.deadline = attr.period = 0;
    return ::syscall(SYS_sched_setattr, 0, &attr, 0) == 0;
}
#else
bool requestShortSlice(std::chrono::microseconds) {
    return false;
}
#endif

} // namespace threads
