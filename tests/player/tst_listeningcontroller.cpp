// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The listening controller alone, with no window and no web view: the play
// state a gesture sets, the player's events it answers, and time kept in
// samples from end to end.

#include "RecordingAudioPlayer.h"
#include "audio/AudioPlayer.h"
#include "player/listening/ListeningController.h"

#include <QSignalSpy>
#include <QtTest>

using player::ListeningController;
using PlayState = ListeningController::PlayState;

namespace {

constexpr int kRate = 44100;

content::Album album(const char* name) {
    content::Album a;
    a.title = QString::fromLatin1(name);
    a.soundPath = QStringLiteral("/course/%1.mp3").arg(a.title);
    return a;
}

// A controller over a recording stand-in, its commands cleared.
struct Rig {
    RecordingAudioPlayer audio;
    ListeningController listening{audio};
    QStringList& log() { return *audio.log; }
    // The player reports where it plays, in samples of `length`.
    void heard(qint64 sample, qint64 length) {
        Q_EMIT audio.NotifySamplePosition(sample, length, kRate);
    }
};

// Brings the rig to a state by gestures: 0 stopped, 1 playing, 2 paused.
void reach(Rig& rig, int state) {
    if (state >= 1) rig.listening.chooseAlbum(album("One"));
    if (state == 2) rig.listening.playPause(album("One"));
    rig.log().clear();
}

} // namespace

