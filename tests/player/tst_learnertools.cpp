// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The learner tools on the real window: their buttons in the bar, the
// settings key, the sentence steps, the pause after each sentence, the A-B
// loop, and the album list following the page shown.

#include "Controls.h"
#include "RecordingAudioPlayer.h"
#include "Station.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "player/StationKeys.h"
#include "player/ToolFit.h"
#include "player/Transcript.h"
#include "ui/ErrorBox.h"
#include "widgets/Bevel.h"
#include "widgets/FillMark.h"
#include "widgets/Label.h"
#include "widgets/ListBox.h"
#include "widgets/Panel.h"
#include "widgets/SpeedButton.h"
#include "widgets/TrackMarks.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

using player::KeyAction;

namespace {
constexpr int kRate = 44100;
// In samples, like the positions and sentence starts the tests send: 10 × 44100 = 441000.
constexpr qint64 kLength = 10 * kRate; // a ten-second title
// In milliseconds. Pages load asynchronously in the web view, so a test that waits for one polls
// up to this long instead of sleeping a fixed time.
constexpr int kPageWait = 10000;

// Turns seconds into a sample index, dropping any fraction of a sample: at(2) is 88200. Expected
// commands are built with the same function, so both sides of a comparison round alike.
qint64 at(double seconds) {
    return qint64(seconds * kRate);
}
} // namespace

// Lets toolFit_data keep a row of slots in a test column and toolFit fetch it back. It has to
// stand at global scope, ahead of the class that uses the type.
Q_DECLARE_METATYPE(std::vector<player::ToolSlot>)

class TestLearnerTools : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Collects the texts of error boxes raised during the running test. init empties it and
    // cleanup fails the test if anything was added.
    QStringList errors_;

    // Builds a station folder with two albums and a home page under the temporary folder. A null
    // `ini` writes no lurn.ini at all, while an empty but non-null one would still write an empty
    // file. The mp3 files are only filler: tests send the length, sentences and positions
    // themselves.
    QString makeFolder(const QString& name, const QByteArray& ini) const {
        const QString root = folder_.filePath(name);
        writeFile(root, QStringLiteral("01 One/One.mp3"), QByteArray(1000, '\0'));
        writeFile(root, QStringLiteral("01 One/index.htm"), page("ONE"));
        writeFile(root, QStringLiteral("02 Two/Two.mp3"), QByteArray(1000, '\0'));
        writeFile(root, QStringLiteral("02 Two/index.htm"), page("TWO"));
        writeFile(root, QStringLiteral("accueil.htm"),
                  page("HOME", "<a id='two' href='02%20Two/index.htm'>two</a>"));
        if (!ini.isNull()) writeFile(root, QStringLiteral("lurn.ini"), ini);
        return root;
    }

    // A station playing album one, as the player reports it: its sentences
    // at 0, 2 and 5 s of a ten-second title, heard at `heard` s.
    Station playing(double heard, std::vector<qint64> starts = {0, at(2), at(5)}) {
        // The order matters: the title is started from its list line first, and only then are its
        // duration, sentences and position reported. The duration is given in seconds, the
        // sentence starts in samples with their rate. The returned station has already had one
        // position report, so a test that counts commands must take its starting count after this
        // call.
        Station s = startStationIn(folder_.filePath(QStringLiteral("plain")));
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(0);
        s.form->ListeDblClick();
        Q_EMIT s.audio->NotifyStreamDuration(10);
        Q_EMIT s.audio->NotifySentences(starts, kRate);
        hear(s, heard);
        return s;
    }
    // Sends a single position report; no time passes and nothing is played. Tests imitate playback
    // by two reports on either side of a point, such as 1.9 then 2.1 for the sentence start at 2
    // s.
    static void hear(const Station& s, double seconds) {
        Q_EMIT s.audio->NotifySamplePosition(at(seconds), kLength, kRate);
    }
    // Gives a null string when nothing has been sent yet, so a comparison fails with a message
    // instead of reading past an empty list.
    static QString last(const Station& s) {
        return s.commands->isEmpty() ? QString() : s.commands->last();
    }
    // The recorded form of a seek: target sample, then the title's length in samples. seekTo(2) is
    // "InputSeek(88200,441000)".
    static QString seekTo(double seconds) {
        return QStringLiteral("InputSeek(%1,%2)").arg(at(seconds)).arg(kLength);
    }

