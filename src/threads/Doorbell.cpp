// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "threads/Doorbell.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace threads {

Doorbell::Doorbell(QObject* receiver, std::function<void()> answer)
    : receiver_(receiver), answer_(std::move(answer)) {
    Q_ASSERT(receiver->thread() == QThread::currentThread());
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { wake(); });
}

Doorbell::~Doorbell() {
    notifier_.reset();
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void Doorbell::ring() {
    const char b = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = ::write(fds_[1], &b, 1);
}

void Doorbell::wake() {
    // Drained even once the receiver is gone, so that a ring never leaves the notifier firing.
    drain();
    // Posted to the notifier, the call goes with this doorbell; it carries its own copy of the
    // callable, which may destroy the doorbell.
    QMetaObject::invokeMethod(
        notifier_.get(),
        [alive = receiver_, answer = answer_] {
            if (alive) answer();
        },
        Qt::QueuedConnection);
}

void Doorbell::drain() {
    char buf[64];
    while (::read(fds_[0], buf, sizeof buf) > 0) {
    }
}

} // namespace threads
