// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <functional>

namespace atelier {

// How a window follows and stops a long task (an alignment, a conversion, an
// export) that runs on a worker thread. Both are used from that thread.
struct TaskControl {
    // The share done, 0 to 1, rising; called a few hundred times at most.
    std::function<void(double)> progress;
    // Set from any thread to stop: the task returns soon after, cancelled.
    const std::atomic<bool>* cancel = nullptr;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    void report(double share) const {
        if (progress) progress(share);
    }
};

} // namespace atelier
