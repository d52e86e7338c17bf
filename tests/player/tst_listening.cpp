// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"
#include "Station.h"
#include "audio/ErrorCodes.h"
#include "player/PageRendering.h"
#include "ui/ErrorBox.h"
#include "ui/PupilMessage.h"
#include "widgets/ImageBox.h"
#include "widgets/ListBox.h"
#include "widgets/Slider.h"
#include "widgets/SpeedButton.h"
#include "widgets/StaticText.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Checks the listening controls of the form from the outside: what the pupil does to the list and
// buttons goes in, and the commands sent to the audio player, the play state, the texts, pictures
// and pages come out. Each test starts its own station, most bring it to a play state with
// reach(), then make a gesture or emit one of the player's signals and compare the recorded
// commands in order. The player's answers are emitted by hand, so a test decides when an input
// opens, a stream ends or a command is refused. Play states are plain numbers in the tables: 0
// stopped, 1 playing, 2 paused.
enum Gesture { Title, PlayPause, Stop };

} // namespace

// Qt Test runs the private slots in order of declaration. A slot whose name ends in _data fills
// the table for the slot of the same name, which then runs once per row.
class TestListening : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Set once in initTestCase, from folder_, whose directory is removed when the test object is
    // destroyed.
    QString root_;
    // Filled through ui::setErrorPresenter, a different path from boxes_ and pupil_, which the
    // form's own message presenter fills.
    QStringList errors_;
    // One "title|details" string per box, so a single comparison covers both, as in "Erreur|Cannot
    // Play Stream (error 2)".
    QStringList boxes_;
    QStringList pupil_; // what the pupil reads of each box

    // The replaced presenter records messages where a modal box would hold up the test. Commands
    // are cleared last, so a test sees only what its own actions send.
    Station start() {
        Station s = startStationIn(root_);
        s.form->setMessagePresenter([this](const QString& title, const ui::PupilMessage& message) {
            boxes_ << title + u'|' + message.details;
            pupil_ << message.text;
        });
        s.commands->clear();
        return s;
    }
    QString one() const { return root_ + QStringLiteral("/01 One/One.mp3"); }
    QString two() const { return root_ + QStringLiteral("/02 Two/Two.MP3"); }
    QString onePage() const { return root_ + QStringLiteral("/01 One/index.htm"); }

    // Brings the station to a play state by the pupil's own gestures.
    static void reach(const Station& s, int state) {
        // The steps add up: state 2 first passes through 1, by opening the first album, then
        // pauses it with the play button's handler. State 0 only selects the line, so it relies on
        // the station being stopped already. No player signal is emitted here, so the play state
        // follows from the gestures alone.
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(0);
        if (state >= 1) s.form->ListeDblClick();
        if (state == 2) s.form->LecturePisteClick();
        // Drops the InputOpen and Pause that the setup itself sent.
        s.commands->clear();
    }

