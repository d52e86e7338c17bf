// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/ScanPlan.h"

#include <algorithm>

namespace audio {

FrameSummary summarise(const SideInfo& info) {
    FrameSummary f;
    int lowest = 255;
    for (int g = 0; g < info.granules; ++g) {
        int loudest = 0;
        for (int c = 0; c < info.channels; ++c)
            if (info.gr[g][c].part23Length > 0)
                loudest = std::max(loudest, info.gr[g][c].globalGain);
        lowest = std::min(lowest, loudest);
    }
    f.gain = std::uint8_t(std::clamp(lowest, 0, 255));
    f.granules = std::uint8_t(info.granules);
    f.reservoir = std::uint16_t(std::clamp(info.mainDataBegin, 0, 65535));
    f.mainBytes = std::uint16_t(std::clamp(info.mainDataBytes, 0, 65535));
    return f;
}

int primerFor(const std::vector<FrameSummary>& frames, int first) {
    constexpr int kMaxPrimer = 24;
    if (first <= 0) return 0;
    // Two granules before `first` must decode right: their overlap and the
    // synthesis filter's memory carry into it.
    const int before = frames[std::size_t(first)].granules == 2 ? 1 : 2;
    // The first primer frame's own reservoir is lost; every later one's must lie
    // in the frames from it on. One more frame for safety.
    for (int p = before + 1; p <= kMaxPrimer && p <= first; ++p) {
        bool ok = true;
        for (int j = first - before; ok && j <= first; ++j) {
            long bytes = 0;
            for (int k = first - p; k < j; ++k)
                bytes += frames[std::size_t(k)].mainBytes;
            ok = frames[std::size_t(j)].reservoir <= bytes;
        }
        if (ok) return std::min(p + 1, first);
    }
    return std::min(kMaxPrimer, first);
}

std::vector<DecodeRun> planScan(const std::vector<FrameSummary>& frames, const PlanSettings& s) {
    const int n = int(frames.size());
    std::vector<DecodeRun> runs;
    if (n == 0) return runs;
    std::vector<int> heard;
    for (const FrameSummary& f : frames)
        if (f.gain > 0) heard.push_back(f.gain);
    if (heard.empty()) return {{0, n, 0, false}};
    const auto k = std::ptrdiff_t(0.9 * double(heard.size() - 1));
    std::nth_element(heard.begin(), heard.begin() + k, heard.end());
    const int threshold = heard[std::size_t(k)] - s.loudBelowTop;

    // Skippable: loud with its neighbours, never the first or last frames
    // (the decoder's own start and end stay as a straight decode has them).
    std::vector<char> skip(std::size_t(n), 0);
    int quietSeen = -1000000;
    for (int i = 0; i < n; ++i)
        if (frames[std::size_t(i)].gain < threshold || frames[std::size_t(i)].gain == 0)
            quietSeen = i;
        else if (i - quietSeen > s.margin)
            skip[std::size_t(i)] = 1;
    quietSeen = 1000000;
    for (int i = n - 1; i >= 0; --i) {
        if (frames[std::size_t(i)].gain < threshold || frames[std::size_t(i)].gain == 0)
            quietSeen = i;
        else if (quietSeen - i <= s.margin)
            skip[std::size_t(i)] = 0;
        if (i <= s.margin || i >= n - 1 - s.margin) skip[std::size_t(i)] = 0;
    }

    // Runs of decoded frames; short skips are decoded through; samples of the
    // skipped speech, evenly spread, are runs of one frame.
    int skippable = 0;
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && skip[std::size_t(j)] == skip[std::size_t(i)])
            ++j;
        if (skip[std::size_t(i)] && j - i >= s.minSkip) skippable += j - i;
        i = j;
    }
    const int every = std::clamp(skippable / 1000, s.densest, std::max(s.densest, s.sparsest));
    int i = 0;
    int skipped = 0;
    auto add = [&runs](int first, int end, bool sample) {
        if (!runs.empty() && !sample && !runs.back().sample && runs.back().end == first)
            runs.back().end = end;
        else
            runs.push_back({first, end, 0, sample});
    };
    while (i < n) {
        int j = i;
        while (j < n && skip[std::size_t(j)] == skip[std::size_t(i)])
            ++j;
        if (!skip[std::size_t(i)] || j - i < s.minSkip) {
            add(i, j, false);
        } else {
            for (int f = i; f < j; ++f)
                if (++skipped % every == every / 2) add(f, f + 1, true);
        }
        i = j;
    }
    for (DecodeRun& r : runs)
        r.primer = primerFor(frames, r.first);
    return runs;
}

} // namespace audio
