// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Catalogue scan of a large content folder against find(1) on the same tree.
//   bench_catalogue make <dir> [albums]   builds the tree (empty MP3 files)
//   bench_catalogue run <dir> [rounds]    best of rounds, the two alternating
#include "content/Catalogue.h"
#include "content/Paths.h"

#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Builds a synthetic content tree, or times the catalogue scan against an external process on a
// tree already there. The make and run modes share nothing but the folder on disk, so make has to
// come first. In run, both programs are called once untimed, then in turn, and the shortest time
// of each goes into the final ratio. That ratio is for reading only: a missed goal doesn't change
// the exit code.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// O_TRUNC empties a file that is already there, so make must not be pointed at a folder whose
// files of the same names matter.
bool touch(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The mkdir results go unchecked: an existing folder is fine, and one that could not be created
// shows up when touch fails inside it. A second run with fewer albums leaves the surplus ones in
// place.
int make(const QByteArray& dir, int albums) {
    ::mkdir(dir.constData(), 0755);
    const QByteArray root = dir + '/';
    // stray.mp3 lies at depth 1, above the -mindepth 2 that find is given.
    bool ok = touch(root + "lurn.ini") && touch(root + "stray.mp3");
    // The a.mp3 in each of these folders is at depth 2, so find does match it.
    for (const char* skipped : {"_images", "_styles", ".cache", ".git"}) {
        ::mkdir((root + skipped).constData(), 0755);
        ok = ok && touch(root + skipped + "/a.mp3");
    }
    for (int i = 0; i < albums && ok; ++i) {
        // Zero padding keeps the names equally long up to 99999: album 42 becomes "Album 00042".
        const QByteArray n = QByteArray::number(i).rightJustified(5, '0');
        const QByteArray album = root + "Album " + n + '/';
        ::mkdir(album.constData(), 0755);
        ok = touch(album + "index.htm") && touch(album + "Lesson " + n + ".mp3");
        // Even albums get a second file with an upper-case extension, so 10000 albums hold 15000
        // MP3 files.
        if (ok && i % 2 == 0) ok = touch(album + "exercise " + n + ".MP3");
    }
    if (!ok) std::perror("make");
    return ok ? 0 : 1;
}

double scanSeconds(const QString& base, std::size_t& albums) {
    const auto t0 = Clock::now();
    // The returned catalogue is a temporary, destroyed at the end of this statement, so the time
    // includes freeing it.
    albums = content::scanCatalogue(base).size();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// find DIR -mindepth 2 -maxdepth 2 -iname '*.mp3', output to /dev/null.
double findSeconds(const QByteArray& dir) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The argument array needs writable char pointers, hence a copy of the folder name that lives
    // until the child has been waited for.
    QByteArray d = dir;
    char* argv[] = {const_cast<char*>("find"),
                    d.data(),
                    const_cast<char*>("-mindepth"),
                    const_cast<char*>("2"),
                    const_cast<char*>("-maxdepth"),
                    const_cast<char*>("2"),
                    const_cast<char*>("-iname"),
                    const_cast<char*>("*.mp3"),
                    nullptr};
    // The clock covers starting the process and waiting for its exit, not just the walk through
    // the tree.
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) != 0) {
        std::perror("find");
        std::exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&actions);
    return s;
}

int run(const QByteArray& dir, int rounds) {
    const QString base = content::fromNativeName(dir) + u'/';
    std::size_t albums = 0;
    scanSeconds(base, albums); // warm the cache
    findSeconds(dir);
    // Starts above any real time, so the first round always replaces it.
    double bestScan = 1e9;
    double bestFind = 1e9;
    for (int r = 0; r < rounds; ++r) {
        bestScan = std::min(bestScan, scanSeconds(base, albums));
        bestFind = std::min(bestFind, findSeconds(dir));
    }
    std::printf("albums          %zu\n", albums);
    std::printf("scanCatalogue   %.2f ms (best of %d)\n", bestScan * 1e3, rounds);
    std::printf("find            %.2f ms (best of %d)\n", bestFind * 1e3, rounds);
    // A scan of 12 ms against 10 ms for find gives 1.20, within the goal.
    std::printf("ratio           %.2f (goal <= 1.5)\n", bestScan / bestFind);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "make")
        return make(argv[2], argc >= 4 ? std::atoi(argv[3]) : 10000);
    if (argc >= 3 && QByteArray(argv[1]) == "run")
        return run(argv[2], argc >= 4 ? std::atoi(argv[3]) : 11);
    std::fprintf(stderr, "usage: %s make <dir> [albums] | run <dir> [rounds]\n", argv[0]);
    return 2;
}
