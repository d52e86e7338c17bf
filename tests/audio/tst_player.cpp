// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The component through the null output: event sequences of the commands,
// samples after seeks, durations, stale events, volume, the device, and
// destruction in every state.

#include "Harness.h"
#include "audio/ErrorCodes.h"
#include "content/Paths.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cmath>
#include <cstdio>

using namespace audio;
using namespace audiotest;

namespace {

QString file(const char* name) {
    return fixture(QString::fromLatin1(name));
}

// Opens a fixture and waits for the input to be reported open.
bool openAndWait(NullRig& rig, const QString& path) {
    const int from = int(rig.rec->events.size());
    rig.player->InputOpen(path);
    return rig.rec->waitFor("InputState", {0}, 5000, from);
}

qint64 samplesOf(const char* name) {
    return qint64(decodeAll(file(name)).size() / 2);
}

} // namespace

class PlayerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openPlayToTheEnd_data() {
        QTest::addColumn<QString>("name");
        const char* names[] = {"cbr.mp3", "vbr-xing.mp3", "vbr-noheader.mp3", "mono.mp3",
                               "rate22050.mp3"};
        for (const char* n : names)
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void openPlayToTheEnd() {
        QFETCH(QString, name);
        int rate = 0;
        const auto all = decodeAll(fixture(name), &rate);
        const qint64 length = qint64(all.size() / 2);
        NullRig rig; // flat out
        Recorder& r = *rig.rec;
        rig.player->Init();
        QVERIFY(r.waitFor("Ready"));
        rig.player->InputOpen(fixture(name));
        QVERIFY(r.waitFor("InputState", {0}));
        const int open = r.find("InputState", {0});
        QCOMPARE(r.find("Duration", {}, open), open + 1);
        QCOMPARE(r.find("Position", {0}, open), open + 2);
        QCOMPARE(r.find("Timecode", {0, 0, 0, 0}, open), open + 3);
        QCOMPARE(r.count("PlayerState"), 0);

        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {3}));
        const int playing = r.find("PlayerState", {1});
        QVERIFY(playing > open);
        // The device opens with the input, ready for the Play that follows.
        const int output = r.find("OutputState", {0});
        QVERIFY2(output > open && output < playing, qPrintable(r.dump()));
        QCOMPARE(r.count("OutputState"), 1);
        QCOMPARE(r.count("PlayerState"), 2);
        QCOMPARE(r.count("Nack"), 0);
        // At the end: the position is the whole range, then state 3.
        const int end = r.find("PlayerState", {3});
        const Event& pos = r.events[std::size_t(end - 2)];
        QVERIFY2(pos.is("Position") && pos.args[0] == pos.args[1], qPrintable(r.dump()));
        QCOMPARE(pos.args[1], length);
        // The last duration said is the exact one.
        QCOMPARE(r.last("Duration")->args[0], qint64(std::llround(double(length) / rate)));
        // Every sample was handed over, exactly.
        QCOMPARE(rig.tap->samples(), all);
    }

    void pauseResumeStop() {
        NullRig rig(1.0); // real time
        Recorder& r = *rig.rec;
        QVERIFY(openAndWait(rig, file("tone-440-880.mp3")));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(400);
        rig.player->Pause();
        QVERIFY(r.waitFor("PlayerState", {2}));
        const int paused = r.find("PlayerState", {2});
        const Event* before = r.last("Position");
        QTest::qWait(300);
        // Nothing moves while paused.
        QCOMPARE(r.find("Position", {}, paused + 1), -1);
        const qint64 at = before->args[0];
        QVERIFY(at > 44100 / 5 && at < 44100);
        rig.player->Pause(); // again: nothing, no refusal
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}, 5000, paused));
        const int resumed = r.find("PlayerState", {1}, paused);
        QVERIFY(r.waitFor("Position", {}, 2000, resumed));
        QVERIFY(r.events[std::size_t(r.find("Position", {}, resumed))].args[0] >= at);
        rig.player->Stop();
        QVERIFY(r.waitFor("PlayerState", {0}));
        const int stopped = r.find("PlayerState", {0});
        QVERIFY(r.waitFor("Position", {0}, 2000, stopped));
        QCOMPARE(r.count("Nack"), 0);
        // Pause now is refused (not playing), and Play starts from the start.
        rig.player->Pause();
        QVERIFY(r.waitFor("Nack", {quint8(Command::Pause), NotPlaying}));
    }

    void positionsTellWhatIsHeard() {
        const std::size_t latency = 4410; // 100 ms
        NullRig rig(1.0, latency);
        Recorder& r = *rig.rec;
        QVERIFY(openAndWait(rig, file("tone-440-880.mp3")));
        QElapsedTimer clock;
        rig.player->Play();
        clock.start();
        QVERIFY(r.waitFor("PlayerState", {1}));
        const int from = int(r.events.size());
        QTest::qWait(1000);
        const qint64 elapsed = clock.elapsed();
        int positions = 0;
        qint64 lastOffset = -1;
        for (std::size_t i = std::size_t(from); i < r.events.size(); ++i) {
            const Event& e = r.events[i];
            if (!e.is("Position")) continue;
            ++positions;
            QVERIFY(e.args[0] >= lastOffset);
            lastOffset = e.args[0];
        }
        // What is heard lags the wall clock by the latency: never the 250 ms
        // of decoded audio queued ahead of it.
        QVERIFY2(lastOffset <= (elapsed - 100 + 30) * 441 / 10,
                 qPrintable(QStringLiteral("%1 after %2 ms").arg(lastOffset).arg(elapsed)));
        QVERIFY(lastOffset > (elapsed - 400) * 441 / 10);
        // About 16 a second.
        QVERIFY2(positions >= 8 && positions <= 25, qPrintable(QString::number(positions)));
        QCOMPARE(r.count("Timecode") - 1, r.count("Position") - 1);
    }

    // The constructor that takes only an output factory keeps the other defaults
    // (event period): a few position events a second, not a flood.
    void factoryConstructorKeepsThePace() {
        auto device = std::make_shared<NullDevice>();
        Mp3Player player([device] {
            return std::make_unique<NullOutput>(NullOutputOptions{1.0, 0, 0.25}, device);
        });
        Recorder r(&player);
        player.InputOpen(file("tone-440-880.mp3"));
        player.Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(500);
        const int positions = r.count("Position");
        QVERIFY2(positions >= 3 && positions <= 15, qPrintable(QString::number(positions)));
    }

    void seekGivesTheSamplesOfAStraightDecode_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("range");
        QTest::newRow("cbr half") << "cbr.mp3" << 200 << 400;
        QTest::newRow("cbr odd") << "cbr.mp3" << 123 << 457;
        QTest::newRow("vbr-xing third") << "vbr-xing.mp3" << 1 << 3;
        QTest::newRow("vbr-noheader 0.8") << "vbr-noheader.mp3" << 320 << 400;
        QTest::newRow("22.05 kHz") << "rate22050.mp3" << 777 << 1000;
        QTest::newRow("start") << "vbr-xing.mp3" << 0 << 1;
    }
    void seekGivesTheSamplesOfAStraightDecode() {
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(int, range);
        const auto all = decodeAll(fixture(name));
        const qint64 length = qint64(all.size() / 2);
        NullRig rig;
        Recorder& r = *rig.rec;
        QVERIFY(openAndWait(rig, fixture(name)));
        // The headerless file's exact length comes from its scan.
        QVERIFY(QTest::qWaitFor([&] { return r.last("Duration") != nullptr; }, 2000));
        QTest::qWait(50);
        const int from = int(r.events.size());
        rig.player->InputSeek(offset, range);
        QVERIFY(r.waitFor("Position", {}, 5000, from));
        const Event& at = r.events[std::size_t(r.find("Position", {}, from))];
        QCOMPARE(at.args[1], length);
        const qint64 target = qint64(offset) * length / range;
        QCOMPARE(at.args[0], target);
        QCOMPARE(r.find("PlayerState", {}, from), -1);
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {3}));
        const auto got = rig.tap->samples();
        QCOMPARE(qint64(got.size() / 2), length - target);
        float worst = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::abs(got[i] - all[std::size_t(target) * 2 + i]));
        QVERIFY2(worst < 1e-6f, qPrintable(QString::number(worst)));
    }

    void seekWhilePlayingAndPaused() {
        NullRig rig(1.0);
        Recorder& r = *rig.rec;
        QVERIFY(openAndWait(rig, file("tone-440-880.mp3")));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(200);
        int from = int(r.events.size());
        rig.player->InputSeek(3, 4);
        QVERIFY(r.waitFor("Position", {}, 2000, from));
        const qint64 range = r.events[std::size_t(r.find("Position", {}, from))].args[1];
        // The seek reports its target first; a position the engine sent just
        // before it took the seek may still reach this thread after the call
        // (seen on a busy machine), and is from before: short of the target.
        QVERIFY(r.waitFor("Position", {range * 3 / 4}, 2000, from));
        for (int i = from; i < r.find("Position", {range * 3 / 4}, from); ++i)
            if (r.events[std::size_t(i)].name == QLatin1String("Position"))
                QVERIFY(r.events[std::size_t(i)].args[0] < range * 3 / 4);
        QTest::qWait(200);
        QVERIFY(r.last("Position")->args[0] >= range * 3 / 4);
        rig.player->Pause();
        QVERIFY(r.waitFor("PlayerState", {2}));
        from = int(r.events.size());
        rig.player->InputSeek(1, 4);
        QVERIFY(r.waitFor("Position", {range / 4}, 2000, from));
        QTest::qWait(150);
        QCOMPARE(r.count("PlayerState"), 2); // no state change from seeks
        QCOMPARE(r.last("PlayerState")->args[0], qint64(PlayerState::Paused));
    }

    void endOfStreamThenRewind() {
        NullRig rig;
        Recorder& r = *rig.rec;
        const qint64 length = samplesOf("mono.mp3");
        QVERIFY(openAndWait(rig, file("mono.mp3")));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {3}));
        int from = int(r.events.size());
        rig.player->InputSeek(0, 1);
        QVERIFY(r.waitFor("Position", {0}, 2000, from));
        QTest::qWait(100);
        QCOMPARE(r.find("PlayerState", {}, from), -1); // a seek never answers with a state
        rig.tap->clear();
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {3}, 5000, from));
        QCOMPARE(qint64(rig.tap->frames()), length);
        // Play at the end without a rewind plays it again from the start.
        from = int(r.events.size());
        rig.tap->clear();
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {3}, 5000, from));
        QCOMPARE(qint64(rig.tap->frames()), length);
    }

    // The station answers 0 and 3 with InputSeek(0, 1) and an open input with
    // Play; the pair must come to rest.
    void stationReactionsComeToRest() {
        NullRig rig;
        Recorder& r = *rig.rec;
        AudioPlayer* p = rig.player.get();
        QObject::connect(p, &AudioPlayer::NotifyPlayerState, p, [p](PlayerState s) {
            if (s == PlayerState::Stopped || s == PlayerState::EndOfStream) p->InputSeek(0, 1);
        });
        QObject::connect(p, &AudioPlayer::NotifyInputState, p, [p](InputState s) {
            if (s == InputState::Open) p->Play();
        });
        p->InputOpen(file("mono.mp3"));
        QVERIFY(r.waitFor("PlayerState", {3}));
        QTest::qWait(300);
        QCOMPARE(r.count("PlayerState"), 2);
        QCOMPARE(r.count("Nack"), 0);
        QCOMPARE(r.last("Position")->args[0], 0);
    }

    // Choosing another title while playing: Stop, InputOpen, Play in one
    // handler, and Play again when the input is reported open.
    void titleChangeWhilePlaying() {
        NullRig rig(1.0);
        Recorder& r = *rig.rec;
        AudioPlayer* p = rig.player.get();
        QObject::connect(p, &AudioPlayer::NotifyInputState, p, [p](InputState s) {
            if (s == InputState::Open) p->Play();
        });
        QObject::connect(p, &AudioPlayer::NotifyPlayerState, p, [p](PlayerState s) {
            if (s == PlayerState::Stopped || s == PlayerState::EndOfStream) p->InputSeek(0, 1);
        });
        p->InputOpen(file("tone-440-880.mp3"));
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(300);
        const int from = int(r.events.size());
        const qint64 monoLength = samplesOf("mono.mp3");
        p->Stop();
        p->InputOpen(file("mono.mp3"));
        p->Play();
        QVERIFY(r.waitFor("PlayerState", {1}, 5000, from));
        const auto beforeOpen = rig.tap->frames();
        QVERIFY(r.waitFor("PlayerState", {3}, 5000, from));
        // Only the new input speaks: no stale stop, no refusal, its own range.
        QCOMPARE(r.find("PlayerState", {0}, from), -1);
        QCOMPARE(r.find("Nack", {}, from), -1);
        for (std::size_t i = std::size_t(from); i < r.events.size(); ++i)
            if (r.events[i].is("Position")) QCOMPARE(r.events[i].args[1], monoLength);
        QCOMPARE(r.events[std::size_t(r.find("Duration", {}, from))].args[0], 1);
        // The new file was played whole, from its start.
        const auto all = decodeAll(file("mono.mp3"));
        const auto got = rig.tap->samples();
        QVERIFY(got.size() >= all.size());
        QVERIFY(std::equal(all.begin(), all.end(), got.end() - std::ptrdiff_t(all.size())));
        QVERIFY(beforeOpen > 0);
    }

    void staleEventsAreDropped() {
        NullRig rig(1.0);
        Recorder& r = *rig.rec;
        QVERIFY(openAndWait(rig, file("tone-440-880.mp3")));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(200);
        // The player thread goes on reporting the first input while the UI
        // thread is busy; none of it may come out after the new open.
        QThread::msleep(200);
        const int from = int(r.events.size());
        rig.player->InputOpen(file("cbr.mp3"));
        QVERIFY(r.waitFor("InputState", {0}, 5000, from));
        const qint64 cbrLength = samplesOf("cbr.mp3");
        QCOMPARE(r.events[std::size_t(from)].name, QStringLiteral("PlayerState"));
        QCOMPARE(r.events[std::size_t(from)].args[0], 0); // the old input was stopped
        for (std::size_t i = std::size_t(from); i < r.events.size(); ++i) {
            if (r.events[i].is("Position")) QCOMPARE(r.events[i].args[1], cbrLength);
            if (r.events[i].is("Duration")) QCOMPARE(r.events[i].args[0], 2);
        }
    }

    void refusals() {
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->Play();
        rig.player->Pause();
        rig.player->InputSeek(1, 2);
        rig.player->Stop();
        QVERIFY(r.waitFor("PlayerState", {0}));
        QCOMPARE(r.find("Nack", {quint8(Command::Play), NoInput}), 1);
        QCOMPARE(r.find("Nack", {quint8(Command::Pause), NoInput}), 2);
        QCOMPARE(r.find("Nack", {quint8(Command::InputSeek), NoInput}), 3);
        QVERIFY(openAndWait(rig, file("cbr.mp3")));
        const int from = int(r.events.size());
        rig.player->InputSeek(1, 0);
        rig.player->InputSeek(-1, 5);
        QVERIFY(r.waitFor("Nack", {quint8(Command::InputSeek), BadArgument}, 2000, from));
        QTest::qWait(50);
        QCOMPARE(r.count("Nack"), 5);
    }

    void failedOpenAfterPlayingStopsThePlayer() {
        NullRig rig(1.0);
        Recorder& r = *rig.rec;
        QVERIFY(openAndWait(rig, file("cbr.mp3")));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        const int from = int(r.events.size());
        rig.player->Stop();
        rig.player->InputOpen(file("no-such-file.mp3"));
        rig.player->Play();
        QVERIFY(r.waitFor("Nack", {quint8(Command::Play), NoInput}, 5000, from));
        const int nack = r.find("Nack", {quint8(Command::InputOpen), FileNotFound}, from);
        QVERIFY(nack >= 0);
        // The stop belonged to the old input, but the UI still hears that
        // nothing plays any more.
        QCOMPARE(r.find("PlayerState", {0}, from), nack + 1);
    }

    void eventsComeAfterTheCommandReturns() {
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->InputOpen(file("cbr.mp3"));
        rig.player->Play();
        rig.player->SetOutputVolume(50, 100, 80);
        QThread::msleep(100); // the player thread has long answered by now
        QCOMPARE(int(r.events.size()), 0);
        QVERIFY(r.waitFor("PlayerState", {3}));
        QCOMPARE(r.events.front().name, QStringLiteral("Ready"));
    }

    void volumeIsAnswered() {
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->SetOutputVolume(50, 100, 80);
        QVERIFY(r.waitFor("MasterLevel", {80}));
        QCOMPARE(r.find("Volume", {80, 100, 50}), r.find("MasterLevel", {80}) - 1);
        rig.player->SetOutputVolume(-1, -1, 65);
        QVERIFY(r.waitFor("Volume", {65, 100, 50}));
        rig.player->SetOutputVolume(-1, -1, 120);
        QVERIFY(r.waitFor("MasterLevel", {100}));
        // Two in flight: both answers tell the last level asked for, so a
        // track bar that follows them is never dragged back.
        const int from = int(r.events.size());
        rig.player->SetOutputVolume(-1, -1, 50);
        rig.player->SetOutputVolume(-1, -1, 60);
        QVERIFY(QTest::qWaitFor([&] { return r.count("MasterLevel") == 5; }, 2000));
        QCOMPARE(r.find("MasterLevel", {50}, from), -1);
        // The level is applied to the samples.
        rig.player->SetOutputVolume(50, 100, 50);
        QVERIFY(openAndWait(rig, file("mono.mp3")));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {3}));
        const auto all = decodeAll(file("mono.mp3"));
        const auto got = rig.tap->samples();
        QCOMPARE(got.size(), all.size());
        const float g = levelGain(50);
        for (std::size_t i = 0; i < all.size(); i += 97)
            QCOMPARE(got[i], all[i] * g);
    }

    // Events the engine has sent are emitted by TakePendingEvents at once, in
    // order, without the event loop; from a handler of one of them, nothing.
    void pendingEventsTakenAtOnce() {
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.player->Init();
        QVERIFY(r.waitFor("Ready"));
        const int from = int(r.events.size());
        rig.player->InputOpen(file("cbr.mp3"));
        QCOMPARE(int(r.events.size()), from);
        int duringOpen = -1;
        QMetaObject::Connection c =
            connect(rig.player.get(), &audio::AudioPlayer::NotifyInputState, this, [&] {
                rig.player->TakePendingEvents();
                duringOpen = int(r.events.size());
            });
        // Taken, never through the event loop (this thread runs none), until
        // the open's answer and the duration after it are there.
        const QDeadlineTimer deadline(5000);
        while (r.find("Duration", {}, from) < 0 && !deadline.hasExpired()) {
            QThread::msleep(20);
            rig.player->TakePendingEvents();
        }
        disconnect(c);
        const int open = r.find("InputState", {0}, from);
        QVERIFY2(open >= from, qPrintable(r.dump()));
        QCOMPARE(r.find("Duration", {}, open), open + 1);
        // The recorder heard the open first; the handler's own call took nothing
        // (the duration came after the handler).
        QCOMPARE(duringOpen, open + 1);
        const int taken = int(r.events.size());
        QTest::qWait(100);
        QCOMPARE(r.find("InputState", {0}, taken), -1);
    }

    void noAudioDevice() {
        NullRig rig;
        Recorder& r = *rig.rec;
        rig.device->available = false;
        QVERIFY(openAndWait(rig, file("cbr.mp3")));
        rig.player->Play();
        QVERIFY(r.waitFor("Nack", {quint8(Command::Play), NoAudioDevice}));
        QCOMPARE(r.find("OutputState", {1}), r.find("Nack") - 1);
        QCOMPARE(rig.player->ErrorString(NoAudioDevice), QStringLiteral("no audio output device"));
        rig.device->available = true;
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {3}));
        QVERIFY(r.find("OutputState", {0}) > r.find("OutputState", {1}));
    }

    void deviceLostWhilePlayingThenBack() {
        NullRig rig(1.0);
        Recorder& r = *rig.rec;
        QVERIFY(openAndWait(rig, file("tone-440-880.mp3")));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(300);
        rig.device->lost = true;
        QVERIFY(r.waitFor("OutputState", {1}));
        QVERIFY(r.waitFor("PlayerState", {2}));
        const qint64 at = r.last("Position")->args[0];
        rig.player->Play();
        QVERIFY(r.waitFor("Nack", {quint8(Command::Play), NoAudioDevice}));
        rig.device->lost = false;
        const int from = int(r.events.size());
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}, 5000, from));
        QVERIFY(r.find("OutputState", {0}, from) >= 0);
        QVERIFY(r.waitFor("Position", {}, 2000, r.find("PlayerState", {1}, from)));
        QVERIFY(r.last("Position")->args[0] >= at); // it goes on from where it was heard
        QVERIFY(r.waitFor("PlayerState", {3}, 8000, from));
    }

    void outputResetSilencesAtOnce() {
        NullRig rig(1.0);
        Recorder& r = *rig.rec;
        QVERIFY(openAndWait(rig, file("tone-440-880.mp3")));
        rig.player->Play();
        QVERIFY(r.waitFor("PlayerState", {1}));
        QTest::qWait(200);
        rig.player->OutputReset();
        QVERIFY(r.waitFor("PlayerState", {0}));
        const auto frames = rig.tap->frames();
        QTest::qWait(200);
        QCOMPARE(rig.tap->frames(), frames);
    }

    void nonAsciiPath() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Leçon d’été ☺.mp3"));
        QVERIFY(QFile::copy(file("mono.mp3"), path));
        NullRig rig;
        QVERIFY(openAndWait(rig, path));
        QCOMPARE(rig.rec->count("Nack"), 0);
    }

    // A name in Windows-1252 bytes, as a CD made on Windows may hold: not
    // UTF-8, yet opened by the name the catalogue gives it.
    void pathThatIsNotUtf8() {
        QTemporaryDir dir;
        const QByteArray name = QFile::encodeName(dir.path()) + "/Le\xE7on \xE9t\xE9.mp3";
        QVERIFY(QFile::copy(file("mono.mp3"), QStringLiteral("%1/copy.mp3").arg(dir.path())));
        QVERIFY(::rename(QFile::encodeName(dir.filePath(QStringLiteral("copy.mp3"))).constData(),
                         name.constData()) == 0);
        NullRig rig;
        QVERIFY(openAndWait(rig, content::fromNativeName(name)));
        QCOMPARE(rig.rec->count("Nack"), 0);
    }

    void destructionInEveryState_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("never started") << 0;
        QTest::newRow("started") << 1;
        QTest::newRow("open") << 2;
        QTest::newRow("playing") << 3;
        QTest::newRow("paused") << 4;
        QTest::newRow("end of stream") << 5;
        QTest::newRow("commands queued") << 6;
        QTest::newRow("device lost") << 7;
    }
    void destructionInEveryState() {
        QFETCH(int, step);
        auto rig = std::make_unique<NullRig>(step == 5 ? 0.0 : 1.0);
        Recorder& r = *rig->rec;
        if (step >= 1) rig->player->Init();
        if (step >= 2 && step != 6) QVERIFY(openAndWait(*rig, file("tone-440-880.mp3")));
        if (step == 3 || step == 4 || step == 5 || step == 7) {
            rig->player->Play();
            QVERIFY(r.waitFor("PlayerState", {1}));
        }
        if (step == 4) {
            rig->player->Pause();
            QVERIFY(r.waitFor("PlayerState", {2}));
        }
        if (step == 5) QVERIFY(r.waitFor("PlayerState", {3}));
        if (step == 6) {
            for (int i = 0; i < 50; ++i) {
                rig->player->InputOpen(file("tone-440-880.mp3"));
                rig->player->Play();
                rig->player->InputSeek(i, 50);
            }
        }
        if (step == 7) {
            rig->device->lost = true;
            QVERIFY(r.waitFor("OutputState", {1}));
        }
        rig->player.reset(); // must return: the thread is joined
        QVERIFY(!rig->player);
        QTest::qWait(20); // nothing of it is delivered any more
    }
};

QTEST_GUILESS_MAIN(PlayerTest)
#include "tst_player.moc"
