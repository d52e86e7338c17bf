// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeCapture.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace audiotest {

// Simulates a microphone: open() takes the sink and the rate, start() launches a thread that
// pushes a sine tone into the sink against a steady clock, and close() stops and joins that
// thread. The test steers it through the atomics of the shared FakeMicrophone. start() does
// nothing unless open() has succeeded first.
bool FakeCapture::available() {
    mic_->probes.fetch_add(1);
    return mic_->present.load() && !mic_->gone.load();
}

int FakeCapture::open(Sink sink) {
    close();
    if (!available() || mic_->openFails.load()) return 0;
    mic_->opens.fetch_add(1);
    sink_ = std::move(sink);
    rate_ = mic_->rate.load();
    open_ = true;
    return rate_;
}

void FakeCapture::start() {
    if (!open_ || thread_.joinable()) return;
    stop_ = false;
    thread_ = std::thread([this] { deliver(); });
}

void FakeCapture::close() {
    stop_ = true;
    // Joined before sink_ is cleared, because the thread calls sink_ without a lock.
    if (thread_.joinable()) thread_.join();
    open_ = false;
    sink_ = nullptr;
}

bool FakeCapture::lost() const {
    return open_ && mic_->gone.load();
}

// Delivers every sample due by now (plus what it runs ahead), a block at a time.
void FakeCapture::deliver() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::vector<float> block;
    std::size_t sent = 0;
    double phase = 0;
    const double step = 2 * M_PI * 440 / rate_;
    while (!stop_.load()) {
        // Nothing is sent while the device is gone, but the start time stays put, so samples due
        // in the gap follow in one burst if it returns.
        if (mic_->gone.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const double elapsed =
            std::chrono::duration<double>(Clock::now() - start).count() + mic_->aheadMs / 1000.0;
        const auto due = std::size_t(elapsed * rate_);
        // At 48000 Hz and 10 ms a block is 480 samples.
        const auto blockSize = std::size_t(rate_ * mic_->blockMs.load() / 1000);
        while (due >= sent + blockSize) {
            block.resize(blockSize);
            const float a = mic_->amplitude.load();
            for (float& v : block) {
                v = float(a * std::sin(phase));
                phase += step;
            }
            phase = std::fmod(phase, 2 * M_PI);
            sink_(block.data(), block.size());
            sent += blockSize;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace audiotest
