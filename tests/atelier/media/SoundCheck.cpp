// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundCheck.h"

#include "audio/ByteSource.h"
#include "audio/Mp3Decoder.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <numbers>

namespace soundcheck {
namespace {
// Makes the WAV files the media tests read and measures the sound that comes back. Both WAV
// writers put the 44-byte header built here in front of 16-bit samples, while writeCut shortens an
// existing file. In the other direction, playMp3 decodes an MP3 into interleaved stereo floats,
// which rms and frequency can then measure one channel at a time. The functions share no state,
// and the writers report failure through their bool alone.
QByteArray wavHeader(int rate, int channels, quint32 dataBytes) {
    QByteArray h(44, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, h.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, h.data() + at); };
    h.replace(0, 4, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    put32(4, 36 + dataBytes);
    h.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, quint16(channels));
    put32(24, quint32(rate));
    put32(28, quint32(rate * channels * 2));
    put16(32, quint16(channels * 2));
    put16(34, 16);
    h.replace(36, 4, "data");
    put32(40, dataBytes);
    return h;
}
} // namespace

QString fixture(const QString& name) {
    return qEnvironmentVariable("VELLACOR_FIXTURES") + QStringLiteral("/atelier/") + name;
}

bool writeToneWav(const QString& path, int rate, int channels, double seconds) {
    const auto frames = qint64(seconds * rate);
    QByteArray data(frames * channels * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(data.data());
    for (qint64 i = 0; i < frames; ++i) {
        // The peak is half of full scale, so samples stay within 16384 either way.
        const double v = 0.5 * std::sin(2 * std::numbers::pi * 440 * double(i) / rate);
        for (int c = 0; c < channels; ++c)
            qToLittleEndian(qint16(std::lround(v * 32767)), out + i * channels + c);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(wavHeader(rate, channels, quint32(data.size())) + data) == 44 + data.size();
}

bool writeSilentWav(const QString& path, int rate, double seconds) {
    // Whole frames are counted before doubling, so the size is even: 5465 s at 8000 Hz gives
    // 87440000 bytes.
    const auto bytes = quint32(qint64(seconds * rate) * 2);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wavHeader(rate, 1, bytes)) == 44 &&
           file.resize(44 + qint64(bytes));
}

bool writeCut(const QString& from, const QString& to, qint64 bytes) {
    QFile in(from);
    QFile out(to);
    // The source opens first, so a missing one creates no target. A source shorter than `bytes`
    // returns false.
    return in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly) &&
           out.write(in.read(bytes)) == bytes;
}

double rms(const float* samples, std::size_t count, std::size_t stride) {
    double sum = 0;
    std::size_t n = 0;
    // `count` is in floats, not frames: on stereo data a stride of 2 measures the left channel.
    for (std::size_t i = 0; i < count; i += stride, ++n)
        sum += double(samples[i]) * samples[i];
    return n ? std::sqrt(sum / double(n)) : 0;
}

double frequency(const float* samples, std::size_t count, int rate, std::size_t stride) {
    std::size_t first = 0;
    std::size_t last = 0;
    int crossings = 0;
    for (std::size_t i = stride; i < count; i += stride) {
        if (samples[i - stride] < 0 && samples[i] >= 0) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    }
    if (crossings < 2) return 0;
    // N crossings enclose N - 1 periods, and the stride turns float positions into frames: 45
    // crossings over 4410 frames at 44100 Hz give 44 * 44100 / 4410 = 440.
    return double(crossings - 1) * rate / (double(last - first) / double(stride));
}

Played playMp3(const QString& path) {
    Played played;
    audio::SourceResult source = audio::openFileSource(path);
    if (!source.source) return played;
    audio::Mp3Decoder decoder;
    if (decoder.open(std::move(source.source)) != audio::NoError) return played;
    played.opened = true;
    played.rate = decoder.format().rate;
    played.exactLength = decoder.lengthExact();
    played.headerLength = decoder.length();
    std::vector<float> block(4096 * 2);
    for (;;) {
        std::size_t frames = 0;
        const auto status = decoder.read(block.data(), 4096, frames);
        // Appended before the status is looked at, so frames delivered with the last status are
        // kept.
        played.stereo.insert(played.stereo.end(), block.data(), block.data() + frames * 2);
        if (status != audio::Mp3Decoder::Status::Ok) break;
    }
    return played;
}

} // namespace soundcheck
