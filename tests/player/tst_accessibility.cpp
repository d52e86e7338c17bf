// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader and a keyboard user get of the real window: names,
// descriptions and values of its controls, hidden controls out of the tree,
// the Tab order with its focus marks, Space and Enter on a focused button,
// and the page's own content.

#include "Controls.h"
#include "RecordingAudioPlayer.h"
#include "Station.h"
#include "ViewerProbe.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "ui/ErrorBox.h"
#include "widgets/Accessible.h"
#include "widgets/ListBox.h"
#include "widgets/Panel.h"
#include "widgets/Slider.h"
#include "widgets/SpeedButton.h"
#include "widgets/StaticText.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>
#include <algorithm>

namespace {

constexpr int kPageWait = 10000;

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The walks below call interfaces that the toolkit and the page engine make
// from classes private to their libraries: the undefined-behaviour checker
// cannot see their type and would take each call for one on a wrong type.
#if defined(__GNUC__)
#define VELLACOR_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))
#else
#define VELLACOR_NO_VPTR_CHECK
#endif

// Every object a screen reader reaches from `root`, the page's content left out.
VELLACOR_NO_VPTR_CHECK void collect(QAccessibleInterface* node, QSet<QObject*>& out,
                                    int depth = 0) {
    if (!node || depth > 12) return;
    if (node->object()) out.insert(node->object());
    if (qobject_cast<QWebEngineView*>(node->object())) return;
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), out, depth + 1);
}

// The first node under `node` with this role whose name contains `name`.
VELLACOR_NO_VPTR_CHECK QAccessibleInterface*
find(QAccessibleInterface* node, QAccessible::Role role, const QString& name, int depth = 0) {
    if (!node || depth > 20) return nullptr;
    if (node->role() == role && node->text(QAccessible::Name).contains(name)) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* hit = find(node->child(i), role, name, depth + 1)) return hit;
    return nullptr;
}