private Q_SLOTS:
    // Runs once before all tests. The folders differ only in their settings: no lurn.ini, the
    // value 0, and a value that is neither 0 nor 1. Tests share them, so a test must not leave a
    // folder changed.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        makeFolder(QStringLiteral("plain"), QByteArray());
        makeFolder(QStringLiteral("off"), "[General]\r\noutils_eleve=0\r\n");
        makeFolder(QStringLiteral("other"), "[General]\r\noutils_eleve=oui\r\n");
    }
    // Runs before each test and each data row. Error boxes go to the list instead of the screen,
    // where a box would wait for someone to close it.
    void init() {
        errors_.clear();
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    void cleanup() {
        // The presenter is put back before the check, because a failing QVERIFY2 returns at once
        // and would otherwise leave the lambda installed. The test's own station is a local and is
        // already gone here, so errors raised while it closes count too.
        ui::setErrorPresenter({});
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    // The tools sit in the bar's free stretch, right of its left group and
    // clear of its right-hand buttons, in the order of their keys; hidden
    // where the stretch is too narrow, or when the settings file says "0".
    // Where they do not fit, the overflow button after them holds them in
    // its menu; at 640x480 not even that button fits.
    void toolsInTheBar_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("overflow");
        QTest::newRow("1024x768") << "plain" << QSize(1024, 768) << true << false;
        QTest::newRow("1920x1080") << "plain" << QSize(1920, 1080) << true << false;
        QTest::newRow("800x600") << "plain" << QSize(800, 600) << false << true;
        QTest::newRow("640x480") << "plain" << QSize(640, 480) << false << false;
        // Same screen as the first row, where the tools fit, so only the setting can be what hides
        // them. The overflow button must stay hidden too, since there is nothing to offer in its
        // menu.
        QTest::newRow("outils_eleve=0") << "off" << QSize(1024, 768) << false << false;
        QTest::newRow("other values count as 1") << "other" << QSize(1024, 768) << true << false;
    }
    void toolsInTheBar() {
        QFETCH(QString, folder);
        QFETCH(QSize, screen);
        QFETCH(bool, shown);
        QFETCH(bool, overflow);
        const Station s = startStationIn(folder_.filePath(folder), screen);
        TPlayerForm& f = *s.form;
        const QList<QWidget*> tools = {
            findControl<widgets::SpeedButton>(f, "slowerButton"),
            findControl<widgets::Label>(f, "speedText"),
            findControl<widgets::SpeedButton>(f, "fasterButton"),
            findControl<widgets::Bevel>(f, "toolSeparator"),
            findControl<widgets::SpeedButton>(f, "previousSentenceButton"),
            findControl<widgets::SpeedButton>(f, "nextSentenceButton"),
            findControl<widgets::SpeedButton>(f, "repeatButton"),
            findControl<widgets::SpeedButton>(f, "loopButton")};
        // From here `x` is the right edge of whatever stands before the next tool. Starting at the
        // end of Bevel3 and moving on after each tool, it proves both the order and that no two
        // overlap.
        int x = findControl<widgets::Bevel>(f, "Bevel3")->x() +
                findControl<widgets::Bevel>(f, "Bevel3")->width();
        for (QWidget* w : tools) {
            QCOMPARE(w->parentWidget(), findControl<widgets::Panel>(f, "Panel2"));
            // isHidden rather than isVisible: the form is not shown in this test, and a child of
            // an unshown window is never visible, whatever its own state. The position check below
            // runs for hidden tools as well, so their order must hold there too.
            QCOMPARE(!w->isHidden(), shown);
            QVERIFY2(w->x() >= x, qPrintable(w->objectName()));
            x = w->x() + w->width();
        }
        // Only shown tools must end before Binfos; hidden ones are not held to that limit.
        if (shown) QVERIFY(x <= findControl<widgets::SpeedButton>(f, "Binfos")->x());
        QCOMPARE(findControl<widgets::Label>(f, "speedText")->text(), QStringLiteral("100\u00a0%"));
        auto* more = findControl<widgets::SpeedButton>(f, "toolOverflow");
        QCOMPARE(!more->isHidden(), overflow);
        if (overflow) {
            QVERIFY(more->x() >= findControl<widgets::Bevel>(f, "Bevel3")->x() + 9);
            // QRect::right() is x + width - 1, the last pixel inside the button, so the strict
            // comparison still lets the two buttons touch.
            QVERIFY(more->geometry().right() < findControl<widgets::SpeedButton>(f, "Binfos")->x());
        }
    }

    // Which tools the bar places, and where the overflow button goes.
    void toolFit_data() {
        using player::ToolSlot;
        using Slots = std::vector<ToolSlot>;
        // The row at 1024x768: speed, |, four buttons, |, the voice, the dictation.
        const Slots all = {{86},      {9, true}, {25}, {25}, {25}, {25},
                           {9, true}, {25},      {25}, {25}, {52}};
        QTest::addColumn<Slots>("slots");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("overflowX");
        // Here the row starts at 284 and the first six slots take 86 + 9 + 4 × 25 = 195 pixels,
        // ending at 479. An overflowX of -1 means no overflow button.
        QTest::newRow("all fit") << Slots(all.begin(), all.begin() + 6) << 568 << 6 << -1;
        // The limit is inclusive: a row that ends at 479 fits a right edge of 479, and no room is
        // kept for an overflow button that is not needed.
        QTest::newRow("all fit exactly") << Slots(all.begin(), all.begin() + 6) << 479 << 6 << -1;
        // With 478 the sixth slot no longer fits. Five slots end at 284 + 170 = 454, where the
        // overflow button goes, and it ends at 472.
        QTest::newRow("one pixel short: the last goes")
            << Slots(all.begin(), all.begin() + 6) << 478 << 5 << 454;
        // All eleven slots would end at 615, past 568. Nine end at 538 and leave room for the
        // button, up to 556; with a tenth the button would end at 581.
        QTest::newRow("1024x768 with a microphone and a dictation") << all << 568 << 9 << 538;
        // Two slots and the button would fit, ending at 379 + 18 = 397, but the second slot is a
        // separator. It is dropped as well, leaving one tool and the button at 284 + 86 = 370.
        QTest::newRow("a separator never ends the row")
            << Slots(all.begin(), all.begin() + 6) << 407 << 1 << 370;
        // The first slot alone would end at 370, past 344. The button takes the row's start
        // instead and ends at 302.
        QTest::newRow("800x600: only the overflow button") << all << 344 << 0 << 284;
        // The button would end at 302, two pixels past the right edge, so neither tools nor button
        // are placed.
        QTest::newRow("640x480: not even that") << all << 300 << 0 << -1;
        // An empty row gets no overflow button, as there would be nothing in its menu.
        QTest::newRow("no tool") << Slots{} << 300 << 0 << -1;
    }
    void toolFit() {
        using Slots = std::vector<player::ToolSlot>;
        QFETCH(Slots, slots);
        QFETCH(int, right);
        QFETCH(int, shown);
        QFETCH(int, overflowX);
        // 284 is the left edge of the stretch and 18 the width of the overflow button; the
        // expected values in the data rows are worked out from these two.
        const player::ToolFit fit = player::fitTools(slots, 284, right, 18);
        QCOMPARE(fit.shown, shown);
        QCOMPARE(fit.overflowX, overflowX);
        // Checks the button's whole width against the edge, separately from the exact position
        // above.
        if (overflowX >= 0) QVERIFY(fit.overflowX + 18 <= right);
    }

    // At 800x600 every tool is in the overflow button's menu, in the bar's
    // order, each naming its key, and each does what its button does.
    void overflowMenuAt800x600() {
        const Station s = startStationIn(folder_.filePath(QStringLiteral("plain")), {800, 600});
        TPlayerForm& f = *s.form;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f, 5000));
        QTest::mouseClick(findControl<widgets::SpeedButton>(f, "toolOverflow"), Qt::LeftButton);
        // The condition below looks the menu up again at each poll and tests the pointer before
        // using it, so a menu that appears a little after the click is still found.
        QMenu* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = f.findChild<QMenu*>(QStringLiteral("toolOverflowMenu"))) &&
                                     menu->isVisible(),
                                 5000);
        QStringList texts;
        // The bar's separator has no entry here, and the speed text becomes the "Vitesse normale"
        // entry, which also shows the current speed. The indexes used further down count in this
        // list: 0 is slower, 5 the pause after each sentence.
        for (QAction* a : menu->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{u"Plus lent (-)"_qs, u"Vitesse normale (=) : 100\u00a0%"_qs,
                                     u"Plus rapide (+)"_qs, u"Phrase précédente (Ctrl+Gauche)"_qs,
                                     u"Phrase suivante (Ctrl+Droite)"_qs,
                                     u"Pause après chaque phrase (A)"_qs, u"Boucle A-B (L)"_qs}));
        QVERIFY(menu->actions()[5]->isCheckable());
        // One step down from 100 gives 90. The label in the bar is hidden at this size but must
        // follow all the same.
        menu->actions()[0]->trigger();
        QCOMPARE(f.listening().speedPercent(), 90);
        QCOMPARE(findControl<widgets::Label>(f, "speedText")->text(), QStringLiteral("90\u00a0%"));
        menu->close();
    }

    void hintsNameTheKeys_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("slower") << "slowerButton"
                                << "Plus lent (-)";
        QTest::newRow("faster") << "fasterButton"
                                << "Plus rapide (+)";
        QTest::newRow("previous") << "previousSentenceButton"
                                  << "Phrase précédente (Ctrl+Gauche)";
        QTest::newRow("next") << "nextSentenceButton"
                              << "Phrase suivante (Ctrl+Droite)";
        QTest::newRow("repeat") << "repeatButton"
                                << "Pause après chaque phrase (A)";
        QTest::newRow("loop") << "loopButton"
                              << "Boucle A-B (L)";
    }
    void hintsNameTheKeys() {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        const Station s = startStationIn(folder_.filePath(QStringLiteral("plain")));
        auto* button = s.form->findChild<widgets::SpeedButton*>(name);
        // The name comes from the data row, so a misspelt or renamed button must end the test
        // here, before the pointer is used.
        QVERIFY(button);
        QCOMPARE(button->toolTip(), hint);
        QVERIFY(!button->glyph().isNull());
    }

    // The speed buttons step by ten points and show the speed; each stops
    // at its end of the range.
    void speedButtons() {
        const Station s = startStationIn(folder_.filePath(QStringLiteral("plain")));
        TPlayerForm& f = *s.form;
        findControl<widgets::SpeedButton>(f, "slowerButton")->click();
        QCOMPARE(last(s), QStringLiteral("SetSpeed(90)"));
        QCOMPARE(findControl<widgets::Label>(f, "speedText")->text(), QStringLiteral("90\u00a0%"));
        // From 90, four clicks reach 50; the last two find the button at its end and must change
        // nothing.
        for (int i = 0; i < 6; ++i)
            findControl<widgets::SpeedButton>(f, "slowerButton")->click();
        QCOMPARE(f.listening().speedPercent(), 50);
        QVERIFY(!findControl<widgets::SpeedButton>(f, "slowerButton")->isEnabled());
        // Back to 100 through the key's route rather than a button, which shows that the label
        // follows that route as well.
        f.stationKey(KeyAction::NormalSpeed);
        QCOMPARE(findControl<widgets::Label>(f, "speedText")->text(), QStringLiteral("100\u00a0%"));
        // Five steps of ten from 100 land exactly on 150, the upper end.
        for (int i = 0; i < 5; ++i)
            findControl<widgets::SpeedButton>(f, "fasterButton")->click();
        QCOMPARE(last(s), QStringLiteral("SetSpeed(150)"));
        QVERIFY(!findControl<widgets::SpeedButton>(f, "fasterButton")->isEnabled());
        // The slower button was disabled at 50, so this also shows that leaving the end of the
        // range enables it again.
        QVERIFY(findControl<widgets::SpeedButton>(f, "slowerButton")->isEnabled());
    }

    // Previous / replay and next, from where playback is heard.
    void sentenceSteps_data() {
        QTest::addColumn<double>("heard");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("sent");
        // The sentences start at 0, 2 and 5 s. At 3 s playback is a full second into the second
        // one, so the step goes to that sentence's own start.
        QTest::newRow("replay: 1 s into the second") << 3.0 << false << seekTo(2);
        // Only 0.3 s into the second sentence, the same step goes to the one before it.
        QTest::newRow("previous: early in the second") << 2.3 << false << seekTo(0);
        // There is no sentence before the first, so an early step goes back to its start instead
        // of doing nothing.
        QTest::newRow("replay in the first") << 0.2 << false << seekTo(0);
        QTest::newRow("next from the first") << 0.2 << true << seekTo(2);
        QTest::newRow("next from the second") << 4.9 << true << seekTo(5);
        // An empty string stands for "no command expected".
        QTest::newRow("no next in the last") << 7.0 << true << QString();
    }
    void sentenceSteps() {
        QFETCH(double, heard);
        QFETCH(bool, forward);
        QFETCH(QString, sent);
        const Station s = playing(heard);
        // Starting the title has already sent commands, so "nothing sent" can only be shown by the
        // count staying the same.
        const qsizetype before = s.commands->size();
        s.form->stationKey(forward ? KeyAction::NextSentence : KeyAction::PreviousSentence);
        if (sent.isEmpty()) {
            QCOMPARE(s.commands->size(), before);
        } else {
            QCOMPARE(last(s), sent);
        }
    }

    void sentenceStepsNeedATitleAndItsSentences() {
        const Station s = startStationIn(folder_.filePath(QStringLiteral("plain")));
        s.form->stationKey(KeyAction::NextSentence);
        // Looks for seeks only, because opening the station may send other commands that do not
        // matter here.
        QVERIFY(s.commands->filter(QStringLiteral("InputSeek")).isEmpty());
        // Playing, the sentences not yet found: nothing either.
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(0);
        s.form->ListeDblClick();
        hear(s, 3);
        s.form->stationKey(KeyAction::PreviousSentence);
        QVERIFY(s.commands->filter(QStringLiteral("InputSeek")).isEmpty());
    }

    // At the end of a sentence playback pauses by itself, for 1.5 times its
    // The wait and the microphone's level are plain to see on the smallest
    // screens: "À toi !" and a bar of more than 6 pixels, over the list's
    // heading, clear of play, stop and the list.
    void waitAndLevelArePlain_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void waitAndLevelArePlain() {
        QFETCH(QSize, screen);
        const Station s = startStationIn(folder_.filePath(QStringLiteral("plain")), screen);
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        // These are the controls that neither mark may cover: play, stop and the list of titles.
        const QWidget* play = findControl<widgets::SpeedButton>(*s.form, "LecturePiste");
        const QWidget* stop = findControl<widgets::SpeedButton>(*s.form, "ArretPiste");
        const QWidget* list = findControl<widgets::ListBox>(*s.form, "ListeTitres");
        for (const char* name : {"repeatMark", "voiceLevel"}) {
            auto* mark = findControl<widgets::FillMark>(*s.form, name);
            QVERIFY(!mark->caption().isEmpty());
            QVERIFY2(mark->height() >= widgets::FillMark::kCaptionedBarHeight, name);
            QVERIFY(widgets::FillMark::kCaptionedBarHeight >= 6);
            // The mark's corner is mapped into the form's coordinates first, since its own
            // geometry is relative to its parent, which need not be the form.
            QVERIFY(
                s.form->rect().contains(QRect(mark->mapTo(s.form.get(), QPoint()), mark->size())));
            for (const QWidget* control : {play, stop, list})
                QVERIFY2(!mark->geometry().intersects(control->geometry()), name);
        }
        QCOMPARE(findControl<widgets::FillMark>(*s.form, "repeatMark")->caption(), u"À toi !"_qs);
        // Shown, it paints its caption's colour where the heading was.
        auto* wait = findControl<widgets::FillMark>(*s.form, "repeatMark");
        // The mark is set and shown by hand, without a real wait, so that its painting can be
        // checked on its own.
        wait->setFraction(0.5);
        wait->show();
        const QImage shot = wait->grab().toImage();
        bool captionPainted = false;
        // One pixel of exactly the caption's colour in the left third is enough. Smoothed edges of
        // the letters blend with the background and would not match, so the search goes on until
        // it meets a fully covered pixel.
        for (int x = 0; x < shot.width() / 3 && !captionPainted; ++x)
            for (int y = 0; y < shot.height() && !captionPainted; ++y)
                captionPainted = shot.pixelColor(x, y) == QColor(128, 0, 0);
        QVERIFY(captionPainted);
    }

    // length (at least 1.5 s), showing the wait, then goes on.
    void pauseAfterEachSentence() {
        // The first sentence lasts 0.6 s, and 1.5 × 0.6 = 0.9 s is under the least wait, so this
        // pause lasts 1.5 s.
        const Station s = playing(0.1, {0, at(0.6), at(5)});
        TPlayerForm& f = *s.form;
        f.stationKey(KeyAction::RepeatPause);
        QVERIFY(f.listening().repeatPauseOn());
        QVERIFY(findControl<widgets::SpeedButton>(f, "repeatButton")->isChecked());
        hear(s, 0.4);
        QVERIFY(!f.listening().waitingForRepeat());
        hear(s, 0.66); // the first sentence (0.6 s) has ended
        QCOMPARE(last(s), QStringLiteral("Pause"));
        QVERIFY(f.listening().waitingForRepeat());
        QCOMPARE(f.listening().state(), TPlayerForm::PlayState::Paused);
        QVERIFY(findControl<widgets::FillMark>(f, "repeatMark")->isVisible() || !f.isVisible());
        // The form is not shown in this test, so the mark's own hidden flag is what tells whether
        // it was called up.
        QVERIFY(!findControl<widgets::FillMark>(f, "repeatMark")->isHidden());
        QTest::qWait(700);
        QVERIFY(f.listening().waitingForRepeat());
        // 0.7 s of a 1.5 s wait is about 0.47. The wide bounds, 0.45 to 1.05 s, leave room for a
        // timer that fires late.
        QVERIFY(findControl<widgets::FillMark>(f, "repeatMark")->fraction() > 0.3 &&
                findControl<widgets::FillMark>(f, "repeatMark")->fraction() < 0.7);
        // About 0.8 s of the wait is left; the longer timeout only serves a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!f.listening().waitingForRepeat(), 3000);
        QCOMPARE(last(s), QStringLiteral("Play"));
        QCOMPARE(f.listening().state(), TPlayerForm::PlayState::Playing);
        QVERIFY(findControl<widgets::FillMark>(f, "repeatMark")->isHidden());
        // The next sentence end pauses again; play/pause goes on at once.
        hear(s, 3.0);
        // Passes the sentence start at 5 s. The sentence just ended ran 4.4 s, so its wait would
        // last 6.6 s, and the click below surely comes while it is still running.
        hear(s, 5.05);
        QVERIFY(f.listening().waitingForRepeat());
        f.LecturePisteClick();
        QVERIFY(!f.listening().waitingForRepeat());
        QCOMPARE(last(s), QStringLiteral("Play"));
        QCOMPARE(f.listening().state(), TPlayerForm::PlayState::Playing);
        // Off again: no more pauses.
        f.stationKey(KeyAction::RepeatPause);
        hear(s, 9.0);
        QVERIFY(!f.listening().waitingForRepeat());
        QVERIFY(!findControl<widgets::SpeedButton>(f, "repeatButton")->isChecked());
    }

    // 1.5 times the sentence as heard, at least 1.5 s.
    void pauseLength_data() {
        QTest::addColumn<double>("sentence");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("wait");
        // 1.5 × 0.6 s is only 900 ms, so the least wait of 1500 ms applies.
        QTest::newRow("short: the least") << 0.6 << 100 << 1500;
        QTest::newRow("2 s") << 2.0 << 100 << 3000;
        // At half speed the 2 s of sound take 4 s to hear, and 1.5 × 4 s is 6 s.
        QTest::newRow("2 s at 50 %") << 2.0 << 50 << 6000;
        // Heard in 2 / 1.5 = 1.33 s, hence 2 s of wait.
        QTest::newRow("2 s at 150 %") << 2.0 << 150 << 2000;
    }
    void pauseLength() {
        QFETCH(double, sentence);
        QFETCH(int, speed);
        QFETCH(int, wait);
        const Station s = playing(0.1, {0, at(sentence), at(8)});
        TPlayerForm& f = *s.form;
        // Each key press moves the speed by ten points and stops at 50 and 150. A data row needs a
        // multiple of ten in that range: a value outside it would keep one of these loops running
        // for ever.
        while (f.listening().speedPercent() > speed)
            f.stationKey(KeyAction::Slower);
        while (f.listening().speedPercent() < speed)
            f.stationKey(KeyAction::Faster);
        f.stationKey(KeyAction::RepeatPause);
        // Two reports close to each other, just before and just after the sentence's end, look
        // like ordinary playback and not like a jump.
        hear(s, sentence - 0.1);
        hear(s, sentence + 0.05);
        QVERIFY(f.listening().waitingForRepeat());
        // Two milliseconds of slack allow for rounding between samples and milliseconds.
        QVERIFY2(std::abs(f.listening().repeatWaitMs() - wait) <= 2,
                 qPrintable(QString::number(f.listening().repeatWaitMs())));
    }

    // A jump (slider, 5 s keys, another title, a stop) is no sentence heard
    // to its end; a stop during the wait ends it without playing.
    void jumpsDoNotPause() {
        const Station s = playing(0.1);
        TPlayerForm& f = *s.form;
        f.stationKey(KeyAction::RepeatPause);
        // From 0.1 s the five-second key leads to 5.1 s, past the starts at 2 and 5 s. Neither may
        // count as a sentence heard to its end.
        f.stationKey(KeyAction::Ahead);
        hear(s, 5.1);
        QVERIFY(!f.listening().waitingForRepeat());
        hear(s, 7.0);
        hear(s, 1.0); // wound back by the player
        f.stationKey(KeyAction::Back);
        // After the jumps, playback runs on over the start at 2 s, and this time it must pause: a
        // jump is passed over without turning the pauses off.
        hear(s, 1.9);
        hear(s, 2.1);
        QVERIFY(f.listening().waitingForRepeat());
        // Stopping during the wait must end it as a stop, with no Play following.
        f.ArretPisteClick();
        QVERIFY(!f.listening().waitingForRepeat());
        QTest::qWait(200);
        QCOMPARE(last(s), QStringLiteral("Stop"));
    }

    // The first press marks A, the second B; from B playback goes back to A
    // until a third press clears the loop. A and B show on the track.
    void abLoop() {
        const Station s = playing(1.0);
        TPlayerForm& f = *s.form;
        widgets::TrackMarks* marks = findControl<widgets::TrackMarks>(f, "loopMarks");
        QVERIFY(marks);
        QVERIFY(marks->isHidden());
        f.stationKey(KeyAction::Loop);
        QVERIFY(findControl<widgets::SpeedButton>(f, "loopButton")->isChecked());
        QVERIFY(!marks->isHidden());
        // The marks are fractions of the title's length: A at 1 s of ten is 0.1, and B at 3 s is
        // 0.3.
        QCOMPARE(*marks->a(), 0.1);
        QVERIFY(!marks->b());
        hear(s, 3.0);
        f.stationKey(KeyAction::Loop);
        QCOMPARE(*marks->b(), 0.3);
        hear(s, 2.9);
        QVERIFY(s.commands->filter(QStringLiteral("InputSeek")).isEmpty()); // not before B
        // Reports come at intervals, so B is found by being passed, not met exactly: 3.05 s is the
        // first report beyond 3 s and sends playback back to A.
        hear(s, 3.05);
        QCOMPARE(last(s), seekTo(1.0));
        // The report that follows the seek, placing playback at A again.
        hear(s, 1.0);
        f.stationKey(KeyAction::Loop);
        QVERIFY(!findControl<widgets::SpeedButton>(f, "loopButton")->isChecked());
        QVERIFY(marks->isHidden());
        // Passing the old B once more must send no seek now that the loop is cleared. The last
        // command alone could not show this, as a second seek would read the same; the count of
        // one does.
        hear(s, 3.1);
        QCOMPARE(last(s), seekTo(1.0)); // nothing more sent
        QCOMPARE(s.commands->filter(QStringLiteral("InputSeek")).size(), 1);
        // A new title clears a loop.
        f.stationKey(KeyAction::Loop);
        // Only A is marked at this point, so a loop that is half set must be cleared by a new
        // title as well.
        findControl<widgets::ListBox>(f, "ListeTitres")->setCurrentRow(1);
        f.ListeDblClick();
        QCOMPARE(f.listening().abLoop().stage(), learner::AbLoop::Stage::Off);
        QVERIFY(marks->isHidden());
    }

    // A cue clicked in the transcript plays from there, in every state.
    void playFromACue_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("sent");
        // While playing, the seek alone is enough; a Play would be superfluous.
        QTest::newRow("playing") << "playing" << QStringList{seekTo(2.5)};
        // The seek comes before Play, so nothing is heard from the old place first.
        QTest::newRow("paused") << "paused" << QStringList{seekTo(2.5), QStringLiteral("Play")};
        QTest::newRow("waiting after a sentence")
            << "waiting" << QStringList{seekTo(2.5), QStringLiteral("Play")};
    }
    void playFromACue() {
        QFETCH(QString, state);
        QFETCH(QStringList, sent);
        // The first sentence ends at 1.2 s, shortly after the starting position, so the "waiting"
        // row can reach its wait with two close reports.
        const Station s = playing(1.0, {0, at(1.2), at(5)});
        TPlayerForm& f = *s.form;
        if (state == QLatin1String("paused")) f.LecturePisteClick();
        if (state == QLatin1String("waiting")) {
            f.stationKey(KeyAction::RepeatPause);
            hear(s, 1.1);
            hear(s, 1.25);
            QVERIFY(f.listening().waitingForRepeat());
        }
        // Taken after the state is set up, so that only the commands sent by the cue are compared.
        const qsizetype before = s.commands->size();
        f.seekToMs(2500);
        QCOMPARE(s.commands->mid(before), sent);
        QCOMPARE(f.listening().state(), TPlayerForm::PlayState::Playing);
        QVERIFY(!f.listening().waitingForRepeat());
    }
    // The open's answer, already sent when a gesture's handler ends, is taken
    // there: Play follows the open without waiting for the event loop, and
    // after whatever the gesture set for it (the cue's place).
    void gesturesTakeTheOpensAnswer_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("sent");
        const QStringList play{QStringLiteral("Play")};
        QTest::newRow("title clicked") << "click" << play;
        QTest::newRow("Entrée") << "enter" << play;
        QTest::newRow("play button") << "button" << play;
        QTest::newRow("cue clicked")
            << "cue" << QStringList{QStringLiteral("SeekBy(2500)"), QStringLiteral("Play")};
    }
    void gesturesTakeTheOpensAnswer() {
        QFETCH(QString, gesture);
        QFETCH(QStringList, sent);
        const Station s = startStationIn(folder_.filePath(QStringLiteral("plain")));
        TPlayerForm& f = *s.form;
        auto* list = findControl<widgets::ListBox>(f, "ListeTitres");
        bool answered = false;
        // Plays the part of an open whose answer is already there when the form asks for it. Calls
        // before any InputOpen are ignored, and the answer is given once; the flag is set before
        // the signal so that a call made from inside its handlers does not answer again.
        s.audio->onTakePending = [&] {
            const qsizetype open =
                s.commands->lastIndexOf(QRegularExpression(QStringLiteral("InputOpen.*")));
            if (open < 0 || answered) return;
            answered = true;
            Q_EMIT s.audio->NotifyInputState(audio::InputState::Open);
        };
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const qsizetype before = s.commands->size();
        if (gesture == QLatin1String("click")) {
            // The rectangle of a list line is in the viewport's coordinates, so the click must go
            // to the viewport and not to the list itself.
            const QRect line = list->visualItemRect(list->item(1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        } else if (gesture == QLatin1String("enter")) {
            list->setCurrentRow(1);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        } else if (gesture == QLatin1String("button")) {
            QTest::mouseClick(findControl<widgets::SpeedButton>(f, "LecturePiste"), Qt::LeftButton);
        } else {
            list->setCurrentRow(1);
            // Sends the transcript's signal directly, which spares the test from loading a
            // transcript and finding a cue in it. The place is in milliseconds.
            Q_EMIT f.findChild<player::Transcript*>()->seekRequested(2500);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(answered, qPrintable(s.commands->join(u' ')), 5000);
        const QStringList after = s.commands->mid(before);
        // Takes the last open after the gesture and compares everything behind it, so a missing,
        // repeated or reordered command fails. The pattern ends in ".*" because the list search
        // matches whole strings.
        const qsizetype open = after.lastIndexOf(QRegularExpression(QStringLiteral("InputOpen.*")));
        QVERIFY2(open >= 0, qPrintable(after.join(u' ')));
        QCOMPARE(after.mid(open + 1), sent);
    }

    void playFromACueWhenStopped() {
        const Station s = startStationIn(folder_.filePath(QStringLiteral("plain")));
        TPlayerForm& f = *s.form;
        findControl<widgets::ListBox>(f, "ListeTitres")->setCurrentRow(1);
        f.seekToMs(2500);
        // Nothing may follow the open until it is answered: the place asked for is kept until
        // then.
        QVERIFY(last(s).startsWith(QStringLiteral("InputOpen")));
        Q_EMIT s.audio->NotifyInputState(audio::InputState::Open);
        QCOMPARE(s.commands->mid(s.commands->size() - 2),
                 (QStringList{QStringLiteral("SeekBy(2500)"), QStringLiteral("Play")}));
        // Opened again by a click on a line: from its start.
        f.ListeDblClick();
        Q_EMIT s.audio->NotifyInputState(audio::InputState::Open);
        QCOMPARE(last(s), QStringLiteral("Play"));
        // Still the one from the cue: the kept place is used once and does not carry over to the
        // next open.
        QCOMPARE(s.commands->filter(QStringLiteral("SeekBy")).size(), 1);
    }

    // "0" gives the plain station: no tool keys, the playback keys stay.
    void toolsOff() {
        const Station s = startStationIn(folder_.filePath(QStringLiteral("off")));
        TPlayerForm& f = *s.form;
        QVERIFY(!f.toolsEnabled());
        findControl<widgets::ListBox>(f, "ListeTitres")->setCurrentRow(0);
        f.ListeDblClick();
        // With a title playing and its sentences known, the keys below would have something to act
        // on, so their silence comes from the setting and not from a lack of sentences.
        Q_EMIT s.audio->NotifySentences({0, at(2)}, kRate);
        hear(s, 3);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f, 5000));
        const qsizetype before = s.commands->size();
        for (int key : {int(Qt::Key_Minus), int(Qt::Key_A), int(Qt::Key_L)})
            QTest::keyClick(findControl<widgets::ListBox>(f, "ListeTitres"), Qt::Key(key));
        QTest::keyClick(findControl<widgets::ListBox>(f, "ListeTitres"), Qt::Key_Left,
                        Qt::ControlModifier);
        QCOMPARE(s.commands->size(), before);
        // The space bar must still work, which also proves that key presses sent to the list reach
        // the station at all.
        QTest::keyClick(findControl<widgets::ListBox>(f, "ListeTitres"), Qt::Key_Space);
        QCOMPARE(last(s), QStringLiteral("Pause"));
    }

    // An album's own page reached by a link selects its line, without
    // playing: play then plays what the page shows.
    void listFollowsThePage() {
        const Station s = startStationIn(folder_.filePath(QStringLiteral("plain")));
        TPlayerForm& f = *s.form;
        // No line is selected at the start, so the selection that follows can only come from the
        // page.
        QCOMPARE(findControl<widgets::ListBox>(f, "ListeTitres")->currentRow(), -1);
        f.AfficherPage(f.albums()[1].page);
        QTRY_COMPARE_WITH_TIMEOUT(findControl<widgets::ListBox>(f, "ListeTitres")->currentRow(), 1,
                                  kPageWait);
        // Selecting the line must not open the title; that waits for play.
        QVERIFY(s.commands->filter(QStringLiteral("InputOpen")).isEmpty());
        f.LecturePisteClick();
        QVERIFY(last(s).startsWith(QStringLiteral("InputOpen")));
        QVERIFY(last(s).contains(QStringLiteral("Two.mp3")));
        // A page that is no album's leaves the line alone.
        f.BAGClick();
        // There is no change to poll for here, so the test gives the new page a moment before
        // checking that the line has stayed.
        QTest::qWait(300);
        QCOMPARE(findControl<widgets::ListBox>(f, "ListeTitres")->currentRow(), 1);
    }
};

int main(int argc, char* argv[]) {
    // A main of its own instead of QTEST_MAIN, because this must come before the application
    // object: Qt reads the attribute when QApplication is built, and Qt WebEngine relies on shared
    // OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication app(argc, argv);
    TestLearnerTools test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_learnertools.moc"
