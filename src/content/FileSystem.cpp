// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX implementation. This is the only file of the module that calls the
// platform's file API: a Windows port replaces it (with the wide-character
// Win32 calls, names converted through the same native-name functions).
#include "content/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace content::fs {
namespace {

Kind kindOfMode(mode_t mode) {
    if (S_ISDIR(mode)) return Kind::Folder;
    if (S_ISREG(mode)) return Kind::File;
    return Kind::Other;
}

// A name holding NUL would be cut there by the system calls and name another
// file: such a name names nothing.
bool usable(const QByteArray& path) {
    return !path.isEmpty() && !path.contains('\0');
}

struct DirCloser {
    DIR* dir;
    ~DirCloser() { ::closedir(dir); }
};

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

} // namespace

bool exists(const QByteArray& path) {
    struct stat st {};
    return usable(path) && ::lstat(path.constData(), &st) == 0;
}

Kind kindOf(const QByteArray& path) {
    struct stat st {};
    if (!usable(path) || ::stat(path.constData(), &st) != 0) return Kind::Other;
    return kindOfMode(st.st_mode);
}

std::optional<std::vector<DirEntry>> list(const QByteArray& folder, bool kinds) {
    if (!usable(folder)) return std::nullopt;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return std::nullopt;
    const DirCloser closer{dir};
    const int fd = ::dirfd(dir);
    std::vector<DirEntry> entries;
    // readdir ends with null both at the end and on an error: what was read
    // until then is the listing.
    while (const dirent* d = ::readdir(dir)) {
        const char* n = d->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        Kind kind = Kind::Other;
        if (kinds) {
            switch (d->d_type) {
            case DT_DIR:
                kind = Kind::Folder;
                break;
            case DT_REG:
                kind = Kind::File;
                break;
            case DT_LNK:
            case DT_UNKNOWN: {
                struct stat st {};
                if (::fstatat(fd, n, &st, 0) == 0) kind = kindOfMode(st.st_mode);
                break;
            }
            default:
                break;
            }
        }
        entries.push_back(DirEntry{QByteArray(n), kind});
    }
    return entries;
}

std::optional<QByteArray> readSmallFile(const QByteArray& path, qint64 maxSize) {
    if (!usable(path)) return std::nullopt;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    const FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxSize) return std::nullopt;
    // Reading goes on past the size seen, in case the file grew meanwhile, up
    // to one byte past the limit.
    QByteArray data(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == data.size()) {
            if (done > maxSize) break;
            data.resize(static_cast<qsizetype>(std::min<qint64>(2 * done, maxSize + 1)));
        }
        const ssize_t n = ::read(fd, data.data() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += n;
    }
    if (done > maxSize) return std::nullopt;
    data.truncate(done);
    return data;
}

std::optional<QByteArray> realPath(const QByteArray& path) {
    if (!usable(path)) return std::nullopt;
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved) return std::nullopt;
    QByteArray out(resolved);
    ::free(resolved);
    return out;
}

QByteArray currentDirectory() {
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    while (!::getcwd(buffer.data(), static_cast<size_t>(buffer.size()))) {
        if (errno != ERANGE || buffer.size() > (1 << 20)) return QByteArray();
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.constData());
}

Enter changeDirectory(const QByteArray& path) {
    if (::chdir(path.constData()) == 0) return Enter::Entered;
    switch (errno) {
    case ENOENT:
        return Enter::Missing;
    case ENOTDIR:
        return Enter::NotFolder;
    case EACCES:
        return Enter::Denied;
    default:
        return Enter::Failed;
    }
}

} // namespace content::fs
