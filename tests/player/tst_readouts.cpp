// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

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

class TestReadouts : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    Station start() {
        Station s = startStationIn(folder_.path());
        s.commands->clear();
        return s;
    }

private Q_SLOTS:
    void startUpMakesTheSliderThenSetsTheVolume() {
        Station s = startStationIn(folder_.path());
        QCOMPARE(*s.commands, (QStringList{QStringLiteral("Init"),
                                           QStringLiteral("SetOutputVolume(50,100,80)")}));
        widgets::TSlider* slider = s.form->PositionSlider;
        QVERIFY(slider);
        QCOMPARE(slider->parentWidget(), s.form.get());
        QCOMPARE(slider->geometry(), QRect(32, 63, 240, 39));
        QCOMPARE(slider->Minimum(), 0);
        QCOMPARE(slider->Maximum(), 400);
        QCOMPARE(slider->Position(), 0);
        QCOMPARE(slider->bufferSize(), QSize(240, 38));
        QVERIFY(!s.form->SliderHeld);
        // In front of the listening panel.
        const QObjectList& children = s.form->children();
        QVERIFY(children.indexOf(static_cast<QObject*>(slider)) >
                children.indexOf(static_cast<QObject*>(s.form->Panel1)));
    }

    void initialVolumeIsSentOnceTheSliderExists() {
        auto recorder = std::make_unique<RecordingAudioPlayer>();
        auto* audio = recorder.get();
        TPlayerForm form(std::move(recorder));
        QList<bool> sliderAtVolume;
        audio->onVolume = [&] { sliderAtVolume << (form.PositionSlider != nullptr); };
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        form.FormCreate();
        QDir::setCurrent(previous);
        QCOMPARE(sliderAtVolume, QList<bool>{true});
    }

    void noSliderWhenTheComponentFails() {
        ui::setErrorPresenter([](const QString&) {});
        const Station s = startStationIn(folder_.path(), {1024, 768}, true);
        ui::setErrorPresenter({});
        QVERIFY(s.form->PositionSlider == nullptr);
        QCOMPARE(*s.commands, QStringList{QStringLiteral("Init")});
        // A position event with no slider is ignored.
        Q_EMIT s.audio->NotifyInputPosition(200, 400);
    }

    void positionEvents_data() {
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<quint32>("range");
        QTest::addColumn<int>("position");
        QTest::newRow("half") << 200u << 400u << 200;
        QTest::newRow("100 of 1000") << 100u << 1000u << 40;
        QTest::newRow("999 of 1000") << 999u << 1000u << 399;
        QTest::newRow("the end") << 1000u << 1000u << 400;
        QTest::newRow("range 0") << 5u << 0u << 0;
        QTest::newRow("past the end: clamped") << 3000u << 1000u << 400;
        QTest::newRow("largest numbers") << 0xFFFFFFFFu << 1u << 400;
        QTest::newRow("ten hours, last second") << 35999u << 36000u << 399;
    }
    void positionEvents() {
        QFETCH(quint32, offset);
        QFETCH(quint32, range);
        QFETCH(int, position);
        const Station s = start();
        s.form->PositionSlider->setPosition(123);
        Q_EMIT s.audio->NotifyInputPosition(offset, range);
        QCOMPARE(s.form->PositionSlider->Position(), position);
        QVERIFY(s.commands->isEmpty());
    }

    void dragSeeks() {
        const Station s = start();
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        widgets::TSlider* slider = s.form->PositionSlider;
        Q_EMIT s.audio->NotifyInputPosition(100, 400);
        QCOMPARE(slider->Position(), 100);
        // The thumb of position 100 spans x 52..82; 105 pixels are 200 positions.
        const QPoint grab(67, 19);
        QTest::mousePress(slider, Qt::LeftButton, {}, grab);
        QVERIFY(s.form->SliderHeld);
        QTest::mouseMove(slider, grab + QPoint(105, 0));
        QCOMPARE(slider->Position(), 300);
        // Held: the component's reports do not move the thumb.
        Q_EMIT s.audio->NotifyInputPosition(10, 400);
        QCOMPARE(slider->Position(), 300);
        QVERIFY(s.commands->isEmpty());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(105, 0));
        QVERIFY(!s.form->SliderHeld);
        QCOMPARE(*s.commands, QStringList{QStringLiteral("InputSeek(300,400)")});
        Q_EMIT s.audio->NotifyInputPosition(20, 400);
        QCOMPARE(slider->Position(), 20);
    }

    void pressWithoutMoveSeeksNothing_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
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
        widgets::TSlider* slider = s.form->PositionSlider;
        QTest::mousePress(slider, Qt::MouseButton(button), {}, at);
        // Any press freezes the thumb until the button comes up.
        QVERIFY(s.form->SliderHeld);
        Q_EMIT s.audio->NotifyInputPosition(200, 400);
        QCOMPARE(slider->Position(), 0);
        QTest::mouseRelease(slider, Qt::MouseButton(button), {}, at);
        QVERIFY(!s.form->SliderHeld);
        QVERIFY(s.commands->isEmpty());
    }

    void readyReleasesTheThumb() {
        const Station s = start();
        s.form->SliderHeld = true;
        Q_EMIT s.audio->NotifyReady();
        QVERIFY(!s.form->SliderHeld);
    }

    void durations_data() {
        QTest::addColumn<quint32>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("3725") << 3725u << QStringLiteral("01:02:05");
        QTest::newRow("59") << 59u << QStringLiteral("00:00:59");
        QTest::newRow("0") << 0u << QStringLiteral("00:00:00");
        QTest::newRow("100 hours") << 360000u << QStringLiteral("100:00:00");
        QTest::newRow("largest") << 0xFFFFFFFFu << QStringLiteral("1193046:28:15");
    }
    void durations() {
        QFETCH(quint32, seconds);
        QFETCH(QString, text);
        QCOMPARE(player::formatDuration(seconds), text);
        const Station s = start();
        Q_EMIT s.audio->NotifyStreamDuration(seconds);
        QCOMPARE(s.form->DurationText->text(), text);
    }

    void timeCode() {
        const Station s = start();
        Q_EMIT s.audio->NotifyInputTimecode(1, 2, 5, 77);
        QCOMPARE(s.form->TimecodeText->text(), QStringLiteral("01:02:05"));
        Q_EMIT s.audio->NotifyInputTimecode(0, 0, 0, 99);
        QCOMPARE(s.form->TimecodeText->text(), QStringLiteral("00:00:00"));
    }

    void volumeExchange_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("masterEvent"); // which of the two volume events
        QTest::addColumn<int>("bar");
        QTest::addColumn<QStringList>("sent");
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
        QCOMPARE(s.form->MasterTrackBar->value(), bar);
        QCOMPARE(*s.commands, sent);
    }

    void pupilMovesTheVolume() {
        const Station s = start();
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        s.form->MasterTrackBar->setFocus();
        QTest::keyClick(s.form->MasterTrackBar, Qt::Key_Left);
        QCOMPARE(*s.commands, QStringList{QStringLiteral("SetOutputVolume(-1,-1,79)")});
    }

    void outputStateEnablesTheVolume() {
        const Station s = start();
        Q_EMIT s.audio->NotifyOutputState(audio::OutputState::Closed);
        QVERIFY(!s.form->MasterTrackBar->isEnabled());
        Q_EMIT s.audio->NotifyOutputState(audio::OutputState::Open);
        QVERIFY(s.form->MasterTrackBar->isEnabled());
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestReadouts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readouts.moc"
