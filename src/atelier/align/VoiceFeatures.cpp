// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/align/VoiceFeatures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace atelier {
namespace {

// Turns audio samples into short vectors of cepstral coefficients, one for about each 10 ms of
// sound, and evens out their scale. The constructor works out the filter, window, band and
// transform tables from the sample rate. frames() then decimates the stretch asked for once and
// hands each window to cepstrum(), which takes its power spectrum, sums it into mel bands and
// transforms the bands' logarithms. decimated_ and power_ are scratch that later calls overwrite,
// so one object cannot serve two threads at once. CepstrumScale is separate: of() measures a set
// of cepstra, apply() normalises one with the result.
constexpr double kLowHz = 100;
constexpr double kHighHz = 3800;

double mel(double hz) {
    return 2595.0 * std::log10(1.0 + hz / 700.0);
}
// The inverse of mel(), used to place band edges evenly in mel and bring them back to Hz.
double hertz(double m) {
    return 700.0 * (std::pow(10.0, m / 2595.0) - 1.0);
}

} // namespace

VoiceFeatures::VoiceFeatures(int rate)
    : hop_(std::max(1, rate / 100)), step_(std::max(1, rate / kAnalysisRate)) {
    // The bands need nothing above 4 kHz: the signal is filtered and
    // decimated to 8 to 16 kHz first, and a 256-point transform takes a
    // window of 16 to 25 ms.
    const int analysis = rate / step_;
    // A fortieth of a second, in decimated points: at 44100 Hz with a step_ of 5, analysis is 8820
    // and the window 220 points. The lower bound also keeps the division by window_ - 1 below from
    // reaching zero.
    window_ = std::min(kSize, std::max(16, analysis / 40));
    if (step_ > 1) {
        // Windowed sinc, cut at 3.9 kHz.
        const int half = 4 * step_;
        const double cut = 3900.0 / rate;
        double sum = 0;
        for (int k = -half; k <= half; ++k) {
            const double x = 2 * std::numbers::pi * cut * k;
            const double sinc = k == 0 ? 1.0 : std::sin(x) / x;
            // Dividing by half + 1 keeps the outermost taps just above zero, so none is wasted.
            const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * k / (half + 1));
            lowPass_.push_back(float(sinc * w));
            sum += sinc * w;
        }
        // Taps that sum to one leave the level of low frequencies unchanged, whatever step_ is.
        for (float& t : lowPass_)
            t = float(t / sum);
    }
    hamming_.resize(std::size_t(window_));
    for (int i = 0; i < window_; ++i)
        hamming_[std::size_t(i)] =
            float(0.54 - 0.46 * std::cos(2 * std::numbers::pi * i / (window_ - 1)));
    // Triangular bands evenly spaced in mel, up to what the rate holds.
    const double top = std::min(kHighHz, 0.48 * analysis);
    const double lo = mel(kLowHz);
    const double hi = mel(top);
    bands_.resize(kBands);
    for (int b = 0; b < kBands; ++b) {
        // Neighbours overlap: each band's centre is the left edge of the next, so kBands bands
        // need kBands + 2 points.
        const double left = hertz(lo + (hi - lo) * b / (kBands + 1));
        const double centre = hertz(lo + (hi - lo) * (b + 1) / (kBands + 1));
        const double right = hertz(lo + (hi - lo) * (b + 2) / (kBands + 1));
        // Bin 0 is left out, and the loop stops short of kSize / 2, which power() does not work
        // out.
        for (int k = 1; k < kSize / 2; ++k) {
            const double hz = double(k) * analysis / kSize;
            const double w =
                hz < centre ? (hz - left) / (centre - left) : (right - hz) / (right - centre);
            if (w > 0) bands_[std::size_t(b)].push_back({k, float(w)});
        }
    }
    // Starting at q + 1 skips the constant term. Each row sums to zero over the bands, so a gain
    // that adds the same amount to every log energy cancels out.
    for (std::size_t q = 0; q < kCepstra; ++q)
        for (int b = 0; b < kBands; ++b)
            dct_[q][std::size_t(b)] =
                float(std::cos(std::numbers::pi * double(q + 1) * (b + 0.5) / kBands));
    // The real transform of kSize points as a complex one of half as many:
    // its bit reversal, its twiddles, and those that split the result.
    constexpr int half = kSize / 2;
    for (int i = 0; i < half; ++i) {
        int r = 0;
        // Mirrors the bits of i: with half at 128, 1 becomes 64 and 3 becomes 96.
        for (int bit = 1, to = half >> 1; bit < half; bit <<= 1, to >>= 1)
            if (i & bit) r |= to;
        reversed_[std::size_t(i)] = r;
        const double a = -2 * std::numbers::pi * i / half;
        twiddle_[std::size_t(i)] = {float(std::cos(a)), float(std::sin(a))};
        const double b = -2 * std::numbers::pi * i / kSize;
        split_[std::size_t(i)] = {float(std::cos(b)), float(std::sin(b))};
    }
}

