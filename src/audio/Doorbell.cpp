#include "audio/Doorbell.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace audio {

Doorbell::Doorbell(QObject* receiver, const char* slot) {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, receiver,
                     [this, receiver, slot] {
                         drain();
                         // Deliver from a posted call of the UI thread itself, so that a modal
                         // loop opened by a handler goes on delivering.
                         QMetaObject::invokeMethod(receiver, slot, Qt::QueuedConnection);
                     });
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

void Doorbell::drain() {
    char buf[64];
    while (::read(fds_[0], buf, sizeof buf) > 0) {
    }
}

} // namespace audio
