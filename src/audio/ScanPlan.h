// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/SideInfo.h"

#include <cstdint>
#include <vector>

namespace audio {

// What the sentence scan keeps of each frame from its side info.
struct FrameSummary {
    std::uint8_t gain = 0;       // lowest granule's quantizer step (0: a silent granule)
    std::uint8_t granules = 1;   // 1 or 2
    std::uint16_t reservoir = 0; // main_data_begin
    std::uint16_t mainBytes = 0;
};

FrameSummary summarise(const SideInfo& info);

// A stretch of frames to decode: [first, end), after `primer` frames decoded
// and dropped (bit reservoir, overlap and synthesis state) when the decoder
// is not already there. A sample stands for the loud frames skipped around it.
struct DecodeRun {
    int first = 0;
    int end = 0;
    int primer = 0;
    bool sample = false;
};

struct PlanSettings {
    // A frame is surely loud when its quantizer step is at most this many
    // 1.5 dB steps under the 90th percentile of the heard frames, and so are
    // `margin` frames on either side.
    int loudBelowTop = 18;
    int margin = 2;
    // One skipped frame in this many is decoded as a sample of the speech:
    // about a thousand samples, one in `densest` to one in `sparsest`.
    int densest = 16;
    int sparsest = 64;
    // Skipped stretches shorter than this are decoded instead.
    int minSkip = 12;
};

// The frames to decode, in order; frames between two runs are skipped as loud.
// The whole file in one run when nothing can be skipped.
std::vector<DecodeRun> planScan(const std::vector<FrameSummary>& frames,
                                const PlanSettings& settings = {});

// The frames to decode before frame `first` so that its output and that of
// the frames after it are those of a decode from the start.
int primerFor(const std::vector<FrameSummary>& frames, int first);

} // namespace audio
