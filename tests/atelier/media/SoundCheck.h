// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// What the media tests measure in a sound, and the files they make.
namespace soundcheck {

// tests/fixtures/atelier/<name>
QString fixture(const QString& name);

// A 16-bit WAV of a 440 Hz sine at half of full scale in every channel.
bool writeToneWav(const QString& path, int rate, int channels, double seconds);
// A WAV header for `seconds` of 16-bit silence, the file extended without
// writing its data (a sparse file).
bool writeSilentWav(const QString& path, int rate, double seconds);
// The first `bytes` bytes of `from`, as `to`.
bool writeCut(const QString& from, const QString& to, qint64 bytes);

double rms(const float* samples, std::size_t count, std::size_t stride = 1);
// The frequency from the rising zero crossings.
double frequency(const float* samples, std::size_t count, int rate, std::size_t stride = 1);

// An MP3 decoded by the station's own decoder, as it plays it (stereo).
struct Played {
    bool opened = false;
    int rate = 0;
    bool exactLength = false;
    qint64 headerLength = 0; // in frames, from its Info header
    std::vector<float> stereo;
    qint64 frames() const { return qint64(stereo.size() / 2); }
};
Played playMp3(const QString& path);

} // namespace soundcheck
