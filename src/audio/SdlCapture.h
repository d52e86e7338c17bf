// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/CaptureSource.h"

#include <atomic>
#include <cstdint>

namespace audio {

// The program's microphone: SDL2's default capture device, mono float, at
// the rate the device prefers. SDL's device thread runs the sink.
//
// The device is opened for each recording and closed after it (opening it
// takes a few milliseconds, and a microphone left open shows as in use). SDL's
// audio subsystem is held only while a device is open or being looked for,
// so that the output can restart it to reach a sound server that came back.
class SdlCapture final : public CaptureSource {
public:
    SdlCapture() = default;
    ~SdlCapture() override;
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    bool available() override;
    int open(Sink sink) override;
    void start() override;
    void close() override;
    bool lost() const override;

private:
    static void callback(void* self, std::uint8_t* stream, int len);

    Sink sink_;
    std::uint32_t device_ = 0;
    bool started_ = false;
    std::int64_t startedNs_ = 0;
    std::atomic<std::int64_t> lastCallbackNs_{0};
};

} // namespace audio
