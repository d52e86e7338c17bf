// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Connections to a real sound server (run by with_pulse.sh) made and dropped
// many times over, at once from several threads, as the station's player and
// recorder threads make theirs at start: every one connects, and none takes
// libpulse's loop down (a call into a running loop without its lock made
// libpulse abort now and then at start).
#include "audio/PulseCapture.h"
#include "audio/PulseOutput.h"

#include <QProcess>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

using audio::PulseCapture;
using audio::PulseOutput;

namespace {

QString pactl(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(5000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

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
            QSKIP("needs a sound server (with_pulse.sh)");
        // A microphone: the null sink's monitor, remapped (a monitor itself
        // hears the station, not the pupil, and is not taken for one).
        microphone_ =
            pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                   QStringLiteral("master=capture.monitor"), QStringLiteral("source_name=mic")});
        QVERIFY2(!microphone_.isEmpty(), "no microphone could be made");
        pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")});
    }
    void cleanupTestCase() {
        if (!microphone_.isEmpty()) pactl({QStringLiteral("unload-module"), microphone_});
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

private:
    QString microphone_;
};

QTEST_GUILESS_MAIN(PulseContextsTest)
#include "tst_pulsecontexts.moc"
