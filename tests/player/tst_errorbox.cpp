// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ErrorBox.h"
#include "ui/PupilMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

// Checks the texts and boxes that report failures to the user. Tests with a `_data` partner run
// once per row, while the others drive the guards, the presenter hook and the real message box
// directly. The presenter is shared state outside the class: a test that replaces it collects the
// texts in a local list, then sets it back to empty before comparing them.
class TestErrorBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows pin a rule on the last character's code: a full stop is added only when that code
    // is above the full stop's own, 0x2E. So ")" (0x29), "!" (0x21) and "," (0x2C) leave the text
    // alone, while "/" (0x2F), digits and letters, accented ones included, gain a full stop. Empty
    // text stays empty.
    void fullStopRule_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        auto row = [](const char* tag, const char* in, const char* out) {
            QTest::newRow(tag) << QString::fromUtf8(in) << QString::fromUtf8(out);
        };
        row("letter", "Image bitmap incorrecte", "Image bitmap incorrecte.");
        row("full stop", "Done.", "Done.");
        row("closing bracket below the full stop", "Cannot Open Input (x)",
            "Cannot Open Input (x)");
        row("exclamation below the full stop", "Erreur !", "Erreur !");
        row("comma below the full stop", "a,", "a,");
        row("slash above the full stop", "C:/", "C:/.");
        row("digit", "Code 12", "Code 12.");
        row("accented letter", "Impossible d'ouvrir le fichier é",
            "Impossible d'ouvrir le fichier é.");
        row("empty", "", "");
    }
    void fullStopRule() {
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        QCOMPARE(ui::errorBoxText(failure), shown);
    }

    void guardCatchesAndReports() {
        QStringList shown;
        ui::setErrorPresenter([&](const QString& text) { shown << text; });
        bool after = false;
        // A false result means the action threw. The assignment after the throw shows that the
        // action stops there and is not resumed.
        QVERIFY(!ui::guarded([&] {
            throw ui::Failure(QStringLiteral("Impossible d'ouvrir le fichier /cd/fond.bmp"));
            after = true;
        }));
        QVERIFY(!after);
        QVERIFY(ui::guarded([] {}));
        // An exception that is not a ui::Failure is caught and reported as well, which is why two
        // texts are expected below.
        QVERIFY(!ui::guarded([] { throw 42; }));
        // The presenter refers to the local list, so it is removed before the comparisons, which
        // return from the test at once when they fail.
        ui::setErrorPresenter({});
        QCOMPARE(shown.size(), 2);
        // The reported text has been through the full stop rule: the dot inside "fond.bmp" does
        // not count, only the final "p" does.
        QCOMPARE(shown[0], QStringLiteral("Impossible d'ouvrir le fichier /cd/fond.bmp."));
    }

    // The handlers that ignore failures end at the failure and show nothing.
    void ignoringShowsNothing() {
        QStringList shown;
        ui::setErrorPresenter([&](const QString& text) { shown << text; });
        bool after = false;
        QVERIFY(!ui::ignoringFailures([&] {
            throw ui::Failure(QStringLiteral("Page absente"));
            after = true;
        }));
        QVERIFY(!ui::ignoringFailures([] { throw 42; }));
        QVERIFY(ui::ignoringFailures([] {}));
        ui::setErrorPresenter({});
        QVERIFY(!after);
        QVERIFY(shown.isEmpty());
    }

    // The real box: caption, icon, text and a single OK button.
    void theBoxItself() {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        // Queued before the box opens, because showErrorBox blocks until the box is closed. The
        // timer fires inside the box's own event loop and reads the box from there.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no message box active the captured values keep their defaults, and the
            // comparisons at the end fail.
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            // The click closes the box and lets showErrorBox return.
            box->button(QMessageBox::Ok)->click();
        });
        // The watchdog closes any box left open so the test cannot hang.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        watchdog.start(5000);
        ui::showErrorBox(QStringLiteral("Image bitmap incorrecte"));
        QCOMPARE(title, QStringLiteral("Vellacor"));
        QCOMPARE(text, QStringLiteral("Image bitmap incorrecte."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons.size(), 1);
    }

    // Every message a pupil can meet, read as a child of eleven reads it:
    // plain French sentences of a few words, no file path, no English.
    void pupilMessages_data() {
        QTest::addColumn<int>("trouble");
        QTest::addColumn<QString>("text");
        using ui::Trouble;
        auto row = [](const char* tag, Trouble t, const char* text) {
            // The enum travels through the table as an int and is cast back in the test.
            QTest::newRow(tag) << int(t) << QString::fromUtf8(text);
        };
        row("sound unreadable", Trouble::SoundUnreadable,
            "Ce son ne peut pas être lu. Préviens ton professeur.");
        row("no sound output", Trouble::NoSoundOutput,
            "Aucun son ne peut sortir de l'ordinateur. Vérifie que le casque ou les "
            "haut-parleurs sont branchés. Puis appuie sur lecture.");
        row("sound cannot start", Trouble::SoundStartFailed,
            "Le son ne peut pas démarrer. Préviens ton professeur.");
        row("picture", Trouble::PictureUnreadable,
            "L'image de fond ne s'affiche pas. Tu peux quand même travailler.");
        row("print", Trouble::PrintFailed,
            "La page n'a pas été imprimée. Vérifie l'imprimante. Puis réessaie.");
        row("folder", Trouble::FolderMissing,
            "Le dossier du cours ne s'ouvre pas. Vérifie que le disque ou la clé est bien "
            "branché.");
        row("empty folder", Trouble::FolderEmpty,
            "Ce dossier ne contient aucune leçon. Il faut choisir le dossier du cours.");
    }
    void pupilMessages() {
        QFETCH(int, trouble);
        QFETCH(QString, text);
        const ui::PupilMessage m = ui::pupilMessage(ui::Trouble(trouble), QStringLiteral("/x"));
        QCOMPARE(m.text, text);
        QCOMPARE(m.details, QStringLiteral("/x"));
        // The details passed in are "/x", so a slash here would mean that they had leaked into the
        // text.
        QVERIFY(!m.text.contains(u'/'));
        for (const QString& sentence : m.text.split(u'.', Qt::SkipEmptyParts)) {
            // Apostrophes separate words too: "L'image de fond ne s'affiche pas" counts as 8. A
            // hyphenated word such as "haut-parleurs" counts as one.
            const qsizetype words =
                sentence.split(QRegularExpression(QStringLiteral("[ ']")), Qt::SkipEmptyParts)
                    .size();
            QVERIFY2(words <= 14, qPrintable(sentence));
        }
    }

    // Tests that swallow the error box see a pupil's message too: its text,
    // then its details.
    void pupilMessageGoesToTheErrorPresenter() {
        QStringList shown;
        ui::setErrorPresenter([&shown](const QString& text) { shown << text; });
        ui::showPupilMessage(ui::pupilMessage(ui::Trouble::PrintFailed, QStringLiteral("why")));
        ui::setErrorPresenter({});
        // The expected text is built from a message made without details, joined to "why" by a
        // line break.
        QCOMPARE(shown, QStringList{ui::pupilMessage(ui::Trouble::PrintFailed).text +
                                    QStringLiteral("\nwhy")});
    }
};

// The generated main creates the QApplication that the message box needs. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
