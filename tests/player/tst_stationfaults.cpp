// The station with the real audio component on the null output, when the CD
// fails under it: reads start failing, or the file is cut, while it plays.
// Playback ends cleanly and the station goes on with another title.
#include "Harness.h"
#include "Station.h"
#include "ui/ErrorBox.h"
#include "audio/Mp3Player.h"
#include "audio/NullOutput.h"
#include "audio/PlayerEngine.h"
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

    // The station on the real component; only the first album's reads can fail.
    std::unique_ptr<TPlayerForm> start() {
        audio::EngineOptions options;
        options.output = [] { return std::make_unique<audio::NullOutput>(); };
        options.source = [failNow = failNow_](const QString& path) {
            audio::SourceResult r = audio::openFileSource(path);
            if (r.source && path.contains(QStringLiteral("/01 CD/")))
                r.source =
                    std::make_unique<audiotest::SwitchedSource>(std::move(r.source), failNow);
            return r;
        };
        auto form = std::make_unique<TPlayerForm>(std::make_unique<audio::Mp3Player>(options));
        form->setScreenSizeForLayout({1024, 768});
        form->setMessagePresenter(
            [this](const QString& title, const QString& text) { boxes_ << title + u'|' + text; });
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        form->FormCreate();
        QDir::setCurrent(previous);
        return form;
    }
    static void choose(TPlayerForm& form, int row) {
        form.ListeTitres->setCurrentRow(row);
        form.ListeDblClick();
    }
    static bool playing(const TPlayerForm& form) {
        return form.LecturePiste->glyph() == form.ImPause->picture();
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
    }
    void init() {
        boxes_.clear();
        *failNow_ = false;
        ui::setErrorPresenter([](const QString& text) { QFAIL(qPrintable(text)); });
    }
    void cleanup() { ui::setErrorPresenter({}); }

    void readsFailWhilePlaying() {
        auto form = start();
        choose(*form, 0);
        QTRY_VERIFY_WITH_TIMEOUT(playing(*form), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(form->TimecodeText->text() != QStringLiteral("00:00:00"), 5000);
        *failNow_ = true;
        // The stream ends: wound back, the play look, the duration reset.
        QTRY_VERIFY_WITH_TIMEOUT(!playing(*form), 5000);
        QCOMPARE(form->DurationText->text(), QStringLiteral("00:00:00"));
        // The station goes on with another title.
        choose(*form, 1);
        QTRY_VERIFY_WITH_TIMEOUT(playing(*form), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(form->DurationText->text() == QStringLiteral("00:00:02"), 5000);
        // The failed title again: refused with a message, and nothing hangs.
        choose(*form, 0);
        QTRY_COMPARE_WITH_TIMEOUT(boxes_.value(0).section(u'|', 0, 0), QStringLiteral("Erreur"),
                                  5000);
        QVERIFY(boxes_.value(0).contains(QStringLiteral("Cannot Open Input")));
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
    QApplication application(argc, argv);
    TestStationFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stationfaults.moc"
