// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The learner tools: sentence steps, pause after each sentence, A-B loop,
// and the album list following the page shown.
#include "audio/AudioPlayer.h"
#include "player/PlayerForm.h"
#include "player/StationKeys.h"
#include "ui/ErrorBox.h"
#include "widgets/FillMark.h"
#include "widgets/ListBox.h"
#include "widgets/SpeedButton.h"
#include "widgets/TrackMarks.h"

#include <QDateTime>
#include <QDir>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <cmath>

using PlayState = TPlayerForm::PlayState;
using CompareStage = TPlayerForm::CompareStage;

namespace {

constexpr int kRepeatTickMs = 40;

// The player halves the range of its positions until it fits 31 bits (files
// of more than 13 hours at 44.1 kHz): how many times, from the length the
// duration and the rate give.
int positionShiftFor(quint32 range, quint32 seconds, int rate) {
    if (range < (1U << 30) || seconds == 0 || rate <= 0) return 0;
    const double ratio = double(seconds) * rate / range;
    return ratio <= 1.0 ? 0 : int(std::lround(std::log2(ratio)));
}

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

void TPlayerForm::bindLearnerTools() {
    repeatTimer_ = new QTimer(this);
    repeatTimer_->setInterval(kRepeatTickMs);
    connect(repeatTimer_, &QTimer::timeout, this,
            [this] { ui::guarded([this] { tickRepeatWait(); }); });
    connect(this, &TPlayerForm::albumOpened, this, [this] { newTitleForTools(); });
    connect(
        XaudioPlayer, &audio::AudioPlayer::NotifySentences, this,
        [this](const std::vector<qint64>& starts, int rate) { learnerSentences(starts, rate); });
    connect(XaudioPlayer, &audio::AudioPlayer::NotifyStreamDuration, this,
            [this](quint32 seconds) { learnerDuration(seconds); });
    connect(XaudioPlayer, &audio::AudioPlayer::NotifyPlayerState, this,
            [this](audio::PlayerState state) {
                // The end of the title, or a stop: what was heard no longer counts.
                if (state == audio::PlayerState::EndOfStream && compare_ == CompareStage::Model) {
                    // The model was the title's last sentence.
                    ui::guarded([this] { comparePosition(lengthSamples()); });
                    return;
                }
                if (state == audio::PlayerState::EndOfStream ||
                    state == audio::PlayerState::Stopped) {
                    repeat_.restart();
                    if (repeatWaiting_) endRepeatWait(false);
                }
            });
    connect(XaudioPlayer, &audio::AudioPlayer::NotifyClip, this,
            [this](audio::ClipState state) { clipState(state); });
    connect(WB, &QWebEngineView::urlChanged, this,
            [this](const QUrl& url) { ui::guarded([&] { selectAlbumOfPage(url); }); });
}

// A new title: its sentences, loop and pause start afresh.
void TPlayerForm::newTitleForTools() {
    if (repeatWaiting_) endRepeatWait(false);
    sentenceStarts_.clear();
    sentences_ = {};
    repeat_.restart();
    loop_.clear();
    positionOffset_ = 0;
    positionRange_ = 0;
    positionShift_ = 0;
    durationSeconds_ = 0;
    showLoopMarks();
}

void TPlayerForm::learnerSentences(const std::vector<qint64>& starts, int rate) {
    sentenceStarts_ = starts;
    if (rate > 0 && rate != sampleRate_) {
        sampleRate_ = rate;
        loop_ = learner::AbLoop(rate);
    }
    sentences_ = sentences::SentenceMap(sentenceStarts_, lengthSamples(), sampleRate_);
}

void TPlayerForm::learnerDuration(quint32 seconds) {
    durationSeconds_ = seconds;
}

qint64 TPlayerForm::heardSample() const {
    return qint64(positionOffset_) << positionShift_;
}

qint64 TPlayerForm::lengthSamples() const {
    return qint64(positionRange_) << positionShift_;
}

void TPlayerForm::learnerPosition(quint32 offset, quint32 range) {
    const bool lengthChanged = range != positionRange_;
    positionOffset_ = offset;
    positionRange_ = range;
    positionShift_ = positionShiftFor(range, durationSeconds_, sampleRate_);
    if (lengthChanged) {
        // The map's last sentence ends where the title does.
        if (!sentenceStarts_.empty())
            sentences_ = sentences::SentenceMap(sentenceStarts_, lengthSamples(), sampleRate_);
        showLoopMarks();
    }
    if (!toolsEnabled_ || EtatLecture != PlayState::Playing || SliderHeld || repeatWaiting_) return;
    const qint64 at = heardSample();
    // A comparison plays its model alone: no loop, no pause after it.
    if (compare_ != CompareStage::None) return comparePosition(at);
    if (const auto a = loop_.jumpAt(at)) {
        seekToSample(*a);
        return;
    }
    // The wait follows the sentence as heard: longer when slowed down.
    const int heardRate = sampleRate_ * speedPercent_ / 100;
    if (const auto pause = repeat_.onPosition(at, sentences_, heardRate)) startRepeatWait(*pause);
}

void TPlayerForm::seekToSample(qint64 sample) {
    if (EtatLecture == PlayState::Stopped || positionRange_ == 0) return;
    repeat_.restart();
    const qint64 offset = std::clamp<qint64>(sample >> positionShift_, 0, positionRange_);
    XaudioPlayer->InputSeek(qint32(offset), qint32(positionRange_));
    // Shown at once; the player's report follows.
    positionOffset_ = quint32(offset);
}

void TPlayerForm::seekToMs(qint64 ms) {
    ms = std::max<qint64>(0, ms);
    if (EtatLecture == PlayState::Stopped) {
        // Opened as by the play button, then moved before it plays.
        LecturePisteClick();
        if (EtatLecture == PlayState::Playing) startAtMs_ = ms;
        return;
    }
    qint64 sample = 0;
    if (sampleRate_ > 0) {
        sample = ms * sampleRate_ / 1000;
    } else {
        // No rate announced yet: the duration and the range give it.
        if (durationSeconds_ == 0 || positionRange_ == 0) return;
        sample = qint64(double(ms) * double(lengthSamples()) / (double(durationSeconds_) * 1000.0));
    }
    seekToSample(sample);
    if (repeatWaiting_) {
        endRepeatWait(true);
    } else if (EtatLecture == PlayState::Paused) {
        LecturePisteClick();
    }
}

void TPlayerForm::learnerKey(player::KeyAction action) {
    switch (action) {
    case player::KeyAction::PreviousSentence:
        return sentenceStep(false);
    case player::KeyAction::NextSentence:
        return sentenceStep(true);
    case player::KeyAction::RepeatPause:
        return toggleRepeatPause();
    case player::KeyAction::Loop:
        return pressLoop();
    default:
        return;
    }
}

// Previous / replay and next. During a pause after a sentence the pupil
// asks to hear: playback goes on from there at once.
void TPlayerForm::sentenceStep(bool forward) {
    if (EtatLecture == PlayState::Stopped || sentences_.empty()) return;
    const qint64 at = heardSample();
    std::optional<qint64> target;
    if (forward) {
        target = sentences_.nextTarget(at);
    } else if (repeatWaiting_) {
        // Waiting after a sentence: "again" is the sentence just heard.
        target = sentences_.start(std::max(0, sentences_.indexAt(at - 1)));
    } else {
        target = sentences_.previousTarget(at);
    }
    if (!target) return;
    seekToSample(*target);
    if (repeatWaiting_) endRepeatWait(true);
}

void TPlayerForm::toggleRepeatPause() {
    repeat_.setEnabled(!repeat_.enabled());
    if (!repeat_.enabled() && repeatWaiting_) endRepeatWait(true);
    if (repeatButton) repeatButton->setChecked(repeat_.enabled());
}

void TPlayerForm::pressLoop() {
    if (EtatLecture == PlayState::Stopped && loop_.stage() == learner::AbLoop::Stage::Off) return;
    loop_.press(heardSample());
    showLoopMarks();
}

void TPlayerForm::showLoopMarks() {
    if (loopButton) loopButton->setChecked(loop_.stage() != learner::AbLoop::Stage::Off);
    if (!loopMarks) return;
    const qint64 length = lengthSamples();
    auto fraction = [length](std::optional<qint64> at) -> std::optional<double> {
        if (!at || length <= 0) return std::nullopt;
        return double(*at) / double(length);
    };
    loopMarks->setMarks(fraction(loop_.a()), fraction(loop_.b()));
}

void TPlayerForm::startRepeatWait(int ms) {
    XaudioPlayer->Pause();
    EtatLecture = PlayState::Paused;
    repeatWaiting_ = true;
    repeatWaitMs_ = ms;
    repeatStartedMs_ = nowMs();
    if (repeatMark) {
        repeatMark->setFraction(0);
        repeatMark->show();
    }
    repeatTimer_->start();
}

void TPlayerForm::tickRepeatWait() {
    if (!repeatWaiting_) return repeatTimer_->stop();
    const qint64 passed = nowMs() - repeatStartedMs_;
    if (repeatMark)
        repeatMark->setFraction(double(passed) / double(std::max<qint64>(1, repeatWaitMs_)));
    if (passed >= repeatWaitMs_) endRepeatWait(true);
}

void TPlayerForm::endRepeatWait(bool resume) {
    repeatWaiting_ = false;
    repeatTimer_->stop();
    if (repeatMark) repeatMark->hide();
    if (resume && EtatLecture == PlayState::Paused) {
        XaudioPlayer->Play();
        EtatLecture = PlayState::Playing;
    }
}

// An album's own page shown another way than by its line (a link, back,
// forward): its line is selected, so that play plays what the page shows.
void TPlayerForm::selectAlbumOfPage(const QUrl& url) {
    if (!url.isLocalFile()) return;
    // Both are absolute paths of the real file: compared as written.
    const QString shown = QDir::cleanPath(url.toLocalFile());
    for (std::size_t i = 0; i < albums_.size(); ++i) {
        const QString& page = albums_[i].page;
        if (page.isEmpty() || QDir::cleanPath(page) != shown) continue;
        if (ListeTitres->currentRow() != int(i)) ListeTitres->setCurrentRow(int(i));
        return;
    }
}
