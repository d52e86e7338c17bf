// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/SpeedRange.h"

#include <QObject>
#include <QString>
#include <memory>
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
    PlayClip = 64,
};

// What NotifyPlayerState reports. The numbers are the component's own.
enum class PlayerState : int { Stopped = 0, Playing = 1, Paused = 2, EndOfStream = 3 };

// What NotifyInputState reports: an input has been opened and can be played.
enum class InputState : int { Open = 0 };

// What NotifyOutputState reports: the sound device is open, or closed (none
// found, lost, or closed after a while without playing).
enum class OutputState : int { Open = 0, Closed = 1 };

// What NotifyClip reports about a clip that PlayClip plays.
enum class ClipState : int {
    Playing = 0, // its first frames are queued and the device runs
    Ended = 1,   // heard to its last frame
    Stopped = 2, // cut short: StopClip, another command of the title, the device lost
};

// The speeds SetSpeed accepts: kSlowestPercent to kFastestPercent
// (SpeedRange.h).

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
//
// Clips (a recording of the pupil's voice, say) play through the same output
// and volume as the title, at their own speed whatever SetSpeed says:
// - PlayClip reports ClipState::Playing, then Ended once it has been heard to
//   its end. A title that was playing is first paused where it was heard,
//   reported as Pause reports it (its position, then Paused); a title that
//   was paused, stopped or at its end stays so. The clip gives no position
//   events, and its end changes no player state: the title is left as it
//   was, its position kept, for the window to decide what comes next.
// - StopClip, a new PlayClip, and every command of the title except
//   SetOutputVolume stop a clip that plays (ClipState::Stopped) before they
//   run. StopClip with no clip playing does nothing.
// - No sound device: NotifyNack(PlayClip, no audio device); an empty clip or
//   a rate that is not positive: NotifyNack(PlayClip, bad argument).
// - The device lost during a clip: OutputState::Closed, then Stopped.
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
    // Plays `mono` (samples from -1 to 1 at `rate` per second) as described
    // above; the samples are shared, not copied, and never changed.
    virtual void PlayClip(std::shared_ptr<const std::vector<float>> mono, int rate) = 0;
    virtual void StopClip() = 0;
    // A short English text for one of NotifyNack's codes.
    virtual QString ErrorString(int code) const = 0;
    // Emits now, in order, the events the engine has already sent, as the
    // event loop would have next. For the end of a gesture whose answer the
    // window acts on (an open, answered by Play): otherwise the answer waits
    // for the window's redraw after the gesture, tens of milliseconds on a
    // busy machine. Does nothing while the events are being emitted (from a
    // handler of one of them).
    virtual void TakePendingEvents() {}

Q_SIGNALS:
    void NotifyReady();
    void NotifyNack(audio::Command command, qint16 code);
    void NotifyPlayerState(audio::PlayerState state);
    void NotifyInputState(audio::InputState state);
    // Where playback stands, exactly: the sample heard of `length`, at `rate`
    // samples a second. Sent with each NotifyInputPosition, just before it.
    void NotifySamplePosition(qint64 sample, qint64 length, int rate);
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
    // What became of the clip PlayClip started (see above).
    void NotifyClip(audio::ClipState state);
};

} // namespace audio
