// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Mp3Player.h"

#include "audio/ErrorCodes.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <mpg123.h>
#include <system_error>

namespace audio {

// Turns calls on the UI thread into commands for an engine on its own thread, and the engine's
// events back into Qt signals. Commands start the engine on first use through Init() and carry the
// current generation, which InputOpen() raises so that events of an earlier input can be told
// apart. Events come back through the link to deliver(), which emits the matching signal. The
// volume levels are kept here as well, so that reports can use the latest request.
Mp3Player::Mp3Player(QObject* parent) : Mp3Player(EngineOptions{}, parent) {}

namespace {
// Lets the factory constructor delegate in a single expression; the other options keep their
// defaults.
EngineOptions withOutput(OutputFactory factory) {
    EngineOptions options;
    options.output = std::move(factory);
    return options;
}
} // namespace

Mp3Player::Mp3Player(OutputFactory factory, QObject* parent)
    : Mp3Player(withOutput(std::move(factory)), parent) {}

// Only stores the options: no thread runs until Init() or the first command.
Mp3Player::Mp3Player(EngineOptions options, QObject* parent)
    : AudioPlayer(parent), options_(std::move(options)) {}

Mp3Player::~Mp3Player() {
    link_.stop(); // joins the player thread; its undelivered events die with us
}

// Repeated calls return at once, so commands can call it first. A decoder handle that cannot be
// made and a thread that cannot start both surface as AudioError, which a first command can
// therefore throw too.
void Mp3Player::Init() {
    if (link_.started()) return;
    // The decoder library must be able to make a handle before anything starts.
    int err = MPG123_OK;
    mpg123_handle* probe = mpg123_new(nullptr, &err);
    if (!probe)
        throw AudioError(std::string("Cannot start the MP3 decoder: ") +
                         mpg123_plain_strerror(err));
    // Only the creation mattered; each decoder makes a handle of its own.
    mpg123_delete(probe);

    // Ringing the doorbell is all the player thread does to the UI thread.
    try {
        // Both callbacks capture this, so the link has to stop before the player's members go, as
        // the destructor sees to.
        link_.start(
            this, options_, [this] { return generation_; }, [this](PlayerEvent& e) { deliver(e); });
    } catch (const std::system_error& e) {
        throw AudioError(std::string("Cannot start the audio player thread: ") + e.what());
    }
}

// The meaning of the three numbers depends on the kind. Path and clip stay empty here, which is
// why InputOpen() and PlayClip() build their commands themselves.
void Mp3Player::send(PlayerCommand::Kind kind, int a, int b, int c) {
    Init();
    link_.engine().post(PlayerCommand{kind, generation_, QString(), a, b, c, {}});
}

void Mp3Player::InputOpen(const QString& path) {
    Init();
    // Raised before the command is built, so that the open and whatever is sent after it share the
    // new number: the first open makes it 2.
    ++generation_;
    link_.engine().post(PlayerCommand{PlayerCommand::Kind::Open, generation_, path, 0, 0, 0, {}});
}

void Mp3Player::Play() {
    send(PlayerCommand::Kind::Play);
}
void Mp3Player::Pause() {
    send(PlayerCommand::Kind::Pause);
}
void Mp3Player::Stop() {
    send(PlayerCommand::Kind::Stop);
}

void Mp3Player::InputSeek(qint32 offset, qint32 range) {
    send(PlayerCommand::Kind::Seek, offset, range);
}

void Mp3Player::SetOutputVolume(int balance, int pcmLevel, int masterLevel) {
    // Comes before the levels change: if starting throws, the stored ones stay as they were.
    Init();
    // -1 keeps the current level; other values are brought into 0 to 100, so 130 becomes 100 and
    // -5 becomes 0.
    const auto level = [](int requested, int current) {
        return requested == -1 ? current : std::clamp(requested, 0, 100);
    };
    balance_ = level(balance, balance_);
    pcmLevel_ = level(pcmLevel, pcmLevel_);
    masterLevel_ = level(masterLevel, masterLevel_);
    // Sends all three resolved levels, never -1: with the defaults, a request of (-1, 130, -1)
    // goes out as 50, 100, 100.
    send(PlayerCommand::Kind::Volume, balance_, pcmLevel_, masterLevel_);
}

void Mp3Player::OutputReset() {
    send(PlayerCommand::Kind::Reset);
}

void Mp3Player::SeekBy(int ms) {
    send(PlayerCommand::Kind::SeekBy, ms);
}

void Mp3Player::SetSpeed(int percent) {
    // A speed outside the limits is moved to the nearest one, not refused.
    send(PlayerCommand::Kind::Speed, std::clamp(percent, kSlowestPercent, kFastestPercent));
}

void Mp3Player::PlayClip(std::shared_ptr<const std::vector<float>> mono, int rate) {
    Init();
    // The rate travels in the first number. The clip is moved in afterwards, so this call copies
    // no samples.
    PlayerCommand c{PlayerCommand::Kind::PlayClip, generation_, QString(), rate, 0, 0, {}};
    c.clip = std::move(mono);
    link_.engine().post(std::move(c));
}

void Mp3Player::StopClip() {
    send(PlayerCommand::Kind::StopClip);
}

QString Mp3Player::ErrorString(int code) const {
    return errorText(code);
}

void Mp3Player::TakePendingEvents() {
    // Does not start the engine, unlike the commands: before the start there are no events to
    // take.
    if (link_.started()) link_.deliverNow();
}

// The event's numbers mean something different for each kind, so the casts here must match what
// the engine puts in them.
void Mp3Player::deliver(const PlayerEvent& e) {
    using K = PlayerEvent::Kind;
    switch (e.kind) {
    case K::Ready:
        Q_EMIT NotifyReady();
        break;
    case K::Nack:
        // The second number is an error code, which ErrorString() turns into text.
        Q_EMIT NotifyNack(static_cast<Command>(e.a), static_cast<qint16>(e.b));
        break;
    case K::PlayerState:
        Q_EMIT NotifyPlayerState(static_cast<PlayerState>(e.a));
        break;
    case K::InputState:
        Q_EMIT NotifyInputState(static_cast<InputState>(e.a));
        break;
    case K::Samples:
        Q_EMIT NotifySamplePosition(e.a, e.b, static_cast<int>(e.c));
        break;
    case K::Position:
        Q_EMIT NotifyInputPosition(static_cast<quint32>(e.a), static_cast<quint32>(e.b));
        break;
    case K::Timecode:
        Q_EMIT NotifyInputTimecode(static_cast<quint8>(e.a), static_cast<quint8>(e.b),
                                   static_cast<quint8>(e.c), static_cast<quint8>(e.d));
        break;
    case K::Duration:
        Q_EMIT NotifyStreamDuration(static_cast<quint32>(e.a));
        break;
    case K::Sentences:
        Q_EMIT NotifySentences(e.points, static_cast<int>(e.a));
        break;
    case K::Clip:
        Q_EMIT NotifyClip(static_cast<ClipState>(e.a));
        break;
    case K::OutputState:
        Q_EMIT NotifyOutputState(static_cast<OutputState>(e.a));
        break;
    case K::Volume:
        // Report the levels last asked for: answers to volume commands still
        // in flight then agree with the track bar instead of dragging it back.
        Q_EMIT NotifyOutputVolume(static_cast<quint8>(masterLevel_), static_cast<quint8>(pcmLevel_),
                                  static_cast<quint8>(balance_));
        Q_EMIT NotifyOutputMasterLevel(static_cast<quint8>(masterLevel_));
        break;
    }
}

} // namespace audio
