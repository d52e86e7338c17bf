// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/MoveTimer.h"

#include "about/AboutBox.h"
#include "threads/Doorbell.h"
#include "ui/ErrorBox.h"
#include "widgets/Panel.h"

#include <QTextEdit>
#include <chrono>

std::atomic<int> MoveTimer::running_{0};

// The doorbell answers from a posted call of the UI thread itself, so that modal loops (the
// box's own, an error box opened by a step) go on delivering the steps.
MoveTimer::MoveTimer(TFap& box)
    : box_(box), bell_(std::make_unique<threads::Doorbell>(this, [this] { answer(); })) {}

MoveTimer::~MoveTimer() {
    Terminate();
    wait();
    {
        // Pairs with the thread's last use of the mutex, before the members go.
        std::lock_guard lock(mutex_);
    }
}

void MoveTimer::run() {
    ++running_;
    Execute();
    --running_;
    std::lock_guard lock(mutex_);
    bodyEnded_ = true;
    bell_->ring();
}

void MoveTimer::Execute() {
    while (Synchronize()) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::milliseconds(kPeriodMs),
                           [this] { return terminating_.load(); }))
            return;
    }
}

bool MoveTimer::Synchronize() {
    std::unique_lock lock(mutex_);
    if (terminating_.load()) return false;
    waiting_ = true;
    bell_->ring();
    wake_.wait(lock, [this] { return !waiting_ || terminating_.load(); });
    // A hand-off cancelled by Terminate is withdrawn: the step will not run.
    waiting_ = false;
    return !terminating_.load();
}

void MoveTimer::answer() {
    bool step = false;
    bool ended = false;
    {
        std::lock_guard lock(mutex_);
        step = waiting_ && !terminating_.load();
        ended = bodyEnded_ && !endReported_;
        endReported_ = endReported_ || ended;
    }
    if (step && !stepRunning_) {
        stepRunning_ = true;
        ++stepsRun_;
        ui::guarded([this] { DeplacerTexte(); });
        stepRunning_ = false;
        {
            std::lock_guard lock(mutex_);
            waiting_ = false;
        }
        wake_.notify_all();
    }
    if (ended) Q_EMIT this->ended();
}

void MoveTimer::Terminate() {
    {
        std::lock_guard lock(mutex_);
        terminating_.store(true);
    }
    wake_.notify_all();
}

bool MoveTimer::stepWaiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

bool MoveTimer::bodyEnded() const {
    std::lock_guard lock(mutex_);
    return bodyEnded_;
}

void MoveTimer::DeplacerTexte() {
    int t = box_.Gen->y() - kStepPixels;
    const int h = box_.P1->height();
    if (t < -h) t = h;
    box_.Gen->move(box_.Gen->x(), t);
}
