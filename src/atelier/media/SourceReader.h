// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/media/AudioFile.h"
#include "atelier/task/TaskControl.h"

#include <QString>
#include <functional>
#include <memory>

namespace atelier::media {

// One recording opened with FFmpeg's libraries and decoded as a stream of
// interleaved float blocks at the rate and channel count asked for. Reads only
// the regular file it is given: no other file, no network, only the
// demuxers of the recordings the workshop takes.
class SourceReader {
public:
    ~SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    // Opens `path` and reads its header (and a few packets where the format
    // needs them for its parameters). Null with `error` (French) when refused.
    // `info()` is filled either way as far as it could be read.
    static std::unique_ptr<SourceReader> open(const QString& path, AudioInfo& info);

    const AudioInfo& info() const { return info_; }

    // Takes each block decoded: `frames` frames of `channels` floats. Returns
    // an error (French) to stop the decoding with it, or empty to go on.
    using Sink = std::function<QString(const float* data, qsizetype frames)>;
    // Decodes the whole stream, `channels` 1 or 2 at `rate`, resampled only
    // when the source's rate differs. Progress goes from 0 to 1 through
    // `control`. Returns the error (French, the sink's or a damaged source's);
    // empty when done or cancelled (see cancelled()).
    QString decode(int rate, int channels, const TaskControl& control, const Sink& sink);
    bool cancelled() const { return cancelled_; }

    struct Impl;

private:
    explicit SourceReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
    AudioInfo info_;
    bool cancelled_ = false;
};

} // namespace atelier::media
