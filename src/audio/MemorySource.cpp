// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/MemorySource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace audio {
namespace {

// Serves a byte array as a seekable stream. read() copies from the current position and advances
// it, seek() moves it, and clone() passes the same array to a new reader that starts at 0.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(QByteArray bytes) : bytes_(std::move(bytes)) {}

    std::int64_t read(void* out, std::size_t size) override {
        const auto length = static_cast<std::int64_t>(bytes_.size());
        if (pos_ >= length) return 0;
        // A read near the end is cut short: with 10 bytes and the position at 8, asking for 4
        // gives 2, and the next read gives 0.
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(length - pos_, static_cast<std::int64_t>(size)));
        std::memcpy(out, bytes_.constData() + pos_, n);
        pos_ += static_cast<std::int64_t>(n);
        return static_cast<std::int64_t>(n);
    }

    std::int64_t seek(std::int64_t offset, int whence) override {
        std::int64_t base = 0;
        if (whence == SEEK_CUR)
            base = pos_;
        else if (whence == SEEK_END)
            base = bytes_.size();
        else if (whence != SEEK_SET)
            return -1;
        // Offsets beyond the end are allowed, as for a file: reads there give 0.
        if (offset < -base || offset > INT64_MAX - base) return -1;
        // Reached only when the sum is neither negative nor too large. With 10 bytes, -4 from the
        // end gives 6, while -11 returns -1 and leaves the position as it was.
        pos_ = base + offset;
        return pos_;
    }

    bool failed() const override { return false; }

    std::unique_ptr<ByteSource> clone() const override {
        return std::make_unique<MemorySource>(bytes_);
    }

private:
    QByteArray bytes_;
    std::int64_t pos_ = 0;
};

} // namespace

std::unique_ptr<ByteSource> memorySource(QByteArray bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

} // namespace audio
