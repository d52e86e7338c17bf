// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace threads {

// Wakes a receiver's thread from another thread through a pipe, and runs a callable there.
// Unlike a queued call, nothing allocated on one thread is freed on the other, and the
// hand-off is a system call that thread sanitizers see as synchronisation.
//
// Rings made before the receiver's thread wakes up give one call. The call comes from an
// event posted on the receiver's thread itself, so a modal loop opened there (by the callable
// or by anything else) goes on delivering calls: the callable may be entered again from one.
//
// Threading: constructed and destroyed on the receiver's thread; ring() from any thread, but
// never during or after the destruction (join the ringing thread first).
class Doorbell {
public:
    // `answer` runs on the receiver's thread, never once the receiver or this doorbell is
    // gone; it may destroy the doorbell. Throws std::system_error when no pipe can be made.
    Doorbell(QObject* receiver, std::function<void()> answer);
    ~Doorbell();
    Doorbell(const Doorbell&) = delete;
    Doorbell& operator=(const Doorbell&) = delete;

    // Any thread; never blocks, never allocates.
    void ring();

private:
    // Receiver's thread, when the pipe holds a ring.
    void wake();
    void drain();
    QPointer<QObject> receiver_;
    std::function<void()> answer_;
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace threads
