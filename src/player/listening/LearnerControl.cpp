// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The learner tools: the position, sentence steps, the pause after each
// sentence, the A-B loop and the speed.
#include "audio/AudioPlayer.h"
#include "audio/AudioRecorder.h"
#include "audio/Position.h"
#include "learner/Speed.h"
#include "player/listening/ListeningController.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>

namespace player {

namespace {

// The end of a wait is only noticed on a tick, so a wait can overrun by about one: 1500 ms ends
// near the 38th tick, at 1520 ms.
constexpr int kRepeatTickMs = 40;

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// A new title: its sentences, loop and pause start afresh.
void ListeningController::newTitle() {
    // Ended without resuming: the old title must not start playing again while the new one is set
    // up.
    if (repeatWaiting_) endRepeatWait(false);
    sentenceStarts_.clear();
    sentences_ = {};
    repeat_.restart();
    loop_.clear();
    heard_ = 0;
    length_ = 0;
    showLoop();
}

void ListeningController::setRate(int rate) {
    // samplePosition comes here with each position, and a new AbLoop has none of the pupil's
    // marks: an unchanged rate must leave the loop alone.
    if (rate <= 0 || rate == sampleRate_) return;
    sampleRate_ = rate;
    loop_ = learner::AbLoop(rate);
}

void ListeningController::sentencesFound(const std::vector<qint64>& starts, int rate) {
    // The starts are kept beside the map because samplePosition rebuilds it from them when the
    // title's length changes.
    sentenceStarts_ = starts;
    setRate(rate);
    sentences_ = sentences::SentenceMap(sentenceStarts_, length_, sampleRate_);
}

// Takes each position in order of priority: a span being played, then a comparison, then the A-B
// loop, then the pause after a sentence. The first that applies returns, so one position never
// both jumps back and starts a wait.
void ListeningController::samplePosition(qint64 sample, qint64 length, int rate) {
    const bool lengthChanged = length != length_;
    heard_ = sample;
    length_ = length;
    setRate(rate);
    if (lengthChanged) {
        // The map's last sentence ends where the title does.
        if (!sentenceStarts_.empty())
            sentences_ = sentences::SentenceMap(sentenceStarts_, length_, sampleRate_);
        showLoop();
    }
    Q_EMIT positionChanged(sample, length, rate);
    if (spanEnd_ && EtatLecture == PlayState::Playing && sample >= *spanEnd_) return endSpan(true);
    if (spanEnd_) return;
    if (!toolsEnabled_ || EtatLecture != PlayState::Playing || SliderHeld || repeatWaiting_) return;
    // A comparison plays its model alone: no loop, no pause after it.
    if (compare_ != CompareStage::None) return comparePosition(sample);
    if (const auto a = loop_.jumpAt(sample)) return seekToSample(*a);
    // The wait follows the sentence as heard: longer when slowed down.
    const int heardRate = sampleRate_ * speedPercent_ / 100;
    // At 44100 Hz and 50 percent the rate passed is 22050, at which a sentence of 88200 samples
    // lasts 4 s instead of 2 s.
    if (const auto pause = repeat_.onPosition(sample, sentences_, heardRate))
        startRepeatWait(*pause);
}

bool ListeningController::playSpan(qint64 startMs, qint64 endMs) {
    if (EtatLecture == PlayState::Stopped || sampleRate_ <= 0 || length_ <= 0) return false;
    interruptVoice();
    if (repeatWaiting_) endRepeatWait(false);
    seekToSample(std::max<qint64>(0, startMs) * sampleRate_ / 1000);
    // Capped at the title's length, since samplePosition ends the span only when a position
    // reaches this value. An end of 10000 ms in a title of 8 s becomes the title's own end.
    spanEnd_ = std::min(length_, std::max<qint64>(0, endMs) * sampleRate_ / 1000);
    recovery_ = Recovery::None;
    openRefused_ = false;
    playNow();
    return true;
}

void ListeningController::resumeAt(qint64 sample, bool play) {
    // Comes before the check for a stopped player, so that a span left open is closed and
    // spanEnded sent even then.
    endSpan(true);
    if (EtatLecture == PlayState::Stopped) return;
    seekToSample(sample);
    if (play && EtatLecture == PlayState::Paused) {
        playNow();
    } else if (!play && EtatLecture == PlayState::Playing) {
        pauseNow();
    }
}

void ListeningController::endSpan(bool pause) {
    if (!spanEnd_) return;
    // Cleared before the pause and the signal: a call back into this method from either finds no
    // span, and spanEnded goes out once.
    spanEnd_.reset();
    if (pause && EtatLecture == PlayState::Playing) {
        pauseNow();
    }
    Q_EMIT spanEnded();
}

void ListeningController::seekToSample(qint64 sample) {
    if (EtatLecture == PlayState::Stopped || length_ <= 0) return;
    repeat_.restart();
    // Set at once, not at the next position, so that a sentence step or a loop press right after a
    // seek starts from the new place.
    heard_ = std::clamp<qint64>(sample, 0, length_);
    const audio::StreamPosition at = audio::positionFor(heard_, length_);
    XaudioPlayer.InputSeek(qint32(at.offset), qint32(at.range));
}

void ListeningController::seekToMs(qint64 ms) {
    if (EtatLecture == PlayState::Stopped || sampleRate_ <= 0) return;
    seekToSample(std::max<qint64>(0, ms) * sampleRate_ / 1000);
    // A wait has paused the playback too, so it is tested first: it must be closed, not just
    // played over.
    if (repeatWaiting_) {
        endRepeatWait(true);
    } else if (EtatLecture == PlayState::Paused) {
        // Plays on from there, as the play button would.
        interruptVoice();
        openRefused_ = false;
        playNow();
    }
}

void ListeningController::setSpeed(int percent) {
    // Clamped before the comparison, so asking for more than the fastest speed when already there
    // changes nothing and sends no signal.
    percent = std::clamp(percent, audio::kSlowestPercent, audio::kFastestPercent);
    if (percent == speedPercent_) return;
    speedPercent_ = percent;
    XaudioPlayer.SetSpeed(percent);
    Q_EMIT speedChanged(percent);
}

void ListeningController::setToolsEnabled(bool on) {
    // Set first, because ending the wait below may resume playback, and samplePosition must then
    // start no new loop jump or wait.
    toolsEnabled_ = on;
    if (on) return;
    // The plain station: nothing of the tools goes on behind the pupil.
    if (repeatWaiting_) endRepeatWait(true);
    interruptVoice();
    if (recorder_) {
        recorder_->Drop();
        model_.reset();
        Q_EMIT voiceChanged();
    }
    if (repeat_.enabled()) {
        repeat_.setEnabled(false);
        Q_EMIT repeatPauseChanged(false);
    }
    loop_.clear();
    showLoop();
    setSpeed(learner::kNormalSpeed);
}

// Previous / replay and next. During a pause after a sentence the pupil
// asks to hear: playback goes on from there at once.
void ListeningController::sentenceStep(bool forward) {
    if (EtatLecture == PlayState::Stopped || sentences_.empty()) return;
    // The step back during a wait looks up heard_ - 1, since the position may already be on the
    // next sentence's start. With starts at 0 and 44100, a position of 44100 looks up 44099, in
    // the first sentence.
    std::optional<qint64> target;
    if (forward) {
        target = sentences_.nextTarget(heard_);
    } else if (repeatWaiting_) {
        // Waiting after a sentence: "again" is the sentence just heard.
        target = sentences_.start(std::max(0, sentences_.indexAt(heard_ - 1)));
    } else {
        target = sentences_.previousTarget(heard_);
    }
    if (!target) return;
    seekToSample(*target);
    // Resumes only after the seek, so that playback goes on from the target and not from where the
    // wait began.
    if (repeatWaiting_) endRepeatWait(true);
}

void ListeningController::toggleRepeatPause() {
    repeat_.setEnabled(!repeat_.enabled());
    if (!repeat_.enabled() && repeatWaiting_) endRepeatWait(true);
    Q_EMIT repeatPauseChanged(repeat_.enabled());
}

void ListeningController::pressLoop() {
    // A stopped player cannot begin a loop, but one already begun still takes the press.
    if (EtatLecture == PlayState::Stopped && loop_.stage() == learner::AbLoop::Stage::Off) return;
    loop_.press(heard_);
    showLoop();
}

void ListeningController::showLoop() {
    // The marks go out as fractions of the title: A at 441000 samples of 1764000 is 0.25. A mark
    // not set, or a title of no known length, gives none.
    const qint64 length = length_;
    auto fraction = [length](std::optional<qint64> at) -> std::optional<double> {
        if (!at || length <= 0) return std::nullopt;
        return double(*at) / double(length);
    };
    Q_EMIT loopChanged(fraction(loop_.a()), fraction(loop_.b()),
                       loop_.stage() != learner::AbLoop::Stage::Off);
}

void ListeningController::startRepeatWait(int ms) {
    pauseNow();
    repeatWaiting_ = true;
    repeatWaitMs_ = ms;
    repeatStartedMs_ = nowMs();
    // Made at the first wait and kept, so the timeout is connected once however many waits follow.
    if (!repeatTimer_) {
        repeatTimer_ = new QTimer(this);
        repeatTimer_->setInterval(kRepeatTickMs);
        connect(repeatTimer_, &QTimer::timeout, this,
                [this] { guarded([this] { tickRepeatWait(); }); });
    }
    Q_EMIT waitingChanged(true, 0.0);
    repeatTimer_->start();
}

void ListeningController::tickRepeatWait() {
    if (!repeatWaiting_) return repeatTimer_->stop();
    // Taken from the clock, not by counting ticks, so late ticks do not add up.
    const qint64 passed = nowMs() - repeatStartedMs_;
    // The divisor is at least 1, for a wait of 0 ms. The last fraction can pass 1: 1520 ms of 1500
    // gives about 1.01.
    Q_EMIT waitingChanged(true, double(passed) / double(std::max<qint64>(1, repeatWaitMs_)));
    if (passed >= repeatWaitMs_) endRepeatWait(true);
}

void ListeningController::endRepeatWait(bool resume) {
    // Cleared before playNow, as samplePosition skips the loop and the pauses while a wait is on.
    repeatWaiting_ = false;
    if (repeatTimer_) repeatTimer_->stop();
    Q_EMIT waitingChanged(false, 1.0);
    // Only a paused title is resumed: one stopped during the wait stays stopped.
    if (resume && EtatLecture == PlayState::Paused) {
        playNow();
    }
}

} // namespace player
