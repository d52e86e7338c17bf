// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Clips from memory (the pupil's recorded voice) through the player's
// output: the conversion to the output's format, normal speed and the volume
// whatever the title's speed, the title's place kept, and what cuts a clip.

#include "Harness.h"
#include "audio/ClipReader.h"
#include "audio/ErrorCodes.h"
#include "audio/Volume.h"

#include <QTest>
#include <cmath>

using namespace audio;
using namespace audiotest;

namespace {

constexpr int kRate = 44100; // the fixture's, so the output's

QString toneFile() {
    return fixture(QStringLiteral("tone-440-880.mp3"));
}

bool openAndWait(NullRig& rig, const QString& path) {
    const int from = int(rig.rec->events.size());
    rig.player->InputOpen(path);
    return rig.rec->waitFor("InputState", {0}, 5000, from);
}

std::shared_ptr<const std::vector<float>> tone(double hz, double seconds, int rate, float amp) {
    auto s = std::make_shared<std::vector<float>>(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < s->size(); ++i)
        (*s)[i] = float(amp * std::sin(2 * M_PI * hz * double(i) / rate));
    return s;
}

// The pitch of one channel of interleaved stereo, from its zero crossings.
double pitch(const std::vector<float>& stereo, int channel, int rate) {
    const std::size_t frames = stereo.size() / 2;
    int crossings = 0;
    for (std::size_t i = 1; i < frames; ++i)
        if ((stereo[2 * (i - 1) + std::size_t(channel)] < 0) !=
            (stereo[2 * i + std::size_t(channel)] < 0))
            ++crossings;
    return crossings / 2.0 / (double(frames) / rate);
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::abs(v));
    return p;
}

} // namespace

class ClipTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Mono to every channel, the rate converted linearly, the last output
    // frame on or before the last sample.
    void readerConverts_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("outRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<std::vector<float>>("want");
        QTest::newRow("same rate, stereo") << 4 << 4 << 2 << std::vector<float>{0, 0, 1, 1, 0, 0};
        QTest::newRow("twice the rate, mono")
            << 2 << 4 << 1 << std::vector<float>{0, .5f, 1, .5f, 0};
        QTest::newRow("half the rate, stereo") << 4 << 2 << 2 << std::vector<float>{0, 0, 0, 0};
    }
    void readerConverts() {
        QFETCH(int, rate);
        QFETCH(int, outRate);
        QFETCH(int, channels);
        QFETCH(std::vector<float>, want);
        auto mono = std::make_shared<const std::vector<float>>(std::vector<float>{0, 1, 0});
        ClipReader reader(mono, rate, OutputFormat{outRate, channels});
        QCOMPARE(reader.totalFrames(), want.size() / std::size_t(channels));
        std::vector<float> got(want.size() + 8);
        std::size_t frames = 0;
        while (std::size_t n = reader.read(got.data() + frames * std::size_t(channels), 2))
            frames += n;
        got.resize(frames * std::size_t(channels));
        QCOMPARE(got, want);
        QVERIFY(reader.done());
        QCOMPARE(ClipReader().read(got.data(), 4), std::size_t(0));
    }

    // The clip plays at its own speed whatever the title's, at the volume
    // set: every frame reaches the output, its tone unchanged, both channels.
    void playsAtNormalSpeedAtTheVolume_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("clipRate");
        QTest::addColumn<int>("pcm");
        QTest::newRow("70 %, 48 kHz, full") << 70 << 48000 << 100;
        QTest::newRow("70 %, 22.05 kHz, half") << 70 << 22050 << 50;
        QTest::newRow("150 %, 44.1 kHz, 80") << 150 << 44100 << 80;
        QTest::newRow("100 %, 16 kHz, full") << 100 << 16000 << 100;
    }
    void playsAtNormalSpeedAtTheVolume() {
        QFETCH(int, percent);
        QFETCH(int, clipRate);
        QFETCH(int, pcm);
        NullRig rig; // flat out
        Recorder& r = *rig.rec;
        rig.player->SetSpeed(percent);
        rig.player->SetOutputVolume(50, pcm, 100);
        QVERIFY(openAndWait(rig, toneFile()));
        const auto clip = tone(1000, 0.5, clipRate, 0.5f);
        const int from = int(r.events.size());
        rig.player->PlayClip(clip, clipRate);
        QVERIFY(r.waitFor("Clip", {qint64(ClipState::Ended)}, 5000, from));
        QVERIFY(r.find("Clip", {qint64(ClipState::Playing)}, from) >= 0);
        QCOMPARE(r.find("Position", {}, from), -1);
        QCOMPARE(r.find("PlayerState", {}, from), -1);
        QCOMPARE(r.count("Nack"), 0);

        const auto got = rig.tap->samples();
        const auto want = ClipReader(clip, clipRate, OutputFormat{kRate, 2}).totalFrames();
        QCOMPARE(got.size() / 2, want);
        QVERIFY(std::abs(double(want) - 0.5 * kRate) <= 2);
        const double left = pitch(got, 0, kRate);
        QVERIFY2(std::abs(left - 1000) <= 5, qPrintable(QString::number(left)));
        QCOMPARE(pitch(got, 1, kRate), left);
        const float gain = levelGain(pcm);
        QVERIFY2(std::abs(peak(got) - 0.5f * gain) <= 0.01f * gain + 0.002f,
                 qPrintable(QStringLiteral("%1, gain %2").arg(peak(got)).arg(gain)));
    }

    // A clip over a title that plays pauses it where it was heard; after the
    // clip the title is still paused there, and Play goes on with its own
    // samples from that place.
    void titleKeepsItsPlace_data() {
        QTest::addColumn<int>("percent");
        QTest::newRow("70 %") << 70;
        QTest::newRow("100 %") << 100;
    }
    void titleKeepsItsPlace() {
        QFETCH(int, percent);
        NullRig rig(1.0, 2205); // real time, 50 ms of device latency
        Recorder& r = *rig.rec;
        rig.player->SetSpeed(percent);
        QVERIFY(openAndWait(rig, toneFile()));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {qint64(PlayerState::Playing)}));
        QTest::qWait(400);
        int from = int(r.events.size());
        rig.player->PlayClip(tone(300, 0.3, 48000, 0.4f), 48000);
        QVERIFY(r.waitFor("Clip", {qint64(ClipState::Ended)}, 5000, from));
        const int paused = r.find("PlayerState", {qint64(PlayerState::Paused)}, from);
        QVERIFY2(paused > from, qPrintable(r.dump()));
        const Event& place = r.events[std::size_t(paused - 2)];
        QVERIFY(place.is("Position"));
        QVERIFY(r.find("Clip", {qint64(ClipState::Playing)}, from) > paused);
        QCOMPARE(r.find("Position", {}, paused), -1);
        QCOMPARE(r.count("PlayerState"), 2);

        rig.tap->clear();
        from = int(r.events.size());
        rig.player->Play();
        QVERIFY(r.waitFor("Position", {}, 2000, from));
        const qint64 resumed = r.events[std::size_t(r.find("Position", {}, from))].args[0];
        QVERIFY2(resumed >= place.args[0] && resumed - place.args[0] < kRate / 10,
                 qPrintable(QStringLiteral("%1 then %2").arg(place.args[0]).arg(resumed)));
        QTest::qWait(200);
        rig.player->Pause();
        QVERIFY(r.waitFor("PlayerState", {qint64(PlayerState::Paused)}, 2000, from));
        if (percent == 100) {
            // Sample for sample what the file holds from the place heard.
            const auto all = decodeAll(toneFile());
            const auto got = rig.tap->samples();
            QVERIFY(got.size() > 4096 * 2);
            const auto at = std::size_t(place.args[0]) * 2;
            QVERIFY(std::equal(got.begin(), got.begin() + 4096 * 2, all.begin() + long(at)));
        }
    }

    // StopClip, another clip and the title's commands cut a clip short,
    // before they run; the volume does not.
    void cutShort_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("then"); // the command's own event, after the clip's
        QTest::newRow("StopClip") << QStringLiteral("StopClip") << QString();
        QTest::newRow("PlayClip") << QStringLiteral("PlayClip") << QStringLiteral("Clip");
        QTest::newRow("Play") << QStringLiteral("Play") << QStringLiteral("PlayerState");
        QTest::newRow("Stop") << QStringLiteral("Stop") << QStringLiteral("PlayerState");
        QTest::newRow("InputOpen") << QStringLiteral("InputOpen") << QStringLiteral("InputState");
    }
    void cutShort() {
        QFETCH(QString, command);
        QFETCH(QString, then);
        NullRig rig(1.0);
        Recorder& r = *rig.rec;
        QVERIFY(openAndWait(rig, toneFile()));
        const auto clip = tone(500, 3, 44100, 0.3f);
        rig.player->PlayClip(clip, 44100);
        QVERIFY(r.waitFor("Clip", {qint64(ClipState::Playing)}));
        rig.player->SetOutputVolume(50, 60, 100);
        QVERIFY(r.waitFor("Volume"));
        QCOMPARE(r.count("Clip"), 1);
        const int from = int(r.events.size());
        if (command == QLatin1String("StopClip")) rig.player->StopClip();
        if (command == QLatin1String("PlayClip")) rig.player->PlayClip(clip, 44100);
        if (command == QLatin1String("Play")) rig.player->Play();
        if (command == QLatin1String("Stop")) rig.player->Stop();
        if (command == QLatin1String("InputOpen")) rig.player->InputOpen(toneFile());
        QVERIFY(r.waitFor("Clip", {qint64(ClipState::Stopped)}, 2000, from));
        const int stopped = r.find("Clip", {qint64(ClipState::Stopped)}, from);
        if (!then.isEmpty()) {
            QVERIFY(r.waitFor(qPrintable(then), {}, 2000, stopped + 1));
            // Nothing of the command before the clip's end (but that end).
            const int first = r.find(qPrintable(then), {}, from);
            QVERIFY2(first == stopped || first == r.find(qPrintable(then), {}, stopped + 1),
                     qPrintable(r.dump()));
        }
        QTest::qWait(100);
        QCOMPARE(r.count("Nack"), 0);
        QCOMPARE(r.find("Clip", {qint64(ClipState::Ended)}), -1);
        rig.player->StopClip();
        rig.player->Stop();
    }

    // Refused with a reason, and no clip event.
    void refused_data() {
        QTest::addColumn<bool>("device");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("code");
        QTest::newRow("no sound device") << false << 4800 << 48000 << int(NoAudioDevice);
        QTest::newRow("empty") << true << 0 << 48000 << int(BadArgument);
        QTest::newRow("no rate") << true << 4800 << 0 << int(BadArgument);
    }
    void refused() {
        QFETCH(bool, device);
        QFETCH(int, samples);
        QFETCH(int, rate);
        QFETCH(int, code);
        NullRig rig;
        rig.device->available = device;
        rig.player->PlayClip(std::make_shared<const std::vector<float>>(std::size_t(samples), 0.1f),
                             rate);
        QVERIFY(rig.rec->waitFor("Nack", {qint64(Command::PlayClip), code}));
        QTest::qWait(50);
        QCOMPARE(rig.rec->count("Clip"), 0);
        QCOMPARE(rig.tap->frames(), std::size_t(0));
    }

    // The device lost during a clip: the output closed, then the clip stopped.
    void deviceLost() {
        NullRig rig(1.0);
        Recorder& r = *rig.rec;
        rig.player->PlayClip(tone(500, 3, 44100, 0.3f), 44100);
        QVERIFY(r.waitFor("Clip", {qint64(ClipState::Playing)}));
        rig.device->lost = true;
        QVERIFY(r.waitFor("Clip", {qint64(ClipState::Stopped)}));
        const int closed = r.find("OutputState", {qint64(OutputState::Closed)});
        QVERIFY(closed >= 0 && closed < r.find("Clip", {qint64(ClipState::Stopped)}));
        QCOMPARE(r.count("PlayerState"), 0);
    }
};

QTEST_GUILESS_MAIN(ClipTest)
#include "tst_clip.moc"
