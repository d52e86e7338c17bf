// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "check/WindowsNames.h"

#include <QtTest>

// Checks which file names Windows would refuse and which pairs of names it would treat as one.
// Each table row passes through refusal(), which hands a name to check::windowsRefusal and looks
// at the reason that comes back. The case key is tested only by comparing the keys of two names,
// so nothing here depends on what a key looks like.
class TestWindowsNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusal_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal"); // a part of the reason; empty: taken
        QTest::newRow("plain") << QStringLiteral("01 Greetings") << QString();
        QTest::newRow("accents") << QStringLiteral("Été à l'école") << QString();
        QTest::newRow("device") << QStringLiteral("CON") << QStringLiteral("« CON »");
        QTest::newRow("device, small letters")
            << QStringLiteral("aux") << QStringLiteral("« AUX »");
        // An extension does not free a device name: "nul.txt" is refused for the part before the
        // dot, and the reason shows that part in capitals even when the input has small letters.
        QTest::newRow("device with extension")
            << QStringLiteral("nul.txt") << QStringLiteral("« NUL »");
        QTest::newRow("COM1") << QStringLiteral("com1.mp3") << QStringLiteral("« COM1 »");
        QTest::newRow("LPT9") << QStringLiteral("LPT9") << QStringLiteral("« LPT9 »");
        QTest::newRow("COM0 is a name") << QStringLiteral("COM0") << QString();
        QTest::newRow("COM10 is a name") << QStringLiteral("COM10") << QString();
        // "CONTE" merely begins with "CON", so a device name must match in full, not as a prefix.
        QTest::newRow("device inside a name") << QStringLiteral("CONTE") << QString();
        QTest::newRow("question mark") << QStringLiteral("Why?") << QStringLiteral("« ? »");
        QTest::newRow("colon") << QStringLiteral("Unit 1: Hello") << QStringLiteral("« : »");
        QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QStringLiteral("« \" »");
        QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("« \\ »");
        QTest::newRow("star") << QStringLiteral("a*") << QStringLiteral("« * »");
        QTest::newRow("pipe") << QStringLiteral("a|b") << QStringLiteral("« | »");
        QTest::newRow("angle") << QStringLiteral("<b>") << QStringLiteral("« < »");
        QTest::newRow("control") << QStringLiteral("a\tb") << QStringLiteral("contrôle");
        QTest::newRow("trailing dot") << QStringLiteral("Lesson.") << QStringLiteral("point");
        QTest::newRow("trailing space") << QStringLiteral("Lesson ") << QStringLiteral("espace");
        QTest::newRow("leading dot") << QStringLiteral(".hidden") << QString();
    }
    void refusal() {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        const QString got = check::windowsRefusal(name);
        // An accepted name must give exactly an empty reason. For a refused one only the expected
        // part is looked for, so the rest of the wording may change without breaking a row.
        if (refusal.isEmpty())
            QCOMPARE(got, QString());
        else
            QVERIFY2(got.contains(refusal), qPrintable(got));
    }

    void caseKeyJoinsWhatWindowsJoins() {
        QCOMPARE(check::windowsCaseKey(QStringLiteral("Unit1")),
                 check::windowsCaseKey(QStringLiteral("UNIT1")));
        QCOMPARE(check::windowsCaseKey(QStringLiteral("Été")),
                 check::windowsCaseKey(QStringLiteral("éTÉ")));
        // A space is no matter of letter case, so these two names must keep different keys.
        QVERIFY(check::windowsCaseKey(QStringLiteral("Unit1")) !=
                check::windowsCaseKey(QStringLiteral("Unit 1")));
    }
};

QTEST_GUILESS_MAIN(TestWindowsNames)
#include "tst_windowsnames.moc"
