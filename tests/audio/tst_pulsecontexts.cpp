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

// What a thread's rounds came to: those that went through, and where the
// others stopped.
struct Tally {
    std::atomic<int> done{0};
    std::atomic<int> noConnection{0};
    std::atomic<int> noMicrophone{0};
    std::atomic<int> noStream{0};
    QByteArray failures() const {
        return QStringLiteral("not connected %1, no microphone %2, no stream %3")
            .arg(noConnection.load())
            .arg(noMicrophone.load())
            .arg(noStream.load())
            .toUtf8();
    }
};

// One thread's rounds: connect, open, a little sound or a started capture,
// close, drop.
void outputRounds(int rounds, Tally& tally) {
    const std::vector<float> silence(2 * 441, 0.0f);
    for (int i = 0; i < rounds; ++i) {
        PulseOutput out;
        if (!out.connect(5000)) {
            ++tally.noConnection;
            continue;
        }
        if (!out.open({44100, 2})) {
            ++tally.noStream;
            continue;
        }
        out.write(silence.data(), 441);
        out.setPaused(false);
        out.close();
        ++tally.done;
    }
}

void captureRounds(int rounds, Tally& tally) {
    for (int i = 0; i < rounds; ++i) {
        PulseCapture capture;
        if (!capture.connect(5000)) {
            ++tally.noConnection;
            continue;
        }
        if (!capture.available()) {
            ++tally.noMicrophone;
            continue;
        }
        if (capture.open([](const float*, std::size_t) {}) <= 0) {
            ++tally.noStream;
            continue;
        }
        capture.start();
        capture.close();
        ++tally.done;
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
        // At most four at once: the server's queue of connections it has not
        // taken yet is short, and a busy server refuses the ones beyond it
        // ("Connection refused" at once, seen with eight on a loaded machine).
        QTest::newRow("outputs only") << 4 << 0 << 60;
        QTest::newRow("captures only") << 0 << 4 << 60;
        QTest::newRow("outputs and captures") << 2 << 2 << 60;
    }
    void setUpAndTornDownAtOnce() {
        QFETCH(int, outputs);
        QFETCH(int, captures);
        QFETCH(int, rounds);
        Tally outputsTally;
        Tally capturesTally;
        std::vector<std::thread> threads;
        for (int t = 0; t < outputs; ++t)
            threads.emplace_back(outputRounds, rounds, std::ref(outputsTally));
        for (int t = 0; t < captures; ++t)
            threads.emplace_back(captureRounds, rounds, std::ref(capturesTally));
        for (auto& t : threads)
            t.join();
        QVERIFY2(outputsTally.done == outputs * rounds, outputsTally.failures().constData());
        QVERIFY2(capturesTally.done == captures * rounds, capturesTally.failures().constData());
    }
};

QTEST_GUILESS_MAIN(PulseContextsTest)
#include "tst_pulsecontexts.moc"
