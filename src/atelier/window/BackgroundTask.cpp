// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/BackgroundTask.h"

#include <algorithm>

namespace atelier::window {

// Runs one piece of work on a thread and brings its progress and end back to the UI thread. The
// worker leaves both in atomics, which poll() reads every 40 ms. The thread stays joinable until
// poll() joins it, and that is what busy() tests, so start() is refused until then.
BackgroundTask::BackgroundTask(QObject* parent) : QObject(parent) {
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &BackgroundTask::poll);
}

BackgroundTask::~BackgroundTask() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

bool BackgroundTask::start(Work work, std::function<void()> done) {
    if (busy()) return false;
    cancel_ = false;
    over_ = false;
    share_ = 0;
    // No share can be -1, so the first poll always emits progressed.
    shown_ = -1;
    done_ = std::move(done);
    thread_ = std::thread([this, w = std::move(work)] {
        TaskControl control;
        control.cancel = &cancel_;
        control.progress = [this](double share) { share_.store(std::clamp(share, 0.0, 1.0)); };
        w(control);
        over_.store(true, std::memory_order_release);
    });
    timer_.start();
    Q_EMIT progressed(0);
    return true;
}

void BackgroundTask::cancel() {
    if (busy()) cancel_ = true;
}

void BackgroundTask::poll() {
    const double share = share_.load();
    if (share != shown_) {
        shown_ = share;
        Q_EMIT progressed(share);
    }
    if (!over_.load(std::memory_order_acquire)) return;
    timer_.stop();
    thread_.join(); // its work has returned
    // Taken out first: `done` may start the next work.
    const std::function<void()> done = std::move(done_);
    done_ = nullptr;
    // busy() is already false here, so `done` can call start() again.
    Q_EMIT finished();
    if (done) done();
}

TaskControl partOf(const TaskControl& whole, double from, double to) {
    TaskControl part;
    part.cancel = whole.cancel;
    if (whole.progress)
        part.progress = [p = whole.progress, from, to](double s) { p(from + (to - from) * s); };
    return part;
}

} // namespace atelier::window
