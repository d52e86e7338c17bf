// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/sentences/SentenceMap.h"
#include "content/Catalogue.h"
#include "learner/AbLoop.h"
#include "learner/RepeatPause.h"

#include <QObject>
#include <QString>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

class QTimer;

namespace audio {
class AudioPlayer;
class AudioRecorder;
enum class ClipState : int;
enum class Command : quint8;
enum class InputState : int;
enum class PlayerState : int;
enum class RecordingEnd : int;
} // namespace audio

namespace player {

// What the pupil hears, with no widget: the play state the gestures set, the
// recovery after a lost device or a refused open, the position in samples,
// the sentences, the pause after each sentence, the A-B loop, the speed, and
// the pupil's voice with its comparison. It talks only to the audio player
// and the microphone; the window binds its controls to the slots and signals.
//
// Slots are the pupil's gestures; a failure of the player's commands escapes
// them, for the caller's error guard. A failure while answering the player's
// own events is reported by `failed`.
class ListeningController : public QObject {
    Q_OBJECT

public:
    // The play state the gestures set; the player's events never change it.
    // The numbers are those of the original program.
    enum class PlayState : int { Stopped = 0, Playing = 1, Paused = 2 };
    // Where a comparison stands: the model playing, the gap, the voice.
    enum class CompareStage { None, Model, Gap, Voice };

    // Neither the player nor the microphone is owned; both outlive this.
    explicit ListeningController(audio::AudioPlayer& player, QObject* parent = nullptr);
    ~ListeningController() override;

    // The microphone; without one the voice gestures do nothing.
    void setRecorder(audio::AudioRecorder* recorder);
    bool hasRecorder() const { return recorder_ != nullptr; }

    // Starts the player (throws audio::AudioError when it cannot) and the
    // microphone (one that cannot start is a station without a microphone).
    void start();
    // Drops the voice and silences the output: the station is going.
    void silence();
    // The master level of the volume, 0 to 100; at start, with the balance
    // centred and the PCM level full.
    void setVolume(int level);
    void setStartingVolume(int level);
    // The player's text for a refusal's code.
    QString errorString(int code) const;

    // Gestures of the listening panel. `chooseAlbum` opens a title from its
    // start in every state; `playPause` is the play button with `album`
    // selected.
    void chooseAlbum(const content::Album& album);
    void playPause(const content::Album& album);
    void stop();
    // The slider moved to `position` of `maximum`; held while dragged.
    void seekSlider(int position, int maximum);
    void holdSlider(bool held) { SliderHeld = held; }
    // Moves by `ms` from the place heard (the arrow keys); nothing stopped.
    void seekBy(int ms);
    // Plays from `ms` of the recording: a seek while playing; paused, plays
    // on from there. Stopped, nothing: the window opens the title first and
    // then calls startAt.
    void seekToMs(qint64 ms);
    // The title just opened by playPause starts at `ms` (a cue clicked).
    void startAt(qint64 ms);

    // The learner tools.
    void setToolsEnabled(bool on);
    void setSpeed(int percent);
    void sentenceStep(bool forward);
    void toggleRepeatPause();
    void pressLoop();
    // Plays [startMs, endMs) of the open title at the speed chosen, then
    // pauses there and says so (a dictation's sentence). False when no title
    // is open or its rate is not known yet. Any other gesture ends it.
    bool playSpan(qint64 startMs, qint64 endMs);
    bool playingSpan() const { return spanEnd_.has_value(); }
    // Ends a span now, paused where it is.
    void stopSpan() { endSpan(true); }
    // Back to `sample` of the open title, playing or paused as asked (where
    // the pupil was before a dictation).
    void resumeAt(qint64 sample, bool play);
    // The pupil's voice.
    void toggleRecording();
    void hearVoice();
    void compareVoice();