// The buttons of the design's bar from left to right.
const char* const kBarInDesignOrder[] = {
    "BAG",          "BSA", "SpeedButton3", "SpeedButton4", "SpeedButton7", "SpeedButton6",
    "SpeedButton5", "Bj",  "Binfos",       "Aide",         "Bmini",        "bquitter"};

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    QTemporaryDir plain_;    // no settings file: every bar button shown
    QTemporaryDir settings_; // an empty settings file: BSA, Binfos and Bj hidden
    QStringList errors_;

    QString folder(const QString& which) const {
        return which == QLatin1String("empty settings") ? settings_.path() : plain_.path();
    }

    static QWidget* control(const Station& s, const QString& name) {
        return s.form->findChild<QWidget*>(name);
    }

    static Station shownStation(const QString& folder) {
        Station s = startStationIn(folder);
        s.form->show();
        s.form->activateWindow();
        if (!QTest::qWaitForWindowActive(s.form.get(), 5000)) qWarning("window not active");
        return s;
    }

    static void settingsRows() {
        QTest::addColumn<QString>("settings");
        QTest::newRow("no settings") << QStringLiteral("no settings");
        QTest::newRow("empty settings") << QStringLiteral("empty settings");
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(plain_.isValid() && settings_.isValid());
        for (const QTemporaryDir* dir : {&plain_, &settings_}) {
            writeFile(dir->path(), QStringLiteral("01 One/One.mp3"), QByteArray(1000, '\0'));
            writeFile(dir->path(), QStringLiteral("01 One/index.htm"),
                      "<html><body><h1>Lesson one</h1><a href='#end'>Exercises</a>"
                      "<p id='end'>end</p></body></html>");
            writeFile(dir->path(), QStringLiteral("02 Two/Two.mp3"), QByteArray(1000, '\0'));
        }
        writeFile(settings_.path(), QStringLiteral("lurn.ini"), QByteArray());
    }
    void init() {
        errors_.clear();
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    void cleanup() {
        ui::setErrorPresenter({});
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    void hintParts_data() {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("name alone") << "Quitter"
                                    << "Quitter"
                                    << "";
        QTest::newRow("with a key") << "Plus lent (-)"
                                    << "Plus lent"
                                    << "-";
        QTest::newRow("a key of two words") << "Phrase suivante (Ctrl+Droite)"
                                            << "Phrase suivante"
                                            << "Ctrl+Droite";
        QTest::newRow("a dash in the name") << "Boucle A-B (L)"
                                            << "Boucle A-B"
                                            << "L";
        QTest::newRow("brackets inside") << "Page (suite) du livre"
                                         << "Page (suite) du livre"
                                         << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void hintParts() {
        QFETCH(QString, hint);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(widgets::hintName(hint), name);
        QCOMPARE(widgets::hintKey(hint), key);
    }

    // Each control of the design as a screen reader names and describes it
    // (an empty description: not checked, the hint stands in for it).
    void namesAndDescriptions_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        auto row = [](const char* control, QAccessible::Role role, const char* name,
                      const char* description = "") {
            QTest::newRow(control) << QString::fromLatin1(control) << int(role)
                                   << QString::fromUtf8(name) << QString::fromUtf8(description);
        };
        row("ListeTitres", QAccessible::List, "Choisis un album", "Haut, Bas, Entrée");
        row("LecturePiste", QAccessible::Button, "Ecouter le titre sélectionné", "Espace");
        row("ArretPiste", QAccessible::Button, "Arrêt de la lecture", "S");
        row("PositionSlider", QAccessible::Slider, "Position de lecture", "Gauche, Droite");
        row("MasterTrackBar", QAccessible::Slider, "Volume", "Ctrl+Haut, Ctrl+Bas");
        row("TimecodeText", QAccessible::StaticText, "Position");
        row("DurationText", QAccessible::StaticText, "Durée");
        row("Label6", QAccessible::StaticText, "Choisis un album");
        row("BAG", QAccessible::Button, "Sommaire général");
        row("BSA", QAccessible::Button, "Sommaire article");
        row("SpeedButton3", QAccessible::Button, "Page précédente");
        row("SpeedButton4", QAccessible::Button, "Page suivante");
        row("SpeedButton7", QAccessible::Button, "Mise en page");
        row("SpeedButton6", QAccessible::Button, "Imprimer la page");
        row("SpeedButton5", QAccessible::Button, "Ecrire aux auteurs");
        row("Bj", QAccessible::Button, "Imprimer la jaquette du cédérom");
        row("Binfos", QAccessible::Button, "A propos");
        row("Aide", QAccessible::Button, "A propos");
        row("Bmini", QAccessible::Button, "Réduire");
        row("bquitter", QAccessible::Button, "Quitter");
    }
    void namesAndDescriptions() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        const Station s = startStationIn(plain_.path());
        QWidget* widget = this->control(s, control);
        QVERIFY(widget);
        QAccessibleInterface* node = accessible(widget);
        QVERIFY(node);
        QCOMPARE(int(node->role()), role);
        QCOMPARE(node->text(QAccessible::Name), name);
        if (!description.isEmpty()) QCOMPARE(node->text(QAccessible::Description), description);
    }

    // Every flat button of the window, those added beside the design's too,
    // is named by its hint, its key (when the hint gives one) its description.
    void everyButtonIsNamedByItsHint() {
        const Station s = startStationIn(plain_.path());
        const auto buttons = s.form->findChildren<widgets::SpeedButton*>();
        QVERIFY(buttons.size() >= 14);
        for (widgets::SpeedButton* button : buttons) {
            const QString hint = button->toolTip();
            QAccessibleInterface* node = accessible(button);
            const QString name = node->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty() && name == widgets::hintName(hint),
                     qPrintable(button->objectName() + QLatin1String(": ") + name));
            if (!widgets::hintKey(hint).isEmpty())
                QCOMPARE(node->text(QAccessible::Description), widgets::hintKey(hint));
        }
    }

    void slidersExposeTheirValues() {
        const Station s = startStationIn(plain_.path());
        auto* volume =
            accessible(findControl<QSlider>(*s.form, "MasterTrackBar"))->valueInterface();
        QVERIFY(volume);
        QCOMPARE(volume->currentValue().toInt(), TPlayerForm::kStartingVolume);
        QCOMPARE(volume->minimumValue().toInt(), 0);
        QCOMPARE(volume->maximumValue().toInt(), 100);
        Q_EMIT s.audio->NotifyOutputMasterLevel(40);
        QCOMPARE(volume->currentValue().toInt(), 40);

        QAccessibleInterface* node =
            accessible(findControl<widgets::TSlider>(*s.form, "PositionSlider"));
        auto* position = node->valueInterface();
        QVERIFY(position);
        QCOMPARE(position->minimumValue().toInt(), 0);
        QCOMPARE(position->maximumValue().toInt(), 400);
        Q_EMIT s.audio->NotifyStreamDuration(190);
        Q_EMIT s.audio->NotifyInputTimecode(0, 1, 5, 0);
        Q_EMIT s.audio->NotifySamplePosition(100, 400, 44100);
        QCOMPARE(position->currentValue().toInt(),
                 findControl<widgets::TSlider>(*s.form, "PositionSlider")->Position());
        QCOMPARE(position->currentValue().toInt(), 100);
        QCOMPARE(node->text(QAccessible::Value), QStringLiteral("00:01:05 sur 00:03:10"));
        // A screen reader that sets the value seeks, as a drag does.
        s.commands->clear();
        position->setCurrentValue(200);
        QCOMPARE(findControl<widgets::TSlider>(*s.form, "PositionSlider")->Position(), 200);
        QCOMPARE(s.commands->join(QLatin1Char(' ')), QStringLiteral("InputSeek(200,400)"));
    }

    void readoutsExposeTheirText() {
        const Station s = startStationIn(plain_.path());
        Q_EMIT s.audio->NotifyInputTimecode(0, 1, 5, 0);
        Q_EMIT s.audio->NotifyStreamDuration(3725);
        for (const auto& [readout, text] :
             {std::pair{findControl<widgets::StaticText>(*s.form, "TimecodeText"),
                        QStringLiteral("00:01:05")},
              std::pair{findControl<widgets::StaticText>(*s.form, "DurationText"),
                        QStringLiteral("01:02:05")}}) {
            QAccessibleInterface* node = accessible(readout);
            QCOMPARE(node->text(QAccessible::Value), text);
            QAccessibleTextInterface* textNode = node->textInterface();
            QVERIFY(textNode);
            QCOMPARE(textNode->characterCount(), 8);
            QCOMPARE(textNode->text(0, 8), text);
            QCOMPARE(textNode->text(3, 5), text.mid(3, 2));
        }
    }

    // The tree from the window down: every control on screen is in it, and
    // nothing hidden or merely decorative.
    void hiddenControlsAreOutOfTheTree_data() { settingsRows(); }
    void hiddenControlsAreOutOfTheTree() {
        QFETCH(QString, settings);
        const Station s = shownStation(folder(settings));
        QSet<QObject*> tree;
        collect(accessible(s.form.get()), tree);
        const bool plain = settings == QLatin1String("no settings");
        for (const char* name : {"ListeD", "Listemp3", "ThumbNormalImage", "ThumbHighlightedImage",
                                 "TrackImage", "Imlecture", "ImPause", "Label2", "Bevel1"})
            QVERIFY2(!tree.contains(control(s, QLatin1String(name))), name);
        for (const char* name : {"BSA", "Binfos", "Bj"})
            QVERIFY2(tree.contains(control(s, QLatin1String(name))) == plain, name);
        for (const char* name :
             {"ListeTitres", "LecturePiste", "ArretPiste", "PositionSlider", "MasterTrackBar",
              "TimecodeText", "DurationText", "Label6", "BAG", "Aide", "bquitter", "WB"})
            QVERIFY2(tree.contains(control(s, QLatin1String(name))), name);
        // Whatever else the window holds on screen is in the tree as well.
        for (auto* button : s.form->findChildren<widgets::SpeedButton*>())
            QVERIFY2(tree.contains(button) == button->isVisible(),
                     qPrintable(button->objectName()));
        QCOMPARE(accessible(s.form.get())->text(QAccessible::Name),
                 plain ? QStringLiteral("Vellacor Anglais") : QStringLiteral("Vellacor"));
    }

    // From the list, Tab visits each control on screen once, the bar's
    // buttons from left to right, then the page, then comes back to the
    // list; Shift+Tab goes the other way. Each of our controls shows its
    // mark while the keyboard holds its focus.
    void tabVisitsEveryControlThenWraps_data() { settingsRows(); }
    void tabVisitsEveryControlThenWraps() {
        QFETCH(QString, settings);
        const Station s = shownStation(folder(settings));
        // The window starts with the list focused, unmarked.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                  findControl<widgets::ListBox>(*s.form, "ListeTitres"), 5000);
        QVERIFY(!findControl<widgets::ListBox>(*s.form, "ListeTitres")->focusMarkShown());

        QList<QWidget*> visited{findControl<widgets::ListBox>(*s.form, "ListeTitres")};
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            if (findControl<QWebEngineView>(*s.form, "WB")->isAncestorOf(focus) ||
                focus == findControl<QWebEngineView>(*s.form, "WB"))
                break;
            visited << focus;
            if (auto* button = qobject_cast<widgets::SpeedButton*>(focus))
                QVERIFY2(button->focusMarkShown(), qPrintable(button->objectName()));
        }
        QVERIFY(
            findControl<QWebEngineView>(*s.form, "WB")->isAncestorOf(QApplication::focusWidget()));
        const QList<QWidget*> head{findControl<widgets::ListBox>(*s.form, "ListeTitres"),
                                   findControl<widgets::SpeedButton>(*s.form, "LecturePiste"),
                                   findControl<widgets::SpeedButton>(*s.form, "ArretPiste"),
                                   findControl<widgets::TSlider>(*s.form, "PositionSlider"),
                                   findControl<QSlider>(*s.form, "MasterTrackBar")};
        QCOMPARE(visited.mid(0, head.size()), head);
        // The bar: every button on screen once, left to right, the design's
        // in their order; hidden ones skipped.
        const QList<QWidget*> bar = visited.mid(head.size());
        QList<QWidget*> shown;
        for (auto* button :
             findControl<widgets::Panel>(*s.form, "Panel2")->findChildren<widgets::SpeedButton*>())
            if (button->isVisible()) shown << button;
        QCOMPARE(bar.size(), shown.size());
        for (QWidget* w : shown)
            QVERIFY2(bar.contains(w), qPrintable(w->objectName()));
        const auto left = [&](QWidget* w) { return w->mapTo(s.form.get(), QPoint()).x(); };
        QVERIFY(std::is_sorted(bar.begin(), bar.end(),
                               [&](QWidget* a, QWidget* b) { return left(a) < left(b); }));
        QList<QWidget*> design;
        for (const char* name : kBarInDesignOrder)
            if (QWidget* w = control(s, QLatin1String(name)); w->isVisible()) design << w;
        QList<QWidget*> designVisited = bar;
        designVisited.removeIf([&](QWidget* w) { return !design.contains(w); });
        QCOMPARE(designVisited, design);

        // Out of the page (its one link, then itself) and round to the list.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                if (focus == findControl<widgets::ListBox>(*s.form, "ListeTitres")) return true;
                QTest::keyClick(focus, Qt::Key_Tab);
                return false;
            }(),
            kPageWait);
        QVERIFY(findControl<widgets::ListBox>(*s.form, "ListeTitres")->focusMarkShown() ||
                findControl<widgets::ListBox>(*s.form, "ListeTitres")->count() == 0);

        // Shift+Tab: into the page, out of it to the last button.
        QTest::keyClick(findControl<widgets::ListBox>(*s.form, "ListeTitres"), Qt::Key_Backtab,
                        Qt::ShiftModifier);
        QVERIFY(
            findControl<QWebEngineView>(*s.form, "WB")->isAncestorOf(QApplication::focusWidget()));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                if (focus == bar.last()) return true;
                QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
                return false;
            }(),
            kPageWait);
        QTest::keyClick(bar.last(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), bar.at(bar.size() - 2));
    }

    // Marks show for the keyboard, not after a click: the window at rest
    // looks as it did.
    void aClickLeavesNoMark() {
        const Station s = shownStation(plain_.path());
        widgets::ListBox* list = findControl<widgets::ListBox>(*s.form, "ListeTitres");
        const QRect line = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(!list->focusMarkShown());
        QTest::keyClick(list, Qt::Key_Up);
        QVERIFY(list->focusMarkShown());

        // A button pressed with the mouse takes no focus; Tab marks it, and
        // the mark is drawn (its pixels change), and goes with the focus.
        widgets::SpeedButton* stop = findControl<widgets::SpeedButton>(*s.form, "ArretPiste");
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(!stop->hasFocus());
        const QImage before = stop->grab().toImage();
        findControl<widgets::SpeedButton>(*s.form, "LecturePiste")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(findControl<widgets::SpeedButton>(*s.form, "LecturePiste"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stop);
        QVERIFY(stop->focusMarkShown());
        QVERIFY(stop->grab().toImage() != before);
        QTest::keyClick(stop, Qt::Key_Tab);
        QVERIFY(findControl<widgets::TSlider>(*s.form, "PositionSlider")->focusMarkShown());
        QCOMPARE(stop->grab().toImage(), before);
    }

    // Space and Enter press the button the keyboard focused, in place of the
    // window's own meaning of those keys.
    void spaceAndEnterPressTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("sent");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("space on stop") << "ArretPiste" << int(Qt::Key_Space) << none << "Stop";
        QTest::newRow("enter on stop") << "ArretPiste" << int(Qt::Key_Return) << none << "Stop";
        QTest::newRow("keypad enter on stop")
            << "ArretPiste" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << "Stop";
        QTest::newRow("space on play")
            << "LecturePiste" << int(Qt::Key_Space) << none << "InputOpen";
        QTest::newRow("enter on play")
            << "LecturePiste" << int(Qt::Key_Return) << none << "InputOpen";
        // Print: nothing sent to the player, and not the album played.
        QTest::newRow("enter on back") << "SpeedButton3" << int(Qt::Key_Return) << none << "";
    }
    void spaceAndEnterPressTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, sent);
        const Station s = shownStation(plain_.path());
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(1);
        auto* target = qobject_cast<widgets::SpeedButton*>(control(s, button));
        QVERIFY(target);
        QSignalSpy clicks(target, &QAbstractButton::clicked);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        s.commands->clear();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCOMPARE(clicks.size(), 1);
        const QString log = s.commands->join(QLatin1Char(' '));
        if (sent.isEmpty())
            QVERIFY2(log.isEmpty(), qPrintable(log));
        else
            QVERIFY2(log.startsWith(sent), qPrintable(log));
        // The button keeps the focus and a key of the window still works.
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_S);
        QVERIFY(s.commands->last() == QLatin1String("Stop"));
    }

    // With a screen reader on, the page's own headings and links are in the
    // tree under the view.
    void pageContentIsReachable() {
        const Station s = shownStation(plain_.path());
        QAccessible::setActive(true);
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(0);
        s.form->ListeDblClick();
        QTRY_VERIFY_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB"))
                                     .startsWith(QLatin1String("Lesson one")),
                                 kPageWait);
        QAccessibleInterface* view = accessible(findControl<QWebEngineView>(*s.form, "WB"));
        QTRY_VERIFY_WITH_TIMEOUT(find(view, QAccessible::Heading, QStringLiteral("Lesson one")),
                                 kPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(find(view, QAccessible::Link, QStringLiteral("Exercises")),
                                 kPageWait);
        QAccessible::setActive(false);
    }
};

int main(int argc, char* argv[]) {
    player::exposePagesToScreenReaders();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
