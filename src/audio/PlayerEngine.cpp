// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/PlayerEngine.h"

#include "audio/CueFile.h"
#include "audio/NullOutput.h"
#include "audio/Position.h"
#include "audio/SystemDevices.h"
#include "audio/sentences/WebVtt.h"

#include <algorithm>

namespace audio {
namespace {
constexpr std::size_t kChunkFrames = 4096; // one decoder read
constexpr std::size_t kFillBudget = 16384; // frames handed over before commands are looked at
constexpr std::size_t kFirstFill = 4096;   // frames queued before the device runs (about 90 ms)
constexpr auto kScanSlice = std::chrono::microseconds(2000);
// After an open, the search for sentences (a decode of the whole title) waits
// for the Play that follows, this long at most: on a busy machine the time it
// would take first is what the scheduler holds against the thread when the
// first sound is to be decoded. The length scan reads frame headers only.
constexpr auto kSentencesHold = std::chrono::milliseconds(300);
} // namespace

PlayerEngine::PlayerEngine(EngineOptions options, std::shared_ptr<EventQueue> events)
    : options_(std::move(options)), events_(std::move(events)), buffer_(kChunkFrames * 2),
      decoded_(kChunkFrames * 2),
      thread_({[this] { start(); }, [this](PlayerCommand& c) { handle(c); },
               [this](Clock::time_point now) { return step(now); }, [this] { finish(); }}) {}

void PlayerEngine::post(PlayerCommand command) {
    thread_.post(std::move(command));
}

void PlayerEngine::start() {
    output_ = options_.output ? options_.output() : makeSystemOutput();
    if (!output_) {
        // A factory that cannot make an output: behave as with no device.
        auto none = std::make_shared<NullDevice>();
        none->available = false;
        output_ = std::make_unique<NullOutput>(NullOutputOptions{}, none);
    }
    output_->setGain(gains_.left, gains_.right);
    output_->prepare();
    // The first album played slower would otherwise pay for the stretcher's
    // first use (its code and tables paged in) between the press and the sound.
    stretcher_.warmUp();
    emitEvent(PlayerEvent::Kind::Ready, 0);
}

// The thread's pass after the commands: play, close an idle output, scan.
PlayerEngine::Clock::time_point PlayerEngine::step(Clock::time_point now) {
    Clock::time_point deadline = Clock::time_point::max();
    if (clipPlaying_) {
        deadline = clipStep(now);
    } else if (state_ == PlayerState::Playing) {
        deadline = playingStep(now);
    } else if (output_->isOpen()) {
        if (now - idleSince_ >= options_.idleClose)
            closeOutputKeepingPlace();
        else
            deadline = idleSince_ + options_.idleClose;
    }
    // The length scan first (it makes seeks fast), then the sentences.
    if (scanner_.active()) {
        scanStep();
    } else if (sentences_.active()) {
        if (now < sentencesHeldUntil_) return std::min(deadline, sentencesHeldUntil_);
        sentenceStep();
    }
    if (scanner_.active() || sentences_.active())
        deadline = now; // more to scan: just look at the commands
    return deadline;
}

void PlayerEngine::finish() {
    scanner_.reset();
    sentences_.reset();
    decoder_.reset();
    output_->close();
    output_.reset();
}

// One pass of playing: feed the output, report the position, see the end.
// Returns when the thread should look again.
PlayerEngine::Clock::time_point PlayerEngine::playingStep(Clock::time_point now) {
    if (output_->lost()) {
        outputLost();
        return Clock::time_point::max();
    }
    const bool hungry = fill(kFillBudget);
    if (atEnd() && output_->pending() == 0) {
        endOfStream();
        return Clock::time_point::max();
    }
    if (now >= nextTick_) {
        emitPosition(inputGeneration_);
        nextTick_ = now + options_.tick;
    }
    if (hungry) return now; // the output takes all it gets: decode on
    Clock::time_point next = nextTick_;
    if (atEnd()) {
        const auto rate = std::max(1, decoder_->format().rate);
        const auto left =
            std::chrono::microseconds(qint64(output_->pending()) * 1000000 / rate + 1000);
        next = std::min(next, now + left);
    }
    return next;
}

// Hands decoded frames to the output until it is full, the stream is over or
// `budget` frames went. True when it stopped for the budget with room left
// (a real-time output fills up long before the budget is spent).
bool PlayerEngine::fill(std::size_t budget) {
    std::size_t handed = 0;
    while (handed < budget) {
        if (carryFrames_ == 0) {
            if (!refill()) return false;
            continue;
        }
        const std::size_t offered = carryFrames_;
        const std::size_t n = output_->write(buffer_.data() + carryOffset_ * 2, offered);
        carryOffset_ += n;
        carryFrames_ -= n;
        handed += n;
        // The recording's place of the next frame: what was decoded, less what
        // the stretcher and the carry still hold, in the recording's frames.
        const double held = stretching()
                                ? stretcher_.pendingSource() + double(carryFrames_) * tempo()
                                : double(carryFrames_);
        writePos_ = decoder_->position() - qint64(held + 0.5);
        if (n < offered) return false; // full: the rest waits for the next tick
    }
    // The whole budget went and there is room still: an output that takes
    // everything at once (flat-out null output).
    return output_->writable() > 0;
}

// Puts the next stretch of sound into buffer_, decoded and, at another speed
// than 100 %, stretched. False once the stream has nothing more.
bool PlayerEngine::refill() {
    carryOffset_ = 0;
    carryFrames_ = 0;
    if (!stretching()) {
        if (decoderDone_) return false;
        const auto status = decoder_->read(buffer_.data(), kChunkFrames, carryFrames_);
        if (status != Mp3Decoder::Status::Ok) decoderDone_ = true;
        return true;
    }
    for (;;) {
        carryFrames_ = stretcher_.receive(buffer_.data(), kChunkFrames);
        if (carryFrames_ > 0) return true;
        if (decoderDone_) {
            if (stretchFinished_) return false;
            stretcher_.finish();
            stretchFinished_ = true;
            continue;
        }
        std::size_t frames = 0;
        const auto status = decoder_->read(decoded_.data(), kChunkFrames, frames);
        if (status != Mp3Decoder::Status::Ok) decoderDone_ = true;
        stretcher_.put(decoded_.data(), frames);
    }
}

void PlayerEngine::endOfStream() {
    output_->setPaused(true);
    idleSince_ = Clock::now();
    if (!decoder_->lengthExact() || decoder_->length() != writePos_) {
        // The end tells the length better than any estimate or scan.
        scanner_.reset();
        decoder_->setExactLength(writePos_);
        emitDuration(inputGeneration_);
    }
    emitPosition(inputGeneration_);
    setState(PlayerState::EndOfStream, inputGeneration_);
}

void PlayerEngine::scanStep() {
    if (!scanner_.step(kScanSlice)) return;
    if (decoder_ && scanner_.samples() > 0) {
        scanner_.shareIndex(*decoder_);
        if (!decoder_->lengthExact()) {
            decoder_->setExactLength(scanner_.samples());
            emitDuration(inputGeneration_);
        }
    }
    scanner_.reset();
}

// The sentences of the input just opened: the cues of a WebVTT file beside
// it (found in any letter case), or else, after the length scan, a scan of
// its pauses on a handle of its own. A file that is not WebVTT counts as none.
void PlayerEngine::findSentences(const QString& path) {
    if (!sentences_.start(path, [this] { return decoder_->cloneSource(); }))
        return emitSentences({});
    if (!sentences_.fromCues()) return; // the scan runs after the length scan
    emitSentences(sentences_.points(decoder_->format().rate));
    sentences_.reset();
}

void PlayerEngine::sentenceStep() {
    if (!sentences_.step(kScanSlice)) return;
    emitSentences(sentences_.points(sentences_.scanRate()));
    sentences_.reset();
}

void PlayerEngine::emitSentences(std::vector<qint64> points) {
    PlayerEvent e;
    e.kind = PlayerEvent::Kind::Sentences;
    e.generation = inputGeneration_;
    e.a = decoder_ ? decoder_->format().rate : 0;
    e.points = std::move(points);
    events_->push(e);
}

void PlayerEngine::handle(const PlayerCommand& c) {
    // A clip gives way to every command of the title but the volume.
    if (clipPlaying_ && c.kind != PlayerCommand::Kind::Volume) endClip(ClipState::Stopped);
    switch (c.kind) {
    case PlayerCommand::Kind::Open:
        return open(c);
    case PlayerCommand::Kind::Play:
        return play(c);
    case PlayerCommand::Kind::Pause:
        return pause(c);
    case PlayerCommand::Kind::Stop:
        return stop(c);
    case PlayerCommand::Kind::Seek:
        return seek(c);
    case PlayerCommand::Kind::Volume:
        return setVolume(c);
    case PlayerCommand::Kind::Reset:
        return reset(c);
    case PlayerCommand::Kind::Speed:
        return setSpeed(c);
    case PlayerCommand::Kind::SeekBy:
        return seekBy(c);
    case PlayerCommand::Kind::PlayClip:
        return playClip(c);
    case PlayerCommand::Kind::StopClip:
        return; // stopped above, if it played
    }
}

void PlayerEngine::open(const PlayerCommand& c) {
    const bool wasActive = state_ == PlayerState::Playing || state_ == PlayerState::Paused;
    const bool hadInput = decoder_ != nullptr;
    if (output_->isOpen()) {
        output_->flush();
        output_->setPaused(true);
    }
    scanner_.reset();
    sentences_.reset();
    decoder_.reset();
    carryFrames_ = carryOffset_ = 0;
    decoderDone_ = false;
    writePos_ = floorPos_ = 0;
    state_ = PlayerState::Stopped;
    idleSince_ = Clock::now();
    inputGeneration_ = c.generation;

    SourceResult src = options_.source ? options_.source(c.path) : openFileSource(c.path);
    ErrorCode error = src.error;
    if (error == NoError && !src.source) error = CannotOpenFile;
    if (error == NoError) {
        decoder_ = std::make_unique<Mp3Decoder>();
        error = decoder_->open(std::move(src.source));
        if (error != NoError) decoder_.reset();
    }
    if (error != NoError) {
        nack(Command::InputOpen, error, c.generation);
        if (hadInput || wasActive) setState(PlayerState::Stopped, c.generation);
        return;
    }
    if (wasActive) setState(PlayerState::Stopped, c.generation);
    configureStretcher();
    // The scan finds the length of a stream without header, and for every
    // stream a frame index that makes seeks far ahead fast.
    scanner_.start(decoder_->cloneSource());
    findSentences(c.path);
    sentencesHeldUntil_ = Clock::now() + kSentencesHold;
    emitEvent(PlayerEvent::Kind::InputState, c.generation, qint64(InputState::Open));
    emitDuration(c.generation);
    emitPosition(c.generation);
    // The device gets ready now, paused and empty, while the window hears of
    // the open and sends Play: the first sound then waits for no stream set-up
    // at the sound server, which under load took 5 to 15 ms. Not after a
    // refused open, which Play tries again (and reports), nor under a clip.
    if (!clipPlaying_ && !outputRefused_) ensureOutput(decoder_->format(), false);
}

void PlayerEngine::play(const PlayerCommand& c) {
    if (!decoder_) return nack(Command::Play, NoInput, c.generation);
    if (state_ == PlayerState::Playing) return;
    if (!ensureOutput()) return nack(Command::Play, NoAudioDevice, c.generation);
    if (state_ != PlayerState::Paused && atEnd()) seekTo(0);
    // Sound queued before the device runs: its first period is the title's,
    // not silence. A few periods are enough; the playing loop that follows at
    // once queues the rest, so that the device starts without waiting for a
    // whole ring of decoded (and at another speed, stretched) sound.
    fill(kFirstFill);
    output_->setPaused(false);
    sentencesHeldUntil_ = {};
    setState(PlayerState::Playing, c.generation);
    emitDuration(c.generation);
    nextTick_ = Clock::now();
}

void PlayerEngine::pause(const PlayerCommand& c) {
    if (!decoder_) return nack(Command::Pause, NoInput, c.generation);
    if (state_ == PlayerState::Paused) return;
    if (state_ != PlayerState::Playing) return nack(Command::Pause, NotPlaying, c.generation);
    // The place heard when paused holds until playing passes it again: a
    // paused output counts its whole latency as queued, which would report a
    // place up to a period earlier than the one just reported.
    floorPos_ = std::max(floorPos_, heard());
    output_->setPaused(true);
    idleSince_ = Clock::now();
    emitPosition(c.generation);
    setState(PlayerState::Paused, c.generation);
}

void PlayerEngine::stop(const PlayerCommand& c) {
    if (output_->isOpen()) {
        output_->flush();
        output_->setPaused(true);
    }
    idleSince_ = Clock::now();
    if (decoder_) seekTo(0);
    setState(PlayerState::Stopped, c.generation);
    if (decoder_) emitPosition(c.generation);
}

void PlayerEngine::seek(const PlayerCommand& c) {
    if (!decoder_) return nack(Command::InputSeek, NoInput, c.generation);
    if (c.b <= 0 || c.a < 0) return nack(Command::InputSeek, BadArgument, c.generation);
    seekAndReport(seekTarget(c.a, c.b, decoder_->length()), c.generation);
}

// A seek asked for: the new position is reported, never a player-state event
// (see the contract in AudioPlayer.h).
void PlayerEngine::seekAndReport(qint64 sample, quint64 generation) {
    seekTo(sample);
    if (state_ == PlayerState::EndOfStream) state_ = PlayerState::Stopped;
    emitPosition(generation);
    nextTick_ = Clock::now() + options_.tick;
}

void PlayerEngine::seekBy(const PlayerCommand& c) {
    if (!decoder_) return nack(Command::InputSeek, NoInput, c.generation);
    const qint64 step = qint64(c.a) * decoder_->format().rate / 1000;
    const qint64 length = decoder_->length();
    qint64 target = std::max<qint64>(0, heard() + step);
    if (length > 0) target = std::min(target, length);
    seekAndReport(target, c.generation);
}

void PlayerEngine::setVolume(const PlayerCommand& c) {
    gains_ = gainsFor(c.a, c.b, c.c);
    output_->setGain(gains_.left, gains_.right);
    emitEvent(PlayerEvent::Kind::Volume, 0, c.c, c.b, c.a);
}

// A new speed goes on from the place heard, with nothing of the old speed
// left in the stretcher or the device.
void PlayerEngine::setSpeed(const PlayerCommand& c) {
    if (c.a == speedPercent_) return;
    const bool active =
        decoder_ && (state_ == PlayerState::Playing || state_ == PlayerState::Paused);
    const qint64 place = active ? heard() : 0;
    speedPercent_ = c.a;
    configureStretcher();
    if (active) seekTo(place);
}

void PlayerEngine::configureStretcher() {
    if (!decoder_) return;
    stretcher_.configure(decoder_->format().rate, 2, tempo());
    stretchFinished_ = false;
}

void PlayerEngine::reset(const PlayerCommand& c) {
    closeOutputKeepingPlace();
    if (state_ == PlayerState::Playing || state_ == PlayerState::Paused)
        setState(PlayerState::Stopped, c.generation);
}

bool PlayerEngine::ensureOutput() {
    return ensureOutput(decoder_->format());
}

// The output open in this format, opened again when it is not (its place
// in the title kept). A failure is reported unless `reportFailure` is false
// (an open ahead of Play, which tries again and reports).
bool PlayerEngine::ensureOutput(const OutputFormat& format, bool reportFailure) {
    if (output_->isOpen() && !output_->lost() && format == currentFormat_) return true;
    if (output_->isOpen()) closeOutputKeepingPlace();
    const bool ok = output_->open(format);
    outputRefused_ = !ok;
    if (ok) {
        currentFormat_ = format;
        output_->setGain(gains_.left, gains_.right);
    }
    if (ok || reportFailure) reportOutput(ok ? OutputState::Open : OutputState::Closed);
    return ok;
}

void PlayerEngine::outputLost() {
    closeOutputKeepingPlace();
    reportOutput(OutputState::Closed);
    setState(PlayerState::Paused, inputGeneration_);
}

void PlayerEngine::closeOutputKeepingPlace() {
    if (!output_->isOpen()) return;
    const qint64 place = heard();
    const bool rewind = decoder_ && place < writePos_;
    output_->close();
    idleSince_ = Clock::now();
    if (rewind) seekTo(place);
}

void PlayerEngine::seekTo(qint64 sample) {
    if (output_->isOpen()) output_->flush();
    carryFrames_ = carryOffset_ = 0;
    stretcher_.clear();
    stretchFinished_ = false;
    if (decoder_->seek(sample)) {
        writePos_ = decoder_->position();
        decoderDone_ = false;
    } else {
        // Past the real end, or the input cannot be read there.
        writePos_ = sample;
        decoderDone_ = true;
    }
    floorPos_ = writePos_;
}

qint64 PlayerEngine::heard() const {
    // The device's frames are stretched ones: in the recording they last
    // `tempo` times as long.
    const double queued = output_->isOpen() ? double(output_->pending()) * tempo() : 0.0;
    return std::max(floorPos_, writePos_ - qint64(queued + 0.5));
}

// A clip from memory, through the same output and gains as the title but no
// stretcher: a playing title is paused first, and what it had queued in the
// output is dropped, its place kept for the next Play.
void PlayerEngine::playClip(const PlayerCommand& c) {
    if (!c.clip || c.clip->empty() || c.a <= 0)
        return nack(Command::PlayClip, BadArgument, c.generation);
    if (!ensureOutput(decoder_ ? decoder_->format() : OutputFormat{c.a, 2}))
        return nack(Command::PlayClip, NoAudioDevice, c.generation);
    if (state_ == PlayerState::Playing) {
        output_->setPaused(true);
        emitPosition(inputGeneration_);
        setState(PlayerState::Paused, inputGeneration_);
    }
    dropQueuedKeepingPlace();
    clip_ = ClipReader(c.clip, c.a, currentFormat_);
    clipBuffer_.resize(kChunkFrames * std::size_t(currentFormat_.channels));
    clipPlaying_ = true;
    // Queued before the device runs, like the title's first period.
    clipStep(Clock::now());
    output_->setPaused(false);
    emitEvent(PlayerEvent::Kind::Clip, 0, qint64(ClipState::Playing));
}

// One pass of a clip: feed the output, see its end. Returns when the thread
// should look again.
PlayerEngine::Clock::time_point PlayerEngine::clipStep(Clock::time_point now) {
    if (output_->lost()) {
        closeOutputKeepingPlace();
        reportOutput(OutputState::Closed);
        endClip(ClipState::Stopped);
        return Clock::time_point::max();
    }
    // The title's carry stays in buffer_ for its next Play.
    std::size_t handed = 0;
    while (handed < kFillBudget) {
        const std::size_t room = std::min(output_->writable(), kChunkFrames);
        if (room == 0) break;
        const std::size_t n = clip_.read(clipBuffer_.data(), room);
        if (n == 0) break;
        handed += output_->write(clipBuffer_.data(), n);
    }
    if (clip_.done() && output_->pending() == 0) {
        endClip(ClipState::Ended);
        return Clock::time_point::max();
    }
    // Look again when a tick's worth has been heard (a real-time output), at
    // once while the output takes everything (flat-out null output).
    if (!clip_.done() && output_->writable() > 0 && handed >= kFillBudget) return now;
    const auto rate = std::max(1, currentFormat_.rate);
    const auto left = std::chrono::microseconds(qint64(output_->pending()) * 1000000 / rate + 1000);
    return now + std::min<Clock::duration>(options_.tick, left);
}

void PlayerEngine::endClip(ClipState why) {
    if (!clipPlaying_) return;
    clipPlaying_ = false;
    clip_ = ClipReader();
    if (output_->isOpen()) {
        output_->flush();
        output_->setPaused(true);
    }
    idleSince_ = Clock::now();
    emitEvent(PlayerEvent::Kind::Clip, 0, qint64(why));
}

// Empties the output of the title's queued frames; the next Play goes on
// from the place heard.
void PlayerEngine::dropQueuedKeepingPlace() {
    if (!output_->isOpen()) return;
    const qint64 place = heard();
    if (decoder_ && place < writePos_)
        seekTo(place); // flushes
    else
        output_->flush();
    // Frames of the clip in the output are not the title's: its place holds.
    floorPos_ = writePos_;
}

void PlayerEngine::setState(PlayerState s, quint64 generation) {
    state_ = s;
    emitEvent(PlayerEvent::Kind::PlayerState, generation, qint64(s));
}

void PlayerEngine::emitEvent(PlayerEvent::Kind kind, quint64 generation, qint64 a, qint64 b,
                             qint64 c, qint64 d) {
    events_->push(PlayerEvent{kind, generation, a, b, c, d, {}});
}

void PlayerEngine::nack(Command command, ErrorCode code, quint64 generation) {
    emitEvent(PlayerEvent::Kind::Nack, generation, qint64(command), code);
}

void PlayerEngine::emitPosition(quint64 generation) {
    if (!decoder_) return;
    const qint64 at = heard();
    const StreamPosition p = positionFor(at, decoder_->length());
    const Timecode t = timecodeFor(at, decoder_->format().rate);
    emitEvent(PlayerEvent::Kind::Samples, generation, at, decoder_->length(),
              decoder_->format().rate);
    emitEvent(PlayerEvent::Kind::Position, generation, p.offset, p.range);
    emitEvent(PlayerEvent::Kind::Timecode, generation, t.hours, t.minutes, t.seconds, t.fractions);
}

void PlayerEngine::emitDuration(quint64 generation) {
    if (!decoder_) return;
    emitEvent(PlayerEvent::Kind::Duration, generation,
              durationSeconds(decoder_->length(), decoder_->format().rate));
}

void PlayerEngine::reportOutput(OutputState state) {
    if (state == reportedOutput_) return;
    reportedOutput_ = state;
    emitEvent(PlayerEvent::Kind::OutputState, 0, qint64(state));
}

} // namespace audio
