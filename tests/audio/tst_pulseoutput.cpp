// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The PulseAudio output on a real server (run by with_pulse.sh): what it
// reports as still to be heard through a start, a pause, a flush and a sound
// shorter than the server's start threshold.
#include "audio/PulseOutput.h"

#include <QTest>
#include <cmath>
#include <vector>

using audio::PulseOutput;

namespace {

constexpr int kRate = 44100;

std::vector<float> tone(std::size_t frames) {
    std::vector<float> s(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
        s[2 * i] = s[2 * i + 1] = 0.5f * float(std::sin(2 * M_PI * 440 * double(i) / kRate));
    return s;
}

// Writes as much of `frames` as the output takes now.
std::size_t writeSome(PulseOutput& out, std::size_t frames) {
    const auto s = tone(frames);
    return out.write(s.data(), frames);
}

} // namespace

class PulseOutputTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        if (qgetenv("VELLACOR_TEST_OUTPUT") != "pulse")
            QSKIP("needs a sound server (with_pulse.sh)");
    }

    // Shorter than the server's start threshold, on its own: still played to
    // the end, so that a title's last frames or a short clip never hang.
    void shortSoundsPlayToTheEnd_data() {
        QTest::addColumn<int>("frames");
        QTest::newRow("10 ms") << kRate / 100;
        QTest::newRow("1 frame") << 1;
        QTest::newRow("200 ms") << kRate / 5;
    }
    void shortSoundsPlayToTheEnd() {
        QFETCH(int, frames);
        PulseOutput out;
        QVERIFY(out.open({kRate, 2}));
        QCOMPARE(writeSome(out, std::size_t(frames)), std::size_t(frames));
        QVERIFY(out.pending() >= std::size_t(frames));
        out.setPaused(false);
        QTRY_COMPARE_WITH_TIMEOUT(out.pending(), std::size_t(0), 5000);
        QVERIFY(!out.lost());
    }

    // Paused, the server keeps what it holds: nothing drains, and all of it
    // plays once resumed.
    void pauseKeepsWhatIsQueued() {
        PulseOutput out;
        QVERIFY(out.open({kRate, 2}));
        QVERIFY(writeSome(out, kRate / 5) > 0);
        out.setPaused(false);
        QTest::qWait(50);
        out.setPaused(true);
        QTest::qWait(100); // the cork reaches the server
        const std::size_t held = out.pending();
        QVERIFY2(held > 0, "the pause came after the end");
        QTest::qWait(300);
        QVERIFY2(out.pending() + kRate / 100 >= held,
                 qPrintable(QStringLiteral("%1 then %2").arg(held).arg(out.pending())));
        out.setPaused(false);
        QTRY_COMPARE_WITH_TIMEOUT(out.pending(), std::size_t(0), 5000);
    }

    // A flush drops everything the server holds, deep as it is, and what is
    // written next plays at once.
    void flushDropsTheServersBuffer() {
        PulseOutput out;
        QVERIFY(out.open({kRate, 2}));
        const std::size_t taken = writeSome(out, kRate);
        QVERIFY2(taken >= std::size_t(kRate / 5), qPrintable(QString::number(taken)));
        out.setPaused(false);
        QTest::qWait(30);
        out.flush();
        QVERIFY2(out.pending() < std::size_t(kRate / 20),
                 qPrintable(QString::number(out.pending())));
        QVERIFY(out.writable() >= std::size_t(kRate / 5));
        QCOMPARE(writeSome(out, kRate / 100), std::size_t(kRate / 100));
        QTRY_COMPARE_WITH_TIMEOUT(out.pending(), std::size_t(0), 5000);
    }

    // The server's buffer is deep: at least a fifth of a second free once open.
    void theBufferIsDeep() {
        PulseOutput out;
        QVERIFY(out.open({kRate, 2}));
        const std::size_t room = out.writable();
        QVERIFY2(room >= std::size_t(kRate / 5), qPrintable(QString::number(room)));
        out.close();
        QVERIFY(!out.isOpen());
        QCOMPARE(out.pending(), std::size_t(0));
        QVERIFY(out.open({48000, 1})); // reopens in another format
        QVERIFY(out.writable() >= std::size_t(48000 / 5));
    }
};

QTEST_GUILESS_MAIN(PulseOutputTest)
#include "tst_pulseoutput.moc"
