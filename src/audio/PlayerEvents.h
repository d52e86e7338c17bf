#pragma once

#include <QString>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace audio {

// One event of the component, on its way from the player thread to the UI
// thread. `generation` is the input it belongs to; 0 for events that belong
// to no input (ready, output state, volume).
struct PlayerEvent {
    enum class Kind : quint8 {
        Ready,
        Nack,        // a = command number, b = error code
        PlayerState, // a = state
        InputState,  // a = state
        Position,    // a = offset, b = range
        Timecode,    // a..d = hours, minutes, seconds, fractions
        Duration,    // a = seconds
        OutputState, // a = state
        Volume,      // a = master, b = PCM, c = balance
        Sentences,   // points = sentence starts in samples, a = the rate
    };
    Kind kind = Kind::Ready;
    quint64 generation = 0;
    qint64 a = 0, b = 0, c = 0, d = 0;
    std::vector<qint64> points;
};

// Hands events from the player thread to the UI thread. push() calls `wake`
// (which must only post something to the UI thread) unless a wake is already
// outstanding; every pop() re-arms it, so a nested event loop opened by a
// handler still gets woken for the events that follow.
class EventQueue {
public:
    explicit EventQueue(std::function<void()> wake) : wake_(std::move(wake)) {}
    void push(const PlayerEvent& event);
    std::optional<PlayerEvent> pop();

private:
    std::function<void()> wake_;
    std::mutex mutex_;
    std::deque<PlayerEvent> events_;
    bool wakePending_ = false;
};

// A command on its way from the UI thread to the player thread, stamped with
// the input generation the facade was at when it was sent.
struct PlayerCommand {
    enum class Kind : quint8 { Open, Play, Pause, Stop, Seek, Volume, Reset, Speed, SeekBy };
    Kind kind = Kind::Play;
    quint64 generation = 0;
    QString path;
    int a = 0, b = 0, c = 0;
};

} // namespace audio
