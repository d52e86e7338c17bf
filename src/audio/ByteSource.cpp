// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/ByteSource.h"

#include "content/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace audio {
namespace {

// Serves an input's bytes from a regular file. openFileSource checks the path and the opened
// descriptor, then wraps the descriptor in a FileSource. There, read copies from the buffer and
// calls fill whenever the position lies outside it, while seek only moves the position. Clones
// share one Descriptor, which closes the file when the last of them goes, but each has its own
// buffer and position.
struct Descriptor {
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() { ::close(fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// Reads with pread through a 64 KiB buffer, so that sources sharing one
// descriptor keep positions of their own.
class FileSource final : public ByteSource {
public:
    explicit FileSource(std::shared_ptr<Descriptor> fd) : fd_(std::move(fd)), buffer_(kBuffer) {}

    std::int64_t read(void* out, std::size_t size) override {
        if (failed_) return -1;
        auto* dst = static_cast<char*>(out);
        std::size_t done = 0;
        while (done < size) {
            // With bufStart_ 0 and bufLen_ 65536, position 100 is copied from index 100 without a
            // system call; position 65536 falls outside and makes fill run.
            if (pos_ >= bufStart_ && pos_ < bufStart_ + bufLen_) {
                const auto at = static_cast<std::size_t>(pos_ - bufStart_);
                const std::size_t n = std::min(size - done, static_cast<std::size_t>(bufLen_) - at);
                std::memcpy(dst + done, buffer_.data() + at, n);
                done += n;
                pos_ += static_cast<std::int64_t>(n);
                continue;
            }
            const std::int64_t got = fill();
            if (got < 0) {
                failed_ = true;
                // Bytes already copied are handed over first; the next read then returns -1
                // through failed_, which seek does not clear.
                return done > 0 ? static_cast<std::int64_t>(done) : -1;
            }
            if (got == 0) break;
        }
        return static_cast<std::int64_t>(done);
    }

    std::int64_t seek(std::int64_t offset, int whence) override {
        std::int64_t base = 0;
        if (whence == SEEK_CUR) {
            base = pos_;
        } else if (whence == SEEK_END) {
            struct stat st {};
            if (::fstat(fd_->fd, &st) != 0) return -1;
            base = st.st_size;
        } else if (whence != SEEK_SET) {
            return -1;
        }
        // A refused seek leaves pos_ as it was. An offset past the end is accepted, and a read
        // there returns 0.
        if (base + offset < 0) return -1;
        pos_ = base + offset;
        return pos_;
    }

    bool failed() const override { return failed_; }

    std::unique_ptr<ByteSource> clone() const override { return std::make_unique<FileSource>(fd_); }

private:
    static constexpr std::size_t kBuffer = 64 * 1024;

    std::int64_t fill() {
        // Only an interrupted call is tried again, eight attempts in all.
        for (int attempt = 0; attempt < 8; ++attempt) {
            const ssize_t n = ::pread(fd_->fd, buffer_.data(), kBuffer, pos_);
            if (n >= 0) {
                bufStart_ = pos_;
                bufLen_ = n;
                return n;
            }
            if (errno != EINTR) break;
        }
        bufLen_ = 0;
        return -1;
    }

    std::shared_ptr<Descriptor> fd_;
    std::vector<char> buffer_;
    std::int64_t pos_ = 0;
    std::int64_t bufStart_ = 0;
    std::int64_t bufLen_ = 0;
    bool failed_ = false;
};

} // namespace

SourceResult openFileSource(const QString& path) {
    // The file system's own bytes, also for names that are not UTF-8.
    const QByteArray native = content::nativeName(path);
    // A NUL inside the name would end the C string early, so open() would look for a shorter path.
    if (native.isEmpty() || native.contains('\0')) return {nullptr, FileNotFound};
    // Non-blocking: a named pipe would otherwise hold the player thread in open().
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {nullptr, errno == ENOENT || errno == ENOTDIR ? FileNotFound : CannotOpenFile};
    // From here the Descriptor owns fd, so each early return below closes it.
    auto descriptor = std::make_shared<Descriptor>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {nullptr, ReadError};
    if (!S_ISREG(st.st_mode)) return {nullptr, CannotOpenFile};
    if (st.st_size == 0) return {nullptr, EmptyFile};
    return {std::make_unique<FileSource>(std::move(descriptor)), NoError};
}

} // namespace audio