class TestListeningController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gestures_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("to");
        const QString open = QStringLiteral("InputOpen(/course/Two.mp3)");
        QTest::newRow("stopped, title") << 0 << u"title"_qs << QStringList{open} << 1;
        QTest::newRow("playing, title")
            << 1 << u"title"_qs << QStringList{u"Stop"_qs, open, u"Play"_qs} << 1;
        QTest::newRow("paused, title")
            << 2 << u"title"_qs << QStringList{u"Stop"_qs, open, u"Play"_qs} << 1;
        QTest::newRow("stopped, play") << 0 << u"play"_qs << QStringList{open} << 1;
        QTest::newRow("playing, play") << 1 << u"play"_qs << QStringList{u"Pause"_qs} << 2;
        QTest::newRow("paused, play") << 2 << u"play"_qs << QStringList{u"Play"_qs} << 1;
        QTest::newRow("playing, stop") << 1 << u"stop"_qs << QStringList{u"Stop"_qs} << 0;
        QTest::newRow("stopped, seek by") << 0 << u"seekBy"_qs << QStringList{} << 0;
        QTest::newRow("paused, seek by")
            << 2 << u"seekBy"_qs << QStringList{u"SeekBy(5000)"_qs} << 2;
    }
    void gestures() {
        QFETCH(int, from);
        QFETCH(QString, gesture);
        QFETCH(QStringList, commands);
        QFETCH(int, to);
        Rig rig;
        reach(rig, from);
        QSignalSpy states(&rig.listening, &ListeningController::stateChanged);
        if (gesture == u"title") rig.listening.chooseAlbum(album("Two"));
        if (gesture == u"play") rig.listening.playPause(album("Two"));
        if (gesture == u"stop") rig.listening.stop();
        if (gesture == u"seekBy") rig.listening.seekBy(5000);
        QCOMPARE(rig.log(), commands);
        QCOMPARE(int(rig.listening.state()), to);
        // Every change is told, and only changes.
        if (from != to)
            QCOMPARE(states.constLast().at(0).value<PlayState>(), PlayState(to));
        else if (gesture != u"title")
            QCOMPARE(states.size(), 0);
    }

    // What play does while the pupil has it playing but the player is not:
    // after the end, the title again from its start; after a lost device,
    // on from where it stopped.
    void playAfterTheSoundStopped_data() {
        QTest::addColumn<int>("event");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("end of stream")
            << int(audio::PlayerState::EndOfStream)
            << QStringList{u"InputSeek(0,1)"_qs, u"InputOpen(/course/One.mp3)"_qs};
        QTest::newRow("device lost") << int(audio::PlayerState::Paused) << QStringList{u"Play"_qs};
    }
    void playAfterTheSoundStopped() {
        QFETCH(int, event);
        QFETCH(QStringList, commands);
        Rig rig;
        reach(rig, 1);
        Q_EMIT rig.audio.NotifyPlayerState(audio::PlayerState(event));
        rig.listening.playPause(album("One"));
        QCOMPARE(rig.log(), commands);
        QCOMPARE(rig.listening.state(), PlayState::Playing);
    }

    // A refused open and the refusal of its Play: one message, not two.
    void oneMessageForARefusedOpen() {
        Rig rig;
        QSignalSpy refused(&rig.listening, &ListeningController::refused);
        reach(rig, 1);
        Q_EMIT rig.audio.NotifyNack(audio::Command::InputOpen, 3);
        Q_EMIT rig.audio.NotifyNack(audio::Command::Play, 3);
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), u"Cannot Open Input"_qs);
        // The next Play refused is a fault of its own.
        Q_EMIT rig.audio.NotifyNack(audio::Command::Play, 3);
        QCOMPARE(refused.size(), 2);
    }

    // Positions stay exact samples: a title longer than 31 bits of samples
    // (a day at 44.1 kHz) is sought with the component's halved pair, and
    // its sentences are found to the sample.
    void timeInSamples_data() {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("target"); // a sentence start
        QTest::addColumn<QString>("seek");
        QTest::newRow("ten seconds")
            << qint64(10) * kRate << qint64(5) * kRate << u"InputSeek(220500,441000)"_qs;
        const qint64 day = qint64(24) * 3600 * kRate; // 3,810,240,000 samples
        QTest::newRow("a day") << day << day / 2 << u"InputSeek(952560000,1905120000)"_qs;
    }
    void timeInSamples() {
        QFETCH(qint64, length);
        QFETCH(qint64, target);
        QFETCH(QString, seek);
        Rig rig;
        reach(rig, 1);
        QSignalSpy positions(&rig.listening, &ListeningController::positionChanged);
        Q_EMIT rig.audio.NotifySentences({0, target}, kRate);
        rig.heard(target - kRate, length);
        QCOMPARE(positions.size(), 1);
        QCOMPARE(positions.at(0).at(0).toLongLong(), target - kRate);
        QCOMPARE(rig.listening.lengthSamples(), length);
        rig.listening.sentenceStep(true);
        QCOMPARE(rig.log(), QStringList{seek});
        QCOMPARE(rig.listening.heardSample(), target);
        // A cue clicked: milliseconds become samples at the rate heard.
        rig.log().clear();
        rig.listening.seekToMs(1500);
        QCOMPARE(rig.listening.heardSample(), qint64(1500) * kRate / 1000);
    }

    // The pause after each sentence, with no window: the wait is told as a
    // fraction, and play goes on by itself when it runs out.
    void pauseAfterEachSentence() {
        Rig rig;
        reach(rig, 1);
        Q_EMIT rig.audio.NotifySentences({0, qint64(kRate) / 2}, kRate);
        rig.listening.toggleRepeatPause();
        QVERIFY(rig.listening.repeatPauseOn());
        QSignalSpy waiting(&rig.listening, &ListeningController::waitingChanged);
        const qint64 length = qint64(kRate);
        rig.heard(kRate / 10, length);
        rig.heard(kRate / 2 + 100, length); // the first sentence heard to its end
        QCOMPARE(rig.log(), QStringList{u"Pause"_qs});
        QVERIFY(rig.listening.waitingForRepeat());
        QCOMPARE(rig.listening.state(), PlayState::Paused);
        QVERIFY(!waiting.isEmpty());
        QCOMPARE(waiting.constFirst().at(0).toBool(), true);
        const qint64 wait = rig.listening.repeatWaitMs();
        QVERIFY(wait > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.listening.waitingForRepeat(), int(wait) + 5000);
        QCOMPARE(rig.log(), (QStringList{u"Pause"_qs, u"Play"_qs}));
        QCOMPARE(rig.listening.state(), PlayState::Playing);
        QCOMPARE(waiting.constLast().at(0).toBool(), false);
    }

    // The player's events are answered inside a guard: a command that fails
    // there is reported, and nothing escapes into the event loop.
    void aFailureAnsweringAnEventIsReported() {
        struct NoDevice : RecordingAudioPlayer {
            void Play() override { throw audio::AudioError("no sound device"); }
        } audio;
        ListeningController listening(audio);
        QSignalSpy failed(&listening, &ListeningController::failed);
        listening.chooseAlbum(album("One"));
        Q_EMIT audio.NotifyInputState(audio::InputState::Open);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), u"no sound device"_qs);
        // A gesture's failure is the caller's to show: paused, play plays.
        listening.playPause(album("One"));
        QCOMPARE(listening.state(), PlayState::Paused);
        QVERIFY_THROWS_EXCEPTION(audio::AudioError, listening.playPause(album("One")));
    }

    // A span (a dictation's sentence): from its start, paused at its end,
    // told once; a gesture ends it without that pause.
    void playSpan() {
        Rig rig;
        reach(rig, 2);
        QVERIFY(!rig.listening.playSpan(1000, 2000)); // no position yet: no rate
        rig.heard(0, qint64(10) * kRate);
        QSignalSpy ended(&rig.listening, &ListeningController::spanEnded);
        rig.log().clear();
        QVERIFY(rig.listening.playSpan(1000, 2000));
        QCOMPARE(rig.log(), (QStringList{u"InputSeek(44100,441000)"_qs, u"Play"_qs}));
        QCOMPARE(rig.listening.state(), PlayState::Playing);
        rig.heard(kRate * 3 / 2, qint64(10) * kRate);
        QCOMPARE(ended.size(), 0);
        rig.heard(kRate * 2, qint64(10) * kRate);
        QCOMPARE(rig.log().last(), u"Pause"_qs);
        QCOMPARE(rig.listening.state(), PlayState::Paused);
        QCOMPARE(ended.size(), 1);
        QVERIFY(!rig.listening.playingSpan());
        // Play pressed during a span: it plays on, with no pause at the end.
        rig.listening.playSpan(1000, 2000);
        rig.listening.playPause(album("One")); // pauses, as play/pause does
        rig.listening.playPause(album("One"));
        rig.log().clear();
        rig.heard(kRate * 2, qint64(10) * kRate);
        QVERIFY(rig.log().isEmpty());
        QCOMPARE(ended.size(), 2);
        // Back where the pupil was: paused at 5 s.
        rig.listening.resumeAt(kRate * 5, false);
        QCOMPARE(rig.log(), (QStringList{u"InputSeek(220500,441000)"_qs, u"Pause"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestListeningController)
#include "tst_listeningcontroller.moc"
