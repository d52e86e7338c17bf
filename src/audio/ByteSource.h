// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/ErrorCodes.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace audio {

// The bytes of an input, read by the decoder through its reader callbacks.
// Used by one thread at a time.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Like POSIX read: bytes read, 0 at the end, -1 on error. An error sticks:
    // every later read fails too.
    virtual std::int64_t read(void* buffer, std::size_t size) = 0;
    // Like POSIX lseek: the new offset, or -1.
    virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
    // True once a read failed.
    virtual bool failed() const = 0;
    // A reader of the same bytes with a position of its own, or null.
    virtual std::unique_ptr<ByteSource> clone() const = 0;
};

struct SourceResult {
    std::unique_ptr<ByteSource> source;
    ErrorCode error = NoError;
};

// Opens a file by its native path bytes (non-ASCII names work), buffered.
SourceResult openFileSource(const QString& path);

using SourceOpener = std::function<SourceResult(const QString& path)>;

} // namespace audio
