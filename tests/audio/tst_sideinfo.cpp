// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The layer III side info reader on frames laid out bit by bit by hand:
// MPEG-1 stereo and mono, MPEG-2 and 2.5 mono and stereo, with and without
// CRC, long and short blocks; and what it refuses.

#include "audio/SideInfo.h"

#include <QTest>
#include <cstdint>
#include <vector>

using namespace audio;

namespace {

// Writes big-endian bit fields.
class BitWriter {
public:
    // Writes the lowest `bits` bits of value, highest first, and drops the bits above them.
    // Callers rely on this: 0xFF put in 3 bits writes just three ones.
    void put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            // A zero byte is added at each byte boundary, so back() is valid even for the first
            // bit and only ones need setting.
            if (used_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= std::uint8_t(0x80 >> (used_ % 8));
            ++used_;
        }
    }
    std::vector<unsigned char> bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
    int used_ = 0;
};

// The fields a test checks, plus the block flag that picks the layout. Widths limit them to 4095,
// 511 and 255; put() would cut a larger value.
struct Channel {
    int part23 = 0;
    int bigValues = 0;
    int gain = 0;
    bool shortBlocks = false;
};

// version: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5; layer 1 is layer III.
std::uint32_t header(int version, bool crc, bool mono, int layer = 1) {
    // Eleven sync bits come first. The protection bit is inverted: 0 announces a CRC. Mode 3 is
    // mono, 1 joint stereo.
    return 0xFFE00000u | std::uint32_t(version) << 19 | std::uint32_t(layer) << 17 |
           (crc ? 0u : 1u) << 16 | 9u << 12 | (mono ? 3u : 1u) << 6;
}

// A body: CRC when asked, the side info with every other field set to ones
// (so that a misplaced field shows), then `mainBytes` bytes of main data.
std::vector<unsigned char> body(bool mpeg1, bool crc, int reservoir,
                                const std::vector<std::vector<Channel>>& granules, int mainBytes) {
    // Taken from the first granule, so every granule must list the same number of channels.
    const int channels = int(granules[0].size());
    BitWriter w;
    // A fixed value, not computed from the bits after it; it shifts the side info by two bytes.
    if (crc) w.put(0xBEEF, 16);
    // The field's width limits reservoir to 511 for MPEG-1 and 255 otherwise.
    w.put(std::uint32_t(reservoir), mpeg1 ? 9 : 8);
    w.put(0xFF, mpeg1 ? (channels == 1 ? 5 : 3) : channels); // private bits
    if (mpeg1) w.put(0xFF, 4 * channels);
    for (const auto& g : granules)
        for (const Channel& c : g) {
            w.put(std::uint32_t(c.part23), 12);
            w.put(std::uint32_t(c.bigValues), 9);
            w.put(std::uint32_t(c.gain), 8);
            w.put(0x1FF, mpeg1 ? 4 : 9);
            // Both branches write 22 bits after this flag, so block type never changes the size. A
            // channel takes 59 bits in MPEG-1 and 63 otherwise: MPEG-1 stereo is 9 + 3 + 8 + 4 *
            // 59 = 256 bits, or 32 bytes.
            w.put(c.shortBlocks ? 1 : 0, 1);
            if (c.shortBlocks) {
                w.put(2, 2); // block type
                w.put(0x3FFFFF, 20);
            } else {
                w.put(0x3FFFFF, 22);
            }
            w.put(0x7, mpeg1 ? 3 : 2);
        }
    std::vector<unsigned char> out = w.bytes();
    // The side info ends on a byte boundary in each layout, so main data starts right after it
    // with no padding.
    out.insert(out.end(), std::size_t(mainBytes), 0xA5);
    return out;
}

using Granules = std::vector<std::vector<Channel>>;

} // namespace

// Lets QTest columns and QFETCH carry the type; the macro must stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Granules)

class SideInfoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frames_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("crc");
        QTest::addColumn<int>("reservoir");
        QTest::addColumn<Granules>("granules");
        QTest::addColumn<int>("sideBytes");
        const Channel a{1234, 288, 171, false};
        // The largest value each field can hold, so a field read too narrow shows.
        const Channel b{4095, 511, 255, true};
        const Channel silent{0, 0, 0, false};
        const Channel c{17, 3, 1, true};
        QTest::newRow("MPEG-1 stereo") << 3 << false << 511 << Granules{{a, b}, {c, silent}} << 32;
        QTest::newRow("MPEG-1 stereo, CRC") << 3 << true << 300 << Granules{{b, a}, {a, c}} << 32;
        QTest::newRow("MPEG-1 mono") << 3 << false << 0 << Granules{{a}, {b}} << 17;
        QTest::newRow("MPEG-1 mono, CRC") << 3 << true << 7 << Granules{{silent}, {c}} << 17;
        QTest::newRow("MPEG-2 mono") << 2 << false << 255 << Granules{{a}} << 9;
        QTest::newRow("MPEG-2 mono, CRC") << 2 << true << 128 << Granules{{b}} << 9;
        QTest::newRow("MPEG-2 stereo, CRC") << 2 << true << 1 << Granules{{c, a}} << 17;
        QTest::newRow("MPEG-2.5 stereo") << 0 << false << 64 << Granules{{a, b}} << 17;
    }
    void frames() {
        QFETCH(int, version);
        QFETCH(bool, crc);
        QFETCH(int, reservoir);
        QFETCH(Granules, granules);
        QFETCH(int, sideBytes);
        const bool mono = granules[0].size() == 1;
        const auto data = body(version == 3, crc, reservoir, granules, 40);
        // Checks the builder before the parser: MPEG-1 stereo with CRC gives 2 + 32 + 40 = 74
        // bytes.
        QCOMPARE(int(data.size()), (crc ? 2 : 0) + sideBytes + 40);
        SideInfo info;
        QVERIFY(parseSideInfo(header(version, crc, mono), data.data(), data.size(), &info));
        QCOMPARE(info.granules, int(granules.size()));
        QCOMPARE(info.channels, mono ? 1 : 2);
        QCOMPARE(info.mainDataBegin, reservoir);
        // What remains of the body after the CRC and side info, not the whole body size.
        QCOMPARE(info.mainDataBytes, 40);
        for (int g = 0; g < info.granules; ++g)
            for (int c = 0; c < info.channels; ++c) {
                const Channel& want = granules[std::size_t(g)][std::size_t(c)];
                QCOMPARE(info.gr[g][c].part23Length, want.part23);
                QCOMPARE(info.gr[g][c].bigValues, want.bigValues);
                QCOMPARE(info.gr[g][c].globalGain, want.gain);
            }
        // One byte short of the side info: refused, nothing read past it.
        const std::size_t needed = std::size_t((crc ? 2 : 0) + sideBytes);
        std::vector<unsigned char> cut(data.begin(), data.begin() + std::ptrdiff_t(needed - 1));
        QVERIFY(!parseSideInfo(header(version, crc, mono), cut.data(), cut.size(), &info));
    }

    void refused_data() {
        QTest::addColumn<quint32>("header");
        QTest::addColumn<int>("size");
        QTest::newRow("layer II") << quint32(header(3, false, false, 2)) << 100;
        QTest::newRow("layer I") << quint32(header(3, false, false, 3)) << 100;
        QTest::newRow("reserved layer") << quint32(header(3, false, false, 0)) << 100;
        QTest::newRow("reserved version") << quint32(header(1, false, false)) << 100;
        // Clears the lowest of the eleven sync bits and leaves the other fields valid.
        QTest::newRow("no sync") << quint32(header(3, false, false) & ~0x00200000u) << 100;
        // The header is acceptable here; the refusal comes from the size, as mono MPEG-2 needs 9
        // bytes.
        QTest::newRow("empty body") << quint32(header(2, false, true)) << 0;
    }
    void refused() {
        QFETCH(quint32, header);
        QFETCH(int, size);
        // The extra byte keeps data() non-null when size is 0, so that row tests the length and
        // not the pointer.
        const std::vector<unsigned char> data(std::size_t(size) + 1, 0);
        SideInfo info;
        // A marker no frame would give: a refused call must leave the caller's info as it was.
        info.granules = 7;
        QVERIFY(!parseSideInfo(header, data.data(), std::size_t(size), &info));
        QCOMPARE(info.granules, 7);
        // In the "empty body" row the header is valid, so there the null pointer alone must cause
        // the refusal, despite the claimed 100 bytes.
        QVERIFY(!parseSideInfo(header, nullptr, 100, &info));
    }
};

QTEST_GUILESS_MAIN(SideInfoTest)
#include "tst_sideinfo.moc"
