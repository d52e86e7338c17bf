// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <span>
#include <vector>

namespace atelier {

// The spectral shape of a voice, 10 ms frame by frame: the first cepstra of
// log mel bands between 100 and 3800 Hz (what a telephone recording at 8 kHz
// still holds), over windows of about 25 ms. Only the broad shape is kept
// (coefficients 1 to 7): the finer ones tell one voice from another more than
// one sound from another. Independent of the loudness; compared between
// two voices once each is normalised (CepstrumScale).
constexpr std::size_t kCepstra = 7;
using Cepstrum = std::array<float, kCepstra>;

class VoiceFeatures {
public:
    explicit VoiceFeatures(int rate);
    // Appends frames `from` to `to` (excluded) of `samples`, frame f's
    // window centred on f * 10 ms + 5 ms; silence beyond the samples' ends.
    void frames(std::span<const float> samples, long from, long to, std::vector<Cepstrum>& out);
    int frameLength() const { return hop_; }

private:
    Cepstrum cepstrum(const float* window);
    // The power spectrum of kSize real points, into power_.
    void power(const float* x);

    static constexpr int kSize = 256; // points of the transform
    static constexpr int kAnalysisRate = 8000;
    static constexpr int kBands = 24;

    int hop_;
    int step_; // the decimation
    int window_ = 0;
    std::vector<float> lowPass_;
    std::vector<float> hamming_;
    std::vector<std::vector<std::pair<int, float>>> bands_; // bins and weights
    std::array<std::array<float, std::size_t(kBands)>, kCepstra> dct_{};
    std::vector<float> decimated_;
    std::array<int, kSize / 2> reversed_{};
    std::array<std::pair<float, float>, kSize / 2> twiddle_{};
    std::array<std::pair<float, float>, kSize / 2> split_{};
    std::array<float, kSize / 2> power_{};
};

// Each coefficient brought to mean 0 and spread 1 over `frames` (those of
// one voice), to apply to that voice's frames.
struct CepstrumScale {
    Cepstrum mean{};
    Cepstrum inverse{};
    static CepstrumScale of(std::span<const Cepstrum> frames);
    void apply(Cepstrum& c) const;
};

} // namespace atelier
