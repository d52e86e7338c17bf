// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TappedOutput.h"

#include <QByteArray>
#include <QtGlobal>

namespace audiotest {

// Forwards audio to a wrapped output while a NullDevice stays the test's handle on it: its flags
// can refuse an open, its counters record opens and flushes, and its onWrite callback gets a copy
// of the audio taken. open() has to precede write(), which sizes that copy by the format stored
// there.
TappedOutput::TappedOutput(std::unique_ptr<audio::AudioOutput> inner,
                           std::shared_ptr<audio::NullDevice> device)
    : inner_(std::move(inner)), device_(std::move(device)) {}

bool TappedOutput::open(const audio::OutputFormat& format) {
    if (!device_->available || device_->lost) return false;
    if (!inner_->open(format)) return false;
    format_ = format;
    ++device_->opens;
    return true;
}

std::size_t TappedOutput::write(const float* samples, std::size_t frames) {
    const std::size_t n = inner_->write(samples, frames);
    if (n > 0 && device_->onWrite) {
        // If the inner output takes 480 of 1024 stereo frames, only 960 floats are copied, so the
        // tap never sees audio that was not accepted.
        copy_.assign(samples, samples + n * std::size_t(format_.channels));
        audio::applyGains(copy_.data(), n, format_.channels, gains_);
        device_->onWrite(copy_.data(), n, format_);
    }
    return n;
}

void TappedOutput::flush() {
    inner_->flush();
    ++device_->flushes;
}

void TappedOutput::setGain(float left, float right) {
    gains_ = {left, right};
    inner_->setGain(left, right);
}

bool testsOnPulse() {
    return qgetenv("VELLACOR_TEST_OUTPUT") == "pulse";
}

} // namespace audiotest
