// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoding path of the audio player on an in-memory MP3: open, a length
// scan on a second reader as the player thread does, decode to the end, seek
// to a few places and decode again. Work per input is bounded (a fixed number
// of reads and scan slices), so no input can time out.
#include "audio/LengthScanner.h"
#include "audio/MemorySource.h"
#include "audio/Mp3Decoder.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kChunk = 1152; // frames per read, one MPEG-1 frame's worth
constexpr int kMaxReads = 400;       // first pass, about 10 s at 44.1 kHz
constexpr int kReadsAfterSeek = 8;
constexpr int kMaxScanSlices = 64; // 64 frames each

void check(bool ok) {
    if (!ok) std::abort();
}

std::array<float, kChunk * 2 + 2> buffer;

// Reads up to `reads` times, stopping where the stream ends (Done or Error).
void decode(audio::Mp3Decoder& decoder, int reads) {
    for (int i = 0; i < reads; ++i) {
        const qint64 before = decoder.position();
        buffer[kChunk * 2] = buffer[kChunk * 2 + 1] = 12345.0f; // a guard past the end
        std::size_t frames = 0;
        const auto status = decoder.read(buffer.data(), kChunk, frames);
        check(frames <= kChunk);
        check(buffer[kChunk * 2] == 12345.0f && buffer[kChunk * 2 + 1] == 12345.0f);
        check(decoder.position() == before + static_cast<qint64>(frames));
        if (status != audio::Mp3Decoder::Status::Ok) return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    audio::Mp3Decoder decoder;
    if (decoder.open(audio::memorySource(bytes)) != audio::NoError) return 0;
    const auto format = decoder.format();
    check(format.rate > 0 && format.rate <= 48000 && format.channels == 2);
    check(decoder.length() >= 0);

    audio::LengthScanner scanner;
    if (scanner.start(decoder.cloneSource())) {
        for (int i = 0; i < kMaxScanSlices; ++i)
            if (scanner.step(std::chrono::microseconds(0))) break;
        check(scanner.samples() >= 0);
        if (scanner.samples() > 0) {
            scanner.shareIndex(decoder);
            if (!decoder.lengthExact()) decoder.setExactLength(scanner.samples());
        }
    }

    decode(decoder, kMaxReads);
    // The start, the middle, the very end, past it, and a place that depends on the input.
    const qint64 length = decoder.length();
    const qint64 somewhere = static_cast<qint64>(size) * 7919 % (length + 1);
    const qint64 places[] = {0, length / 2, length - 1, length, length + 100000, somewhere};
    for (const qint64 at : places) {
        if (at < 0) continue;
        if (decoder.seek(at)) decode(decoder, kReadsAfterSeek);
    }
    return 0;
}
