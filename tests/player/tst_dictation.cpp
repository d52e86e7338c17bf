// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The dictation on the real window: offered only when the album's cues carry
// text, each sentence played then written and checked, the score at the end,
// and back to listening where the pupil was.

#include "Controls.h"
#include "FakeRecorder.h"
#include "RecordingAudioPlayer.h"
#include "Station.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "player/StationKeys.h"
#include "player/Transcript.h"
#include "ui/ErrorBox.h"
#include "widgets/ListBox.h"
#include "widgets/SpeedButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using player::KeyAction;

namespace {

constexpr int kRate = 44100;
constexpr qint64 kLength = 10 * kRate;
constexpr int kWait = 10000;

const char kCues[] = "WEBVTT\n\n"
                     "00:00.000 --> 00:02.000\nThe cat sat.\n\n"
                     "00:02.000 --> 00:04.000\nIt's my dog.\n";

qint64 at(double seconds) {
    return qint64(seconds * kRate);
}

} // namespace

class TestDictation : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QStringList errors_;

    // The station with album `row` open and its cues read, heard at 5 s.
    Station opened(int row) {
        Station s = startStationIn(folder_.path());
        s.form->show();
        if (!QTest::qWaitForWindowExposed(s.form.get(), 5000)) qWarning("window not exposed");
        auto* transcript = s.form->findChild<player::Transcript*>();
        QSignalSpy read(transcript, &player::Transcript::cuesRead);
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(row);
        s.form->ListeDblClick();
        if (!read.wait(kWait)) qWarning("cues not read");
        hear(s, 5.0);
        s.commands->clear();
        return s;
    }
    static void hear(const Station& s, double seconds) {
        Q_EMIT s.audio->NotifySamplePosition(at(seconds), kLength, kRate);
    }
    static QString result(const Station& s) {
        return findControl<QLabel>(*s.form, "dictationResult")->text();
    }
    // Types as a French keyboard sends keys: the key of a Latin-1 letter is
    // its capital's code ("é" comes as Key_Eacute), with the character typed.
    static void typeIn(QWidget* field, const QString& text) {
        for (const QChar c : text) {
            const int key = c.unicode() < 0x100 ? c.toUpper().unicode() : int(Qt::Key_unknown);
            const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            QKeyEvent press(QEvent::KeyPress, key, mods, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, key, mods, QString(c));
            QApplication::sendEvent(field, &release);
        }
    }
    static void type(const Station& s, const QString& text) {
        auto* field = findControl<QLineEdit>(*s.form, "dictationField");
        typeIn(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        player::drawPagesInSoftware();
        writeFile(folder_.path(), QStringLiteral("01 Cues/Cues.mp3"), "x");
        writeFile(folder_.path(), QStringLiteral("01 Cues/Cues.vtt"), kCues);
        writeFile(folder_.path(), QStringLiteral("02 Plain/Plain.mp3"), "x");
        writeFile(folder_.path(), QStringLiteral("03 Silent/Silent.mp3"), "x");
        writeFile(folder_.path(), QStringLiteral("03 Silent/Silent.vtt"),
                  "WEBVTT\n\n00:00.000 --> 00:02.000\n\n");
    }
    void init() {
        errors_.clear();
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    void cleanup() { ui::setErrorPresenter({}); }

    // Without cue text: no button, and D does nothing.
    void offeredOnlyWithCueText_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("offered");
        QTest::newRow("cues with text") << 0 << true;
        QTest::newRow("no cue file") << 1 << false;
        QTest::newRow("cues without text") << 2 << false;
    }
    void offeredOnlyWithCueText() {
        QFETCH(int, row);
        QFETCH(bool, offered);
        const Station s = opened(row);
        auto* button = findControl<widgets::SpeedButton>(*s.form, "dictationButton");
        QCOMPARE(button->isVisible(), offered);
        QCOMPARE(button->toolTip(), QStringLiteral("Dictée (D)"));
        s.form->stationKey(KeyAction::Dictation);
        QCOMPARE(s.form->dictationOn(), offered);
        QCOMPARE(findControl<QWidget>(*s.form, "dictationPanel")->isVisible(), offered);
        QVERIFY(errors_.isEmpty());
    }

    // At 1024x768 with a microphone the bar has no room left for the
    // button: the overflow button after the voice group holds the dictation
    // (and the compare button), and its item starts the dictation.
    void inTheOverflowMenuAt1024WithAMicrophone() {
        Station s =
            startStationIn(folder_.path(), {1024, 768}, false, std::make_unique<FakeRecorder>());
        TPlayerForm& f = *s.form;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f, 5000));
        auto* transcript = f.findChild<player::Transcript*>();
        QSignalSpy read(transcript, &player::Transcript::cuesRead);
        findControl<widgets::ListBox>(f, "ListeTitres")->setCurrentRow(0);
        f.ListeDblClick();
        QVERIFY(read.wait(kWait));
        hear(s, 5.0);
        QTRY_VERIFY_WITH_TIMEOUT(!findControl<widgets::SpeedButton>(f, "toolOverflow")->isHidden(),
                                 kWait);
        QVERIFY(findControl<widgets::SpeedButton>(f, "dictationButton")->isHidden());
        QVERIFY(!findControl<widgets::SpeedButton>(f, "listenButton")->isHidden());
        QTest::mouseClick(findControl<widgets::SpeedButton>(f, "toolOverflow"), Qt::LeftButton);
        QMenu* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = f.findChild<QMenu*>(QStringLiteral("toolOverflowMenu"))) &&
                                     menu->isVisible(),
                                 kWait);
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->text(), QStringLiteral("Comparer (C)"));
        QVERIFY(!items[0]->isEnabled()); // no voice recorded yet
        QCOMPARE(items[1]->text(), QStringLiteral("Dictée (D)"));
        items[1]->trigger();
        QVERIFY(f.dictationOn());
        QVERIFY(findControl<QWidget>(f, "dictationPanel")->isVisible());
        menu->close();
        QVERIFY(errors_.isEmpty());
    }

    // Each sentence played alone, written, checked word by word; the score
    // at the end; Échap back to where the pupil was listening.
    void aWholeDictation() {
        const Station s = opened(0);
        TPlayerForm& f = *s.form;
        f.stationKey(KeyAction::Dictation);
        QVERIFY(f.dictationOn());
        // The first sentence from its start, paused at its end.
        QCOMPARE(*s.commands, (QStringList{u"InputSeek(0,441000)"_qs, u"Play"_qs}));
        auto* field = findControl<QLineEdit>(f, "dictationField");
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 5000);
        hear(s, 1.0);
        hear(s, 2.05);
        QCOMPARE(s.commands->last(), QStringLiteral("Pause"));
        QCOMPARE(f.listening().state(), TPlayerForm::PlayState::Paused);

        // The station's keys leave the field's letters alone: a, s, d, space.
        s.commands->clear();
        type(s, QStringLiteral("the cat sad"));
        QCOMPARE(field->text(), QStringLiteral("the cat sad"));
        QVERIFY(s.commands->isEmpty());
        QVERIFY(result(s).contains(QStringLiteral("line-through\">sad")));
        QVERIFY(result(s).contains(QStringLiteral("font-weight:bold\">sat.")));
        QCOMPARE(findControl<QLabel>(f, "dictationResult")->accessibleName(),
                 QStringLiteral("À revoir : sat."));

        // Ctrl+Espace: the sentence again.
        QTest::keyClick(field, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(s.commands->value(0), QStringLiteral("InputSeek(0,441000)"));
        // Entrée once checked: the next sentence.
        s.commands->clear();
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(s.commands->value(0), QStringLiteral("InputSeek(88200,441000)"));
        type(s, QStringLiteral("it’s my dog"));
        QCOMPARE(findControl<QLabel>(f, "dictationResult")->accessibleName(),
                 QStringLiteral("Bravo, sans faute !"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(result(s).contains(QStringLiteral("1 phrase sur 2 sans faute")));
        QVERIFY(result(s).contains(QStringLiteral("Mots les plus manqués : sat")));

        // Échap: back to 5 s, playing as it was.
        s.commands->clear();
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!f.dictationOn());
        QVERIFY(!findControl<QWidget>(f, "dictationPanel")->isVisible());
        QCOMPARE(*s.commands, (QStringList{u"InputSeek(220500,441000)"_qs, u"Play"_qs}));
        QCOMPARE(f.listening().state(), TPlayerForm::PlayState::Playing);
        QVERIFY(errors_.isEmpty());
    }

    // Letters a French keyboard types, accents and dead keys composed, go to
    // the field; none is taken for a key of the station.
    void everyLetterIsTheField() {
        const Station s = opened(0);
        s.form->stationKey(KeyAction::Dictation);
        auto* field = findControl<QLineEdit>(*s.form, "dictationField");
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 5000);
        s.commands->clear();
        const QString text = QStringLiteral("à é è ù ç ê ô î â ë ï ü œ æ ' ’ - + = S L R V C D A");
        typeIn(field, text);
        QCOMPARE(field->text(), text);
        QVERIFY2(s.commands->isEmpty(), qPrintable(s.commands->join(u' ')));
        QVERIFY(s.form->dictationOn());
        // A dead key's composition arrives as input method text.
        QInputMethodEvent compose(QString(), {});
        compose.setCommitString(QStringLiteral("ê"));
        QApplication::sendEvent(field, &compose);
        QVERIFY(field->text().endsWith(QStringLiteral("Aê")));
    }
};

QTEST_MAIN(TestDictation)
#include "tst_dictation.moc"
