#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <vector>

namespace audio {

// Raised by Init (and by any command that has to run Init first) when the
// engine cannot start. The application's error guard shows what() to the pupil.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The commands, by the number NotifyNack carries for a refusal.
enum class Command : quint8 {
    Play = 4,
    Pause = 5,
    Stop = 6,
    InputSeek = 7,
    InputOpen = 8,
    OutputReset = 22,
    SetOutputVolume = 57,
};

// What NotifyPlayerState reports. The numbers are the component's own.
enum class PlayerState : int { Stopped = 0, Playing = 1, Paused = 2, EndOfStream = 3 };

// What NotifyInputState reports: an input has been opened and can be played.
enum class InputState : int { Open = 0 };

// What NotifyOutputState reports: the sound device is open, or closed (none
// found, lost, or closed after a while without playing).
enum class OutputState : int { Open = 0, Closed = 1 };

// The speeds SetSpeed accepts, in % of the recording's.
inline constexpr int kSlowestPercent = 50;
inline constexpr int kFastestPercent = 150;

// The audio player component as the main window sees it.
//
// Every command returns at once; what it causes comes back later as signals,
// emitted on the thread that owns the object (the UI thread), in order, and
// never from inside the command call itself. Refusals come back as
// NotifyNack(command, error code); ErrorString(code) gives the text.
//
// Player states:
// - InputOpen of a new file while playing or paused reports Stopped, then
//   InputState::Open; a refused open reports the refusal (and Stopped when
//   something was open or playing before).
// - Play reports Playing; Pause reports Paused; Stop reports Stopped.
// - At the end of the stream: EndOfStream, with the last position.
// - The sound device lost while playing: OutputState::Closed, then Paused at
//   the place last heard; Play opens a device again and goes on from there.
// - InputSeek reports the new position and never a player state, not even
//   after EndOfStream (the state then quietly becomes Stopped): the station
//   answers Stopped and EndOfStream with a seek to the start, so a state event
//   from a seek would wind it back again, for ever.
class AudioPlayer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~AudioPlayer() override = default;

    // Starts the engine. Throws AudioError when it cannot. Every other command
    // runs Init first when it has not run yet.
    virtual void Init() = 0;
    virtual void InputOpen(const QString& path) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Moves to offset/range of the stream; (0, 1) is the start.
    virtual void InputSeek(qint32 offset, qint32 range) = 0;
    // Levels 0 to 100 (balance 50 is centred); -1 keeps a level as it is.
    virtual void SetOutputVolume(int balance, int pcmLevel, int masterLevel) = 0;
    // Silences the output at once.
    virtual void OutputReset() = 0;
    // Plays at `percent` of the recording's speed, the pitch kept; clamped to
    // 50..150, 100 at the start. Holds for every input until changed. Every
    // position, time code, duration and seek stays in the recording's time;
    // a change while playing goes on from the place heard.
    virtual void SetSpeed(int percent) = 0;
    // Moves by `ms` milliseconds of the recording from the place heard, held
    // to the stream; reported like InputSeek (a position, no player state).
    virtual void SeekBy(int ms) = 0;
    // A short English text for one of NotifyNack's codes.
    virtual QString ErrorString(int code) const = 0;

Q_SIGNALS:
    void NotifyReady();
    void NotifyNack(audio::Command command, qint16 code);
    void NotifyPlayerState(audio::PlayerState state);
    void NotifyInputState(audio::InputState state);
    void NotifyInputPosition(quint32 offset, quint32 range);
    void NotifyInputTimecode(quint8 hours, quint8 minutes, quint8 seconds, quint8 fractions);
    void NotifyStreamDuration(quint32 seconds);
    void NotifyOutputState(audio::OutputState state);
    void NotifyOutputVolume(quint8 masterLevel, quint8 pcmLevel, quint8 balance);
    void NotifyOutputMasterLevel(quint8 masterLevel);
    // The sentences of the input, once found after InputOpen (the cues of a
    // WebVTT file beside it, else a scan of its pauses): their starts in
    // samples at `rate`, first to last; empty when none could be found.
    void NotifySentences(const std::vector<qint64>& starts, int rate);
};

} // namespace audio
