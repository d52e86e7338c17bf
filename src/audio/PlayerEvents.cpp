/*
 * A mutex-guarded queue that wakes its reader once, then not again until a pop.
 */
#include "audio/PlayerEvents.h"

namespace audio {

void EventQueue::push(const PlayerEvent& event) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        wake = !wakePending_;
        wakePending_ = true;
    }
    // Outside the lock, so wake_ may itself call pop.
    if (wake && wake_) wake_();
}

std::optional<PlayerEvent> EventQueue::pop() {
    std::lock_guard lock(mutex_);
    // Cleared even with events left, so readers must pop until nullopt: leftovers alone cause no
    // wake.
    wakePending_ = false;
    if (events_.empty()) return std::nullopt;
    PlayerEvent e = events_.front();
    events_.pop_front();
    return e;
}

} // namespace audio
