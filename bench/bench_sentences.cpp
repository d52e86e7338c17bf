// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Benchmark of the sentence scan: finds the sentence points of a file the way
// the player thread does (slices of 2 ms), best of N rounds, and prints the
// time and how many times faster than real time it is, beside the scan that
// decodes every frame (its points must be the same) and the length scan of the
// same file (frame headers only) for scale.
//   bench_sentences <file.mp3> [rounds]

#include "audio/LengthScanner.h"
#include "audio/SentenceScanner.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace audio;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

template <typename Scanner> double timeScan(Scanner& scanner, const QString& path) {
    auto opened = openFileSource(path);
    const auto t0 = Clock::now();
    if (!opened.source || !scanner.start(std::move(opened.source))) return -1;
    while (!scanner.step(2ms)) {
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sentences <file.mp3> [rounds]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    double best = 1e9;
    double worst = 0;
    double bestFull = 1e9;
    double worstFull = 0;
    double bestLength = 1e9;
    SentenceScanner sentences;
    SentenceScanner full;
    full.setMethod(SentenceScanner::Method::Full);
    LengthScanner length;
    for (int i = 0; i < rounds; ++i) {
        const double s = timeScan(sentences, path);
        const double f = timeScan(full, path);
        const double l = timeScan(length, path);
        if (s < 0 || f < 0 || l < 0) {
            std::fprintf(stderr, "cannot scan %s\n", argv[1]);
            return 1;
        }
        best = std::min(best, s);
        worst = std::max(worst, s);
        bestFull = std::min(bestFull, f);
        worstFull = std::max(worstFull, f);
        bestLength = std::min(bestLength, l);
    }
    if (sentences.points().empty() || sentences.rate() <= 0) {
        std::fprintf(stderr, "no sentence found in %s\n", argv[1]);
        return 1;
    }
    const double seconds = double(length.samples()) / sentences.rate();
    std::printf("file: %.0f s at %d Hz, %zu sentences\n", seconds, sentences.rate(),
                sentences.points().size());
    std::printf("sentence scan: %.3f s (up to %.3f), %.0f x real time (best of %d)%s\n", best,
                worst, seconds / best, rounds,
                sentences.decodedAll() ? ", decoded every frame" : "");
    std::printf("full decode:   %.3f s (up to %.3f), %.0f x real time\n", bestFull, worstFull,
                seconds / bestFull);
    std::printf("length scan:   %.3f s, %.0f x real time\n", bestLength, seconds / bestLength);
    std::size_t moved = 0;
    qint64 furthest = 0;
    const auto& a = sentences.points();
    const auto& b = full.points();
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            ++moved;
            furthest = std::max(furthest, a[i] > b[i] ? a[i] - b[i] : b[i] - a[i]);
        }
    std::printf("points: %s (%zu against %zu, %zu moved, by %.1f ms at most)\n",
                a == b ? "the same as the full decode's" : "DIFFERENT from the full decode's",
                a.size(), b.size(), moved,
                full.rate() > 0 ? double(furthest) * 1000.0 / full.rate() : 0.0);
    return a == b ? 0 : 1;
}
