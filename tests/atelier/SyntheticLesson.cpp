// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SyntheticLesson.h"

#include <QStringList>
#include <cmath>
#include <numbers>

// Builds a recording piece by piece: the sound methods append samples, so the order of the calls
// is the order heard, while addNoise() changes only what is already there. line() also notes its
// starting sample and its text, so both lists keep one entry per line. All random draws come from
// the one seeded generator, so adding or moving a call changes every draw after it.
SyntheticLesson::SyntheticLesson(int rate, unsigned seed) : rate_(rate), random_(seed) {}

void SyntheticLesson::music(double seconds) {
    static const double chords[][3] = {
        {261.6, 329.6, 392.0}, {220.0, 261.6, 329.6}, {174.6, 220.0, 261.6}, {196.0, 246.9, 293.7}};
    const auto total = qint64(seconds * rate_);
    const auto change = qint64(0.6 * rate_);
    for (qint64 i = 0; i < total; ++i) {
        const double t = double(i) / rate_;
        const auto* chord = chords[(i / change) % 4];
        double v = 0;
        for (int k = 0; k < 3; ++k)
            v += std::sin(2 * std::numbers::pi * chord[k] * t);
        const double swell = 0.9 + 0.1 * std::sin(2 * std::numbers::pi * 3 * t);
        // Ramps of 50 ms at both ends avoid a click: at t = 0.01 s the gain is 0.01 / 0.05 = 0.2.
        const double fade = std::min({1.0, t / 0.05, (seconds - t) / 0.05});
        samples_.push_back(float(0.12 * v * swell * fade));
    }
}

void SyntheticLesson::silence(double seconds) {
    samples_.insert(samples_.end(), std::size_t(seconds * rate_), 0.0f);
}

void SyntheticLesson::syllable(double seconds, double gap) {
    const auto n = qint64(seconds * rate_);
    const bool noisy = uniform(0, 1) < 0.25;
    const double f0 = pitch_ * uniform(0.9, 1.1);
    const double loud = uniform(0.2, 0.35);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (qint64 i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        const double shape = std::sin(std::numbers::pi * double(i) / double(n));
        double v = 0;
        if (noisy) {
            v = 0.8 * noise(random_);
        } else {
            for (int h = 1; h <= 4; ++h)
                v += std::sin(2 * std::numbers::pi * f0 * h * t) / h;
            v *= 0.6;
        }
        samples_.push_back(float(loud * std::sqrt(shape) * v));
    }
    silence(gap);
}

void SyntheticLesson::breath(double seconds, double dbfs) {
    breathStart_ = qint64(samples_.size());
    // Uniform noise between -a and a has an RMS of a / √3, hence the factor: -20 dBFS is an RMS of
    // 0.1, so a is about 0.173.
    const double a = std::pow(10.0, dbfs / 20.0) * std::sqrt(3.0);
    std::uniform_real_distribution<float> noise(float(-a), float(a));
    for (auto i = qint64(seconds * rate_); i > 0; --i)
        samples_.push_back(noise(random_));
}

void SyntheticLesson::line(int syllables, const QString& speaker) {
    // A breath just before belongs to the line, so its first sample is the true start. The mark is
    // then cleared, or the next line would take it too.
    truth_.push_back(breathStart_ >= 0 ? breathStart_ : qint64(samples_.size()));
    breathStart_ = -1;
    pitch_ = uniform(110, 240);
    QStringList words;
    int left = syllables;
    while (left > 0) {
        // The cast cuts the draw down to 1, 2 or 3, and the minimum keeps the last word within the
        // syllables left.
        const int inWord = std::min(left, int(uniform(1, 4)));
        left -= inWord;
        words << QStringLiteral("ta").repeated(inWord);
        for (int s = 0; s < inWord; ++s) {
            const bool lastOfWord = s + 1 == inWord;
            const double gap = left == 0 && lastOfWord ? 0.0
                               : lastOfWord            ? uniform(0.015, 0.06)
                                                       : uniform(0.0, 0.02);
            syllable(uniform(0.12, 0.26), gap);
        }
    }
    const QString said = words.join(QLatin1Char(' ')) + QLatin1Char('.');
    lines_ << (speaker.isEmpty() ? said : speaker + QStringLiteral(": ") + said);
}

void SyntheticLesson::addNoise(double dbfs) {
    const double a = std::pow(10.0, dbfs / 20.0) * std::sqrt(3.0);
    std::uniform_real_distribution<float> noise(float(-a), float(a));
    for (float& s : samples_)
        s += noise(random_);
}
