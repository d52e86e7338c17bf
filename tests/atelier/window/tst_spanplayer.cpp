// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The workshop's small player through the null output: the stretch asked for
// is what reaches the device, converted to its rate; a stop or a new play
// takes over; no device is said, not waited for.
#include "atelier/window/SpanPlayer.h"
#include "audio/NullOutput.h"

#include <QTest>
#include <mutex>

using atelier::window::SpanPlayer;

namespace {
// A ramp: each sample tells where it comes from.
SpanPlayer::Samples ramp(std::size_t n) {
    auto s = std::make_shared<std::vector<float>>(n);
    for (std::size_t i = 0; i < n; ++i)
        (*s)[i] = float(i) / float(n);
    return s;
}

struct Tap {
    std::mutex mutex;
    std::vector<float> left;
    int channels = 0;
    int rate = 0;
};

audio::OutputFactory nullOutput(double speed, std::shared_ptr<audio::NullDevice> device) {
    return [speed, device] {
        return std::make_unique<audio::NullOutput>(audio::NullOutputOptions{speed, 0, 0.25},
                                                   device);
    };
}
} // namespace

class TestSpanPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void playsTheStretchAskedFor();
    void stopAndReplace();
    void noDeviceIsSaid();
};

void TestSpanPlayer::playsTheStretchAskedFor() {
    auto device = std::make_shared<audio::NullDevice>();
    auto tap = std::make_shared<Tap>();
    device->onWrite = [tap](const float* s, std::size_t frames, const audio::OutputFormat& f) {
        std::lock_guard lock(tap->mutex);
        tap->channels = f.channels;
        tap->rate = f.rate;
        for (std::size_t i = 0; i < frames; ++i)
            tap->left.push_back(s[i * std::size_t(f.channels)]);
    };
    SpanPlayer player(nullOutput(0, device));
    const auto samples = ramp(16000 * 4);
    player.play(samples, 16000, 16000, 32000); // the second second
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), SpanPlayer::State::Stopped, 5000);
    QCOMPARE(player.heardSample(), qint64(-1));
    std::lock_guard lock(tap->mutex);
    QVERIFY(tap->rate > 0);
    const double frames = 16000.0 * tap->rate / 16000;
    QVERIFY(std::abs(double(tap->left.size()) - frames) <= 2);
    QCOMPARE(tap->left.front(), (*samples)[16000]);
    QVERIFY(std::abs(tap->left.back() - (*samples)[31999]) < 1e-4f);
    QVERIFY(std::is_sorted(tap->left.begin(), tap->left.end()));
}

void TestSpanPlayer::stopAndReplace() {
    auto device = std::make_shared<audio::NullDevice>();
    SpanPlayer player(nullOutput(1.0, device));
    const auto samples = ramp(16000 * 60);
    player.play(samples, 16000, 0, 16000 * 60);
    QCOMPARE(player.state(), SpanPlayer::State::Playing);
    // The place heard moves on, inside the stretch.
    QTRY_VERIFY_WITH_TIMEOUT(player.heardSample() > 1600, 5000);
    QVERIFY(player.heardSample() < 16000 * 60);
    player.play(samples, 16000, 16000 * 30, 16000 * 40);
    QTRY_VERIFY_WITH_TIMEOUT(player.heardSample() > 16000 * 30 + 1600, 5000);
    QVERIFY(player.heardSample() < 16000 * 40);
    player.stop();
    QCOMPARE(player.state(), SpanPlayer::State::Stopped);
    QCOMPARE(player.heardSample(), qint64(-1));
    QTRY_VERIFY_WITH_TIMEOUT(device->flushes.load() >= 2, 5000);
    QCOMPARE(device->opens.load(), 1); // one device for every stretch
}

void TestSpanPlayer::noDeviceIsSaid() {
    auto device = std::make_shared<audio::NullDevice>();
    device->available = false;
    SpanPlayer player(nullOutput(0, device));
    player.play(ramp(1600), 16000, 0, 1600);
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), SpanPlayer::State::NoDevice, 5000);
    // Found again: the next play works.
    device->available = true;
    player.play(ramp(1600), 16000, 0, 1600);
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), SpanPlayer::State::Stopped, 5000);
    QCOMPARE(device->opens.load(), 1);
}

QTEST_APPLESS_MAIN(TestSpanPlayer)
#include "tst_spanplayer.moc"
