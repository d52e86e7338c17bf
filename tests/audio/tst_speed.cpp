// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Speed with the pitch kept: what the output is handed at 50 to 150 %, and
// that positions, durations and seeks stay in the recording's own time.

#include "Harness.h"

#include <QElapsedTimer>
#include <QTest>
#include <cmath>

using namespace audio;
using namespace audiotest;

namespace {

constexpr int kRate = 44100;

QString toneFile() {
    // 1.5 s at 440 Hz, then 1.5 s at 880 Hz.
    return fixture(QStringLiteral("tone-440-880.mp3"));
}

bool openAndWait(NullRig& rig, const QString& path) {
    const int from = int(rig.rec->events.size());
    rig.player->InputOpen(path);
    return rig.rec->waitFor("InputState", {0}, 5000, from);
}

// The pitch of the left channel between two frames, from its zero crossings.
double pitch(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((samples[2 * (i - 1)] < 0) != (samples[2 * i] < 0)) ++crossings;
    return crossings / 2.0 / (double(to - from) / kRate);
}

// Plays the whole file flat out at `percent`; returns what the output got.
std::vector<float> playAll(NullRig& rig, int percent) {
    rig.player->SetSpeed(percent);
    if (!openAndWait(rig, toneFile())) return {};
    rig.player->Play();
    if (!rig.rec->waitFor("PlayerState", {qint64(PlayerState::EndOfStream)}, 10000)) return {};
    return rig.tap->samples();
}

} // namespace

class SpeedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void speeds_data() {
        QTest::addColumn<int>("percent");
        QTest::newRow("50 %") << 50;
        QTest::newRow("70 %") << 70;
        QTest::newRow("100 %") << 100;
        QTest::newRow("150 %") << 150;
    }

    // The tone keeps its frequency and the file lasts 1/speed as long; the
    // duration and the last position are the recording's.
    void toneKeepsItsPitchAndTheFileLastsOneOverSpeed_data() { speeds_data(); }
    void toneKeepsItsPitchAndTheFileLastsOneOverSpeed() {
        QFETCH(int, percent);
        const qint64 length = qint64(decodeAll(toneFile()).size() / 2);
        NullRig rig;
        const auto got = playAll(rig, percent);
        QVERIFY(!got.empty());
        const double speed = percent / 100.0;
        const double frames = double(got.size() / 2);
        const double want = double(length) / speed;
        QVERIFY2(std::abs(frames - want) <= want * 0.01,
                 qPrintable(QStringLiteral("%1 frames, want %2").arg(frames).arg(want)));
        // Inside each half, away from the change of note.
        const auto n = std::size_t(frames);
        const double low = pitch(got, n / 10, n * 4 / 10);
        const double high = pitch(got, n * 6 / 10, n * 9 / 10);
        QVERIFY2(std::abs(low - 440) <= 440 * 0.005, qPrintable(QString::number(low)));
        QVERIFY2(std::abs(high - 880) <= 880 * 0.005, qPrintable(QString::number(high)));
        const Event* end = rig.rec->last("Position");
        QVERIFY(end);
        QCOMPARE(end->args[0], length);
        QCOMPARE(end->args[1], length);
        QCOMPARE(rig.rec->last("Duration")->args[0], qint64(3));
    }

    // A seek lands where it was asked, in the recording: three quarters in
    // is the 880 Hz half, heard for the last quarter of the recording's time.
    void seekLandsWhereAsked_data() { speeds_data(); }
    void seekLandsWhereAsked() {
        QFETCH(int, percent);
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->SetSpeed(percent);
        QVERIFY(openAndWait(rig, toneFile()));
        const int from = int(r.events.size());
        rig.player->InputSeek(3, 4);
        QVERIFY(r.waitFor("Position", {}, 5000, from));
        const Event at = r.events[std::size_t(r.find("Position", {}, from))];
        QCOMPARE(at.args[0], at.args[1] * 3 / 4);
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {qint64(PlayerState::EndOfStream)}, 10000));
        const auto got = rig.tap->samples();
        const double frames = double(got.size() / 2);
        const double want = double(at.args[1]) / 4 / (percent / 100.0);
        QVERIFY2(std::abs(frames - want) <= want * 0.03,
                 qPrintable(QStringLiteral("%1 frames, want %2").arg(frames).arg(want)));
        const auto n = std::size_t(frames);
        const double f = pitch(got, n / 10, n * 9 / 10);
        QVERIFY2(std::abs(f - 880) <= 880 * 0.005, qPrintable(QString::number(f)));
    }

    // While playing at a real-time pace, the positions reported are what is
    // heard in the recording's time: at 50 %, about half the time elapsed.
    void positionsFollowTheRecordingsTime_data() {
        QTest::addColumn<int>("percent");
        QTest::newRow("50 %") << 50;
        QTest::newRow("150 %") << 150;
    }
    void positionsFollowTheRecordingsTime() {
        QFETCH(int, percent);
        const std::size_t latency = 2205; // 50 ms of device
        NullRig rig(1.0, latency);
        Recorder& r = *rig.rec;
        rig.player->SetSpeed(percent);
        QVERIFY(openAndWait(rig, toneFile()));
        QElapsedTimer clock;
        rig.player->Play();
        clock.start();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(800);
        const int from = int(r.events.size());
        QVERIFY(r.waitFor("Position", {}, 1000, from));
        const qint64 elapsed = clock.elapsed();
        const qint64 at = r.events[std::size_t(r.find("Position", {}, from))].args[0];
        const double speed = percent / 100.0;
        // Heard: the time played less the device's latency, at the speed; the
        // event may be up to one period (60 ms) old.
        const double heard = (double(elapsed) - 50) * speed * kRate / 1000;
        const double slack = (60 + 30) * speed * kRate / 1000 + 30.0 * kRate / 1000;
        QVERIFY2(
            std::abs(double(at) - heard) <= slack,
            qPrintable(
                QStringLiteral("at %1, heard %2 after %3 ms").arg(at).arg(heard).arg(elapsed)));
    }

    // A change of speed while playing goes on from the place heard: the
    // positions go on rising from where they were, at the new pace.
    void changeWhilePlayingGoesOnFromThePlaceHeard() {
        NullRig rig(1.0);
        Recorder& r = *rig.rec;
        QVERIFY(openAndWait(rig, toneFile()));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(600);
        const qint64 before = r.last("Position")->args[0];
        const int from = int(r.events.size());
        rig.player->SetSpeed(50);
        QVERIFY(r.waitFor("Position", {}, 1000, from));
        const qint64 after = r.events[std::size_t(r.find("Position", {}, from))].args[0];
        QVERIFY2(after >= before - kRate * 30 / 1000 && after <= before + kRate * 150 / 1000,
                 qPrintable(QStringLiteral("%1 then %2").arg(before).arg(after)));
        QTest::qWait(600);
        const qint64 later = r.last("Position")->args[0];
        // 600 ms at half speed: about 300 ms of the recording.
        QVERIFY2(later - after >= kRate * 200 / 1000 && later - after <= kRate * 420 / 1000,
                 qPrintable(QStringLiteral("%1 then %2").arg(after).arg(later)));
        QCOMPARE(r.count("PlayerState"), 1); // no state change from a speed change
        QCOMPARE(r.count("Nack"), 0);
    }

    // A relative seek counts in the recording's milliseconds from the place
    // heard, at any speed, held to the stream.
    void seekByCountsInTheRecordingsTime_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("ms");
        QTest::addColumn<qint64>("want"); // -1: the end
        QTest::newRow("ahead") << 100 << 500 << qint64(kRate * 3 / 2);
        QTest::newRow("back") << 100 << -300 << qint64(kRate * 7 / 10);
        QTest::newRow("ahead at 50 %") << 50 << 500 << qint64(kRate * 3 / 2);
        QTest::newRow("back past the start") << 150 << -5000 << qint64(0);
        QTest::newRow("ahead past the end") << 70 << 5000 << qint64(-1);
    }
    void seekByCountsInTheRecordingsTime() {
        QFETCH(int, percent);
        QFETCH(int, ms);
        QFETCH(qint64, want);
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->SetSpeed(percent);
        QVERIFY(openAndWait(rig, toneFile()));
        QVERIFY(QTest::qWaitFor([&] { return r.last("Duration") != nullptr; }, 2000));
        const qint64 length = r.last("Position")->args[1];
        int from = int(r.events.size());
        rig.player->InputSeek(kRate, qint32(length)); // 1 s in
        QVERIFY(r.waitFor("Position", {kRate}, 5000, from));
        from = int(r.events.size());
        rig.player->SeekBy(ms);
        QVERIFY(r.waitFor("Position", {}, 5000, from));
        const Event at = r.events[std::size_t(r.find("Position", {}, from))];
        QCOMPARE(at.args[0], want < 0 ? length : want);
        QCOMPARE(r.find("PlayerState", {}, from), -1);
    }

    // Out of range asks are held to 50..150: 20 % plays as 50 %.
    void outOfRangeIsClamped() {
        const qint64 length = qint64(decodeAll(toneFile()).size() / 2);
        NullRig rig;
        const auto got = playAll(rig, 20);
        QVERIFY(!got.empty());
        const double want = double(length) / 0.5;
        QVERIFY(std::abs(double(got.size() / 2) - want) <= want * 0.01);
    }
};

QTEST_GUILESS_MAIN(SpeedTest)
#include "tst_speed.moc"
