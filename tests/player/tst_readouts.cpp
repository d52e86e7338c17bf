// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"
#include "Station.h"
#include "player/PageRendering.h"
#include "player/TimeFormat.h"
#include "ui/ErrorBox.h"
#include "widgets/Panel.h"
#include "widgets/Slider.h"
#include "widgets/StaticText.h"

#include <QApplication>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

// Drives the real player window over a recording audio component and checks the traffic both ways.
// Signals emitted by hand on the component have to move the slider, the texts and the volume bar,
// while the pupil's mouse and keys have to come out as command strings in the station's list. The
// checks follow an emit directly, without running the event loop, so the form has to react inside
// the emit itself. Each test builds its own window, and the tests share nothing but the temporary
// folder. Where a slot has a _data partner, Qt Test runs it once for each row.
class TestReadouts : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // Start-up itself sends commands, Init and the first volume. Clearing them here lets a test
    // compare the whole list with what its own actions caused, or ask that it be empty.
    Station start() {
        Station s = startStationIn(folder_.path());
        s.commands->clear();
        return s;
    }

private Q_SLOTS:
    void startUpMakesTheSliderThenSetsTheVolume() {
        Station s = startStationIn(folder_.path());
        // Comparing the whole list fixes the order as well as the content, and fails on an extra
        // command. This test calls startStationIn directly because start() would have emptied the
        // list.
        QCOMPARE(*s.commands, (QStringList{QStringLiteral("Init"),
                                           QStringLiteral("SetOutputVolume(50,100,80)")}));
        widgets::TSlider* slider = findControl<widgets::TSlider>(*s.form, "PositionSlider");
        QVERIFY(slider);
        QCOMPARE(slider->parentWidget(), s.form.get());
        QCOMPARE(slider->geometry(), QRect(32, 63, 240, 39));
        QCOMPARE(slider->Minimum(), 0);
        QCOMPARE(slider->Maximum(), 400);
        QCOMPARE(slider->Position(), 0);
        QCOMPARE(slider->bufferSize(), QSize(240, 38));
        QVERIFY(!s.form->listening().sliderHeld());
        // In front of the listening panel.
        const QObjectList& children = s.form->children();
        // Qt stacks sibling widgets in the order of the child list, so the higher index is drawn
        // on top.
        QVERIFY(children.indexOf(static_cast<QObject*>(slider)) >
                children.indexOf(
                    static_cast<QObject*>(findControl<widgets::Panel>(*s.form, "Panel1"))));
    }

    void initialVolumeIsSentOnceTheSliderExists() {
        auto recorder = std::make_unique<RecordingAudioPlayer>();
        // The form takes ownership of the recorder in the next statement, so the plain pointer has
        // to be fetched before the move.
        auto* audio = recorder.get();
        TPlayerForm form(std::move(recorder));
        QList<bool> sliderAtVolume;
        // Set before FormCreate, which sends the first volume; set later, it would miss the call.
        audio->onVolume = [&] {
            sliderAtVolume << (findControl<widgets::TSlider>(form, "PositionSlider") != nullptr);
        };
        // FormCreate runs with the test folder as the current one. The old folder is restored
        // before the comparison, because a failing QCOMPARE returns at once and would leave the
        // process in the temporary folder.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        form.FormCreate();
        QDir::setCurrent(previous);
        // One element, true: the volume was sent exactly once, and the slider could already be
        // found then.
        QCOMPARE(sliderAtVolume, QList<bool>{true});
    }

    void noSliderWhenTheComponentFails() {
        // Silences error boxes during the failing start. The presenter is reset before the first
        // check, so a failed check cannot leave the silent one in place for later tests.
        ui::setErrorPresenter([](const QString&) {});
        const Station s = startStationIn(folder_.path(), {1024, 768}, true);
        ui::setErrorPresenter({});
        QVERIFY(findControl<widgets::TSlider>(*s.form, "PositionSlider") == nullptr);
        QCOMPARE(*s.commands, QStringList{QStringLiteral("Init")});
        // A position event with no slider is ignored.
        Q_EMIT s.audio->NotifySamplePosition(200, 400, 44100);
    }

    // The expected position is sample * 400 / length, rounded down and held within 0 to 400. For
    // 999 of 1000 that is 399.6, so 399: the slider reaches 400 only at the real end. A length of
    // 0 gives 0 instead of a division.
    void positionEvents_data() {
        QTest::addColumn<qint64>("sample");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("position");
        QTest::newRow("half") << qint64(200) << qint64(400) << 200;
        QTest::newRow("100 of 1000") << qint64(100) << qint64(1000) << 40;
        QTest::newRow("999 of 1000") << qint64(999) << qint64(1000) << 399;
        QTest::newRow("the end") << qint64(1000) << qint64(1000) << 400;
        QTest::newRow("length 0") << qint64(5) << qint64(0) << 0;
        QTest::newRow("past the end: clamped") << qint64(3000) << qint64(1000) << 400;
        QTest::newRow("largest numbers") << qint64(0xFFFFFFFF) << qint64(1) << 400;
        QTest::newRow("ten hours, last second") << qint64(35999) << qint64(36000) << 399;
        // Beyond 32 bits: 20 hours at 48 kHz, exactly, with no halving.
        QTest::newRow("20 hours, half way") << qint64(1728000000) << qint64(3456000000) << 200;
        // The product 3455999999 * 400 needs more than 32 bits. Done exactly, the quotient lies
        // just under 400 and rounds down to 399.
        QTest::newRow("20 hours, one sample short")
            << qint64(3455999999) << qint64(3456000000) << 399;
    }
    void positionEvents() {
        QFETCH(qint64, sample);
        QFETCH(qint64, length);
        QFETCH(int, position);
        const Station s = start();
        // 123 is the result of no row, so an event that was ignored shows up as a failure, even in
        // the row that expects 0.
        findControl<widgets::TSlider>(*s.form, "PositionSlider")->setPosition(123);
        Q_EMIT s.audio->NotifySamplePosition(sample, length, 48000);
        QCOMPARE(findControl<widgets::TSlider>(*s.form, "PositionSlider")->Position(), position);
        // Moving the thumb from a report must not count as a seek by the pupil, or each report
        // would send a command back.
        QVERIFY(s.commands->isEmpty());
    }

    void dragSeeks() {
        const Station s = start();
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        widgets::TSlider* slider = findControl<widgets::TSlider>(*s.form, "PositionSlider");
        // With a length of 400, equal to the slider's maximum, a sample number is also the slider
        // position, which keeps the numbers below easy to follow.
        Q_EMIT s.audio->NotifySamplePosition(100, 400, 44100);
        QCOMPARE(slider->Position(), 100);
        // The thumb of position 100 spans x 52..82; 105 pixels are 200 positions.
        const QPoint grab(67, 19);
        QTest::mousePress(slider, Qt::LeftButton, {}, grab);
        QVERIFY(s.form->listening().sliderHeld());
        QTest::mouseMove(slider, grab + QPoint(105, 0));
        QCOMPARE(slider->Position(), 300);
        // Held: the component's reports do not move the thumb.
        Q_EMIT s.audio->NotifySamplePosition(10, 400, 44100);
        QCOMPARE(slider->Position(), 300);
        QVERIFY(s.commands->isEmpty());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(105, 0));
        QVERIFY(!s.form->listening().sliderHeld());
        // The seek is sent once, on release, with the thumb's position and the slider's maximum.
        // The drag itself sent nothing.
        QCOMPARE(*s.commands, QStringList{QStringLiteral("InputSeek(300,400)")});
        Q_EMIT s.audio->NotifySamplePosition(20, 400, 44100);
        QCOMPARE(slider->Position(), 20);
    }

    void pressWithoutMoveSeeksNothing_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
        // At position 0 the thumb lies at the left end, so x 15 hits it and x 200 is well clear of
        // it.
        QTest::newRow("on the thumb") << QPoint(15, 19) << int(Qt::LeftButton);
        QTest::newRow("beside the thumb") << QPoint(200, 19) << int(Qt::LeftButton);
        QTest::newRow("right button") << QPoint(15, 19) << int(Qt::RightButton);
    }
    void pressWithoutMoveSeeksNothing() {
        QFETCH(QPoint, at);
        QFETCH(int, button);
        const Station s = start();
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        widgets::TSlider* slider = findControl<widgets::TSlider>(*s.form, "PositionSlider");
        QTest::mousePress(slider, Qt::MouseButton(button), {}, at);
        // Any press freezes the thumb until the button comes up.
        QVERIFY(s.form->listening().sliderHeld());
        // Unheld, this report would put the thumb at 200. Staying at 0 shows both that the report
        // was held off and that the press did not move the thumb.
        Q_EMIT s.audio->NotifySamplePosition(200, 400, 44100);
        QCOMPARE(slider->Position(), 0);
        QTest::mouseRelease(slider, Qt::MouseButton(button), {}, at);
        QVERIFY(!s.form->listening().sliderHeld());
        QVERIFY(s.commands->isEmpty());
    }

    // The hold is set directly, with no mouse release to follow, so it can only be the ready event
    // that ends it.
    void readyReleasesTheThumb() {
        const Station s = start();
        s.form->listening().holdSlider(true);
        Q_EMIT s.audio->NotifyReady();
        QVERIFY(!s.form->listening().sliderHeld());
    }

    void durations_data() {
        QTest::addColumn<quint32>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("3725") << 3725u << QStringLiteral("01:02:05");
        QTest::newRow("59") << 59u << QStringLiteral("00:00:59");
        QTest::newRow("0") << 0u << QStringLiteral("00:00:00");
        // Hours are neither wrapped at 24 nor cut to two digits: 360000 / 3600 is 100. The largest
        // value leaves 1695 seconds after 1193046 hours, which is 28:15.
        QTest::newRow("100 hours") << 360000u << QStringLiteral("100:00:00");
        QTest::newRow("largest") << 0xFFFFFFFFu << QStringLiteral("1193046:28:15");
    }
    void durations() {
        QFETCH(quint32, seconds);
        QFETCH(QString, text);
        QCOMPARE(player::formatDuration(seconds), text);
        const Station s = start();
        Q_EMIT s.audio->NotifyStreamDuration(seconds);
        QCOMPARE(findControl<widgets::StaticText>(*s.form, "DurationText")->text(), text);
    }

    void timeCode() {
        const Station s = start();
        // The fourth number does not appear in the text. The second event shows that a time of
        // zero is written out too, replacing the earlier one.
        Q_EMIT s.audio->NotifyInputTimecode(1, 2, 5, 77);
        QCOMPARE(findControl<widgets::StaticText>(*s.form, "TimecodeText")->text(),
                 QStringLiteral("01:02:05"));
        Q_EMIT s.audio->NotifyInputTimecode(0, 0, 0, 99);
        QCOMPARE(findControl<widgets::StaticText>(*s.form, "TimecodeText")->text(),
                 QStringLiteral("00:00:00"));
    }

    void volumeExchange_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("masterEvent"); // which of the two volume events
        QTest::addColumn<int>("bar");
        QTest::addColumn<QStringList>("sent");
        // Both events have to act alike. The bar starts at 80, so a report of 80 changes nothing
        // and sends nothing. A report of 65 moves the bar, and that change is sent back; 120 stops
        // at the bar's limit, so 100 is sent.
        for (bool master : {false, true}) {
            const char* kind = master ? "master level" : "volume";
            QTest::addRow("%s 80: nothing", kind) << 80 << master << 80 << QStringList{};
            QTest::addRow("%s 65", kind)
                << 65 << master << 65 << QStringList{QStringLiteral("SetOutputVolume(-1,-1,65)")};
            QTest::addRow("%s 120: clamped", kind)
                << 120 << master << 100
                << QStringList{QStringLiteral("SetOutputVolume(-1,-1,100)")};
        }
    }
    void volumeExchange() {
        QFETCH(int, report);
        QFETCH(bool, masterEvent);
        QFETCH(int, bar);
        QFETCH(QStringList, sent);
        const Station s = start();
        if (masterEvent)
            Q_EMIT s.audio->NotifyOutputMasterLevel(quint8(report));
        else
            Q_EMIT s.audio->NotifyOutputVolume(quint8(report), 100, 50);
        QCOMPARE(findControl<QSlider>(*s.form, "MasterTrackBar")->value(), bar);
        QCOMPARE(*s.commands, sent);
    }

    void pupilMovesTheVolume() {
        const Station s = start();
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        findControl<QSlider>(*s.form, "MasterTrackBar")->setFocus();
        // One step left from the starting 80 gives 79.
        QTest::keyClick(findControl<QSlider>(*s.form, "MasterTrackBar"), Qt::Key_Left);
        QCOMPARE(*s.commands, QStringList{QStringLiteral("SetOutputVolume(-1,-1,79)")});
    }

    void outputStateEnablesTheVolume() {
        const Station s = start();
        // Closed comes first, so that Open has a disabled bar to enable again.
        Q_EMIT s.audio->NotifyOutputState(audio::OutputState::Closed);
        QVERIFY(!findControl<QSlider>(*s.form, "MasterTrackBar")->isEnabled());
        Q_EMIT s.audio->NotifyOutputState(audio::OutputState::Open);
        QVERIFY(findControl<QSlider>(*s.form, "MasterTrackBar")->isEnabled());
    }
};

int main(int argc, char* argv[]) {
    // Qt requires this attribute to be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestReadouts test;
    // The exit code is the number of failed tests, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readouts.moc"
