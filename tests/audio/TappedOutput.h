// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/NullOutput.h"

#include <memory>
#include <vector>

namespace audiotest {

// A real output behind the null output's controls and tap: the suites'
// real-time rigs run on it unchanged. open() fails while the device is made
// unavailable or lost, lost() also answers the device's flag, and the tap gets each
// block taken by the real output with the gains it is played at.
class TappedOutput final : public audio::AudioOutput {
public:
    TappedOutput(std::unique_ptr<audio::AudioOutput> inner,
                 std::shared_ptr<audio::NullDevice> device);

    void prepare() override { inner_->prepare(); }
    bool open(const audio::OutputFormat& format) override;
    void close() override { inner_->close(); }
    bool isOpen() const override { return inner_->isOpen(); }
    std::size_t writable() const override { return inner_->writable(); }
    std::size_t write(const float* samples, std::size_t frames) override;
    std::size_t pending() const override { return inner_->pending(); }
    void setPaused(bool paused) override { inner_->setPaused(paused); }
    void flush() override;
    void setGain(float left, float right) override;
    bool lost() const override { return device_->lost || inner_->lost(); }

private:
    std::unique_ptr<audio::AudioOutput> inner_;
    std::shared_ptr<audio::NullDevice> device_;
    audio::OutputFormat format_;
    audio::Gains gains_{1.0f, 1.0f};
    std::vector<float> copy_;
};

// The output the suites' real-time rigs run on: the null output's clock, or,
// with VELLACOR_TEST_OUTPUT=pulse, the PulseAudio output (a server must run).
bool testsOnPulse();

} // namespace audiotest
