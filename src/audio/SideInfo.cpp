// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/SideInfo.h"

namespace audio {
namespace {

// Reads big-endian bit fields.
class Bits {
public:
    Bits(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    int get(int n) {
        int v = 0;
        for (int i = 0; i < n; ++i, ++pos_) {
            const std::size_t byte = pos_ >> 3;
            const int bit = byte < size_ ? (data_[byte] >> (7 - int(pos_ & 7))) & 1 : 0;
            v = (v << 1) | bit;
        }
        return v;
    }
    void skip(int n) { pos_ += std::size_t(n); }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace

bool parseSideInfo(std::uint32_t header, const unsigned char* body, std::size_t size,
                   SideInfo* out) {
    if (!body || !out) return false;
    if ((header >> 21) != 0x7FF) return false;
    const int version = int(header >> 19) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = int(header >> 17) & 3;   // 1: layer III
    const bool crc = ((header >> 16) & 1) == 0;
    const bool mono = ((header >> 6) & 3) == 3;
    if (version == 1 || layer != 1) return false;
    const bool mpeg1 = version == 3;
    const int channels = mono ? 1 : 2;
    const std::size_t sideBytes = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const std::size_t skip = crc ? 2 : 0;
    if (size < skip + sideBytes) return false;

    SideInfo info;
    info.granules = mpeg1 ? 2 : 1;
    info.channels = channels;
    info.mainDataBytes = int(size - skip - sideBytes);
    Bits bits(body + skip, sideBytes);
    if (mpeg1) {
        info.mainDataBegin = bits.get(9);
        bits.skip(mono ? 5 : 3); // private bits
        bits.skip(4 * channels); // scale factor selection
    } else {
        info.mainDataBegin = bits.get(8);
        bits.skip(mono ? 1 : 2);
    }
    for (int g = 0; g < info.granules; ++g)
        for (int c = 0; c < channels; ++c) {
            GranuleInfo& gi = info.gr[g][c];
            gi.part23Length = bits.get(12);
            gi.bigValues = bits.get(9);
            gi.globalGain = bits.get(8);
            bits.skip(mpeg1 ? 4 : 9); // scale factor compression
            // Window switching: block type, mixed flag, 2 tables, 3 subblock
            // gains; else 3 tables and the region counts: 22 bits either way.
            bits.skip(1 + 22);
            bits.skip(mpeg1 ? 3 : 2); // (preflag,) scale factor scale, count1 table
        }
    *out = info;
    return true;
}

} // namespace audio
