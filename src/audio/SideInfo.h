// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

namespace audio {

// What a layer III frame's side info says of each granule and channel, read
// without decoding: enough to tell silent granules (no bits at all) and to
// follow the quantizer step, a rough loudness in 1.5 dB steps.
struct GranuleInfo {
    int part23Length = 0; // bits of scale factors and Huffman data
    int bigValues = 0;
    int globalGain = 0;
};

struct SideInfo {
    int granules = 0;       // 2 (MPEG-1) or 1 (MPEG-2 and 2.5)
    int channels = 0;       // 1 or 2
    int mainDataBegin = 0;  // bytes of the bit reservoir taken from earlier frames
    int mainDataBytes = 0;  // bytes of this frame after the header, CRC and side info
    GranuleInfo gr[2][2]{}; // [granule][channel]
};

// Reads the side info of a layer III frame from its 4-byte header and the
// bytes after it (`body`, `size` bytes: CRC when the protection bit is 0, side
// info, main data). False for anything else (other layers, a bad header, a body
// too short for its side info).
bool parseSideInfo(std::uint32_t header, const unsigned char* body, std::size_t size,
                   SideInfo* out);

} // namespace audio