// Fills power_ for bins 0 to kSize / 2 - 1 from kSize real points.
void VoiceFeatures::power(const float* x) {
    constexpr int half = kSize / 2;
    std::array<float, half> re{};
    std::array<float, half> im{};
    for (int i = 0; i < half; ++i) {
        const auto r = std::size_t(reversed_[std::size_t(i)]);
        // Even points go in as real parts and odd ones as imaginary parts, already in bit-reversed
        // order so the passes below can work in place.
        re[r] = x[2 * i];
        im[r] = x[2 * i + 1];
    }
    for (int len = 2; len <= half; len <<= 1) {
        // twiddle_ is laid out for the longest pass; shorter ones take every stride-th entry.
        const int stride = half / len;
        for (int i = 0; i < half; i += len)
            for (int k = 0; k < len / 2; ++k) {
                const auto a = std::size_t(i + k);
                const auto b = a + std::size_t(len / 2);
                const auto [wr, wi] = twiddle_[std::size_t(k * stride)];
                const float tr = re[b] * wr - im[b] * wi;
                const float ti = re[b] * wi + im[b] * wr;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
    }
    // X[k] = E[k] + w^k O[k], E and O the transforms of the even and odd
    // points, from Z[k] and the conjugate of Z[half - k].
    for (int k = 0; k < half; ++k) {
        // The remainder pairs bin 0 with itself instead of reading one past the end.
        const auto j = std::size_t((half - k) % half);
        const auto i = std::size_t(k);
        const float er = 0.5f * (re[i] + re[j]);
        const float ei = 0.5f * (im[i] - im[j]);
        // O comes from a difference divided by 2i, which swaps the parts: its real part is made of
        // imaginary ones.
        const float orr = 0.5f * (im[i] + im[j]);
        const float oi = -0.5f * (re[i] - re[j]);
        const auto [wr, wi] = split_[i];
        const float xr = er + wr * orr - wi * oi;
        const float xi = ei + wr * oi + wi * orr;
        power_[i] = xr * xr + xi * xi;
    }
}

// Appends one cepstrum for each frame from `from` up to but not including `to`; what `out` already
// holds stays. Points outside the samples count as zero, so frames at either end need no special
// care.
void VoiceFeatures::frames(std::span<const float> samples, long from, long to,
                           std::vector<Cepstrum>& out) {
    if (to <= from) return;
    // The decimated samples the windows take, once: point d stands for
    // sample d * step_.
    auto centre = [this](long frame) { return (frame * hop_ + hop_ / 2 + step_ / 2) / step_; };
    // Each centre is rounded from its own frame number, so rounding does not add up. With hop_
    // 441, step_ 5 and window_ 220, frames 0 and 1 centre on points 44 and 132; the range runs
    // from -66 to 242, 308 points instead of 440 for two separate windows.
    const long first = centre(from) - window_ / 2;
    const long last = centre(to - 1) - window_ / 2 + window_;
    const long half = long(lowPass_.size() / 2);
    const long count = long(samples.size());
    decimated_.resize(std::size_t(last - first));
    for (long d = first; d < last; ++d) {
        const long at = d * step_;
        float v = 0;
        // Without decimation there is no filter, and the samples are taken as they are.
        if (lowPass_.empty()) {
            v = at >= 0 && at < count ? samples[std::size_t(at)] : 0.0f;
        } else if (at - half >= 0 && at + half < count) {
            const float* p = samples.data() + (at - half);
            for (std::size_t k = 0; k < lowPass_.size(); ++k)
                v += lowPass_[k] * p[k];
        } else {
            // Near the ends, only the taps that fall on real samples add to the sum.
            for (long k = -half; k <= half; ++k)
                if (at + k >= 0 && at + k < count)
                    v += lowPass_[std::size_t(k + half)] * samples[std::size_t(at + k)];
        }
        // `first` can be negative, so the buffer is indexed relative to it.
        decimated_[std::size_t(d - first)] = v;
    }
    for (long f = from; f < to; ++f)
        out.push_back(cepstrum(decimated_.data() + (centre(f) - window_ / 2 - first)));
}

Cepstrum VoiceFeatures::cepstrum(const float* window) {
    // Points past window_ stay zero, padding the window to the transform's size.
    std::array<float, kSize> x{};
    // Pre-emphasis: the higher formants count as much as the first.
    x[0] = window[0] * hamming_[0];
    // Starts at 1 because the first point has no predecessor within the window.
    for (int i = 1; i < window_; ++i)
        x[std::size_t(i)] = (window[i] - 0.97f * window[i - 1]) * hamming_[std::size_t(i)];
    power(x.data());
    std::array<float, std::size_t(kBands)> energy{};
    for (int b = 0; b < kBands; ++b) {
        float e = 0;
        for (const auto& [k, w] : bands_[std::size_t(b)])
            e += w * power_[std::size_t(k)];
        // A floor about 70 dB below a loud voice keeps silence finite.
        energy[std::size_t(b)] = std::log(e / float(window_) + 1e-9f);
    }
    Cepstrum c{};
    for (std::size_t q = 0; q < kCepstra; ++q) {
        float sum = 0;
        for (std::size_t b = 0; b < energy.size(); ++b)
            sum += energy[b] * dct_[q][b];
        c[q] = sum;
    }
    return c;
}

// Takes the mean and the inverse standard deviation of each coefficient over the frames. Values 1
// and 3 give mean 2, variance 5 - 4 = 1 and inverse 1, so apply() turns them into -1 and 1.
CepstrumScale CepstrumScale::of(std::span<const Cepstrum> frames) {
    CepstrumScale s;
    if (frames.empty()) {
        s.inverse.fill(1.0f);
        return s;
    }
    for (std::size_t q = 0; q < s.mean.size(); ++q) {
        double sum = 0;
        double squares = 0;
        for (const Cepstrum& c : frames) {
            sum += c[q];
            squares += double(c[q]) * c[q];
        }
        const double mean = sum / double(frames.size());
        const double var = squares / double(frames.size()) - mean * mean;
        s.mean[q] = float(mean);
        // The lower bound caps the inverse at 1000 when a coefficient hardly varies, and covers a
        // variance that rounding has pushed below zero.
        s.inverse[q] = float(1.0 / std::sqrt(std::max(var, 1e-6)));
    }
    return s;
}

// Works in place, so it must run once per cepstrum: a second call would shift and scale it again.
void CepstrumScale::apply(Cepstrum& c) const {
    for (std::size_t q = 0; q < c.size(); ++q)
        c[q] = (c[q] - mean[q]) * inverse[q];
}

} // namespace atelier
