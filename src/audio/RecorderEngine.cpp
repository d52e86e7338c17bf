// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/RecorderEngine.h"

#include "audio/SystemDevices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {
namespace {
// While a stop waits for the device's last block, look this often.
constexpr auto kDrainPoll = std::chrono::milliseconds(5);
} // namespace

RecorderEngine::RecorderEngine(RecorderOptions options, std::shared_ptr<RecorderEvents> events)
    : options_(std::move(options)), events_(std::move(events)),
      thread_({[this] { start(); }, [this](RecorderCommand& c) { handle(c); },
               [this](Clock::time_point now) { return step(now); }, [this] { shutDown(); }}) {}

void RecorderEngine::post(RecorderCommand command) {
    thread_.post(command);
}

// The device's thread: the only writer. Samples past the longest recording
// are dropped.
void RecorderEngine::Take::append(const float* in, std::size_t n) {
    const std::size_t at = count.load(std::memory_order_relaxed);
    const std::size_t m = std::min(n, capacity - at);
    std::memcpy(samples.get() + at, in, m * sizeof(float));
    count.store(at + m, std::memory_order_release);
}

void RecorderEngine::start() {
    source_ = options_.capture ? options_.capture() : makeSystemCapture();
    probe();
    nextProbe_ = Clock::now() + options_.probePeriod;
}

// The thread's pass after the commands: the recording, else a look for a
// microphone now and then.
RecorderEngine::Clock::time_point RecorderEngine::step(Clock::time_point now) {
    if (take_) return recordingStep(now);
    if (now >= nextProbe_) {
        probe();
        nextProbe_ = now + options_.probePeriod;
    }
    return nextProbe_;
}

void RecorderEngine::shutDown() {
    if (source_) source_->close();
    take_.reset();
    source_.reset();
}

void RecorderEngine::handle(const RecorderCommand& c) {
    switch (c.kind) {
    case RecorderCommand::Kind::Record:
        return record(c);
    case RecorderCommand::Kind::Stop:
        if (take_ && !stopping_) askStop(RecordingEnd::Asked, c.at);
        return;
    case RecorderCommand::Kind::Drop:
        if (!take_) return;
        generation_ = c.generation;
        source_->close();
        take_.reset();
        push(RecorderEvent{RecorderEvent::Kind::Stopped,
                           generation_,
                           takeId_,
                           int(RecordingEnd::Dropped),
                           0,
                           0,
                           {}});
        nextProbe_ = Clock::now();
        return;
    }
}

void RecorderEngine::record(const RecorderCommand& c) {
    if (take_) {
        if (!stopping_) return;
        // The stop asked before waits for its last block (a tenth of a second
        // at most) and ends first.
        while (take_->count.load(std::memory_order_acquire) < stopTarget_ &&
               Clock::now() < drainUntil_)
            std::this_thread::sleep_for(kDrainPoll);
        finish(stopWhy_, stopTarget_);
    }
    const int rate =
        source_->available()
            ? source_->open([this](const float* s, std::size_t n) { take_->append(s, n); })
            : 0;
    if (rate <= 0) {
        reportedMicrophone_ = 0;
        return push(RecorderEvent{RecorderEvent::Kind::Refused, c.generation, c.take, 0, 0, 0, {}});
    }
    reportMicrophone(1);
    generation_ = c.generation;
    takeId_ = c.take;
    rate_ = rate;
    // Room for the longest recording, not touched until the device writes.
    take_ = std::make_unique<Take>(samplesIn(options_.maxLength));
    stopping_ = false;
    startedAt_ = Clock::now();
    source_->start();
    nextLevel_ = startedAt_ + options_.levelPeriod;
    push(RecorderEvent{RecorderEvent::Kind::Started, generation_, takeId_, rate, 0, 0, {}});
}

// One pass of a recording: a stop that waits for the device's last block,
// the device lost, the longest reached, the level. Returns when the thread
// should look again.
RecorderEngine::Clock::time_point RecorderEngine::recordingStep(Clock::time_point now) {
    const std::size_t count = take_->count.load(std::memory_order_acquire);
    if (source_->lost()) {
        // What came before the loss, and never more than the time it ran.
        finish(RecordingEnd::MicrophoneLost, std::min(count, samplesIn(now - startedAt_)));
        probe();
        nextProbe_ = now + options_.probePeriod;
        return nextProbe_;
    }
    if (!stopping_ && now - startedAt_ >= options_.maxLength)
        askStop(RecordingEnd::LengthCap, startedAt_ + options_.maxLength);
    if (stopping_) {
        if (count >= stopTarget_ || now >= drainUntil_) {
            finish(stopWhy_, stopTarget_);
            nextProbe_ = now + options_.probePeriod;
            return nextProbe_;
        }
        return std::min(drainUntil_, now + kDrainPoll);
    }
    if (now >= nextLevel_) {
        emitLevel(std::min(count, samplesIn(now - startedAt_)));
        nextLevel_ = std::max(nextLevel_ + options_.levelPeriod, now);
    }
    return std::min(nextLevel_, startedAt_ + options_.maxLength);
}

// The recording ends at `at`: once the device has delivered up to there (or
// the drain time is over), it keeps exactly that much. A source that
// delivers ahead of time (in bursts) gives no more than the time it ran.
void RecorderEngine::askStop(RecordingEnd why, Clock::time_point at) {
    stopping_ = true;
    stopWhy_ = why;
    stopTarget_ = std::min(take_->capacity, samplesIn(at - startedAt_));
    drainUntil_ = Clock::now() + options_.drain;
}

void RecorderEngine::finish(RecordingEnd why, std::size_t keep) {
    source_->close(); // the device's thread writes no more
    const std::size_t n = std::min(keep, take_->count.load(std::memory_order_acquire));
    VoiceClip clip;
    clip.samples =
        std::make_shared<const std::vector<float>>(take_->samples.get(), take_->samples.get() + n);
    clip.rate = rate_;
    take_.reset();
    stopping_ = false;
    push(RecorderEvent{RecorderEvent::Kind::Stopped, generation_, takeId_, int(why), 0, 0,
                       std::move(clip)});
}

void RecorderEngine::emitLevel(std::size_t upTo) {
    const std::size_t span = std::max<std::size_t>(1, samplesIn(options_.levelPeriod));
    const std::size_t from = upTo > span ? upTo - span : 0;
    float peak = 0;
    double sum = 0;
    for (std::size_t i = from; i < upTo; ++i) {
        const float v = take_->samples[i];
        peak = std::max(peak, std::abs(v));
        sum += double(v) * v;
    }
    const float rms = upTo > from ? float(std::sqrt(sum / double(upTo - from))) : 0.0f;
    push(RecorderEvent{RecorderEvent::Kind::Level,
                       generation_,
                       takeId_,
                       0,
                       std::min(peak, 1.0f),
                       std::min(rms, 1.0f),
                       {}});
}

void RecorderEngine::probe() {
    reportMicrophone(source_->available() ? 1 : 0);
}

// Reports whether a microphone is there when that changed.
void RecorderEngine::reportMicrophone(int available) {
    if (available == reportedMicrophone_) return;
    reportedMicrophone_ = available;
    push(RecorderEvent{RecorderEvent::Kind::Microphone, 0, 0, available, 0, 0, {}});
}

std::size_t RecorderEngine::samplesIn(Clock::duration d) const {
    if (d <= Clock::duration::zero()) return 0;
    return std::size_t(std::chrono::duration<double>(d).count() * rate_ + 0.5);
}

void RecorderEngine::push(RecorderEvent e) {
    events_->push(std::move(e));
}

} // namespace audio