private Q_SLOTS:
    // Builds the course once for all tests. The sound files hold only "x", which is enough because
    // the tests look at commands and never at decoded sound.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        root_ = folder_.path();
        writeFile(root_, QStringLiteral("01 One/One.mp3"), "x");
        writeFile(root_, QStringLiteral("01 One/index.htm"), page("ONE"));
        // This album has no index.htm, and its extension is in capitals; theRealFileIsOpened
        // depends on both.
        writeFile(root_, QStringLiteral("02 Two/Two.MP3"), "x");
    }
    // Runs before each table row as well as each plain test, so no row sees the messages of the
    // one before.
    void init() {
        errors_.clear();
        boxes_.clear();
        pupil_.clear();
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    // Runs even after a failed check. The presenter set in init() captures this object, so it is
    // taken out again between tests.
    void cleanup() { ui::setErrorPresenter({}); }

    // Crosses the three play states with the three gestures, nine rows in all. "reset" tells
    // whether the duration goes back to zero, "page" whether the album's own page is brought up.
    void playStateTable_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("gesture");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("page");
        const QString open = QStringLiteral("InputOpen(@)");
        // A title chosen while another is playing or paused needs all three commands at once. From
        // stopped, InputOpen goes alone, and Play follows when the player reports the input open,
        // as inputOpenPlays checks.
        const QStringList reopen{QStringLiteral("Stop"), open, QStringLiteral("Play")};
        QTest::newRow("stopped, title")
            << 0 << int(Title) << QStringList{open} << 1 << false << true;
        QTest::newRow("playing, title") << 1 << int(Title) << reopen << 1 << true << true;
        QTest::newRow("paused, title") << 2 << int(Title) << reopen << 1 << true << true;
        // Play opens the selected album but leaves the article page alone, unlike a title gesture.
        // Where no line is selected it does show the page; see playWithNothingChosen.
        QTest::newRow("stopped, play")
            << 0 << int(PlayPause) << QStringList{open} << 1 << false << false;
        QTest::newRow("playing, pause")
            << 1 << int(PlayPause) << QStringList{QStringLiteral("Pause")} << 2 << false << false;
        QTest::newRow("paused, play")
            << 2 << int(PlayPause) << QStringList{QStringLiteral("Play")} << 1 << false << false;
        // Stop is sent from every state, stopped included, and resets the duration each time.
        for (int state : {0, 1, 2})
            QTest::addRow("state %d, stop", state)
                << state << int(Stop) << QStringList{QStringLiteral("Stop")} << 0 << true << false;
    }
    void playStateTable() {
        QFETCH(int, state);
        QFETCH(int, gesture);
        QFETCH(QStringList, commands);
        QFETCH(int, after);
        QFETCH(bool, reset);
        QFETCH(bool, page);
        const Station s = start();
        reach(s, state);
        // Confirms the starting point, so that a wrong setup is not mistaken for a wrong gesture.
        QCOMPARE(int(s.form->listening().state()), state);
        // Read after reach(), whose double click may already have changed the page.
        const QString before = s.form->articlePage();
        // A time set by hand, so that a reset to 00:00:00 can be told from a text left alone.
        findControl<widgets::StaticText>(*s.form, "DurationText")
            ->setText(QStringLiteral("00:12:34"));
        switch (Gesture(gesture)) {
        case Title:
            s.form->ListeDblClick();
            break;
        case PlayPause:
            QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "LecturePiste"),
                              Qt::LeftButton);
            break;
        case Stop:
            QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "ArretPiste"),
                              Qt::LeftButton);
            break;
        }
        // Puts the real path in place of "@": "InputOpen(@)" becomes InputOpen with the full path
        // of One.mp3. QFETCH gave a local copy, so the table row is not altered.
        commands.replaceInStrings(QStringLiteral("@"), one());
        QCOMPARE(*s.commands, commands);
        QCOMPARE(int(s.form->listening().state()), after);
        QCOMPARE(findControl<widgets::StaticText>(*s.form, "DurationText")->text(),
                 reset ? QStringLiteral("00:00:00") : QStringLiteral("00:12:34"));
        QCOMPARE(s.form->articlePage(), page ? onePage() : before);
        QVERIFY(errors_.isEmpty());
    }

    void nothingSelectedNothingDone() {
        const Station s = start();
        // Row -1 leaves the list with no current item, and the title gesture must then send
        // nothing and stay stopped.
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(-1);
        s.form->ListeDblClick();
        QVERIFY(s.commands->isEmpty());
        QCOMPARE(int(s.form->listening().state()), 0);
        // Stop has no guard: it is sent with nothing open.
        s.form->ArretPisteClick();
        QCOMPARE(*s.commands, QStringList{QStringLiteral("Stop")});
    }

    // Play with no line chosen (none current, or a current line that is not
    // selected, as the list is at start): the first album is chosen, shown
    // and played, as a click on its line does.
    void playWithNothingChosen_data() {
        QTest::addColumn<int>("current");
        QTest::newRow("no current line") << -1;
        QTest::newRow("first line current, not selected") << 0;
    }
    void playWithNothingChosen() {
        QFETCH(int, current);
        const Station s = start();
        auto* list = findControl<widgets::ListBox>(*s.form, "ListeTitres");
        list->clearSelection();
        // NoUpdate moves the current index without selecting it, which is how a line can be
        // current but not chosen. For -1 the model returns an invalid index, so there is no
        // current line at all.
        list->selectionModel()->setCurrentIndex(list->model()->index(current, 0),
                                                QItemSelectionModel::NoUpdate);
        QVERIFY(list->selectedItems().isEmpty());
        const QString before = s.form->articlePage();
        s.form->LecturePisteClick();
        QCOMPARE(*s.commands, QStringList{QStringLiteral("InputOpen(%1)").arg(one())});
        QCOMPARE(int(s.form->listening().state()), 1);
        // The line must become both current and selected, and be the only one selected.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().constFirst(), list->item(0));
        QCOMPARE(s.form->articlePage(), onePage());
        QVERIFY(errors_.isEmpty());
    }

    void theRealFileIsOpened() {
        const Station s = start();
        // Row 1 is the second album. The expected path keeps ".MP3" in capitals, so the name must
        // reach the player as it is on disk.
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(1);
        const QString before = s.form->articlePage();
        s.form->ListeDblClick();
        QCOMPARE(*s.commands, QStringList{QStringLiteral("InputOpen(%1)").arg(two())});
        // No page in that album: the current article page stays.
        QCOMPARE(s.form->articlePage(), before);
    }

    void listGestures() {
        const Station s = start();
        s.form->show();
        // Real mouse and key events need a window on screen, and the line's rectangle needs a list
        // that has been laid out.
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        auto* list = findControl<widgets::ListBox>(*s.form, "ListeTitres");
        // visualItemRect gives viewport coordinates, so the clicks go to the viewport and not to
        // the list itself.
        const QPoint first = list->visualItemRect(list->item(0)).center();
        const QString open = QStringLiteral("InputOpen(%1)").arg(one());
        // A click on a line, then on the same line again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        // Waits for the first click to be answered before the second is made, so that the second
        // finds the form playing.
        QTRY_COMPARE_WITH_TIMEOUT(*s.commands, QStringList{open}, 2000);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        // One InputOpen from the first click plus the three commands of a reopening make four;
        // mid(1) below skips the first.
        QTRY_COMPARE_WITH_TIMEOUT(s.commands->size(), 4, 2000);
        QCOMPARE(s.commands->mid(1),
                 (QStringList{QStringLiteral("Stop"), open, QStringLiteral("Play")}));
        // A selection by keyboard.
        s.commands->clear();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        // The first album is playing, so Down to the second gives Stop at index 0 and InputOpen at
        // index 1. value() returns an empty string while the list is still short, which lets the
        // wait poll it without going out of range.
        QTRY_COMPARE_WITH_TIMEOUT(s.commands->value(1), QStringLiteral("InputOpen(%1)").arg(two()),
                                  2000);
    }

    // A double click ends up as two title gestures: the first, from stopped, sends InputOpen
    // alone, and the second, now playing, sends Stop, InputOpen and Play. The form must finish in
    // the playing state with the right page.
    void doubleClickFromStopped() {
        const Station s = start();
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        auto* list = findControl<widgets::ListBox>(*s.form, "ListeTitres");
        const QPoint first = list->visualItemRect(list->item(0)).center();
        // What the window system delivers: press, release, press, double click, release.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, first);
        const QString open = QStringLiteral("InputOpen(%1)").arg(one());
        QTRY_COMPARE_WITH_TIMEOUT(
            *s.commands, (QStringList{open, QStringLiteral("Stop"), open, QStringLiteral("Play")}),
            2000);
        QCOMPARE(int(s.form->listening().state()), 1);
        QCOMPARE(s.form->articlePage(), onePage());
    }

    void inputOpenPlays_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("open") << 0 << QStringList{QStringLiteral("Play")};
        QTest::newRow("other") << 1 << QStringList{};
    }
    void inputOpenPlays() {
        QFETCH(int, state);
        QFETCH(QStringList, commands);
        const Station s = start();
        // Emitted on a fresh station with no gesture before it. The commands are compared with no
        // wait, so the answer must be sent during the emit itself.
        Q_EMIT s.audio->NotifyInputState(audio::InputState(state));
        QCOMPARE(*s.commands, commands);
    }

    void playerStateTable_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("glyph"); // the picture the button shows
        QTest::addColumn<bool>("reset");
        // The pair is a position and the length it is measured against, so 0 of 1 is the start of
        // any title, whatever its length.
        const QStringList rewind{QStringLiteral("InputSeek(0,1)")};
        QTest::newRow("stopped") << 0 << rewind << QStringLiteral("play") << true;
        QTest::newRow("playing") << 1 << QStringList{} << QStringLiteral("pause") << false;
        QTest::newRow("paused") << 2 << QStringList{} << QStringLiteral("play") << false;
        QTest::newRow("end of stream") << 3 << rewind << QStringLiteral("play") << true;
        // A value outside the handled states must change nothing: no command, same picture, same
        // duration.
        QTest::newRow("other") << 7 << QStringList{} << QStringLiteral("unchanged") << false;
    }
    void playerStateTable() {
        QFETCH(int, state);
        QFETCH(QStringList, commands);
        QFETCH(QString, glyph);
        QFETCH(bool, reset);
        const Station s = start();
        reach(s, 1);
        const QImage marker(3, 3, QImage::Format_RGB32);
        // A marker picture set by hand shows whether the event replaced the glyph or left it.
        findControl<widgets::SpeedButton>(*s.form, "LecturePiste")->setGlyph(marker);
        findControl<widgets::StaticText>(*s.form, "DurationText")
            ->setText(QStringLiteral("00:12:34"));
        Q_EMIT s.audio->NotifyPlayerState(audio::PlayerState(state));
        QCOMPARE(*s.commands, commands);
        // The button shows what a press would do: the play picture when stopped, paused or ended,
        // the pause picture while playing.
        const QImage expected =
            glyph == QLatin1String("play")
                ? findControl<widgets::ImageBox>(*s.form, "Imlecture")->picture()
            : glyph == QLatin1String("pause")
                ? findControl<widgets::ImageBox>(*s.form, "ImPause")->picture()
                : marker;
        QCOMPARE(findControl<widgets::SpeedButton>(*s.form, "LecturePiste")->glyph(), expected);
        QCOMPARE(findControl<widgets::StaticText>(*s.form, "DurationText")->text(),
                 reset ? QStringLiteral("00:00:00") : QStringLiteral("00:12:34"));
        // The player's events change the button and duration but not the pupil's play state. It
        // stays 1 even after the end of the stream, so the next press needs more than this state
        // to decide; see onePressAfterTheEnd.
        QCOMPARE(int(s.form->listening().state()), 1);
    }

    // Each refusal the pupil can meet: what the pupil reads, in plain French,
    // and the player's own text behind "Détails".
    void refusals_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("pupil");
        const QStringList unreadable{
            QStringLiteral("Ce son ne peut pas être lu. Préviens ton professeur.")};
        const QStringList noOutput{
            QStringLiteral("Aucun son ne peut sortir de l'ordinateur. Vérifie que le casque ou les "
                           "haut-parleurs sont branchés. Puis appuie sur lecture.")};
        // A negative code checks that the sign survives the qint16 and appears in the details.
        QTest::newRow("open refused")
            << 8 << -3 << QStringList{QStringLiteral("Erreur|Cannot Open Input (error -3)")}
            << unreadable;
        QTest::newRow("play refused")
            << 4 << 2 << QStringList{QStringLiteral("Erreur|Cannot Play Stream (error 2)")}
            << unreadable;
        // Same command as the row above, but this code changes the pupil's text, since the pupil
        // can act on a missing output. The details keep the usual form.
        QTest::newRow("play refused: no sound device")
            << 4 << int(audio::NoAudioDevice)
            << QStringList{QStringLiteral("Erreur|Cannot Play Stream (error 8)")} << noOutput;
        // A refused pause or seek shows no box at all.
        QTest::newRow("pause refused") << 5 << 1 << QStringList{} << QStringList{};
        QTest::newRow("seek refused") << 7 << 1 << QStringList{} << QStringList{};
    }
    void refusals() {
        QFETCH(int, command);
        QFETCH(int, code);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, pupil);
        const Station s = start();
        // No title was opened first, so a refused Play counts as a fault of its own here and is
        // shown.
        Q_EMIT s.audio->NotifyNack(audio::Command(command), qint16(code));
        QCOMPARE(boxes_, boxes);
        QCOMPARE(pupil_, pupil);
    }

    // The real box: modal, titled "Erreur", the pupil's text, and the
    // player's text only once "Détails" is pressed.
    void refusalBoxIsModalAndTitledErreur() {
        // Does not use start(), which would replace the presenter and keep the real box from
        // appearing.
        Station s = startStationIn(root_);
        QString title;
        QString text;
        QString details;
        bool detailsHidden = false;
        // The emit below does not return while the modal box is open, so this work is queued first
        // and runs inside the box's event loop. The captured locals stay alive because the test is
        // still waiting in that emit.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() != nullptr, 5000);
            QWidget* box = QApplication::activeModalWidget();
            title = box->windowTitle();
            for (auto* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty()) text = label->text();
            auto* shown = box->findChild<QPlainTextEdit*>();
            QVERIFY(shown);
            // Read before the button is pressed; afterwards the same widget must be visible.
            detailsHidden = shown->isHidden();
            QPushButton* more = nullptr;
            for (auto* button : box->findChildren<QPushButton*>())
                if (button->text() == u"Détails") more = button;
            QVERIFY(more);
            more->click();
            QVERIFY(shown->isVisible());
            details = shown->toPlainText();
            // Closing the box ends its event loop and lets the emit return to the checks below.
            qobject_cast<QDialog*>(box)->accept();
        });
        Q_EMIT s.audio->NotifyNack(audio::Command::InputOpen, 4);
        QCOMPARE(title, QStringLiteral("Erreur"));
        QCOMPARE(text, QStringLiteral("Ce son ne peut pas être lu. Préviens ton professeur."));
        QVERIFY(detailsHidden);
        QCOMPARE(details, QStringLiteral("Cannot Open Input (error 4)"));
    }

    // After the end of the stream, or a refused open, one press plays again.
    void onePressAfterTheEnd_data() {
        QTest::addColumn<bool>("refusedOpen");
        QTest::newRow("end of stream") << false;
        QTest::newRow("refused open") << true;
    }
    void onePressAfterTheEnd() {
        QFETCH(bool, refusedOpen);
        const Station s = start();
        reach(s, 1);
        // Both events leave the play state at 1, where a press would normally pause. The sound is
        // no longer running, so the press must open the title again.
        if (refusedOpen)
            Q_EMIT s.audio->NotifyNack(audio::Command::InputOpen, 4);
        else
            Q_EMIT s.audio->NotifyPlayerState(audio::PlayerState::EndOfStream);
        // Removes the InputSeek(0,1) that the end of the stream sends.
        s.commands->clear();
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "LecturePiste"),
                          Qt::LeftButton);
        // InputOpen goes alone, with no Stop before it, as from the stopped state.
        QCOMPARE(*s.commands, QStringList{QStringLiteral("InputOpen(%1)").arg(one())});
        QCOMPARE(int(s.form->listening().state()), 1);
        // The player confirms the new start; after that a press means pause again.
        Q_EMIT s.audio->NotifyInputState(audio::InputState::Open);
        Q_EMIT s.audio->NotifyPlayerState(audio::PlayerState::Playing);
        // Playing again: the next press pauses.
        s.commands->clear();
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "LecturePiste"),
                          Qt::LeftButton);
        QCOMPARE(*s.commands, QStringList{QStringLiteral("Pause")});
    }
    // A title that cannot be opened is one fault: the refusal of the Play
    // sent with its InputOpen shows no second box. A Play refused on its own
    // is still shown.
    void oneFaultOneBox_data() {
        // Both rows start from a title already open, because only then does the gesture send Play
        // together with InputOpen.
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("boxes");
        const QString open = QStringLiteral("Erreur|Cannot Open Input (error 4)");
        const QString play = QStringLiteral("Erreur|Cannot Play Stream (error 2)");
        QTest::newRow("title while playing") << 1 << QStringList{open};
        QTest::newRow("title while paused") << 2 << QStringList{open};
    }
    void oneFaultOneBox() {
        QFETCH(int, state);
        QFETCH(QStringList, boxes);
        const Station s = start();
        reach(s, state);
        s.form->ListeDblClick();
        // Skips the leading Stop and confirms that a Play really went out with the InputOpen, as
        // its refusal is the one to be kept quiet.
        QCOMPARE(s.commands->mid(1, 2),
                 (QStringList{QStringLiteral("InputOpen(%1)").arg(one()), QStringLiteral("Play")}));
        Q_EMIT s.audio->NotifyNack(audio::Command::InputOpen, 4);
        Q_EMIT s.audio->NotifyNack(audio::Command::Play, 2);
        QCOMPARE(boxes_, boxes);
        // A later Play of its own, refused, is a fault of its own.
        s.form->ArretPisteClick();
        // Having stopped first, reach() opens with InputOpen alone and then pauses. The only Play
        // recorded is therefore the one from the press below, and its refusal must add exactly one
        // box.
        reach(s, 2);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "LecturePiste"),
                          Qt::LeftButton);
        QCOMPARE(*s.commands, QStringList{QStringLiteral("Play")});
        Q_EMIT s.audio->NotifyNack(audio::Command::Play, 2);
        QCOMPARE(boxes_.size(), boxes.size() + 1);
        QCOMPARE(boxes_.last(), QStringLiteral("Erreur|Cannot Play Stream (error 2)"));
    }

    // The sound device went away: the player reports its output closed and
    // pauses itself while the pupil has it playing. One press plays on.
    void onePressAfterThePlayerPausedItself() {
        const Station s = start();
        reach(s, 1);
        Q_EMIT s.audio->NotifyPlayerState(audio::PlayerState::Playing);
        Q_EMIT s.audio->NotifyOutputState(audio::OutputState::Closed);
        // The pupil did not ask for this pause, so the play state stays at playing while the
        // button already shows the play picture.
        Q_EMIT s.audio->NotifyPlayerState(audio::PlayerState::Paused);
        QCOMPARE(findControl<widgets::SpeedButton>(*s.form, "LecturePiste")->glyph(),
                 findControl<widgets::ImageBox>(*s.form, "Imlecture")->picture());
        s.commands->clear();
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "LecturePiste"),
                          Qt::LeftButton);
        // Play alone continues where the sound stopped. Pause would follow from the play state,
        // and InputOpen would start the title over.
        QCOMPARE(*s.commands, QStringList{QStringLiteral("Play")});
        QCOMPARE(int(s.form->listening().state()), 1);
        Q_EMIT s.audio->NotifyPlayerState(audio::PlayerState::Playing);
        // Playing again: the next press pauses, and the one after plays.
        s.commands->clear();
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "LecturePiste"),
                          Qt::LeftButton);
        // No player signal comes between the two presses, so the second one relies on the state
        // set by the first.
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "LecturePiste"),
                          Qt::LeftButton);
        QCOMPARE(*s.commands, (QStringList{QStringLiteral("Pause"), QStringLiteral("Play")}));
    }
};

// Written by hand because the two calls before the QApplication must precede it; Qt requires
// AA_ShareOpenGLContexts to be set before the application object exists.
int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestListening test;
    // qExec returns a nonzero value when a test fails, which becomes the exit code of the program.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listening.moc"
