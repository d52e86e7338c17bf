// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class TFap;
namespace threads {
class Doorbell;
}

// The credits scroller of one showing of the about box. Every 50 ms its thread hands one
// step, DeplacerTexte, to the UI thread and waits until the step has run there; the thread
// itself never touches a control. Terminate asks it to end and cancels a hand-off that is
// waiting, so the UI thread can join it at any moment without deadlock; a step handed over
// before Terminate never runs.
//
// The thread wakes the UI thread with a doorbell (a pipe) rather than a queued call: nothing
// allocated on one thread is freed on the other, and thread sanitizers see the hand-off.
class MoveTimer : public QThread {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 50;
    static constexpr int kStepPixels = 2;

    // Created on the UI thread, not started; moves the credits of `box`. Throws
    // std::system_error when the system has no pipe left.
    explicit MoveTimer(TFap& box);
    // Terminates and joins the thread.
    ~MoveTimer() override;

    // One scrolling step (UI thread): the credits move up kStepPixels, and come back just
    // below their frame once their top has passed the frame's height above it.
    void DeplacerTexte();

    // Any thread; returns at once.
    void Terminate();
    bool isTerminating() const { return terminating_.load(); }

    // True while the thread waits for a step to run on the UI thread.
    bool stepWaiting() const;
    // True once the thread body has returned; the thread then ends at once.
    bool bodyEnded() const;
    // Steps this scroller has run (UI thread).
    int stepsRun() const { return stepsRun_; }

    // Thread bodies running in the whole program right now.
    static int runningCount() { return running_.load(); }

Q_SIGNALS:
    // On the UI thread, once the thread body has returned.
    void ended();

protected:
    void run() override;
    // The thread body: until terminated, hand a step over and wait for it, then pause.
    void Execute();

private:
    // Hands one step over and waits until it has run; false when terminated meanwhile.
    bool Synchronize();
    // UI thread, on a wake-up: runs the step handed over, reports the end of the body.
    void answer();

    TFap& box_;
    std::unique_ptr<threads::Doorbell> bell_; // rung by the thread with mutex_ held
    std::atomic<bool> terminating_{false};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool waiting_ = false;   // a step is handed over and has not run
    bool bodyEnded_ = false; // the thread body has returned
    bool endReported_ = false;
    bool stepRunning_ = false; // UI thread: a step is under way (an error box may be open)
    int stepsRun_ = 0;
    static std::atomic<int> running_;
};
