// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "threads/ShortSlice.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace audio {

// An engine's thread: commands posted from any thread are handled in order
// on this one, between passes of the engine's own work, which says when it
// wants to look again. The player's and the recorder's engines both run on
// one.
template <typename Command> class CommandThread {
public:
    using Clock = std::chrono::steady_clock;

    struct Work {
        std::function<void()> start;          // first, on the thread
        std::function<void(Command&)> handle; // each command, in order
        // After the commands: the engine's pass. Returns when to look again;
        // Clock::time_point::max(): at the next command only.
        std::function<Clock::time_point(Clock::time_point now)> step;
        std::function<void()> finish; // last, on the thread, after the quit
    };

    // Starts the thread: hold it as the owner's last member, so that
    // everything the work uses exists first and is gone only after it.
    explicit CommandThread(Work work) : work_(std::move(work)), thread_([this] { run(); }) {}
    ~CommandThread() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    CommandThread(const CommandThread&) = delete;
    CommandThread& operator=(const CommandThread&) = delete;

    void post(Command command) {
        {
            std::lock_guard lock(mutex_);
            commands_.push_back(std::move(command));
        }
        wake_.notify_one();
    }

private:
    void run() {
        // Each command is answered in a moment: short turns let it be
        // answered soon after it is posted, on a busy machine too.
        threads::requestShortSlice(threads::kResponsiveSlice);
        work_.start();
        std::unique_lock lock(mutex_);
        for (;;) {
            while (!commands_.empty() && !quit_) {
                Command c = std::move(commands_.front());
                commands_.pop_front();
                lock.unlock();
                work_.handle(c);
                lock.lock();
            }
            if (quit_) break;
            lock.unlock();
            const Clock::time_point deadline = work_.step(Clock::now());
            lock.lock();
            const auto woken = [this] { return quit_ || !commands_.empty(); };
            if (deadline == Clock::time_point::max())
                wake_.wait(lock, woken);
            else if (deadline > Clock::now())
                wake_.wait_until(lock, deadline, woken);
        }
        lock.unlock();
        work_.finish();
    }

    Work work_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Command> commands_;
    bool quit_ = false;
    std::thread thread_; // last: starts once everything above exists
};

} // namespace audio
