// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Connections to a real sound server (run by with_pulse.sh, with a microphone
// made of its null sink's monitor) made and dropped many times over, at once
// from several threads, as the station's player and recorder threads make
// theirs at start: every one connects, and none takes libpulse's loop down (a
// call into a running loop without its lock made libpulse abort now and then
// at start).
#include "audio/PulseCapture.h"
#include "audio/PulseOutput.h"

#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

using audio::PulseCapture;
using audio::PulseOutput;

namespace {

// One thread's rounds: connect, open, a little sound or a started capture,
// close, drop. Counts the rounds that went through.
void outputRounds(int rounds, std::atomic<int>& done) {
    const std::vector<float> silence(2 * 441, 0.0f);
    for (int i = 0; i < rounds; ++i) {
        PulseOutput out;
        if (!out.connect(5000) || !out.open({44100, 2})) continue;
        out.write(silence.data(), 441);
        out.setPaused(false);
        out.close();
        ++done;
    }
}

void captureRounds(int rounds, std::atomic<int>& done) {
    for (int i = 0; i < rounds; ++i) {
        PulseCapture capture;
        if (!capture.connect(5000)) continue;
        if (!capture.available() || capture.open([](const float*, std::size_t) {}) <= 0) continue;
        capture.start();
        capture.close();
        ++done;
    }
}

} // namespace

class PulseContextsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (qgetenv("VELLACOR_TEST_OUTPUT") != "pulse")
            QSKIP("needs a sound server with a microphone (see CMakeLists.txt)");
    }

    void setUpAndTornDownAtOnce_data() {
        QTest::addColumn<int>("outputs");
        QTest::addColumn<int>("captures");
        QTest::addColumn<int>("rounds");
        QTest::newRow("outputs only") << 6 << 0 << 40;
        QTest::newRow("captures only") << 0 << 6 << 40;
        QTest::newRow("outputs and captures") << 4 << 4 << 40;
    }
    void setUpAndTornDownAtOnce() {
        QFETCH(int, outputs);
        QFETCH(int, captures);
        QFETCH(int, rounds);
        std::atomic<int> outputsDone{0};
        std::atomic<int> capturesDone{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < outputs; ++t)
            threads.emplace_back(outputRounds, rounds, std::ref(outputsDone));
        for (int t = 0; t < captures; ++t)
            threads.emplace_back(captureRounds, rounds, std::ref(capturesDone));
        for (auto& t : threads)
            t.join();
        QCOMPARE(outputsDone.load(), outputs * rounds);
        QCOMPARE(capturesDone.load(), captures * rounds);
    }
};

QTEST_GUILESS_MAIN(PulseContextsTest)
#include "tst_pulsecontexts.moc"
