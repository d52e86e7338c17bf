#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

namespace audio {

// Raised by Init (and by any command that has to run Init first) when the
// engine cannot start. The application's error guard shows what() to the pupil.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Command numbers carried by NotifyNack.
enum class Command : quint8 {
    Play = 4,
    Pause = 5,
    Stop = 6,
    InputSeek = 7,
    InputOpen = 8,
    OutputReset = 22,
    SetOutputVolume = 57,
};

// Values of NotifyPlayerState.
enum PlayerState : int { Stopped = 0, Playing = 1, Paused = 2, EndOfStream = 3 };

// The audio player component as the main window sees it.
//
// Every command returns at once; what it causes comes back later as signals,
// emitted on the thread that owns the object (the UI thread), in order, and
// never from inside the command call itself. Refusals come back as
// NotifyNack(command number, error code); ErrorString(code) gives the text.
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
    // A short English text for one of NotifyNack's codes.
    virtual QString ErrorString(int code) const = 0;

Q_SIGNALS:
    void NotifyReady();
    void NotifyNack(quint8 command, qint16 code);
    void NotifyPlayerState(int state);
    void NotifyInputState(int state);
    void NotifyInputPosition(quint32 offset, quint32 range);
    void NotifyInputTimecode(quint8 hours, quint8 minutes, quint8 seconds, quint8 fractions);
    void NotifyStreamDuration(quint32 seconds);
    void NotifyOutputState(int state);
    void NotifyOutputVolume(quint8 masterLevel, quint8 pcmLevel, quint8 balance);
    void NotifyOutputMasterLevel(quint8 masterLevel);
};

} // namespace audio
