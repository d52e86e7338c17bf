// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct lame_global_struct;

namespace atelier::media {

// The nearest sample rate an MP3 can have (MPEG 1, 2 and 2.5 layer III).
int nearestMp3Rate(int rate);

// LAME at a constant bit rate, fed interleaved float blocks (-1 to 1). The
// first frame is kept for the Info header written once the length is known.
class Mp3Encoder {
public:
    Mp3Encoder() = default;
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    // `rate` must be an MP3 rate; `title` goes into an ID3v2 tag when not empty.
    bool start(int rate, int channels, int kbps, const QString& title);
    // The ID3v2 tag to write before the first frame (empty when none).
    QByteArray tag() const;
    // Encodes `frames` frames; the MP3 bytes produced so far come out.
    bool encode(const float* data, qsizetype frames, QByteArray& out);
    bool finish(QByteArray& out);
    // The Info frame that replaces the first frame (just after the tag).
    QByteArray infoFrame() const;

private:
    lame_global_struct* lame_ = nullptr;
    int channels_ = 1;
};

} // namespace atelier::media
