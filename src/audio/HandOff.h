// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace audio {

// Hands events from a worker thread to the UI thread. push() calls `wake`
// (which must only post something to the UI thread) unless a wake is already
// outstanding; every pop() re-arms it, so a nested event loop opened by a
// handler still gets woken for the events that follow.
template <class Event> class HandOff {
public:
    explicit HandOff(std::function<void()> wake) : wake_(std::move(wake)) {}

    // Any thread.
    void push(Event event) {
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
            wake = !wakePending_;
            wakePending_ = true;
        }
        if (wake && wake_) wake_();
    }

    // The UI thread.
    std::optional<Event> pop() {
        std::lock_guard lock(mutex_);
        wakePending_ = false;
        if (events_.empty()) return std::nullopt;
        Event e = std::move(events_.front());
        events_.pop_front();
        return e;
    }

private:
    std::function<void()> wake_;
    std::mutex mutex_;
    std::deque<Event> events_;
    bool wakePending_ = false;
};

} // namespace audio
