// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/task/TaskControl.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace atelier::window {

// One long piece of work at a time (reading a recording, aligning, exporting)
// on a worker thread, followed from the UI thread: its progress and its end
// are picked up by a timer there, so the UI thread never waits for it and
// nothing of the worker's reaches a widget. The work gets an TaskControl
// whose cancel flag Annuler sets. Destroying the task cancels and joins it.
class BackgroundTask : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(const TaskControl& control)>;

    explicit BackgroundTask(QObject* parent = nullptr);
    ~BackgroundTask() override;

    bool busy() const { return thread_.joinable(); }
    // Starts `work` on a worker thread, then runs `done` on the UI thread
    // once it has returned (even when cancelled: the work says what it did).
    // Refused (false) while another work runs.
    bool start(Work work, std::function<void()> done);
    // Asks the running work to stop soon.
    void cancel();
    bool cancelling() const { return cancel_.load(); }

Q_SIGNALS:
    void progressed(double share); // 0 to 1
    void finished();

private:
    void poll();

    QTimer timer_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> over_{false};
    std::atomic<double> share_{0};
    double shown_ = -1;
    std::function<void()> done_;
    std::thread thread_;
};

// A control for a part of a piece of work: its progress shown as the share
// from `from` to `to` of the whole, the same cancel flag.
TaskControl partOf(const TaskControl& whole, double from, double to);

} // namespace atelier::window
