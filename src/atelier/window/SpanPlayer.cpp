// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/SpanPlayer.h"

#include "audio/NullOutput.h"
#include "audio/SystemDevices.h"

#include <algorithm>
#include <chrono>

namespace atelier::window {
namespace {
// Plays a stretch of single-channel samples on a thread of its own, resampled to a fixed output
// format. play() and stop() raise a serial number, set the visible state at once and post a
// command; the Engine handles it on the player's thread, feeds the output from step() and
// publishes the sample being heard. Both sides share the atomics serial_, state_ and heard_.
// Before reporting, the Engine compares its serial with the newest, so that a stretch already
// replaced does not speak for its successor.
constexpr audio::OutputFormat kFormat{44100, 2};
constexpr std::size_t kChunk = 2048; // frames converted at a time
constexpr auto kTick = std::chrono::milliseconds(20);
constexpr auto kIdleClose = std::chrono::seconds(5);
} // namespace

// Lives on the player's thread: the output, the stretch being played and the
// conversion from the recording's rate to the output's (linear, which is
// plenty for checking a voice).
class SpanPlayer::Engine {
public:
    Engine(SpanPlayer& owner, audio::OutputFactory factory)
        : owner_(owner), factory_(std::move(factory)), buffer_(kChunk * kFormat.channels) {}

    void start() {
        output_ = factory_ ? factory_() : audio::makeSystemOutput();
        // A null output stands in when none can be made, so handle() and step() can use output_
        // without testing it.
        if (!output_) {
            auto none = std::make_shared<audio::NullDevice>();
            none->available = false;
            output_ = std::make_unique<audio::NullOutput>(audio::NullOutputOptions{}, none);
        }
        output_->prepare();
    }

    void handle(Command& c) {
        if (c.kind == Command::Kind::Stop) return halt(c.serial, State::Stopped);
        if (!c.samples || c.rate <= 0) return halt(c.serial, State::Stopped);
        const qint64 size = qint64(c.samples->size());
        from_ = std::clamp<qint64>(c.from, 0, size);
        to_ = std::clamp<qint64>(c.to, from_, size);
        // A lost device is closed first, so that the next line tries to open one afresh.
        if (output_->isOpen() && output_->lost()) output_->close();
        if (!output_->isOpen() && !output_->open(kFormat)) return halt(c.serial, State::NoDevice);
        // Drops what is still queued from the previous stretch; otherwise it would be heard before
        // the new one.
        output_->flush();
        samples_ = std::move(c.samples);
        step_ = double(c.rate) / kFormat.rate;
        written_ = 0;
        // Counted in output frames: 1000 samples at 22050 Hz give a step of 0.5 and 2000 frames.
        total_ = qint64(double(to_ - from_) / step_);
        serial_ = c.serial;
        playing_ = true;
        // Filled before unpausing, so that sound is ready when the output starts.
        fill();
        output_->setPaused(false);
    }

    // Returns when it next needs to run, or the maximum time when there is nothing to do until a
    // command comes. After a stretch the output stays open for kIdleClose, so lines played one
    // after another need not reopen it.
    Clock::time_point step(Clock::time_point now) {
        if (!playing_) {
            if (!output_->isOpen()) return Clock::time_point::max();
            if (now - idleSince_ >= kIdleClose) {
                output_->close();
                return Clock::time_point::max();
            }
            return idleSince_ + kIdleClose;
        }
        if (output_->lost()) {
            // Closed before halt(), which then skips flushing and pausing a device that is gone.
            output_->close();
            halt(serial_, State::Stopped);
            return Clock::time_point::max();
        }
        fill();
        const qint64 heardFrames = std::max<qint64>(0, written_ - qint64(output_->pending()));
        // Having written everything is not enough: halt() flushes, so ending before the queue is
        // empty would cut off the last sounds.
        if (written_ >= total_ && output_->pending() == 0) {
            halt(serial_, State::Stopped);
            return now + kIdleClose;
        }
        publish(from_ + qint64(double(heardFrames) * step_));
        // At once while the output takes everything (a flat-out null output).
        if (written_ < total_ && output_->writable() > 0) return now;
        return now + kTick;
    }

