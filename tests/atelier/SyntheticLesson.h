// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <random>
#include <vector>

// A recording made of sounds shaped like speech, with the text that goes with
// it and where each of its lines truly starts: syllables are harmonic tone
// bursts (a buzz of 110 to 240 Hz) or noise bursts, 120 to 260 ms, swelling
// and fading; words are one to three syllables, 15 to 60 ms apart; lines are
// separated by the pauses the test asks for.
class SyntheticLesson {
public:
    explicit SyntheticLesson(int rate = 16000, unsigned seed = 1);

    // Sustained chords changing every 0.6 s, about as loud as the voice.
    void music(double seconds);
    void silence(double seconds);
    // A line of `syllables` syllables, with text to match ("Name: tata ta.").
    void line(int syllables, const QString& speaker = {});
    // A breath: soft white noise at `dbfs` (RMS), where the next line truly
    // starts.
    void breath(double seconds, double dbfs);
    // White noise at `dbfs` (RMS) over the whole recording so far.
    void addNoise(double dbfs);

    int rate() const { return rate_; }
    const std::vector<float>& samples() const { return samples_; }
    const std::vector<qint64>& truth() const { return truth_; }
    QString text() const { return lines_.join(QLatin1Char('\n')); }
    int lineCount() const { return int(truth_.size()); }

private:
    void syllable(double seconds, double gap);
    double uniform(double lo, double hi) { return std::uniform_real_distribution(lo, hi)(random_); }

    int rate_;
    std::mt19937 random_;
    std::vector<float> samples_;
    std::vector<qint64> truth_;
    QStringList lines_;
    double pitch_ = 150;
    qint64 breathStart_ = -1;
};
