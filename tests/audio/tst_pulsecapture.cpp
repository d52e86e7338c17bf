// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The PulseAudio capture on a real server (run by with_pulse.sh, whose server
// has no microphone, only a null sink's monitor): a tone source plugged in is
// found without a restart, recorded whole even when the thread that takes the
// blocks is held, and taken away is reported as lost.
#include "audio/PulseCapture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

using audio::PulseCapture;

namespace {

QString pactl(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(5000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A 440 Hz tone as the default source, while it lives.
class ToneSource {
public:
    ToneSource() {
        module_ = pactl({QStringLiteral("load-module"), QStringLiteral("module-sine-source"),
                         QStringLiteral("source_name=tone"), QStringLiteral("rate=48000"),
                         QStringLiteral("frequency=440")});
        if (!module_.isEmpty())
            pactl({QStringLiteral("set-default-source"), QStringLiteral("tone")});
    }
    ~ToneSource() { unplug(); }
    ToneSource(const ToneSource&) = delete;
    ToneSource& operator=(const ToneSource&) = delete;
    bool plugged() const { return !module_.isEmpty(); }
    void unplug() {
        if (!module_.isEmpty()) pactl({QStringLiteral("unload-module"), module_});
        module_.clear();
    }

private:
    QString module_;
};

// What the sink was given, from any thread.
struct Taken {
    std::mutex mutex;
    std::vector<float> samples;
    std::size_t size() {
        std::lock_guard lock(mutex);
        return samples.size();
    }
};

// Samples the sine's recurrence does not predict: a block lost or repeated.
int breaks(const std::vector<float>& s, int rate) {
    const double k = 2 * std::cos(2 * M_PI * 440 / rate);
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    int count = 0;
    for (std::size_t i = 2; i < s.size(); ++i)
        if (std::abs(k * s[i - 1] - s[i - 2] - s[i]) > 0.02 * peak) ++count;
    return count;
}

} // namespace

class PulseCaptureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        if (qgetenv("VELLACOR_TEST_OUTPUT") != "pulse")
            QSKIP("needs a sound server (with_pulse.sh)");
    }

    // The monitor of an output is no microphone; one plugged in is seen by
    // the same connection, and opening it gives its own rate.
    void microphoneFoundWithoutRestart() {
        PulseCapture capture;
        QVERIFY(capture.connect());
        QVERIFY(!capture.available());
        QCOMPARE(capture.open([](const float*, std::size_t) {}), 0);
        ToneSource tone;
        QVERIFY(tone.plugged());
        QTRY_VERIFY_WITH_TIMEOUT(capture.available(), 5000);
        QCOMPARE(capture.open([](const float*, std::size_t) {}), 48000);
        QVERIFY(!capture.lost());
        capture.close();
    }

    // The thread that takes the blocks held for most of a second, as on a
    // busy machine: the server keeps what it captured, and the recording
    // comes whole, without a break in the tone.
    void heldReaderLosesNothing_data() {
        QTest::addColumn<int>("holdMs");
        QTest::newRow("not held") << 0;
        QTest::newRow("held 800 ms") << 800;
    }
    void heldReaderLosesNothing() {
        QFETCH(int, holdMs);
        ToneSource tone;
        QVERIFY(tone.plugged());
        PulseCapture capture;
        QVERIFY(capture.connect());
        QTRY_VERIFY_WITH_TIMEOUT(capture.available(), 5000);
        Taken taken;
        std::atomic<bool> held{false};
        const int rate = capture.open([&](const float* s, std::size_t n) {
            if (holdMs > 0 && !held.exchange(true))
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            std::lock_guard lock(taken.mutex);
            taken.samples.insert(taken.samples.end(), s, s + n);
        });
        QCOMPARE(rate, 48000);
        QElapsedTimer clock;
        clock.start();
        capture.start();
        QTest::qWait(1500);
        // Everything the server captured until now, less its last block.
        const auto ran = std::size_t(clock.elapsed() * rate / 1000);
        QTRY_VERIFY_WITH_TIMEOUT(taken.size() + std::size_t(rate / 25) >= ran, 2000);
        QCOMPARE(capture.overruns(), 0);
        capture.close();
        const std::size_t kept = taken.size();
        QTest::qWait(100);
        QCOMPARE(taken.size(), kept); // nothing after close()
        QVERIFY(kept > 0);
        QCOMPARE(breaks(taken.samples, rate), 0);
    }

    // The microphone taken away while recording: lost, and close() clears it.
    void unpluggedIsLost() {
        ToneSource tone;
        QVERIFY(tone.plugged());
        PulseCapture capture;
        QVERIFY(capture.connect());
        QTRY_VERIFY_WITH_TIMEOUT(capture.available(), 5000);
        QCOMPARE(capture.open([](const float*, std::size_t) {}), 48000);
        capture.start();
        QTest::qWait(200);
        QVERIFY(!capture.lost());
        tone.unplug();
        QTRY_VERIFY_WITH_TIMEOUT(capture.lost(), 5000);
        capture.close();
        QVERIFY(!capture.lost());
        QVERIFY(!capture.available());
    }
};

QTEST_GUILESS_MAIN(PulseCaptureTest)
#include "tst_pulsecapture.moc"
