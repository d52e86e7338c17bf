// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An hour of audio through the real player on a null output that takes every
// frame at once, so the player decodes flat out: the fixtures are played
// again and again (Play after the end of the stream, or a new InputOpen),
// until the frames handed to the output add up to 60 minutes. Memory must stay
// flat, every play must hand over the same frames, and the events must keep up.

#include "ProcessStats.h"
#include "audio/Mp3Player.h"
#include "audio/NullOutput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr qint64 kSecondUs = 1000000;
constexpr qint64 kTotalUs = 60 * 60 * kSecondUs;
// Resident memory is compared from this much audio on, once caches have settled.
constexpr qint64 kWarmUpUs = 5 * 60 * kSecondUs;
constexpr qint64 kReportEveryUs = 10 * 60 * kSecondUs;
constexpr qint64 kMaxGrowthKb = 1024;
// The end of a stream reaches the UI thread this soon after its last frame
// left the decoder, or events are piling up.
constexpr qint64 kMaxEndLatencyUs = 1 * kSecondUs;
constexpr int kRunTimeoutMs = 30 * 60 * 1000;

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A copy of a fixture in `folder`: the run reads its own files for its whole length.
QString fixture(const QTemporaryDir& folder, const char* name) {
    const QString file = QString::fromLatin1(name);
    const QString copy = QDir(folder.path()).filePath(file);
    QFile::copy(QDir(qEnvironmentVariable("VELLACOR_FIXTURES")).filePath(file), copy);
    return copy;
}

// What the null device is handed, counted on the player thread.
struct Meter {
    std::atomic<qint64> decodedUs{0};
    std::atomic<qint64> playFrames{0}; // since the last end of stream
    std::atomic<qint64> lastWriteNs{0};
};

// The run as the UI thread sees it.
struct Run {
    int plays = 0;
    int file = 0;
    bool done = false;
    int events = 0;
    QStringList failures;
    std::vector<qint64> endLatenciesUs;
    std::map<int, std::set<qint64>> framesPerFile;
    qint64 warmKb = -1;
    qint64 nextReportUs = kReportEveryUs;
};

qint64 percentile(std::vector<qint64> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anHourOfPlaybackStaysFlat();
};

void TestSoak::anHourOfPlaybackStaysFlat() {
    // Different rates and channel counts, with and without a length header.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList files;
    for (const char* name : {"cbr.mp3", "vbr-xing.mp3", "vbr-noheader.mp3", "mono.mp3",
                             "rate22050.mp3", "tone-440-880.mp3"})
        files << fixture(folder, name);
    for (const QString& file : std::as_const(files))
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
    auto meter = std::make_shared<Meter>();
    auto device = std::make_shared<audio::NullDevice>();
    device->onWrite = [meter](const float*, std::size_t frames, const audio::OutputFormat& f) {
        meter->decodedUs += qint64(frames) * kSecondUs / f.rate;
        meter->playFrames += qint64(frames);
        meter->lastWriteNs = nowNs();
    };
    audio::Mp3Player player([device] {
        return std::make_unique<audio::NullOutput>(audio::NullOutputOptions{0, 0, 0.25}, device);
    });

    Run run;
    using P = audio::AudioPlayer;
    const auto count = [&run] { ++run.events; };
    connect(&player, &P::NotifyInputPosition, this, count);
    connect(&player, &P::NotifyInputTimecode, this, count);
    connect(&player, &P::NotifyStreamDuration, this, count);
    connect(&player, &P::NotifyOutputState, this, count);
    connect(&player, &P::NotifyNack, this, [&](audio::Command command, qint16 code) {
        run.failures << QStringLiteral("refused: command %1 (%2)")
                            .arg(int(command))
                            .arg(player.ErrorString(code));
        run.done = true;
    });
    connect(&player, &P::NotifyInputState, this, [&](audio::InputState state) {
        ++run.events;
        if (state == audio::InputState::Open) player.Play();
    });
    connect(&player, &P::NotifyPlayerState, this, [&](audio::PlayerState state) {
        ++run.events;
        if (state != audio::PlayerState::EndOfStream || run.done) return;
        run.endLatenciesUs.push_back((nowNs() - meter->lastWriteNs.load()) / 1000);
        run.framesPerFile[run.file].insert(meter->playFrames.exchange(0));
        ++run.plays;
        const qint64 decoded = meter->decodedUs.load();
        if (run.warmKb < 0 && decoded >= kWarmUpUs) run.warmKb = stress::residentKb();
        if (decoded >= run.nextReportUs) {
            qInfo("%3lld min of audio, %5d plays, resident %lld kB", decoded / (60 * kSecondUs),
                  run.plays, stress::residentKb());
            run.nextReportUs += kReportEveryUs;
        }
        if (decoded >= kTotalUs) {
            run.done = true;
        } else if (run.plays % 3 == 0) {
            // Now and then another file: a new decoder, maybe another output format.
            run.file = (run.file + 1) % int(files.size());
            player.InputOpen(files.at(run.file));
        } else {
            player.Play(); // from the start again, as after the end of a stream
        }
    });

    QElapsedTimer clock;
    clock.start();
    player.Init();
    player.SetOutputVolume(50, 100, 80);
    player.InputOpen(files.at(run.file));
    // A real event loop: QTest's waits sleep between their turns, which would
    // delay every event by up to 10 ms.
    QEventLoop loop;
    QTimer::singleShot(kRunTimeoutMs, &loop, &QEventLoop::quit);
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (run.done) loop.quit();
    });
    poll.start(20);
    loop.exec();
    QVERIFY2(run.done, "the hour of audio did not end in time");
    const qint64 endKb = stress::residentKb();
    const double wall = double(clock.elapsed()) / 1000;

    // Stopped, the player must fall silent: nothing left in flight afterwards.
    int stopped = -1;
    connect(&player, &P::NotifyPlayerState, this,
            [&](audio::PlayerState state) { stopped = int(state); });
    player.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(stopped, int(audio::PlayerState::Stopped), 5000);
    const int settled = run.events;
    QTest::qWait(300);

    const qint64 decoded = meter->decodedUs.load();
    qInfo("%.1f min of audio in %.1f s (%.0fx real time), %d plays",
          double(decoded) / double(60 * kSecondUs), wall, double(decoded) / 1e6 / wall, run.plays);
    qInfo("resident memory after %lld min: %lld kB, at the end: %lld kB, growth %lld kB",
          kWarmUpUs / (60 * kSecondUs), run.warmKb, endKb, endKb - run.warmKb);
    qInfo("end of stream reached the UI thread after: median %lld us, 99%% %lld us, max %lld us",
          percentile(run.endLatenciesUs, 0.5), percentile(run.endLatenciesUs, 0.99),
          percentile(run.endLatenciesUs, 1.0));

    QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join(QLatin1Char('\n'))));
    QVERIFY(decoded >= kTotalUs);
    QCOMPARE(run.events, settled);
    for (const auto& [file, frames] : run.framesPerFile)
        QVERIFY2(frames.size() == 1,
                 qPrintable(QStringLiteral("%1: plays of different lengths").arg(files.at(file))));
    QVERIFY2(percentile(run.endLatenciesUs, 1.0) < kMaxEndLatencyUs, "events pile up");
    QVERIFY(run.warmKb > 0 && endKb > 0);
    if (stress::kUnderSanitizer)
        qInfo("under a sanitizer: resident memory not compared (its own bookkeeping grows)");
    else
        QVERIFY2(endKb - run.warmKb < kMaxGrowthKb, "resident memory grows");
}

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
