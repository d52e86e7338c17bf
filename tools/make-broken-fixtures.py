#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the broken-MP3 corpus of the audio tests into tests/fixtures/broken/.

Deterministic (fixed seeds, standard library only). The real frames it cuts,
splices and corrupts come from the lame-made fixtures of tests/fixtures (and
the few unusual streams tools/make-fixtures.sh writes into broken/ before it
calls this script). Each kind is described in broken/README.md.
"""

import random
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures"
OUT = FIXTURES / "broken"

# kbit/s by (MPEG version 1 or 2, layer); MPEG 2.5 uses the MPEG 2 tables.
BITRATES = {
    (1, 1): [0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448],
    (1, 2): [0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384],
    (1, 3): [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
    (2, 1): [0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256],
    (2, 2): [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
    (2, 3): [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
}
RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}


def frame_length(h):
    """Length of the frame whose 4 header bytes are h, or 0 when not a usable header."""
    if h[0] != 0xFF or (h[1] & 0xE0) != 0xE0:
        return 0
    version = (h[1] >> 3) & 3
    layer = 4 - ((h[1] >> 1) & 3)
    bitrate_index = h[2] >> 4
    rate_index = (h[2] >> 2) & 3
    if version == 1 or layer == 4 or bitrate_index in (0, 15) or rate_index == 3:
        return 0
    rate = RATES[version][rate_index]
    bitrate = BITRATES[(1 if version == 3 else 2, layer)][bitrate_index] * 1000
    padding = (h[2] >> 1) & 1
    if layer == 1:
        return (12 * bitrate // rate + padding) * 4
    if layer == 3 and version != 3:
        return 72 * bitrate // rate + padding
    return 144 * bitrate // rate + padding


def id3v2_length(data):
    if len(data) < 10 or data[:3] != b"ID3":
        return 0
    size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
    return 10 + size + (10 if data[5] & 0x10 else 0)


def is_info_frame(frame):
    return b"Xing" in frame[:64] or b"Info" in frame[:64] or b"VBRI" in frame[:64]


def frames_of(data, keep_info=False):
    """The frames of a lame-made file, in order, without its tags (nor its Info frame)."""
    pos = id3v2_length(data)
    frames = []
    while pos + 4 <= len(data):
        n = frame_length(data[pos:pos + 4])
        if n == 0 or pos + n > len(data):
            break
        frames.append(data[pos:pos + n])
        pos += n
    if frames and not keep_info and is_info_frame(frames[0]):
        frames = frames[1:]
    return frames


def load(name):
    return (FIXTURES / name).read_bytes()


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def id3v2_frame_v23(frame_id, body):
    return frame_id + struct.pack(">I", len(body)) + b"\0\0" + body


def id3v1(title=b"Broken"):
    return b"TAG" + title.ljust(30, b"\0") + b"Artist".ljust(30, b"\0") + \
        b"Album".ljust(30, b"\0") + b"2024" + b"\0" * 30 + b"\xff"


def crc16_arc(data):
    """CRC-16 of the LAME tag (polynomial 0x8005 reflected, initial value 0)."""
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def crc16_mpeg(data):
    """CRC-16 of an MPEG audio frame (polynomial 0x8005, initial value 0xFFFF)."""
    crc = 0xFFFF
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x8005) & 0xFFFF if crc & 0x8000 else (crc << 1) & 0xFFFF
    return crc


class Bits:
    def __init__(self):
        self.value = 0
        self.count = 0

    def put(self, value, width):
        self.value = (self.value << width) | (value & ((1 << width) - 1))
        self.count += width

    def bytes(self, length):
        pad = length * 8 - self.count
        return (self.value << pad).to_bytes(length, "big")


def layer1_tone_frame(index):
    """A layer I frame, MPEG 1, 44.1 kHz stereo, 160 kbit/s, with a square wave in subband 2."""
    header = bytes([0xFF, 0xFF, 0x50, 0x00])  # no CRC, bit rate index 5, stereo
    length = frame_length(header)
    bits = Bits()
    allocation = {2: 3}  # 4-bit samples in subband 2, both channels
    for sb in range(32):
        for _ in range(2):
            bits.put(allocation.get(sb, 0), 4)
    for sb in sorted(allocation):
        for _ in range(2):
            bits.put(10, 6)  # scale factor index
    for s in range(12):
        sample = 13 if (s + index) % 6 < 3 else 2
        for sb in sorted(allocation):
            for _ in range(2):
                bits.put(sample, allocation[sb] + 1)
    return header + bits.bytes(length - 4)


def layer2_frame(rng, noise):
    """A layer II frame, MPEG 1, 44.1 kHz stereo, 160 kbit/s: random bits or silence."""
    header = bytes([0xFF, 0xFD, 0x90, 0x00])
    length = frame_length(header)
    body = rng.randbytes(length - 4) if noise else bytes(length - 4)
    return header + body


def silent_l3_frame(crc_ok, rng):
    """An MPEG 1 layer III frame at 128 kbit/s, 44.1 kHz, stereo, with CRC: silence."""
    header = bytes([0xFF, 0xFA, 0x90, 0x00])  # protection bit 0: a CRC follows
    side = bytes(32)
    crc = crc16_mpeg(header[2:4] + side)
    if not crc_ok:
        crc ^= 1 << rng.randrange(16)
    body = header + struct.pack(">H", crc) + side
    return body + bytes(frame_length(header) - len(body))


def xing_lie(data, frames):
    """vbr-xing.mp3 with the Xing frame count replaced (and its LAME tag CRC made right again)."""
    start = id3v2_length(data)
    frame = bytearray(data[start:start + frame_length(data[start:start + 4])])
    at = frame.find(b"Xing")
    assert at > 0 and frame[at + 7] & 1, "no frame count in the Xing header"
    old_crc = struct.unpack(">H", frame[190:192])[0]
    assert crc16_arc(frame[:190]) == old_crc, "LAME tag CRC not where expected"
    frame[at + 8:at + 12] = struct.pack(">I", frames)
    frame[190:192] = struct.pack(">H", crc16_arc(frame[:190]))
    return data[:start] + bytes(frame) + data[start + len(frame):]


def vbri_frame(frames, total_bytes, toc_entries, toc_scale, entry_size, toc):
    """A silent MPEG 1 layer III frame holding a VBRI header 32 bytes after its header."""
    header = bytes([0xFF, 0xFB, 0x90, 0x00])
    vbri = b"VBRI" + struct.pack(">HHHIIHHHH", 1, 576, 75, total_bytes, frames, toc_entries,
                                 toc_scale, entry_size, 1) + toc
    body = header + bytes(32) + vbri
    length = frame_length(header)
    return (body + bytes(length - len(body)))[:length]


def wav_header(mp3_bytes):
    """A RIFF/WAVE header of MPEG layer 3 data (format tag 0x55) for these bytes."""
    fmt = struct.pack("<HHIIHHHHIHHH", 0x55, 2, 44100, 16000, 1, 0, 12, 1, 2, 418, 1, 1393)
    fact = struct.pack("<I", 1152 * 20)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + \
        b"fact" + struct.pack("<I", len(fact)) + fact + b"data" + struct.pack("<I", len(mp3_bytes))
    return b"RIFF" + struct.pack("<I", len(body) + len(mp3_bytes)) + body


def ape_tag():
    items = b""
    for key, value in ((b"Title", b"Broken"), (b"Artist", b"Nobody")):
        items += struct.pack("<II", len(value), 0) + key + b"\0" + value
    size = len(items) + 32

    def block(is_header):
        flags = 0x80000000 | (0x20000000 if is_header else 0)  # a header exists / this is it
        return b"APETAGEX" + struct.pack("<IIII", 2000, size, 2, flags) + bytes(8)
    return block(True) + items + block(False)


def unsynchronise(data):
    out = bytearray()
    for i, b in enumerate(data):
        out.append(b)
        if b == 0xFF and (i + 1 == len(data) or data[i + 1] >= 0xE0 or data[i + 1] == 0):
            out.append(0)
    return bytes(out)


def id3v24_unsync_footer(payload_size_claim=None):
    """An ID3v2.4 tag with the unsynchronisation and footer flags; its size may lie."""
    frame_body = b"\x03" + b"\xff\xfb\x90\x64 a title full of frame syncs \xff\xe0\xff"
    frames = b"TIT2" + syncsafe(len(frame_body)) + b"\0\0" + frame_body
    frames = unsynchronise(frames)
    size = len(frames) if payload_size_claim is None else payload_size_claim
    flags = 0x80 | 0x10
    header = b"ID3\x04\x00" + bytes([flags]) + syncsafe(size)
    footer = b"3DI\x04\x00" + bytes([flags]) + syncsafe(size)
    return header + frames + footer


def make():
    OUT.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20240611)
    cbr = frames_of(load("cbr.mp3"))          # MPEG 1 L3, 44.1 kHz stereo, 128 kbit/s
    mono = frames_of(load("mono.mp3"))        # 44.1 kHz mono, 64 kbit/s
    r22 = frames_of(load("rate22050.mp3"))    # MPEG 2 L3, 22.05 kHz, 64 kbit/s
    vbr = frames_of(load("vbr-noheader.mp3"))
    part = b"".join(cbr[:20])                  # about half a second
    files = {}

    files["zero-bytes.mp3"] = b""
    files["random-bytes.mp3"] = rng.randbytes(16 * 1024)
    files["text.mp3"] = b"This is not music.\nJust a few lines of text named .mp3.\n" * 20
    files["all-ff.mp3"] = b"\xff" * 4096
    files["header-only.mp3"] = cbr[0][:4]

    title = id3v2_frame_v23(b"TIT2", b"\0Only a tag")
    tag = b"ID3\x03\x00\x00" + syncsafe(len(title) + 256) + title + bytes(256)
    files["id3v2-only.mp3"] = tag
    files["id3v2-oversized.mp3"] = b"ID3\x03\x00\x00" + syncsafe(1 << 20) + title + part[:4000]
    files["id3v1-only.mp3"] = id3v1()
    picture = b"APIC" + struct.pack(">I", 0x7FFFFFF0) + b"\0\0" + b"\0image/jpeg\0\x03\0" + \
        b"\xff\xd8\xff\xe0" + bytes(60)
    files["id3v2-huge-picture.mp3"] = b"ID3\x03\x00\x00" + syncsafe(len(picture)) + picture + part

    files["id3v24-unsync-footer.mp3"] = id3v24_unsync_footer() + part
    whole_tag = id3v24_unsync_footer(payload_size_claim=4096)
    files["id3v24-unsync-footer-truncated.mp3"] = whole_tag[:60]

    files["cut-mid-frame.mp3"] = cbr[0][:len(cbr[0]) // 2]
    files["single-frame.mp3"] = cbr[0]
    files["rate-change.mp3"] = part + b"".join(r22[:20])
    files["channel-change.mp3"] = part + b"".join(mono[:20]) + b"".join(cbr[20:30])
    files["tag-in-mid-stream.mp3"] = part + tag + b"".join(cbr[20:40])

    vbr_xing = load("vbr-xing.mp3")
    files["xing-frames-too-many.mp3"] = xing_lie(vbr_xing, 1000000)
    files["xing-frames-too-few.mp3"] = xing_lie(vbr_xing, 3)
    files["xing-frames-zero.mp3"] = xing_lie(vbr_xing, 0)
    files["xing-only.mp3"] = frames_of(vbr_xing, keep_info=True)[0]

    body = b"".join(vbr[:20])
    toc = b"".join(struct.pack(">H", len(body) // 10) for _ in range(10))
    files["vbri.mp3"] = vbri_frame(20, len(body), 10, 1, 2, toc) + body
    # A table said to have 65535 four-byte entries, far past the end of its frame.
    files["vbri-lies.mp3"] = vbri_frame(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 0xFFFF, 4,
                                        b"\xff" * 64) + body

    garbage = bytearray()
    for i, frame in enumerate(cbr[:30]):
        garbage += frame
        if i % 3 == 2:
            garbage += bytes(rng.randrange(0, 0xFF) for _ in range(rng.randrange(1, 300)))
    files["garbage-between-frames.mp3"] = bytes(garbage)

    noise = bytearray(rng.randbytes(16 * 1024))
    for _ in range(24):
        at = rng.randrange(0, len(noise) - 4)
        noise[at:at + 4] = cbr[rng.randrange(len(cbr))][:4]
    files["sync-in-random.mp3"] = bytes(noise)

    bad = bytearray()
    for i in range(40):
        h = bytearray(cbr[i][:4])
        if i % 3 == 0:
            h[2] |= 0xF0  # bit rate index 15
        elif i % 3 == 1:
            h[2] |= 0x0C  # sample rate index 3
        else:
            h[1] &= ~0x06 & 0xFF  # layer 0
        bad += h + cbr[i][4:]
    files["bad-headers.mp3"] = bytes(bad)

    # Real frames whose CRC is wrong in every other one, then silent frames, same.
    with_crc = frames_of((OUT / "crc-ok.mp3").read_bytes())
    wrong = [f[:4] + bytes([f[4] ^ 0x5A, f[5]]) + f[6:] if i % 2 else f
             for i, f in enumerate(with_crc)]
    files["crc-errors.mp3"] = b"".join(wrong) + b"".join(
        silent_l3_frame(crc_ok=(i % 2 == 0), rng=rng) for i in range(12))
    files["layer1.mp3"] = b"".join(layer1_tone_frame(i) for i in range(40))
    files["layer2.mp3"] = b"".join(layer2_frame(rng, noise=i % 4 != 0) for i in range(30))
    files["layer-change.mp3"] = b"".join(layer1_tone_frame(i) for i in range(10)) + part + \
        b"".join(layer2_frame(rng, noise=False) for i in range(10))

    files["ape-tag-end.mp3"] = part + ape_tag() + id3v1()
    files["riff-wav.mp3"] = wav_header(part) + part

    for name, data in files.items():
        (OUT / name).write_bytes(data)
    return files


def main():
    files = make()
    total = sum(p.stat().st_size for p in OUT.glob("*.mp3"))
    print(f"{len(files)} files written to {OUT}; the folder's MP3s take {total} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
