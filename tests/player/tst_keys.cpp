// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The station's keys: the table, and the keys on the real window wherever
// the focus is, except while typing in a field of the page.

#include "Controls.h"
#include "RecordingAudioPlayer.h"
#include "Station.h"
#include "ViewerProbe.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "player/StationKeys.h"
#include "player/ViewerPage.h"
#include "ui/ErrorBox.h"
#include "widgets/ListBox.h"
#include "widgets/Slider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

using player::KeyAction;

// Lets the flags travel through a QVariant, which addColumn and QFETCH need for the "modifiers"
// column; it has to stand at file scope, before the first use of the type in table_data().
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {
// Upper limit in milliseconds for a page to load; the QTRY macros go on as soon as their condition
// holds, so a quick load does not cost the whole time.
constexpr int kPageWait = 10000;
// Stands for "no action" in the int column of the table, so it must differ from the int value of
// each KeyAction.
constexpr int kNone = -1;
} // namespace

// Works at two levels: table() asks player::keyAction() alone, with no window, while the focus
// tests send real key events to a shown station and read the commands it logged. Each of those
// tests starts its own Station, so speed, volume and log do not carry over; only the folder
// written in initTestCase() is shared.
class TestKeys : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Filled by the presenter that init() installs and checked in cleanup(), so an error reported
    // during a test fails it even if its own checks pass.
    QStringList errors_;
    QString previousFolder_;

    QString path(const char* name) const { return folder_.filePath(QLatin1String(name)); }

    // Whether the last command the window sent is `command`.
    // Lets the page's focus reports of a change all come in.
    static void settle() { QTest::qWait(300); }

    // Looks at the newest command only, so call it right after the key under test. The isEmpty()
    // test comes first because last() must not be called on an empty list.
    static bool sent(const Station& s, const QString& command) {
        return !s.commands->isEmpty() && s.commands->last() == command;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // The text field takes typing and the link does not; its "#top" target changes only the
        // URL's fragment, so the test can follow it and stay on the page.
        writeFile(folder_.path(), QStringLiteral("field.htm"),
                  page("FIELD", "<input id='name' type='text'><a id='link' href='#top'>lien</a>"));
        // Zero bytes are enough, as the tests read the commands sent and not the sound. The second
        // line of the list must be "02 Two": the down arrow test expects Two.mp3 from row 1.
        writeFile(folder_.path(), QStringLiteral("01 One/One.mp3"), QByteArray(1000, '\0'));
        writeFile(folder_.path(), QStringLiteral("02 Two/Two.mp3"), QByteArray(1000, '\0'));
        // Taken before a station is started, so that cleanup() can put the process back in this
        // folder after each test.
        previousFolder_ = QDir::currentPath();
    }
    void init() {
        errors_.clear();
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    void cleanup() {
        // The presenter and the folder are put back before the check, since a failing QVERIFY
        // returns at once and would skip whatever came after it.
        ui::setErrorPresenter({});
        QDir::setCurrent(previousFolder_);
        QVERIFY(errors_.isEmpty());
    }

    void table_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("tools");
        QTest::addColumn<int>("action");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
        // The action goes in as an int so that kNone fits in the same column as the KeyAction
        // values.
        auto row = [](const char* name, int key, Qt::KeyboardModifiers m, bool repeat, bool tools,
                      int action) { QTest::newRow(name) << key << m << repeat << tools << action; };
        row("space", Qt::Key_Space, none, false, true, int(KeyAction::PlayPause));
        // Rows in pairs pin down autorepeat: a held key repeats for moves, sentences and volume,
        // but not for toggles or recording, which would flip back and forth while the key is down.
        row("held space toggles once", Qt::Key_Space, none, true, true, kNone);
        row("s", Qt::Key_S, none, false, true, int(KeyAction::Stop));
        // Shift does not matter for a letter, while Ctrl with the same letter, in the next row,
        // must give no action.
        row("S with caps", Qt::Key_S, shift, false, true, int(KeyAction::Stop));
        row("ctrl+s is not ours", Qt::Key_S, ctrl, false, true, kNone);
        row("left", Qt::Key_Left, none, false, true, int(KeyAction::Back));
        row("held right repeats", Qt::Key_Right, none, true, true, int(KeyAction::Ahead));
        row("alt+left is not ours", Qt::Key_Left, alt, false, true, kNone);
        row("minus", Qt::Key_Minus, none, false, true, int(KeyAction::Slower));
        // Some layouts need Shift to type a plus, so the modifier must not hide the key; the
        // keypad's own flag must not either.
        row("plus typed with shift (AZERTY)", Qt::Key_Plus, shift, false, true,
            int(KeyAction::Faster));
        row("plus of the keypad", Qt::Key_Plus, pad, false, true, int(KeyAction::Faster));
        row("equals", Qt::Key_Equal, none, false, true, int(KeyAction::NormalSpeed));
        // With the tools off, the speed, sentence, loop and record keys give nothing, while space
        // still plays.
        row("tools off: no speed key", Qt::Key_Minus, none, false, false, kNone);
        row("tools off: space still plays", Qt::Key_Space, none, false, false,
            int(KeyAction::PlayPause));
        // Ctrl changes what an arrow does instead of disabling it: Left alone is Back, with Ctrl
        // it is PreviousSentence; Up alone is ListUp, with Ctrl it is VolumeUp.
        row("ctrl+left", Qt::Key_Left, ctrl, false, true, int(KeyAction::PreviousSentence));
        row("held ctrl+right repeats", Qt::Key_Right, ctrl, true, true,
            int(KeyAction::NextSentence));
        row("tools off: no sentence key", Qt::Key_Right, ctrl, false, false, kNone);
        row("a", Qt::Key_A, none, false, true, int(KeyAction::RepeatPause));
        row("held a toggles once", Qt::Key_A, none, true, true, kNone);
        row("L with caps", Qt::Key_L, shift, false, true, int(KeyAction::Loop));
        row("tools off: no loop key", Qt::Key_L, none, false, false, kNone);
        row("r", Qt::Key_R, none, false, true, int(KeyAction::Record));
        row("held r records once", Qt::Key_R, none, true, true, kNone);
        row("v", Qt::Key_V, none, false, true, int(KeyAction::HearVoice));
        row("C with caps", Qt::Key_C, shift, false, true, int(KeyAction::Compare));
        row("ctrl+c is not ours", Qt::Key_C, ctrl, false, true, kNone);
        row("tools off: no record key", Qt::Key_R, none, false, false, kNone);
        row("ctrl+up", Qt::Key_Up, ctrl, false, true, int(KeyAction::VolumeUp));
        row("held ctrl+down", Qt::Key_Down, ctrl, true, true, int(KeyAction::VolumeDown));
        row("up", Qt::Key_Up, none, false, true, int(KeyAction::ListUp));
        row("enter", Qt::Key_Return, none, false, true, int(KeyAction::PlaySelected));
        // Qt gives the keypad's Enter a key code of its own, apart from Key_Return, so both need a
        // row.
        row("enter of the keypad", Qt::Key_Enter, pad, false, true, int(KeyAction::PlaySelected));
        row("a letter that is not ours", Qt::Key_Q, none, false, true, kNone);
    }
    void table() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, repeat);
        QFETCH(bool, tools);
        QFETCH(int, action);
        // The event's text is left empty, so the answer can rest only on the key code, the
        // modifiers and the repeat flag.
        const QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        const auto got = player::keyAction(event, tools);
        QCOMPARE(got ? int(*got) : kNone, action);
    }

    void everyActionHasAKeyName() {
        // Walks the station's own table, so an entry added there is checked without a change here.
        for (const auto& k : player::stationKeys())
            QVERIFY(!player::keyNameOf(k.action).isEmpty());
        QCOMPARE(player::keyNameOf(KeyAction::PlayPause), QStringLiteral("Espace"));
    }

    // The same keys with the focus in the list, on the volume bar and in the
    // page view.
    void keysWhereverTheFocusIs_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("list") << "list";
        QTest::newRow("volume bar") << "volume";
        QTest::newRow("page") << "page";
    }
    void keysWhereverTheFocusIs() {
        QFETCH(QString, focus);
        const Station s = startStationIn(folder_.path());
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        // Web content gets its keys through the view's focus proxy, not the view itself, so the
        // page case sends them there; the QVERIFY below stops the test if there is none.
        QWidget* target = focus == QLatin1String("list")
                              ? findControl<widgets::ListBox>(*s.form, "ListeTitres")
                          : focus == QLatin1String("volume")
                              ? findControl<QSlider>(*s.form, "MasterTrackBar")
                              : findControl<QWebEngineView>(*s.form, "WB")->focusProxy();
        QVERIFY(target);

        QTest::keyClick(target, Qt::Key_Minus);
        QVERIFY(sent(s, QStringLiteral("SetSpeed(90)")));
        QTest::keyClick(target, Qt::Key_Plus, Qt::ShiftModifier);
        QVERIFY(sent(s, QStringLiteral("SetSpeed(100)")));
        // Raises the speed above 100 first, so that the equals key has something to undo: had it
        // done nothing, the last command would still be the one from plus.
        QTest::keyClick(target, Qt::Key_Plus, Qt::ShiftModifier);
        QTest::keyClick(target, Qt::Key_Equal);
        QVERIFY(sent(s, QStringLiteral("SetSpeed(100)")));
        QCOMPARE(s.form->listening().speedPercent(), 100);

        // Read from the bar rather than assumed, as the checks below are relative: one Ctrl+Up
        // adds 5, so 60 would become 65. The starting value must leave room for that step.
        const int volume = findControl<QSlider>(*s.form, "MasterTrackBar")->value();
        QTest::keyClick(target, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(findControl<QSlider>(*s.form, "MasterTrackBar")->value(), volume + 5);
        QVERIFY(sent(s, QStringLiteral("SetOutputVolume(-1,-1,%1)").arg(volume + 5)));

        // Down selects the next album and plays it, as a click on its line
        // (the volume bar keeps its own down arrow).
        QWidget* arrows = focus == QLatin1String("volume")
                              ? findControl<widgets::ListBox>(*s.form, "ListeTitres")
                              : target;
        // Starts from the first line, so that one Down lands on row 1; the log is cleared
        // afterwards to leave out whatever the selection itself sent.
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(0);
        s.commands->clear();
        QTest::keyClick(arrows, Qt::Key_Down);
        QCOMPARE(findControl<widgets::ListBox>(*s.form, "ListeTitres")->currentRow(), 1);
        // Opening may follow the key a little later, hence the wait. The whole log is searched
        // because InputOpen need not be the last command.
        QTRY_VERIFY_WITH_TIMEOUT(
            s.commands->join(QLatin1Char(' ')).contains(QStringLiteral("InputOpen")), 2000);
        QVERIFY(s.commands->join(QLatin1Char(' ')).contains(QStringLiteral("Two.mp3")));
        QCOMPARE(s.form->listening().state(), TPlayerForm::PlayState::Playing);
        // At the last line the list ignores down, and its parents get the key.
        QTest::keyClick(arrows, Qt::Key_Down);
        // The selection must neither wrap round to the first line nor run past the last.
        QCOMPARE(findControl<widgets::ListBox>(*s.form, "ListeTitres")->currentRow(), 1);

        // Left and right move 5 s while a title is open (the volume bar
        // keeps its own arrows); space pauses.
        if (focus == QLatin1String("volume")) {
            // The bar's own arrow moves it by 1, after the 5 added by Ctrl+Up above: from 60 to
            // 65, then 64, which is volume + 4. The remaining keys go to the list, where Left is
            // free to seek.
            QTest::keyClick(target, Qt::Key_Left);
            QCOMPARE(findControl<QSlider>(*s.form, "MasterTrackBar")->value(), volume + 4);
            target = findControl<widgets::ListBox>(*s.form, "ListeTitres");
        }
        QTest::keyClick(target, Qt::Key_Left);
        QVERIFY(sent(s, QStringLiteral("SeekBy(-5000)")));
        QTest::keyClick(target, Qt::Key_Right);
        QVERIFY(sent(s, QStringLiteral("SeekBy(5000)")));
        // Pause and Stop depend on the title that Down started above, so the order of these steps
        // matters.
        QTest::keyClick(target, Qt::Key_Space);
        QVERIFY(sent(s, QStringLiteral("Pause")));
        QCOMPARE(s.form->listening().state(), TPlayerForm::PlayState::Paused);
        QTest::keyClick(target, Qt::Key_S);
        QVERIFY(sent(s, QStringLiteral("Stop")));
        QCOMPARE(s.form->listening().state(), TPlayerForm::PlayState::Stopped);
        // Stopped: nothing to move in.
        s.commands->clear();
        // The same key sent SeekBy(5000) a few lines above; after Stop it must send nothing.
        QTest::keyClick(target, Qt::Key_Right);
        QVERIFY(s.commands->isEmpty());
    }

    // The position slider, reached by Tab, keeps its arrows and paging keys:
    // they move it and seek there, as a drag does; the window's other keys
    // still work from it.
    void theFocusedPositionSliderKeepsItsKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("start");
        // What the log must start with; an empty text means that no command at all may be sent.
        QTest::addColumn<QString>("sent");
        // With a length of 400, an arrow moves 4 and a page key 40, so Right from 0 seeks to 4 and
        // Left from 100 to 96.
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << "InputSeek(4,400)";
        QTest::newRow("up") << int(Qt::Key_Up) << 100 << "InputSeek(104,400)";
        QTest::newRow("left") << int(Qt::Key_Left) << 100 << "InputSeek(96,400)";
        // The slider is already at its lowest value and cannot move, so there is no seek.
        QTest::newRow("left at the start") << int(Qt::Key_Left) << 0 << "";
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 0 << "InputSeek(40,400)";
        // 10 less 40 is held at 0; the position still changed, so a seek is sent, unlike in the
        // row above.
        QTest::newRow("page down near the start")
            << int(Qt::Key_PageDown) << 10 << "InputSeek(0,400)";
        QTest::newRow("end") << int(Qt::Key_End) << 0 << "InputSeek(400,400)";
        QTest::newRow("space plays") << int(Qt::Key_Space) << 0 << "InputOpen";
    }
    void theFocusedPositionSliderKeepsItsKeys() {
        QFETCH(int, key);
        QFETCH(int, start);
        // Hides the static sent() inside this function; here the name is the expected text.
        QFETCH(QString, sent);
        const Station s = startStationIn(folder_.path());
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        // Gives space an album to open in the "space plays" row.
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(0);
        // Emitted by hand in place of real playback, to set both the slider's position and its
        // length of 400, on which the expected numbers depend.
        Q_EMIT s.audio->NotifySamplePosition(quint32(start), 400, 44100);
        QCOMPARE(findControl<widgets::TSlider>(*s.form, "PositionSlider")->Position(), start);
        findControl<widgets::TSlider>(*s.form, "PositionSlider")->setFocus(Qt::TabFocusReason);
        // Cleared only once the setup is done, so that the log holds nothing but the effect of the
        // key.
        s.commands->clear();
        QTest::keyClick(findControl<widgets::TSlider>(*s.form, "PositionSlider"), Qt::Key(key));
        const QString log = s.commands->join(QLatin1Char(' '));
        if (sent.isEmpty())
            QVERIFY2(log.isEmpty(), qPrintable(log));
        else
            QVERIFY2(log.startsWith(sent), qPrintable(log));
    }

    // Typing in a text field of the page is typing: the keys are the page's.
    void typingInAPageFieldIsLeftAlone() {
        const Station s = startStationIn(folder_.path());
        s.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        s.form->AfficherPage(path("field.htm"));
        // Loading is asynchronous. Only the start is compared, because the shown text also holds
        // the link's label.
        QTRY_VERIFY_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB"))
                                     .startsWith(QLatin1String("FIELD")),
                                 kPageWait);
        auto* page = qobject_cast<ViewerPage*>(findControl<QWebEngineView>(*s.form, "WB")->page());
        QVERIFY(page);
        QWidget* view = findControl<QWebEngineView>(*s.form, "WB")->focusProxy();

        // The pupil clicks into the page, then into its field.
        s.form->activateWindow();
        // A document reports focus only in an active window, so the window comes first, then the
        // view, then the field.
        QVERIFY(QTest::qWaitForWindowActive(s.form.get(), 5000));
        view->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                                             QStringLiteral("document.hasFocus()"))
                                     .toBool(),
                                 5000);
        runScript(findControl<QWebEngineView>(*s.form, "WB"),
                  QStringLiteral("document.getElementById('name').focus()"));
        QTRY_VERIFY_WITH_TIMEOUT(page->editing(), 5000);
        settle();
        // Checked again after settling, as a late focus report could have turned the answer round.
        QVERIFY(page->editing());
        s.commands->clear();
        // Both keys are station keys in the table above (Slower and PlayPause), so either one
        // leaking out of the field would leave a command in the log.
        QTest::keyClick(view, Qt::Key_Minus);
        QTest::keyClick(view, Qt::Key_Space);
        // The view hands what its page did not use back to its parents, later.
        settle();
        QVERIFY2(s.commands->isEmpty(), qPrintable(s.commands->join(QLatin1Char(' '))));

        // A link focused takes no typing: the keys are the station's again.
        runScript(findControl<QWebEngineView>(*s.form, "WB"),
                  QStringLiteral("document.getElementById('link').focus()"));
        QTRY_VERIFY_WITH_TIMEOUT(!page->editing(), 5000);
        settle();
        QVERIFY(!page->editing());
        QTest::keyClick(view, Qt::Key_Minus);
        // 90 is one step down from 100, so it also shows that the minus typed in the field did not
        // count. On failure the message gives the log and the class of the widget that has the
        // focus.
        QVERIFY2(sent(s, QStringLiteral("SetSpeed(90)")),
                 qPrintable(s.commands->join(QLatin1Char(' ')) + QLatin1String(" focus in ") +
                            QString::fromLatin1(
                                QApplication::focusWidget()
                                    ? QApplication::focusWidget()->metaObject()->className()
                                    : "none")));

        // Enter on a focused link follows it; the album is not played.
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(0);
        // Marks the end of the log instead of clearing it; selecting the album came earlier, so
        // only commands sent from Enter on are searched for InputOpen.
        const qsizetype before = s.commands->size();
        // Makes sure the page already knows that the focused element takes Enter; without it, the
        // key could be tested too early.
        QVERIFY(page->activating());
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(findControl<QWebEngineView>(*s.form, "WB")->url().fragment(),
                                  QStringLiteral("top"), kPageWait);
        settle();
        QVERIFY2(s.commands->mid(before).filter(QStringLiteral("InputOpen")).isEmpty(),
                 qPrintable(s.commands->join(QLatin1Char(' '))));

        // A new page starts with nothing focused.
        runScript(findControl<QWebEngineView>(*s.form, "WB"),
                  QStringLiteral("document.getElementById('name').focus()"));
        // The field must be seen as focused first, or the check after the reload would pass
        // without proving anything.
        QTRY_VERIFY_WITH_TIMEOUT(page->editing(), 5000);
        s.form->AfficherPage(path("field.htm"));
        QTRY_VERIFY_WITH_TIMEOUT(!page->editing(), kPageWait);
    }
};

// Written out instead of using QTEST_MAIN because the attribute and the drawing choice have to be
// set before the QApplication exists.
int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed before it. The value returned by qExec()
    // becomes the exit code, 0 when no test failed.
    TestKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keys.moc"