    PlayState state() const { return EtatLecture; }
    bool sliderHeld() const { return SliderHeld; }
    int speedPercent() const { return speedPercent_; }
    bool toolsEnabled() const { return toolsEnabled_; }
    const sentences::SentenceMap& sentences() const { return sentences_; }
    const learner::AbLoop& abLoop() const { return loop_; }
    bool repeatPauseOn() const { return repeat_.enabled(); }
    // True while playback waits after a sentence for the pupil to repeat it,
    // for repeatWaitMs.
    bool waitingForRepeat() const { return repeatWaiting_; }
    qint64 repeatWaitMs() const { return repeatWaitMs_; }
    CompareStage compareStage() const { return compare_; }
    // The microphone: last found there (true until told otherwise),
    // recording, holding a recording.
    bool microphone() const { return microphone_; }
    bool recording() const;
    bool voiceHeld() const;
    // Where playback stands, as the player last reported it.
    qint64 heardSample() const { return heard_; }
    qint64 lengthSamples() const { return length_; }
    int sampleRate() const { return sampleRate_; }

Q_SIGNALS:
    void stateChanged(player::ListeningController::PlayState state);
    // A gesture opened this title (before the player reports it).
    void albumOpened(const content::Album& album);
    // The player's state, once this has answered it (the play glyph).
    void soundStateChanged(audio::PlayerState state);
    // A stop: the readouts go back to zero.
    void readoutsCleared();
    // Where playback stands, in samples of `length` at `rate`.
    void positionChanged(qint64 sample, qint64 length, int rate);
    void speedChanged(int percent);
    // A and B of the loop as fractions of the title; `on` once A is marked.
    void loopChanged(std::optional<double> a, std::optional<double> b, bool on);
    void repeatPauseChanged(bool on);
    // The pause after a sentence: how much of it has passed, 0 to 1;
    // `waiting` false when it ends.
    void waitingChanged(bool waiting, double fraction);
    // The microphone, the recording or the recording held changed.
    void voiceChanged();
    // The microphone started (true) or stopped (false) recording.
    void recordingChanged(bool on);
    // How loud the microphone hears while recording, 0 to 1 on a decibel scale.
    void voiceLevelChanged(double fraction);
    // A span played by playSpan reached its end (or the title's).
    void spanEnded();
    // The player refused a command: the message and the refusal's code.
    void refused(const QString& message, int code);
    // Answering an event of the player failed: the text for the pupil.
    void failed(const QString& text);

private:
    // Runs an answer to an event; a failure is reported by `failed`.
    template <typename Step> void guarded(Step&& step) {
        try {
            std::forward<Step>(step)();
        } catch (const std::exception& e) {
            Q_EMIT failed(QString::fromUtf8(e.what()));
        } catch (...) {
            Q_EMIT failed(QStringLiteral("Unexpected failure"));
        }
    }
    // Play or pause, and the play state with it.
    void playNow();
    void pauseNow();
    void setState(PlayState state);
    void openAlbum(const content::Album& album);
    // Pauses a title that plays for a voice gesture.
    void pauseForVoice();

    // The player's events (ListeningController.cpp).
    void inputState(audio::InputState state);
    void playerState(audio::PlayerState state);
    void nack(audio::Command command, qint16 code);

    // The learner tools (LearnerControl.cpp).
    void newTitle();
    void sentencesFound(const std::vector<qint64>& starts, int rate);
    void samplePosition(qint64 sample, qint64 length, int rate);
    void setRate(int rate);
    void seekToSample(qint64 sample);
    void showLoop();
    void startRepeatWait(int ms);
    void tickRepeatWait();
    // Ends a pause after a sentence; `resume` plays on (the wait ran out).
    void endRepeatWait(bool resume);
    // Ends a span of playSpan; `pause` pauses where it ended.
    void endSpan(bool pause);

    // The pupil's voice (VoiceControl.cpp).
    void bindRecorder();
    void voiceForNewTitle();
    void playVoiceClip();
    void comparePosition(qint64 at);
    void endCompare();
    // A gesture of the pupil's cuts a comparison or a clip short.
    void interruptVoice();
    void clipState(audio::ClipState state);

    audio::AudioPlayer& XaudioPlayer;
    audio::AudioRecorder* recorder_ = nullptr;
    PlayState EtatLecture = PlayState::Stopped;
    bool SliderHeld = false;
    // What a press on play/pause does while EtatLecture is Playing but the
    // player is not playing: after the end of the stream or a refused open,
    // open the title again and play it from its start; after the sound
    // device was lost (the player paused itself), go on where it stopped.
    enum class Recovery { None, Reopen, Resume };
    Recovery recovery_ = Recovery::None;
    // The last title opened was refused: the refusal of the Play sent with it
    // is the same fault, and shows no second box.
    bool openRefused_ = false;
    // Where the title being opened starts playing, in ms (a cue clicked).
    std::optional<qint64> startAtMs_;
    // Where the span being played stops, in samples.
    std::optional<qint64> spanEnd_;

    int speedPercent_ = 100;
    bool toolsEnabled_ = true;
    qint64 heard_ = 0;
    qint64 length_ = 0;
    int sampleRate_ = 0;
    std::vector<qint64> sentenceStarts_;
    sentences::SentenceMap sentences_;
    learner::RepeatPause repeat_;
    learner::AbLoop loop_;
    bool repeatWaiting_ = false;
    qint64 repeatWaitMs_ = 0;
    QTimer* repeatTimer_ = nullptr;
    qint64 repeatStartedMs_ = 0;

    bool microphone_ = true;
    // The model the last recording was made after: [start, end) in samples.
    std::optional<std::pair<qint64, qint64>> model_;
    CompareStage compare_ = CompareStage::None;
    QTimer* compareGap_ = nullptr;
};

} // namespace player
