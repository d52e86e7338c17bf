// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The station with the real audio component on the null output, when the CD
// fails under it: reads start failing, or the file is cut, while it plays.
// Playback ends cleanly and the station goes on with another title. A file
// that is no MP3 shows one box; a lost sound device needs one press.
#include "Controls.h"
#include "Harness.h"
#include "Station.h"
#include "audio/Mp3Player.h"
#include "audio/NullOutput.h"
#include "audio/PlayerEngine.h"
#include "player/PageRendering.h"
#include "ui/ErrorBox.h"
#include "widgets/ImageBox.h"
#include "widgets/ListBox.h"
#include "widgets/SpeedButton.h"
#include "widgets/StaticText.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>

namespace {

QString fixture(const char* name) {
    return qEnvironmentVariable("VELLACOR_FIXTURES") + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

class TestStationFaults : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QStringList boxes_;
    std::shared_ptr<std::atomic<bool>> failNow_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<audio::NullDevice> device_;

    // The station on the real component; only the first album's reads can fail.
    std::unique_ptr<TPlayerForm> start() {
        audio::EngineOptions options;
        options.output = [device = device_] {
            return std::make_unique<audio::NullOutput>(audio::NullOutputOptions{}, device);
        };
        options.source = [failNow = failNow_](const QString& path) {
            audio::SourceResult r = audio::openFileSource(path);
            if (r.source && path.contains(QStringLiteral("/01 CD/")))
                r.source =
                    std::make_unique<audiotest::SwitchedSource>(std::move(r.source), failNow);
            return r;
        };
        auto form = std::make_unique<TPlayerForm>(std::make_unique<audio::Mp3Player>(options));
        form->setScreenSizeForLayout({1024, 768});
        form->setMessagePresenter([this](const QString& title, const ui::PupilMessage& message) {
            boxes_ << title + u'|' + message.details;
        });
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        form->FormCreate();
        QDir::setCurrent(previous);
        return form;
    }
    static void choose(TPlayerForm& form, int row) {
        findControl<widgets::ListBox>(form, "ListeTitres")->setCurrentRow(row);
        form.ListeDblClick();
    }
    static bool playing(const TPlayerForm& form) {
        return findControl<widgets::SpeedButton>(form, "LecturePiste")->glyph() ==
               findControl<widgets::ImageBox>(form, "ImPause")->picture();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        QDir().mkpath(folder_.filePath(QStringLiteral("01 CD")));
        QDir().mkpath(folder_.filePath(QStringLiteral("02 Disk")));
        QVERIFY(QFile::copy(fixture("tone-440-880.mp3"),
                            folder_.filePath(QStringLiteral("01 CD/Tone.mp3"))));
        QVERIFY(
            QFile::copy(fixture("cbr.mp3"), folder_.filePath(QStringLiteral("02 Disk/Cbr.mp3"))));
        QDir().mkpath(folder_.filePath(QStringLiteral("03 Bytes")));
        QVERIFY(QFile::copy(fixture("broken/random-bytes.mp3"),
                            folder_.filePath(QStringLiteral("03 Bytes/Bytes.mp3"))));
        writeFile(folder_.path(), QStringLiteral("04 Empty/Empty.mp3"), QByteArray());
    }
    void init() {
        boxes_.clear();
        *failNow_ = false;
        device_ = std::make_shared<audio::NullDevice>();
        ui::setErrorPresenter([](const QString& text) { QFAIL(qPrintable(text)); });
    }
    void cleanup() { ui::setErrorPresenter({}); }

    void readsFailWhilePlaying() {
        auto form = start();
        choose(*form, 0);
        QTRY_VERIFY_WITH_TIMEOUT(playing(*form), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(findControl<widgets::StaticText>(*form, "TimecodeText")->text() !=
                                     QStringLiteral("00:00:00"),
                                 5000);
        *failNow_ = true;
        // The stream ends: wound back, the play look, the duration reset.
        QTRY_VERIFY_WITH_TIMEOUT(!playing(*form), 5000);
        QCOMPARE(findControl<widgets::StaticText>(*form, "DurationText")->text(),
                 QStringLiteral("00:00:00"));
        // The station goes on with another title.
        choose(*form, 1);
        QTRY_VERIFY_WITH_TIMEOUT(playing(*form), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(findControl<widgets::StaticText>(*form, "DurationText")->text() ==
                                     QStringLiteral("00:00:02"),
                                 5000);
        // The failed title again: refused with a message, and nothing hangs.
        choose(*form, 0);
        QTRY_COMPARE_WITH_TIMEOUT(boxes_.value(0).section(u'|', 0, 0), QStringLiteral("Erreur"),
                                  5000);
        QVERIFY(boxes_.value(0).contains(QStringLiteral("Cannot Open Input")));
    }

    // Tried as a new user would: a file of random bytes, then an empty file,
    // chosen while a title plays and while stopped. One box for each.
    void oneBadFileOneBox_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("whilePlaying");
        QTest::newRow("random bytes, while playing") << 2 << true;
        QTest::newRow("random bytes, while stopped") << 2 << false;
        QTest::newRow("empty file, while playing") << 3 << true;
        QTest::newRow("empty file, while stopped") << 3 << false;
    }
    void oneBadFileOneBox() {
        QFETCH(int, row);
        QFETCH(bool, whilePlaying);
        auto form = start();
        if (whilePlaying) {
            choose(*form, 1);
            QTRY_VERIFY_WITH_TIMEOUT(playing(*form), 5000);
        }
        choose(*form, row);
        QTRY_COMPARE_WITH_TIMEOUT(boxes_.size(), 1, 5000);
        // Whatever else was coming from that request has come by now.
        QTest::qWait(300);
        QCOMPARE(boxes_.size(), 1);
        QVERIFY2(boxes_[0].startsWith(QStringLiteral("Erreur|Cannot Open Input (")),
                 qPrintable(boxes_[0]));
        // Again, now that the station counts itself playing: Stop, InputOpen
        // and Play are sent together, and still one box.
        choose(*form, row);
        QTRY_COMPARE_WITH_TIMEOUT(boxes_.size(), 2, 5000);
        QTest::qWait(300);
        QCOMPARE(boxes_.size(), 2);
        // And a good title plays after it.
        choose(*form, 1);
        QTRY_VERIFY_WITH_TIMEOUT(playing(*form), 5000);
    }

    // The sound server goes away while a title plays and comes back: the
    // player pauses itself, and the pupil's first press plays on.
    void onePressAfterTheSoundDeviceCameBack() {
        auto form = start();
        choose(*form, 0);
        QTRY_VERIFY_WITH_TIMEOUT(playing(*form), 5000);
        device_->lost = true;
        QTRY_VERIFY_WITH_TIMEOUT(!playing(*form), 5000);
        QCOMPARE(int(form->listening().state()), 1);
        device_->lost = false;
        const int opens = device_->opens;
        QTest::mouseClick(findControl<widgets::SpeedButton>(*form, "LecturePiste"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(playing(*form), 5000);
        QVERIFY(device_->opens > opens);
        QCOMPARE(int(form->listening().state()), 1);
        QVERIFY(boxes_.isEmpty());
        // Then the press pauses, as always.
        QTest::mouseClick(findControl<widgets::SpeedButton>(*form, "LecturePiste"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!playing(*form), 5000);
        QCOMPARE(int(form->listening().state()), 2);
    }

    void fileCutWhilePlaying() {
        const QString cd = folder_.filePath(QStringLiteral("01 CD/Tone.mp3"));
        auto form = start();
        choose(*form, 0);
        QTRY_VERIFY_WITH_TIMEOUT(playing(*form), 5000);
        QVERIFY(QFile::resize(cd, 4000));
        QTRY_VERIFY_WITH_TIMEOUT(!playing(*form), 5000);
        QVERIFY(boxes_.isEmpty());
        choose(*form, 1);
        QTRY_VERIFY_WITH_TIMEOUT(playing(*form), 5000);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestStationFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stationfaults.moc"
