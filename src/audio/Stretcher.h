// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace audio {

// Changes the tempo of interleaved float stereo without changing its pitch
// (SoundTouch with settings for speech). Used by the player thread only.
//
// Frames go in with put() and come out with receive(); in between the
// stretcher holds some: pendingSource() says how many, in frames of the
// recording, so that the player can tell which frame of the recording is
// being heard.
class Stretcher {
public:
    Stretcher();
    ~Stretcher();
    Stretcher(const Stretcher&) = delete;
    Stretcher& operator=(const Stretcher&) = delete;

    // Stretches a moment of silence once and clears, so that the first real
    // use does not pay for paging in the library's code and tables.
    void warmUp();
    // Sets the format and the tempo (0.5 plays at half speed); clears.
    void configure(int rate, int channels, double tempo);
    double tempo() const { return tempo_; }

    void put(const float* frames, std::size_t count);
    // Takes up to `max` frames of stretched sound; returns how many.
    std::size_t receive(float* out, std::size_t max);
    // Pushes out what is held back at the end of the stream (padded with
    // silence as the stretcher needs); call once after the last put().
    void finish();
    // Drops everything held.
    void clear();

    // Frames of the recording put in and not yet come out, counting the
    // stretched frames waiting to be received at the tempo's rate.
    double pendingSource() const;
    // Frames of stretched sound waiting to be received.
    std::size_t ready() const;

private:
    std::unique_ptr<soundtouch::SoundTouch> touch_;
    double tempo_ = 1.0;
};

} // namespace audio
