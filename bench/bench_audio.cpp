// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Benchmarks of the audio player component. Prints one line per figure.
//   bench_audio throughput <file.mp3>   decode flat out vs `mpg123 -t`
//   bench_audio first-sample <file.mp3> InputOpen+Play to the first sample handed over
//   bench_audio seek <file.mp3>         InputSeek to the first sample of the new point
//   bench_audio cpu <file.mp3> [secs] [null|sdl]  CPU of the process playing in real time

#include "audio/Mp3Player.h"
#include "audio/NullOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace audio;
using Clock = std::chrono::steady_clock;

namespace {

struct Rig {
    std::shared_ptr<NullDevice> device = std::make_shared<NullDevice>();
    std::unique_ptr<Mp3Player> player;
    std::atomic<qint64> frames{0};
    std::atomic<int> armedFlushes{-1}; // record the first write after this many flushes
    std::atomic<Clock::rep> firstWrite{0};
    int state = -1;
    bool inputOpen = false;

    Rig(double speed, bool sdl = false) {
        device->onWrite = [this](const float*, std::size_t n, const OutputFormat&) {
            frames += qint64(n);
            const int armed = armedFlushes.load();
            if (armed >= 0 && device->flushes.load() > armed && firstWrite.load() == 0)
                firstWrite = Clock::now().time_since_epoch().count();
        };
        if (sdl) {
            player = std::make_unique<Mp3Player>();
        } else {
            player = std::make_unique<Mp3Player>([this, speed] {
                return std::make_unique<NullOutput>(NullOutputOptions{speed, 0, 0.25}, device);
            });
        }
        QObject::connect(player.get(), &AudioPlayer::NotifyPlayerState, player.get(),
                         [this](PlayerState s) { state = int(s); });
        QObject::connect(player.get(), &AudioPlayer::NotifyInputState, player.get(),
                         [this](InputState s) { inputOpen = s == InputState::Open; });
        QObject::connect(player.get(), &AudioPlayer::NotifyNack, player.get(),
                         [](Command c, qint16 code) {
                             std::fprintf(stderr, "refused: command %d code %d\n", int(c), code);
                         });
        player->Init();
    }
    // Arms the first-write stamp for the next flush; returns the arming time.
    Clock::time_point arm() {
        firstWrite = 0;
        armedFlushes = device->flushes.load();
        return Clock::now();
    }
    double msSince(Clock::time_point t0) {
        if (!QTest::qWaitFor([this] { return firstWrite.load() != 0; }, 5000)) return -1;
        const Clock::time_point t(Clock::duration(firstWrite.load()));
        return std::chrono::duration<double, std::milli>(t - t0).count();
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int throughput(const QString& file) {
    // Runs alternate between the two, so that drifts of the machine's speed
    // reach both alike; the best of five of each is kept.
    double best = 1e9;
    double mpg123 = 1e9;
    qint64 frames = 0;
    for (int run = 0; run < 5; ++run) {
        Rig rig(0.0);
        QElapsedTimer t;
        t.start();
        rig.player->InputOpen(file);
        rig.player->Play();
        if (!QTest::qWaitFor([&] { return rig.state == int(PlayerState::EndOfStream); }, 600000))
            return 1;
        best = std::min(best, t.elapsed() / 1000.0);
        frames = rig.frames;

        QProcess p;
        t.restart();
        p.start(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-t"), file});
        if (!p.waitForFinished(600000)) return 1;
        mpg123 = std::min(mpg123, t.elapsed() / 1000.0);
    }
    const double audioSeconds = double(frames) / 44100.0;
    std::printf("throughput: component %.2f s (%.0fx real time), mpg123 -t %.2f s, ratio %.3f "
                "(goal >= 0.9)\n",
                best, audioSeconds / best, mpg123, mpg123 / best);
    return 0;
}

int firstSample(const QString& file) {
    std::vector<double> ms;
    Rig rig(1.0);
    for (int run = 0; run < 11; ++run) {
        const auto t0 = rig.arm();
        rig.player->InputOpen(file);
        rig.player->Play();
        ms.push_back(rig.msSince(t0));
        QTest::qWait(300);
    }
    std::printf("first sample after InputOpen+Play: median %.2f ms, max %.2f ms (goal < 20 ms)\n",
                median(ms), *std::max_element(ms.begin(), ms.end()));
    return 0;
}

int seekLatency(const QString& file) {
    Rig rig(1.0);
    rig.player->InputOpen(file);
    rig.player->Play();
    QTest::qWait(3000); // the length scan of a headerless file is over by now
    std::vector<double> ms;
    QRandomGenerator gen(7);
    for (int run = 0; run < 21; ++run) {
        const auto t0 = rig.arm();
        rig.player->InputSeek(gen.bounded(1000), 1000);
        ms.push_back(rig.msSince(t0));
        QTest::qWait(200);
    }
    std::printf("seek to first sample: median %.2f ms, max %.2f ms (goal < 20 ms)\n", median(ms),
                *std::max_element(ms.begin(), ms.end()));
    return 0;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int cpu(const QString& file, int seconds, bool sdl) {
    Rig rig(1.0, sdl);
    rig.player->InputOpen(file);
    rig.player->Play();
    if (!QTest::qWaitFor([&] { return rig.state == int(PlayerState::Playing); }, 5000)) return 1;
    QTest::qWait(3000); // past the length scan
    const double c0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    // A plain event loop: the UI thread wakes for the component's events only.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double used = cpuSeconds() - c0;
    const double wall = t.elapsed() / 1000.0;
    std::printf("cpu while playing (%s output): %.3f s over %.1f s = %.2f %% of a core "
                "(goal < 1 %%)\n",
                sdl ? "SDL2" : "null, real time", used, wall, 100.0 * used / wall);
    return rig.state == int(PlayerState::Playing) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_audio throughput|first-sample|seek|cpu file.mp3\n");
        return 2;
    }
    const QString& what = args[1];
    if (what == QLatin1String("throughput")) return throughput(args[2]);
    if (what == QLatin1String("first-sample")) return firstSample(args[2]);
    if (what == QLatin1String("seek")) return seekLatency(args[2]);
    if (what == QLatin1String("cpu"))
        return cpu(args[2], args.size() > 3 ? args[3].toInt() : 20,
                   args.size() > 4 && args[4] == QLatin1String("sdl"));
    return 2;
}
