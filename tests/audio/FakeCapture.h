// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A microphone for the recorder's tests: a thread of its own delivers a
// steady tone in blocks at a real-time pace, and the test plugs it in, takes
// it away or changes its loudness.

#include "audio/CaptureSource.h"

#include <atomic>
#include <memory>
#include <thread>

namespace audiotest {

// What the test controls, shared with every source the recorder makes.
struct FakeMicrophone {
    std::atomic<bool> present{true};
    // true: the device goes away (lost() reports it, nothing more comes).
    std::atomic<bool> gone{false};
    std::atomic<int> rate{48000};
    // Amplitude of the 440 Hz tone it hears.
    std::atomic<float> amplitude{0.5f};
    std::atomic<int> blockMs{10};
    // Delivers this much ahead of real time, as sources that render in
    // bursts do.
    std::atomic<int> aheadMs{0};
    // true: it is listed but cannot be opened.
    std::atomic<bool> openFails{false};
    std::atomic<int> opens{0};
    std::atomic<int> probes{0};
};

class FakeCapture final : public audio::CaptureSource {
public:
    explicit FakeCapture(std::shared_ptr<FakeMicrophone> mic) : mic_(std::move(mic)) {}
    ~FakeCapture() override { close(); }

    bool available() override;
    int open(Sink sink) override;
    void start() override;
    void close() override;
    bool lost() const override;

private:
    void deliver();

    std::shared_ptr<FakeMicrophone> mic_;
    Sink sink_;
    int rate_ = 0;
    bool open_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

inline audio::CaptureFactory fakeCapture(std::shared_ptr<FakeMicrophone> mic) {
    return [mic] { return std::make_unique<FakeCapture>(mic); };
}

} // namespace audiotest
