// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sparse sentence scan's plan: which frames it decodes from their side
// info summaries, and how many frames it decodes before a stretch so that the
// stretch sounds as in a decode from the start.

#include "audio/ScanPlan.h"

#include <QTest>

using namespace audio;

namespace {

using Gains = QList<QPair<int, int>>; // (frames, quantizer step; 0: silent)

std::vector<FrameSummary> frames(const Gains& gains, int granules = 2) {
    std::vector<FrameSummary> out;
    for (const auto& [n, gain] : gains)
        for (int i = 0; i < n; ++i) {
            FrameSummary f;
            f.gain = std::uint8_t(gain);
            f.granules = std::uint8_t(granules);
            f.mainBytes = 400;
            out.push_back(f);
        }
    return out;
}

// Whether frame f is decoded by the plan (not counting primers).
bool decoded(const std::vector<DecodeRun>& runs, int f) {
    for (const DecodeRun& r : runs)
        if (f >= r.first && f < r.end) return true;
    return false;
}

} // namespace

class ScanPlanTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void primer_data() {
        QTest::addColumn<int>("granules");
        QTest::addColumn<int>("reservoir");
        QTest::addColumn<int>("mainBytes");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("primer");
        // The first primer frame's own reservoir is lost; then one more.
        QTest::newRow("MPEG-1, no reservoir") << 2 << 0 << 400 << 50 << 3;
        QTest::newRow("MPEG-2, no reservoir") << 1 << 0 << 100 << 50 << 4;
        // 300 bytes back from frames of 100: 3 frames for the frame before.
        QTest::newRow("MPEG-1, reservoir of 3 frames") << 2 << 300 << 100 << 50 << 5;
        QTest::newRow("MPEG-2, reservoir of 2.5 frames") << 1 << 230 << 92 << 50 << 6;
        QTest::newRow("near the start") << 1 << 230 << 92 << 4 << 4;
        QTest::newRow("the first frame") << 2 << 0 << 400 << 0 << 0;
        QTest::newRow("reservoir never met") << 2 << 511 << 0 << 100 << 24;
    }
    void primer() {
        QFETCH(int, granules);
        QFETCH(int, reservoir);
        QFETCH(int, mainBytes);
        QFETCH(int, first);
        QFETCH(int, primer);
        std::vector<FrameSummary> f(200);
        for (FrameSummary& s : f) {
            s.granules = std::uint8_t(granules);
            s.reservoir = std::uint16_t(reservoir);
            s.mainBytes = std::uint16_t(mainBytes);
            s.gain = 180;
        }
        QCOMPARE(primerFor(f, first), primer);
    }

    void plan_data() {
        QTest::addColumn<Gains>("gains");
        QTest::addColumn<QList<int>>("mustDecode");
        QTest::addColumn<bool>("skips");
        QTest::newRow("all loud") << Gains{{1000, 180}} << QList<int>{0, 1, 2, 997, 998, 999}
                                  << true;
        // A pause and two frames either side of it.
        QTest::newRow("pause") << Gains{{400, 180}, {50, 120}, {400, 180}}
                               << QList<int>{398, 399, 400, 425, 449, 450, 451} << true;
        QTest::newRow("silent granules")
            << Gains{{400, 180}, {30, 0}, {400, 180}} << QList<int>{398, 410, 431} << true;
        // Softer speech within 27 dB of the loud one is skipped; a short loud
        // stretch between pauses is decoded through.
        QTest::newRow("short loud stretch")
            << Gains{{300, 180}, {20, 100}, {10, 175}, {20, 100}, {300, 170}}
            << QList<int>{300, 319, 320, 325, 329, 330, 349} << true;
        QTest::newRow("nothing heard") << Gains{{300, 0}} << QList<int>{0, 150, 299} << false;
        QTest::newRow("too short to skip") << Gains{{14, 180}} << QList<int>{0, 7, 13} << false;
    }
    void plan() {
        QFETCH(Gains, gains);
        QFETCH(QList<int>, mustDecode);
        QFETCH(bool, skips);
        const auto f = frames(gains);
        const auto runs = planScan(f);
        QVERIFY(!runs.empty());
        QCOMPARE(runs.front().first, 0);
        QCOMPARE(runs.back().end, int(f.size()));
        int samples = 0;
        int skipped = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            QVERIFY(runs[i].first < runs[i].end);
            if (i > 0) QVERIFY(runs[i].first >= runs[i - 1].end);
            if (i > 0) skipped += runs[i].first - runs[i - 1].end;
            QCOMPARE(runs[i].primer, primerFor(f, runs[i].first));
            if (runs[i].sample) {
                ++samples;
                QCOMPARE(runs[i].end, runs[i].first + 1);
            }
        }
        for (const int m : mustDecode)
            QVERIFY2(decoded(runs, m), qPrintable(QString::number(m)));
        QCOMPARE(skipped > 0, skips);
        // About one sample in 16 skipped frames for short files.
        if (skips)
            QVERIFY2(
                std::abs(samples * 16 - skipped) <= 16 * 4,
                qPrintable(QStringLiteral("%1 samples, %2 skipped").arg(samples).arg(skipped)));
    }

    void empty() { QVERIFY(planScan({}).empty()); }
};

QTEST_APPLESS_MAIN(ScanPlanTest)
#include "tst_scanplan.moc"
