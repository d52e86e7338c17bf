// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pure arithmetic of the component: positions, time codes, durations, seek
// targets, the volume curve and the error texts.

#include "audio/ErrorCodes.h"
#include "audio/Position.h"
#include "audio/Volume.h"

#include <QTest>
#include <limits>

using namespace audio;

// Checks plain functions against tables and hand-worked numbers, with no player, file or sound
// device involved. A slot whose name ends in _data fills the rows that Qt Test hands one at a time
// to the slot of the same name without the suffix, which fetches the columns and compares. The
// expected values pin down clamping, rounding and scaling near the limits of 32-bit integers. The
// slots share no state, so they can run alone or in any order.
class UnitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void position_data() {
        QTest::addColumn<qint64>("sample");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<quint32>("range");
        QTest::newRow("start") << qint64(0) << qint64(88200) << 0u << 88200u;
        QTest::newRow("middle") << qint64(44100) << qint64(88200) << 44100u << 88200u;
        QTest::newRow("past end clamps") << qint64(90000) << qint64(88200) << 88200u << 88200u;
        // With no length known, the offset is 0 as well, although sample 100 was asked for: an
        // offset above its range would mean nothing to a slider.
        QTest::newRow("unknown length") << qint64(100) << qint64(0) << 0u << 0u;
        // Ten hours at 48 kHz: 1.728e9 samples still fit a signed 32-bit range.
        QTest::newRow("ten hours")
            << qint64(864000000) << qint64(1728000000) << 864000000u << 1728000000u;
        // Thirty hours at 48 kHz (5.18e9) is halved until it fits.
        QTest::newRow("thirty hours")
            << qint64(2592000000) << qint64(5184000000) << 648000000u << 1296000000u;
    }
    void position() {
        QFETCH(qint64, sample);
        QFETCH(qint64, length);
        const StreamPosition p = positionFor(sample, length);
        QTEST(p.offset, "offset");
        QTEST(p.range, "range");
        // Thirty hours need two halvings: 5184000000 gives 2592000000, still above 2147483647,
        // then 1296000000. The offset goes through the same division by 4, 2592000000 to
        // 648000000, so the ratio is kept.
        QVERIFY(p.range <= quint32(std::numeric_limits<qint32>::max()));
    }

    void timecode_data() {
        QTest::addColumn<qint64>("sample");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QList<int>>("hmsf");
        QTest::newRow("zero") << qint64(0) << 44100 << QList<int>{0, 0, 0, 0};
        // 3725 s is 1 h, 2 min and 5 s. The 22050 samples left over are half of 44100, and the
        // last field counts hundredths, hence 50.
        QTest::newRow("1:02:05.50")
            << qint64(3725) * 44100 + 22050 << 44100 << QList<int>{1, 2, 5, 50};
        QTest::newRow("22 kHz") << qint64(22050) * 61 << 22050 << QList<int>{0, 1, 1, 0};
        QTest::newRow("ten hours") << qint64(36000) * 48000 << 48000 << QList<int>{10, 0, 0, 0};
    }
    void timecode() {
        QFETCH(qint64, sample);
        QFETCH(int, rate);
        QFETCH(QList<int>, hmsf);
        const Timecode t = timecodeFor(sample, rate);
        QCOMPARE((QList<int>{t.hours, t.minutes, t.seconds, t.fractions}), hmsf);
    }

    void duration() {
        QCOMPARE(durationSeconds(0, 44100), 0u);
        QCOMPARE(durationSeconds(44100 * 3725, 44100), 3725u);
        // Rounding is to the nearest second with halves going up: 22049 samples over 2 s is just
        // under half of 44100, 22050 is exactly half.
        QCOMPARE(durationSeconds(44100 * 2 + 22049, 44100), 2u);
        QCOMPARE(durationSeconds(44100 * 2 + 22050, 44100), 3u);
        // 48000 * 360000 is 17280000000, so the product must be computed in 64 bits.
        QCOMPARE(durationSeconds(qint64(48000) * 360000, 48000), 360000u);
    }

    void seekTargets_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("range");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("target");
        QTest::newRow("start") << 0 << 1 << qint64(88200) << qint64(0);
        QTest::newRow("slider half") << 200 << 400 << qint64(88200) << qint64(44100);
        QTest::newRow("end") << 400 << 400 << qint64(88200) << qint64(88200);
        QTest::newRow("beyond end") << 500 << 400 << qint64(88200) << qint64(88200);
        // Offset times length is 1.728e18 here: far beyond 32 bits, yet within a signed 64-bit
        // integer.
        QTest::newRow("own range round trip")
            << 1000000000 << 1728000000 << qint64(1728000000) << qint64(1000000000);
        QTest::newRow("huge stream") << 1 << 2 << qint64(10000000000) << qint64(5000000000);
    }
    void seekTargets() {
        QFETCH(int, offset);
        QFETCH(int, range);
        QFETCH(qint64, length);
        QTEST(seekTarget(offset, range, length), "target");
    }

    void volumeCurve() {
        QCOMPARE(levelGain(100), 1.0f);
        QCOMPARE(levelGain(0), 0.0f);
        QCOMPARE(levelGain(150), 1.0f);
        QVERIFY(levelGain(50) > 0.1f && levelGain(50) < 0.15f); // about -18 dB
        // The curve must rise strictly, so that no step of the level leaves the loudness
        // unchanged.
        for (int l = 1; l <= 100; ++l)
            QVERIFY(levelGain(l) > levelGain(l - 1));
        QCOMPARE(gainsFor(50, 100, 100), (Gains{1.0f, 1.0f}));
        QCOMPARE(gainsFor(0, 100, 100), (Gains{1.0f, 0.0f}));
        QCOMPARE(gainsFor(100, 100, 100), (Gains{0.0f, 1.0f}));
        // 75 is halfway between the middle and the right end, so the left gain is halved, (100 -
        // 75) / 50, while the right one stays full.
        const Gains g = gainsFor(75, 100, 80);
        QCOMPARE(g.right, levelGain(80));
        QCOMPARE(g.left, levelGain(80) * 0.5f);
        float s[4] = {1, 1, 1, 1};
        applyGains(s, 2, 2, {0.5f, 0.25f});
        QCOMPARE(s[0], 0.5f);
        QCOMPARE(s[1], 0.25f);
    }

    void errorTexts() {
        // The codes are walked as consecutive integers, so a code added between these two is
        // tested here without any change to the loop.
        for (int code = FileNotFound; code <= DecoderFailure; ++code) {
            const QString t = errorText(code);
            QVERIFY(!t.isEmpty());
            QVERIFY2(t.size() < 32, qPrintable(t));
            QVERIFY(!t.contains(QLatin1String("unknown")));
        }
        QCOMPARE(errorText(FileNotFound), QStringLiteral("file not found"));
        QCOMPARE(errorText(NotMpegAudio), QStringLiteral("not an MPEG audio stream"));
        QCOMPARE(errorText(NoAudioDevice), QStringLiteral("no audio output device"));
        // A code with no text of its own must still show its number.
        QVERIFY(errorText(-3).contains(QLatin1String("-3")));
    }
};

QTEST_GUILESS_MAIN(UnitsTest)
#include "tst_units.moc"
