// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Listening: choosing a title, play/pause, stop, and the player's
// input-state, player-state and refusal events.
#include "player/listening/ListeningController.h"

#include "audio/AudioPlayer.h"
#include "audio/AudioRecorder.h"

#include <QTimer>
#include <exception>
#include <limits>

namespace player {

using audio::PlayerState;

ListeningController::ListeningController(audio::AudioPlayer& player, QObject* parent)
    : QObject(parent), XaudioPlayer(player) {
    using audio::AudioPlayer;
    auto* p = &XaudioPlayer;
    connect(p, &AudioPlayer::NotifyReady, this, [this] { SliderHeld = false; });
    connect(p, &AudioPlayer::NotifyInputState, this,
            [this](audio::InputState s) { guarded([&] { inputState(s); }); });
    connect(p, &AudioPlayer::NotifyPlayerState, this,
            [this](PlayerState s) { guarded([&] { playerState(s); }); });
    connect(p, &AudioPlayer::NotifyNack, this,
            [this](audio::Command command, qint16 code) { guarded([&] { nack(command, code); }); });
    connect(p, &AudioPlayer::NotifySentences, this,
            [this](const std::vector<qint64>& starts, int rate) {
                guarded([&] { sentencesFound(starts, rate); });
            });
    connect(p, &AudioPlayer::NotifySamplePosition, this,
            [this](qint64 sample, qint64 length, int rate) {
                guarded([&] { samplePosition(sample, length, rate); });
            });
    connect(p, &AudioPlayer::NotifyClip, this,
            [this](audio::ClipState s) { guarded([&] { clipState(s); }); });
}

ListeningController::~ListeningController() = default;

void ListeningController::setState(PlayState state) {
    if (state == EtatLecture) return;
    EtatLecture = state;
    Q_EMIT stateChanged(state);
}

void ListeningController::playNow() {
    XaudioPlayer.Play();
    setState(PlayState::Playing);
}

void ListeningController::pauseNow() {
    XaudioPlayer.Pause();
    setState(PlayState::Paused);
}

void ListeningController::start() {
    setState(PlayState::Stopped);
    XaudioPlayer.Init();
    if (!recorder_) return;
    try {
        recorder_->Init();
    } catch (const audio::AudioError&) {
        microphone_ = false;
        Q_EMIT voiceChanged();
    }
}

void ListeningController::silence() {
    // The pupil's voice goes with the station.
    if (recorder_) guarded([this] { recorder_->Drop(); });
    guarded([this] { XaudioPlayer.OutputReset(); });
}

void ListeningController::setVolume(int level) {
    XaudioPlayer.SetOutputVolume(-1, -1, level);
}

void ListeningController::setStartingVolume(int level) {
    XaudioPlayer.SetOutputVolume(50, 100, level);
}

QString ListeningController::errorString(int code) const {
    return XaudioPlayer.ErrorString(code);
}

// Every gesture that opens a title starts a new request: what went wrong
// with the previous one no longer counts.
void ListeningController::openAlbum(const content::Album& album) {
    recovery_ = Recovery::None;
    openRefused_ = false;
    startAtMs_.reset();
    XaudioPlayer.InputOpen(album.soundPath);
    newTitle();
    voiceForNewTitle();
    Q_EMIT albumOpened(album);
}

void ListeningController::chooseAlbum(const content::Album& album) {
    endSpan(false);
    interruptVoice();
    if (repeatWaiting_) endRepeatWait(false);
    if (EtatLecture != PlayState::Stopped) {
        XaudioPlayer.Stop();
        setState(PlayState::Stopped);
        Q_EMIT readoutsCleared();
        openAlbum(album);
        XaudioPlayer.Play();
    } else {
        openAlbum(album);
    }
    setState(PlayState::Playing);
}

void ListeningController::playPause(const content::Album& album) {
    endSpan(false);
    interruptVoice();
    // Waiting after a sentence for the pupil to repeat it: play goes on now.
    if (repeatWaiting_) return endRepeatWait(true);
    switch (EtatLecture) {
    case PlayState::Stopped:
        openAlbum(album);
        setState(PlayState::Playing);
        break;
    case PlayState::Playing:
        // Nothing is playing to be paused after the end of the stream, a
        // refused open or a lost sound device: one press plays.
        if (recovery_ == Recovery::Reopen) {
            openAlbum(album);
        } else if (recovery_ == Recovery::Resume) {
            recovery_ = Recovery::None;
            openRefused_ = false;
            XaudioPlayer.Play();
        } else {
            pauseNow();
        }
        break;
    case PlayState::Paused:
        openRefused_ = false;
        playNow();
        break;
    }
}

void ListeningController::stop() {
    endSpan(false);
    interruptVoice();
    if (repeatWaiting_) endRepeatWait(false);
    recovery_ = Recovery::None;
    XaudioPlayer.Stop();
    setState(PlayState::Stopped);
    Q_EMIT readoutsCleared();
}

void ListeningController::seekSlider(int position, int maximum) {
    // A jump is no sentence heard to its end.
    repeat_.restart();
    XaudioPlayer.InputSeek(position, maximum);
}

void ListeningController::seekBy(int ms) {
    // Only with a title open: the player refuses a seek with none.
    if (EtatLecture == PlayState::Stopped) return;
    repeat_.restart();
    XaudioPlayer.SeekBy(ms);
}

void ListeningController::startAt(qint64 ms) {
    if (EtatLecture == PlayState::Playing) startAtMs_ = std::max<qint64>(0, ms);
}

void ListeningController::inputState(audio::InputState state) {
    if (state != audio::InputState::Open) return;
    // From the place asked for (a cue clicked), held to the title.
    if (startAtMs_ && *startAtMs_ > 0)
        XaudioPlayer.SeekBy(int(std::min<qint64>(*startAtMs_, std::numeric_limits<int>::max())));
    startAtMs_.reset();
    XaudioPlayer.Play();
}

void ListeningController::playerState(PlayerState state) {
    switch (state) {
    case PlayerState::EndOfStream:
        recovery_ = Recovery::Reopen;
        [[fallthrough]];
    case PlayerState::Stopped:
        // Wound back to the start (a seek reports no player state in return).
        XaudioPlayer.InputSeek(0, 1);
        break;
    case PlayerState::Playing:
        recovery_ = Recovery::None;
        break;
    case PlayerState::Paused:
        // Paused while the pupil had it playing: the player paused itself.
        if (EtatLecture == PlayState::Playing && recovery_ == Recovery::None)
            recovery_ = Recovery::Resume;
        break;
    }
    if (state == PlayerState::EndOfStream || state == PlayerState::Stopped) endSpan(false);
    if (state == PlayerState::EndOfStream && compare_ == CompareStage::Model) {
        // The model of a comparison was the title's last sentence.
        comparePosition(length_);
    } else if (state == PlayerState::EndOfStream || state == PlayerState::Stopped) {
        // The end of the title, or a stop: what was heard no longer counts.
        repeat_.restart();
        if (repeatWaiting_) endRepeatWait(false);
    }
    Q_EMIT soundStateChanged(state);
}

void ListeningController::nack(audio::Command command, qint16 code) {
    if (command == audio::Command::Play) {
        if (openRefused_) {
            openRefused_ = false;
            return;
        }
        Q_EMIT refused(QStringLiteral("Cannot Play Stream"), code);
    } else if (command == audio::Command::InputOpen) {
        recovery_ = Recovery::Reopen;
        // Before the message: a box's event loop may deliver the Play refusal.
        openRefused_ = true;
        Q_EMIT refused(QStringLiteral("Cannot Open Input"), code);
    }
}

} // namespace player
