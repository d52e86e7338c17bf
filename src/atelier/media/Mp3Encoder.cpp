// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/media/Mp3Encoder.h"

#include "atelier/media/AudioFile.h"
#include "atelier/media/MediaText.h"
#include "atelier/media/SourceReader.h"

#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <lame/lame.h>
#include <vector>

namespace atelier::media {

// Picks the smallest distance: 96000 gives 48000 and 40000 gives 44100. On a tie min_element keeps
// the first, hence the lower rate: 14000 is 2000 away from both 12000 and 16000 and gives 12000.
int nearestMp3Rate(int rate) {
    static constexpr std::array<int, 9> rates{8000,  11025, 12000, 16000, 22050,
                                              24000, 32000, 44100, 48000};
    return *std::min_element(rates.begin(), rates.end(), [rate](int a, int b) {
        return std::abs(a - rate) < std::abs(b - rate);
    });
}

Mp3Encoder::~Mp3Encoder() {
    if (lame_) lame_close(lame_);
}

// Call once per encoder, before the other methods. The settings and the title must be in place
// before lame_init_params(), which fixes them for the stream.
bool Mp3Encoder::start(int rate, int channels, int kbps, const QString& title) {
    lame_ = lame_init();
    if (!lame_) return false;
    channels_ = channels;
    lame_set_in_samplerate(lame_, rate);
    // Without it LAME would pick a lower rate for a low bit rate.
    lame_set_out_samplerate(lame_, rate);
    lame_set_num_channels(lame_, channels);
    lame_set_mode(lame_, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame_, vbr_off);
    lame_set_brate(lame_, kbps);
    lame_set_quality(lame_, 5);
    // LAME then emits a placeholder as its first frame, which convertToMp3() overwrites with
    // infoFrame() at the end.
    lame_set_bWriteVbrTag(lame_, 1);
    // The ID3v2 tag is kept out of the encoded bytes; tag() hands it over separately, so the
    // caller knows its size and where the first frame begins.
    lame_set_write_id3tag_automatic(lame_, 0);
    if (!title.isEmpty()) {
        id3tag_init(lame_);
        id3tag_v2_only(lame_);
        // UTF-16 with its byte order mark, as ID3v2 takes it.
        std::vector<unsigned short> utf16{0xFEFF};
        for (QChar c : title.left(250))
            utf16.push_back(c.unicode());
        utf16.push_back(0);
        id3tag_set_textinfo_utf16(lame_, "TIT2", utf16.data());
    }
    return lame_init_params(lame_) >= 0;
}

// Asks LAME twice: with no buffer it returns the size needed, then it fills a buffer of that size.
QByteArray Mp3Encoder::tag() const {
    const std::size_t size = lame_get_id3v2_tag(lame_, nullptr, 0);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (size == 0) return bytes;
    const std::size_t written =
        lame_get_id3v2_tag(lame_, reinterpret_cast<unsigned char*>(bytes.data()), size);
    bytes.truncate(qsizetype(std::min(written, size)));
    return bytes;
}

bool Mp3Encoder::encode(const float* data, qsizetype frames, QByteArray& out) {
    // LAME's bound: 1.25 times the samples plus 7200 bytes.
    const qsizetype room = frames + frames / 4 + 7200;
    // Appends to `out`: it is grown to the worst case, then cut back to what LAME wrote. A count
    // of 0 is normal, since LAME holds samples until a frame is full; a negative one is an error
    // and adds nothing.
    const qsizetype at = out.size();
    out.resize(at + room);
    auto* mp3 = reinterpret_cast<unsigned char*>(out.data() + at);
    const int n =
        channels_ == 1
            ? lame_encode_buffer_ieee_float(lame_, data, data, int(frames), mp3, int(room))
            : lame_encode_buffer_interleaved_ieee_float(lame_, data, int(frames), mp3, int(room));
    out.resize(at + std::max(n, 0));
    return n >= 0;
}

// Pushes out the samples LAME still holds. Call it after the last encode() and before infoFrame(),
// whose totals need the complete stream.
bool Mp3Encoder::finish(QByteArray& out) {
    const qsizetype at = out.size();
    out.resize(at + 7200);
    const int n = lame_encode_flush(lame_, reinterpret_cast<unsigned char*>(out.data() + at), 7200);
    out.resize(at + std::max(n, 0));
    return n >= 0;
}

QByteArray Mp3Encoder::infoFrame() const {
    unsigned char frame[2880];
    const std::size_t size = lame_get_lametag_frame(lame_, frame, sizeof frame);
    // When the buffer is too small LAME returns the size it wants and copies nothing, so there is
    // no frame to give.
    if (size > sizeof frame) return {};
    return QByteArray(reinterpret_cast<const char*>(frame), qsizetype(size));
}

QString convertToMp3(const QString& path, const QString& target, const Mp3Choice& choice,
                     const TaskControl& control) {
    AudioInfo info;
    const std::unique_ptr<SourceReader> reader = SourceReader::open(path, info);
    if (!reader) return info.error;
    const int rate = nearestMp3Rate(info.rate);
    // A mono source is never widened to two channels, and one with more than two is brought down
    // to two when mono is not chosen.
    const int channels = choice.mono || info.channels == 1 ? 1 : 2;
    Mp3Encoder encoder;
    if (!encoder.start(rate, channels, choice.bitrateKbps, info.title))
        return text::encoderFailed(target);

    QSaveFile file(target);
    // Without this QSaveFile could fall back to writing straight into `target` where no temporary
    // file can be made; now open() fails instead.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return text::cannotWrite(target);
    const QByteArray tag = encoder.tag();
    if (file.write(tag) != tag.size()) return text::cannotWrite(target);

    QByteArray mp3;
    const QString error =
        reader->decode(rate, channels, control, [&](const float* data, qsizetype frames) {
            mp3.clear();
            if (!encoder.encode(data, frames, mp3)) return text::encoderFailed(target);
            return file.write(mp3) == mp3.size() ? QString() : text::cannotWrite(target);
        });
    // Returning before commit() removes the temporary file.
    if (!error.isEmpty()) return error;
    // decode() returns an empty error for a cancel too, so it has to be asked separately before
    // anything is committed.
    if (reader->cancelled()) return text::conversionStopped(path);
    mp3.clear();
    if (!encoder.finish(mp3)) return text::encoderFailed(target);
    const QByteArray infoFrame = encoder.infoFrame();
    // The last frames go at the end first; only then does the file go back to just after the tag
    // to replace the placeholder. The Info frame has the placeholder's size, so the audio after it
    // is untouched.
    if (file.write(mp3) != mp3.size() ||
        (!infoFrame.isEmpty() &&
         (!file.seek(tag.size()) || file.write(infoFrame) != infoFrame.size())))
        return text::cannotWrite(target);
    if (!file.commit()) return text::cannotWrite(target);
    return {};
}

} // namespace atelier::media
