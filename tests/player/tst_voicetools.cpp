// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pupil's voice on the real window, with a stand-in for the microphone:
// record, hear it, compare it with the model, and what takes it away.

#include "Controls.h"
#include "FakeRecorder.h"
#include "RecordingAudioPlayer.h"
#include "Station.h"
#include "audio/AudioRecorder.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "player/StationKeys.h"
#include "ui/ErrorBox.h"
#include "widgets/Bevel.h"
#include "widgets/FillMark.h"
#include "widgets/ListBox.h"
#include "widgets/SpeedButton.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using player::KeyAction;
using CompareStage = TPlayerForm::CompareStage;

namespace {
constexpr int kRate = 44100;
// Ten seconds counted in samples: 441000.
constexpr qint64 kLength = 10 * kRate;

// Turns seconds into a sample position, cutting off any fraction: at(2) is 88200 and at(5) is
// 220500.
qint64 at(double seconds) {
    return qint64(seconds * kRate);
}

// A station with a plain pointer to the recorder that was moved into it. The pointer owns nothing
// and must not be used once the form is gone.
struct VoiceStation {
    Station station;
    FakeRecorder* mic = nullptr;
    TPlayerForm& form() const { return *station.form; }
    // An empty string when no command was sent, so a comparison fails cleanly instead of reading
    // the last item of an empty list.
    QString last() const {
        return station.commands->isEmpty() ? QString() : station.commands->last();
    }
    // Reports a playing position as the audio player would. Time passes for the form only through
    // these calls, so a test can place playback exactly where it wants.
    void hear(double seconds) const {
        Q_EMIT station.audio->NotifySamplePosition(at(seconds), kLength, kRate);
    }
};
} // namespace

