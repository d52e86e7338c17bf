// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The workshop's media room on long recordings: for each file, the time to
// probe it, to decode it for analysis (mono, 16 kHz) and to convert it to the
// course's MP3 (mono, 64 kbit/s), with the peak memory after each step.
//   bench_media <recording> [<recording> ...]

#include "atelier/media/AudioFile.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {
// The steady clock is not moved by changes of the system time.
double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
// ru_maxrss is in KiB on Linux, so 204800 gives 200. It is the highest mark since the process
// started and never falls: a later recording's figures can't drop below those of an earlier one.
long peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
} // namespace

int main(int argc, char** argv) {
    using namespace atelier::media;
    // Removed with its contents when main returns, on the error paths too.
    QTemporaryDir out;
    std::printf("%-28s %8s %9s %10s %8s %10s %8s %9s\n", "file", "minutes", "probe s", "analysis s",
                "peak MB", "convert s", "peak MB", "MP3 MB");
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        auto start = std::chrono::steady_clock::now();
        const AudioInfo info = probe(path);
        const double probeSeconds = seconds(start);
        // The first failure ends the whole run, so the recordings after it are not measured.
        if (!info.ok()) {
            std::printf("%s: %s\n", argv[i], qPrintable(info.error));
            return 1;
        }
        start = std::chrono::steady_clock::now();
        int reports = 0;
        atelier::TaskControl control;
        control.progress = [&](double) { ++reports; };
        const Analysis a = decodeForAnalysis(path, control);
        const double analysisSeconds = seconds(start);
        // Read before the conversion, which could raise the mark.
        const long analysisPeak = peakMb();
        if (!a.ok()) {
            std::printf("%s: %s\n", argv[i], qPrintable(a.error));
            return 1;
        }
        // The length comes from the decoded samples: at 16 kHz, 57600000 of them make 60 minutes.
        // The analysis stays in memory during the conversion, so the second peak covers both.
        const qsizetype samples = qsizetype(a.samples.size());
        start = std::chrono::steady_clock::now();
        // Each recording uses the same target path, so the size has to be read before the next
        // round.
        const QString target = out.filePath(QStringLiteral("lesson.mp3"));
        const QString error = convertToMp3(path, target, {64, true});
        const double convertSeconds = seconds(start);
        if (!error.isEmpty()) {
            std::printf("%s: %s\n", argv[i], qPrintable(error));
            return 1;
        }
        // The sizes differ in unit: the peaks are in MiB, the MP3 in millions of bytes.
        std::printf("%-28s %8.1f %9.3f %10.2f %8ld %10.2f %8ld %9.1f\n",
                    qPrintable(QFileInfo(path).fileName()), double(samples) / kAnalysisRate / 60,
                    probeSeconds, analysisSeconds, analysisPeak, convertSeconds, peakMb(),
                    double(QFileInfo(target).size()) / 1e6);
        std::printf("  %s %d Hz %d ch, %d progress reports\n", qPrintable(info.format), info.rate,
                    info.channels, reports);
    }
    return 0;
}
