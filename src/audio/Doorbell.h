#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace audio {

// Wakes the UI thread from the player thread through a pipe. Unlike a queued
// call, nothing allocated on one thread is freed on the other, and the hand-off
// is a system call that thread sanitizers see as synchronisation.
class Doorbell {
public:
    // Created on the UI thread; `rung` is emitted there. Throws std::system_error
    // when no pipe can be made.
    explicit Doorbell(QObject* receiver, const char* slot);
    ~Doorbell();
    Doorbell(const Doorbell&) = delete;
    Doorbell& operator=(const Doorbell&) = delete;

    // Any thread; never blocks.
    void ring();

private:
    void drain();
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace audio
