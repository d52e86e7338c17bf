// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace audio {

// A microphone: mono float samples (-1 to 1) delivered on a thread of the
// source's own, into memory only.
//
// Threading contract, method by method:
// - Every method, the constructor and the destructor run on the recorder's
//   thread, one call at a time; the sink runs on the source's thread.
// - No method blocks for longer than a device open or close takes.
class CaptureSource {
public:
    // Called with each block captured, on the source's thread, from start()
    // until close() returns, never after. It must not block.
    using Sink = std::function<void(const float* samples, std::size_t count)>;

    virtual ~CaptureSource() = default;

    // Whether a capture device is there now, without opening it: cheap
    // enough to ask every few seconds.
    virtual bool available() = 0;
    // Opens the default capture device, not yet delivering. Returns its rate
    // in samples a second, or 0 when no device could be opened (the source
    // then stays closed). Calling it while open reopens.
    virtual int open(Sink sink) = 0;
    // Starts delivering to the sink.
    virtual void start() = 0;
    // Stops delivering and closes the device; the sink is never called again
    // once it returns. Clears lost(). Does nothing when closed.
    virtual void close() = 0;
    // True once the device went away (unplugged, sound server gone) or
    // stopped delivering after start().
    virtual bool lost() const = 0;
};

// Called once on the recorder's thread when it starts.
using CaptureFactory = std::function<std::unique_ptr<CaptureSource>()>;

} // namespace audio