    void finish() {
        if (output_) output_->close();
        output_.reset();
    }

private:
    void fill() {
        while (written_ < total_) {
            const std::size_t room = std::min<std::size_t>(output_->writable(), kChunk);
            if (room == 0) break;
            const std::size_t n = std::min<std::size_t>(room, std::size_t(total_ - written_));
            for (std::size_t f = 0; f < n; ++f) {
                // Computed from the frame count instead of adding up steps, so rounding errors do
                // not build up. From sample 100 with a step of 0.5, frame 3 falls at 101.5, midway
                // between samples 101 and 102.
                const double at = double(from_) + double(written_ + qint64(f)) * step_;
                const auto i = std::size_t(at);
                const double frac = at - double(i);
                const float a = (*samples_)[std::min(i, samples_->size() - 1)];
                // At the end of the recording there is no following sample, so the last one is
                // repeated.
                const float b = (*samples_)[std::min(i + 1, samples_->size() - 1)];
                const float v = float(a + (b - a) * frac);
                for (int ch = 0; ch < kFormat.channels; ++ch)
                    buffer_[f * kFormat.channels + std::size_t(ch)] = v;
            }
            const std::size_t taken = output_->write(buffer_.data(), n);
            written_ += qint64(taken);
            // The output is full for now; step() continues from written_ later.
            if (taken < n) break;
        }
    }

    // The stretch is over; its state is told unless a newer command came.
    void halt(quint64 serial, State why) {
        if (playing_ && output_->isOpen()) {
            output_->flush();
            output_->setPaused(true);
        }
        playing_ = false;
        samples_.reset();
        idleSince_ = Clock::now();
        if (owner_.serial_.load(std::memory_order_acquire) != serial) return;
        // The position is cleared before the state changes, so a reader that already sees the
        // final state also finds no position.
        owner_.heard_.store(-1, std::memory_order_release);
        owner_.state_.store(why, std::memory_order_release);
    }

    void publish(qint64 sample) {
        if (owner_.serial_.load(std::memory_order_acquire) == serial_)
            owner_.heard_.store(sample, std::memory_order_release);
    }

    SpanPlayer& owner_;
    audio::OutputFactory factory_;
    std::unique_ptr<audio::AudioOutput> output_;
    std::vector<float> buffer_;
    Samples samples_;
    // Recording samples per output frame.
    double step_ = 1.0;
    // Bounds in recording samples, unlike the counts below.
    qint64 from_ = 0, to_ = 0;
    qint64 written_ = 0, total_ = 0; // output frames
    quint64 serial_ = 0;
    bool playing_ = false;
    Clock::time_point idleSince_ = Clock::now();
};

SpanPlayer::SpanPlayer(audio::OutputFactory factory)
    : engine_(std::make_unique<Engine>(*this, std::move(factory))) {
    // The thread's callbacks use this plain pointer, so the engine must exist before the thread
    // and outlive it.
    Engine* e = engine_.get();
    thread_ = std::make_unique<audio::CommandThread<Command>>(audio::CommandThread<Command>::Work{
        [e] { e->start(); }, [e](Command& c) { e->handle(c); },
        [e](Clock::time_point now) { return e->step(now); }, [e] { e->finish(); }});
}

SpanPlayer::~SpanPlayer() {
    thread_.reset(); // joins before the engine goes
}

void SpanPlayer::play(Samples samples, int rate, qint64 from, qint64 to) {
    // Raising the serial first makes reports from the previous stretch stale. State and position
    // are stored before posting, since afterwards they could overwrite what the engine reports for
    // this very command.
    const quint64 serial = serial_.fetch_add(1, std::memory_order_acq_rel) + 1;
    state_.store(State::Playing, std::memory_order_release);
    heard_.store(std::max<qint64>(0, from), std::memory_order_release);
    thread_->post({Command::Kind::Play, std::move(samples), rate, from, to, serial});
}

void SpanPlayer::stop() {
    const quint64 serial = serial_.fetch_add(1, std::memory_order_acq_rel) + 1;
    state_.store(State::Stopped, std::memory_order_release);
    heard_.store(-1, std::memory_order_release);
    thread_->post({Command::Kind::Stop, {}, 0, 0, 0, serial});
}

} // namespace atelier::window