class TestVoiceTools : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QStringList errors_;

    VoiceStation start(bool failInit = false, const QString& name = QStringLiteral("plain")) {
        auto recorder = std::make_unique<FakeRecorder>();
        recorder->failInit = failInit;
        // The address is taken before the unique pointer is moved away; failInit is likewise set
        // beforehand, so that it already holds while the station starts.
        FakeRecorder* mic = recorder.get();
        Station s = startStationIn(folder_.filePath(name), {1024, 768}, false, std::move(recorder));
        return {std::move(s), mic};
    }
    // Playing album one, its sentences at 0, 2 and 5 s of ten, heard at `heard`.
    VoiceStation playing(double heard) {
        VoiceStation v = start();
        findControl<widgets::ListBox>(v.form(), "ListeTitres")->setCurrentRow(0);
        v.form().ListeDblClick();
        // The files hold no sound, so the test itself reports the duration and the sentence
        // starts. Both come before the first position, so that the form can tell which sentence is
        // heard: 3.0 s, for one, lies in the second, from 2 to 5 s.
        Q_EMIT v.station.audio->NotifyStreamDuration(10);
        Q_EMIT v.station.audio->NotifySentences({0, at(2), at(5)}, kRate);
        v.hear(heard);
        return v;
    }
    // The command expected for a seek, as the log spells it: seekTo(2) gives
    // InputSeek(88200,441000).
    static QString seekTo(double seconds) {
        return QStringLiteral("InputSeek(%1,%2)").arg(at(seconds)).arg(kLength);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // Both folders hold the same two albums and differ only in the lurn.ini written below, so
        // a difference in behaviour comes from that setting.
        for (const char* name : {"plain", "off"}) {
            const QString root = folder_.filePath(QLatin1String(name));
            writeFile(root, QStringLiteral("01 One/One.mp3"), QByteArray(1000, '\0'));
            writeFile(root, QStringLiteral("02 Two/Two.mp3"), QByteArray(1000, '\0'));
        }
        writeFile(folder_.filePath(QStringLiteral("off")), QStringLiteral("lurn.ini"),
                  "[General]\r\noutils_eleve=0\r\n");
    }
    void init() {
        errors_.clear();
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    void cleanup() {
        ui::setErrorPresenter({});
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    // The voice buttons follow the tools in the bar, hinted with their keys;
    // hear and compare wait for a recording.
    void buttons() {
        const VoiceStation v = start();
        TPlayerForm& f = v.form();
        // x is the right edge of the loop button. Each widget in the list must start exactly where
        // the one before it ends, and the last must end before Binfos.
        int x = findControl<widgets::SpeedButton>(f, "loopButton")->x() +
                findControl<widgets::SpeedButton>(f, "loopButton")->width();
        for (QWidget* w :
             {static_cast<QWidget*>(findControl<widgets::Bevel>(f, "voiceSeparator")),
              static_cast<QWidget*>(findControl<widgets::SpeedButton>(f, "recordButton")),
              static_cast<QWidget*>(findControl<widgets::SpeedButton>(f, "listenButton")),
              static_cast<QWidget*>(findControl<widgets::SpeedButton>(f, "compareButton"))}) {
            // The form is not shown in this test, so isVisible() would be false for every child;
            // isHidden() tells whether the widget itself was hidden.
            QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
            QCOMPARE(w->x(), x);
            x += w->width();
        }
        QVERIFY(x <= findControl<widgets::SpeedButton>(f, "Binfos")->x());
        QCOMPARE(findControl<widgets::SpeedButton>(f, "recordButton")->toolTip(),
                 QStringLiteral("Enregistrer (R)"));
        QCOMPARE(findControl<widgets::SpeedButton>(f, "listenButton")->toolTip(),
                 QStringLiteral("Écouter ma voix (V)"));
        QCOMPARE(findControl<widgets::SpeedButton>(f, "compareButton")->toolTip(),
                 QStringLiteral("Comparer (C)"));
        QVERIFY(findControl<widgets::SpeedButton>(f, "recordButton")->isEnabled());
        QVERIFY(!findControl<widgets::SpeedButton>(f, "listenButton")->isEnabled());
        QVERIFY(!findControl<widgets::SpeedButton>(f, "compareButton")->isEnabled());
        QVERIFY(!findControl<widgets::SpeedButton>(f, "recordButton")->glyph().isNull());
    }

    // No microphone: the button says why and is disabled, without a box; one
    // that comes back is used again.
    void noMicrophone_data() {
        QTest::addColumn<bool>("failInit");
        QTest::newRow("reported") << false;
        QTest::newRow("the recorder cannot start") << true;
    }
    void noMicrophone() {
        QFETCH(bool, failInit);
        const VoiceStation v = start(failInit);
        TPlayerForm& f = v.form();
        // In the first row the recorder starts and then reports the microphone missing; in the
        // second it fails on starting and nothing more is sent. Both must leave the button in the
        // same state.
        if (!failInit) Q_EMIT v.mic->NotifyMicrophone(false);
        QVERIFY(!findControl<widgets::SpeedButton>(f, "recordButton")->isEnabled());
        QCOMPARE(findControl<widgets::SpeedButton>(f, "recordButton")->toolTip(),
                 QStringLiteral("Aucun micro"));
        // The pointer resting on the greyed button shows that hint (in an
        // active window: an inactive one shows no hint at all).
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f, 5000));
        auto* record = findControl<widgets::SpeedButton>(f, "recordButton");
        QVERIFY(record->isVisible());
        QApplication::setActiveWindow(&f);
        // The pointer is put in a corner first, so that the next move really enters the button.
        QTest::mouseMove(&f, QPoint(2, 2));
        QTest::mouseMove(record, record->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("Aucun micro"), 5000);
        // Hidden at once, otherwise the hint left from the first row could satisfy the wait in the
        // second.
        QToolTip::hideText();
        // Sent in both rows: even a recorder that could not start must be usable again once a
        // microphone is reported.
        Q_EMIT v.mic->NotifyMicrophone(true);
        QVERIFY(findControl<widgets::SpeedButton>(f, "recordButton")->isEnabled());
        QCOMPARE(findControl<widgets::SpeedButton>(f, "recordButton")->toolTip(),
                 QStringLiteral("Enregistrer (R)"));
    }

    // `r` pauses playback and records; the level shows; `r` again stops.
    void recordPausesAndShowsTheLevel() {
        const VoiceStation v = playing(3.0);
        TPlayerForm& f = v.form();
        f.stationKey(KeyAction::Record);
        QCOMPARE(v.mic->log->last(), QStringLiteral("Record"));
        QVERIFY(v.station.commands->contains(QStringLiteral("Pause")));
        QCOMPARE(f.listening().state(), TPlayerForm::PlayState::Paused);
        // The recorder reports its start and its rate, 16000 samples a second, apart from the
        // command; the checked button and the level are looked at only after this report.
        Q_EMIT v.mic->NotifyRecordingStarted(16000);
        QVERIFY(findControl<widgets::SpeedButton>(f, "recordButton")->isChecked());
        QVERIFY(!findControl<widgets::FillMark>(f, "voiceLevel")->isHidden());
        Q_EMIT v.mic->NotifyInputLevel(0.1f, 0.05f); // -20 dBFS
        // The first value drives the mark: 0.1 is -20 dB, and 0.6 fits a scale even in decibels
        // from -50 to 0, since 30 / 50 = 0.6. The second value, 0.05, would give about 0.48.
        QVERIFY(std::abs(findControl<widgets::FillMark>(f, "voiceLevel")->fraction() - 0.6) < 0.01);
        // Silence has no finite level in decibels, so it must come out as exactly 0.
        Q_EMIT v.mic->NotifyInputLevel(0.0f, 0.0f);
        QCOMPARE(findControl<widgets::FillMark>(f, "voiceLevel")->fraction(), 0.0);
        f.stationKey(KeyAction::Record);
        QCOMPARE(v.mic->log->last(), QStringLiteral("StopRecording"));
        // The stop command only asks; the recording is there once the recorder delivers it. Here
        // that is two seconds, which at 16000 samples a second makes the 32000 in the PlayClip
        // below.
        v.mic->finish(2.0);
        QVERIFY(!findControl<widgets::SpeedButton>(f, "recordButton")->isChecked());
        QVERIFY(findControl<widgets::FillMark>(f, "voiceLevel")->isHidden());
        QVERIFY(findControl<widgets::SpeedButton>(f, "listenButton")->isEnabled());
        QVERIFY(findControl<widgets::SpeedButton>(f, "compareButton")->isEnabled());
        // Hear it: the clip, the title left paused.
        f.stationKey(KeyAction::HearVoice);
        QCOMPARE(v.last(), QStringLiteral("PlayClip(32000,16000)"));
        QCOMPARE(f.listening().state(), TPlayerForm::PlayState::Paused);
    }

    // Compare: the model sentence from its start, a pause at its end, the
    // gap, then the voice; the model is the sentence playing when the
    // recording began, or the A-B passage.
    void compare_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<double>("modelStart");
        QTest::addColumn<double>("modelEnd");
        QTest::newRow("the sentence playing") << false << 2.0 << 5.0;
        QTest::newRow("the A-B passage") << true << 1.0 << 3.0;
    }
    void compare() {
        QFETCH(bool, loop);
        QFETCH(double, modelStart);
        QFETCH(double, modelEnd);
        // Playback starts in the first sentence so that the loop row can set A at 1.0 s and B at
        // 3.0 s. The other row skips that step.
        const VoiceStation v = playing(1.0);
        TPlayerForm& f = v.form();
        if (loop) {
            f.stationKey(KeyAction::Loop);
            v.hear(3.0);
            f.stationKey(KeyAction::Loop);
        }
        // At 3.5 s the second sentence is playing, from 2 to 5 s, which is the model expected
        // without a loop. With the loop set, the passage from 1 to 3 s must win over that
        // sentence.
        v.hear(3.5);
        f.stationKey(KeyAction::Record);
        // The same key again ends the recording, and finish then delivers one second of voice, or
        // 16000 samples.
        f.stationKey(KeyAction::Record);
        v.mic->finish(1.0);
        f.stationKey(KeyAction::Compare);
        QCOMPARE(f.listening().compareStage(), CompareStage::Model);
        // Only the last two commands matter, and in this order: the seek to the start of the
        // model, then Play. Earlier ones belong to the preparation.
        const QStringList tail = v.station.commands->mid(v.station.commands->size() - 2);
        QCOMPARE(tail, (QStringList{seekTo(modelStart), QStringLiteral("Play")}));
        // Just before the end, at 4.9 s or 2.9 s, the model must still be playing; just after it
        // the form has to pause by itself.
        v.hear(modelEnd - 0.1);
        QCOMPARE(f.listening().compareStage(), CompareStage::Model);
        v.hear(modelEnd + 0.02);
        QCOMPARE(v.last(), QStringLiteral("Pause"));
        QCOMPARE(f.listening().compareStage(), CompareStage::Gap);
        // The gap runs on real time and no signal ends it, so this step is waited for while the
        // others are driven by the test.
        QTRY_COMPARE_WITH_TIMEOUT(f.listening().compareStage(), CompareStage::Voice, 2000);
        QCOMPARE(v.last(), QStringLiteral("PlayClip(16000,16000)"));
        // Nothing is really played, so the end of the clip is reported by hand. The title must
        // then stay paused and not start again.
        Q_EMIT v.station.audio->NotifyClip(audio::ClipState::Ended);
        QCOMPARE(f.listening().compareStage(), CompareStage::None);
        QCOMPARE(f.listening().state(), TPlayerForm::PlayState::Paused);
    }

    // A gesture during a comparison ends it; nothing plays after.
    void aGestureEndsACompare() {
        const VoiceStation v = playing(3.0);
        TPlayerForm& f = v.form();
        f.stationKey(KeyAction::Record);
        v.mic->finish(1.0);
        f.stationKey(KeyAction::Compare);
        // Just past the end of the sentence from 2 to 5 s, so the comparison is in its gap, with
        // the voice still to come.
        v.hear(5.05);
        QCOMPARE(f.listening().compareStage(), CompareStage::Gap);
        f.ArretPisteClick();
        QCOMPARE(f.listening().compareStage(), CompareStage::None);
        // Leaves a gap that was not cancelled the time to run out and play the voice. The wait
        // must stay longer than the gap, or the check below proves nothing.
        QTest::qWait(600);
        QVERIFY(v.station.commands->filter(QStringLiteral("PlayClip")).isEmpty());
    }

    // The recording belongs to its album and to the session.
    void droppedWithAnotherAlbumAndAtQuit() {
        VoiceStation v = playing(3.0);
        TPlayerForm& f = v.form();
        f.stationKey(KeyAction::Record);
        v.mic->finish(1.0);
        // Selecting the row is not enough; the double click opens the second album, and that is
        // what drops the recording.
        findControl<widgets::ListBox>(f, "ListeTitres")->setCurrentRow(1);
        f.ListeDblClick();
        QCOMPARE(v.mic->log->last(), QStringLiteral("Drop"));
        QVERIFY(!findControl<widgets::SpeedButton>(f, "listenButton")->isEnabled());
        // With no recording left the key must do nothing, just as the button is disabled.
        f.stationKey(KeyAction::HearVoice);
        QVERIFY(v.station.commands->filter(QStringLiteral("PlayClip")).isEmpty());
        // The log is taken out before the form is destroyed, so that the last check does not go
        // through v.mic.
        const auto log = v.mic->log;
        v.station.form.reset();
        QCOMPARE(log->last(), QStringLiteral("Drop"));
    }

    // outils_eleve=0: no voice buttons and no voice keys.
    void offWithTheTools() {
        const VoiceStation v = start(false, QStringLiteral("off"));
        TPlayerForm& f = v.form();
        QVERIFY(findControl<widgets::SpeedButton>(f, "recordButton")->isHidden());
        // Hiding the button would not stop the key, which reaches the form by another way, so it
        // is tried as well.
        f.stationKey(KeyAction::Record);
        QVERIFY(!v.mic->log->contains(QStringLiteral("Record")));
    }
};

int main(int argc, char* argv[]) {
    // Like the software drawing on the next line, this is set up before the application object is
    // created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication app(argc, argv);
    TestVoiceTools test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_voicetools.moc"
