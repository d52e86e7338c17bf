// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioOutput.h"
#include "audio/AudioPlayer.h"
#include "audio/ByteSource.h"
#include "audio/ClipReader.h"
#include "audio/CommandThread.h"
#include "audio/LengthScanner.h"
#include "audio/Mp3Decoder.h"
#include "audio/PlayerEvents.h"
#include "audio/SentenceFinder.h"
#include "audio/Stretcher.h"
#include "audio/Volume.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace audio {

// How a player is put together; every member has a default.
struct EngineOptions {
    // Makes the output on the player thread; null means the system's
    // (makeSystemOutput).
    OutputFactory output;
    // Opens an input; null means the file itself.
    SourceOpener source;
    // Period of the position and time-code events while playing.
    std::chrono::milliseconds tick{60};
    // The output device is closed after this long without playing.
    std::chrono::milliseconds idleClose{5000};
};

// The player thread: owns the decoder, the length scan and the output, runs
// the commands in the order they were posted and reports through the queue.
class PlayerEngine {
public:
    // Starts the thread; throws std::system_error when it cannot.
    PlayerEngine(EngineOptions options, std::shared_ptr<EventQueue> events);
    // Stops and joins the thread, whatever it is doing (its last member).
    ~PlayerEngine() = default;
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    // Any thread; never blocks for longer than a queue insertion.
    void post(PlayerCommand command);

private:
    using Clock = CommandThread<PlayerCommand>::Clock;

    void start();
    Clock::time_point step(Clock::time_point now);
    void finish();
    void handle(const PlayerCommand& c);
    void open(const PlayerCommand& c);
    void play(const PlayerCommand& c);
    void pause(const PlayerCommand& c);
    void stop(const PlayerCommand& c);
    void seek(const PlayerCommand& c);
    void setVolume(const PlayerCommand& c);
    void reset(const PlayerCommand& c);
    void setSpeed(const PlayerCommand& c);
    void seekBy(const PlayerCommand& c);
    void playClip(const PlayerCommand& c);
    void endClip(ClipState why);
    Clock::time_point clipStep(Clock::time_point now);
    void dropQueuedKeepingPlace();

    bool fill(std::size_t budget);
    bool refill();
    bool stretching() const { return speedPercent_ != 100; }
    double tempo() const { return speedPercent_ / 100.0; }
    void configureStretcher();
    Clock::time_point playingStep(Clock::time_point now);
    void endOfStream();
    void scanStep();
    void findSentences(const QString& path);
    void sentenceStep();
    void emitSentences(std::vector<qint64> points);
    bool ensureOutput();
    bool ensureOutput(const OutputFormat& format, bool reportFailure = true);
    void outputLost();
    void closeOutputKeepingPlace();
    void seekTo(qint64 sample);
    void seekAndReport(qint64 sample, quint64 generation);
    qint64 heard() const;
    bool atEnd() const {
        return decoderDone_ && carryFrames_ == 0 &&
               (!stretching() || (stretchFinished_ && stretcher_.ready() == 0));
    }
    void setState(PlayerState s, quint64 generation);

    void emitEvent(PlayerEvent::Kind kind, quint64 generation, qint64 a = 0, qint64 b = 0,
                   qint64 c = 0, qint64 d = 0);
    void nack(Command command, ErrorCode code, quint64 generation);
    void emitPosition(quint64 generation);
    void emitDuration(quint64 generation);
    void reportOutput(OutputState state);

    EngineOptions options_;
    std::shared_ptr<EventQueue> events_;

    // Player thread only from here on.
    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<Mp3Decoder> decoder_;
    LengthScanner scanner_;
    SentenceFinder sentences_;
    quint64 inputGeneration_ = 0;
    PlayerState state_ = PlayerState::Stopped;
    std::optional<OutputState> reportedOutput_; // none until the first report
    OutputFormat currentFormat_;                // of the open output
    Gains gains_;
    std::vector<float> buffer_;  // what goes to the output next
    std::vector<float> decoded_; // decoded frames on their way to the stretcher
    Stretcher stretcher_;        // used when the speed is not 100 %
    int speedPercent_ = 100;
    bool stretchFinished_ = false; // the stretcher was told the stream ended
    std::size_t carryOffset_ = 0;  // frames of buffer_ not yet handed over
    std::size_t carryFrames_ = 0;
    bool decoderDone_ = false;
    qint64 writePos_ = 0; // recording's sample of the next frame handed to the output
    qint64 floorPos_ = 0; // the heard position never goes below the last seek
    ClipReader clip_;     // the clip playing, if clipPlaying_
    std::vector<float> clipBuffer_;
    bool clipPlaying_ = false;
    bool outputRefused_ = false; // the last open of the output failed
    Clock::time_point nextTick_{};
    Clock::time_point idleSince_{};
    Clock::time_point sentencesHeldUntil_{}; // no search for sentences before (see open)

    CommandThread<PlayerCommand> thread_; // last: starts once everything above exists
};

} // namespace audio
