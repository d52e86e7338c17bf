// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/MailAddress.h"

#include <QtTest>

// Checks which texts checkMailAddress() takes as a mail address and which reason it gives for
// refusing the others. check_data() fills a table with the text, the expected address and a
// fragment of the expected refusal, and check() runs once per row. A row expects either an address
// or a refusal, except the empty text, which gives neither. The reasons are French sentences
// compared by fragment, so their other words may change without breaking a row.
class TestMailAddress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row must stream its values in the order of the columns. Qt Test turns the plain
    // literals into QString as UTF-8, which the accents and the « » marks depend on.
    void check_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("refusal"); // a part of it; empty: none
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("plain") << "profs@college.fr"
                               << "profs@college.fr"
                               << "";
        // The address comes back exactly as typed, capitals included.
        QTest::newRow("dots, plus, hyphen, capitals") << "M.Dupont+6e@Ac-Lyon.gouv.fr"
                                                      << "M.Dupont+6e@Ac-Lyon.gouv.fr"
                                                      << "";
        // The prefix is not stripped to save the address: the text is refused as a whole and the
        // message says to leave it out.
        QTest::newRow("mailto: before") << "mailto:a@b.fr"
                                        << ""
                                        << "sans « mailto: »";
        QTest::newRow("MAILTO: before") << "MAILTO:a@b.fr"
                                        << ""
                                        << "sans « mailto: »";
        QTest::newRow("subject") << "a@b.fr?subject=Hi"
                                 << ""
                                 << "« ? »";
        // There is a second @ further on, yet the refusal has to name the « & », which tells the
        // user more than a count of @ would.
        QTest::newRow("header") << "a@b.fr&cc=c@d.fr"
                                << ""
                                << "« & »";
        QTest::newRow("fragment") << "a@b.fr#x"
                                  << ""
                                  << "« # »";
        QTest::newRow("comma") << "a@b.fr,c@d.fr"
                               << ""
                               << "« , »";
        QTest::newRow("semicolon") << "a@b.fr;c@d.fr"
                                   << ""
                                   << "« ; »";
        QTest::newRow("space") << "M Dupont@b.fr"
                               << ""
                               << "une espace";
        // A space and a second @ follow the line end, but the control character is what must be
        // reported.
        QTest::newRow("newline") << "a@b.fr\nBcc: c@d.fr"
                                 << ""
                                 << "contrôle";
        // The escape is not decoded: %40 stands for @, and the text is refused for the percent
        // sign in the name, not for having two @.
        QTest::newRow("percent escape") << "a%40b@c.fr"
                                        << ""
                                        << "le nom avant « @ » contient";
        QTest::newRow("angle brackets") << "<a@b.fr>"
                                        << ""
                                        << "le nom avant « @ » contient";
        // An accented letter gets its own reason, not the general one about characters in the
        // name.
        QTest::newRow("accent") << "hélène@b.fr"
                                << ""
                                << "ASCII";
        QTest::newRow("no @") << "profs"
                              << ""
                              << "un seul « @ »";
        QTest::newRow("two @") << "a@b@c.fr"
                               << ""
                               << "un seul « @ »";
        // There is exactly one @, so the count is right and the empty name needs a check of its
        // own.
        QTest::newRow("nothing before @") << "@b.fr"
                                          << ""
                                          << "il manque le nom";
        QTest::newRow("dot first") << ".a@b.fr"
                                   << ""
                                   << "point mal placé";
        QTest::newRow("two dots") << "a..b@c.fr"
                                  << ""
                                  << "point mal placé";
        // A domain needs at least two labels; the fragment comes from the model address shown in
        // the message.
        QTest::newRow("one-label domain") << "a@localhost"
                                          << ""
                                          << "domaine.fr";
        // The domain splits at its dots into "b", "" and "fr", and the middle label is empty.
        QTest::newRow("empty label") << "a@b..fr"
                                     << ""
                                     << "n'est pas valide";
        QTest::newRow("hyphen first") << "a@-b.fr"
                                      << ""
                                      << "n'est pas valide";
        QTest::newRow("underscore in domain") << "a@b_c.fr"
                                              << ""
                                              << "n'est pas valide";
        // The underscore is allowed before the @ but not after it, as the row above shows, so the
        // two sides need separate character sets.
        QTest::newRow("underscore in the name") << "a_b@c.fr"
                                                << "a_b@c.fr"
                                                << "";
        // What the guide does not allow before the @, although some mail
        // systems take it: a shell or a page could read more into it.
        for (const char* c : {"$", "{", "}", "=", "/", "'", "|", "~", "!", "*", "^", "`"})
            QTest::newRow(qPrintable(QStringLiteral("%1 in the name").arg(QLatin1String(c))))
                << QStringLiteral("a%1b@c.fr").arg(QLatin1String(c)) << ""
                << "le nom avant « @ » contient";
    }
    // The address is compared in full on every row, so a refused text must also leave it empty.
    void check() {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        const content::MailAddress mail = content::checkMailAddress(text);
        QCOMPARE(mail.address, address);
        // An empty fragment needs an exact comparison, because contains() is true for an empty
        // string and would let any refusal through.
        if (refusal.isEmpty())
            QCOMPARE(mail.refusal, QString());
        else
            QVERIFY2(mail.refusal.contains(refusal), qPrintable(mail.refusal));
    }
};

QTEST_GUILESS_MAIN(TestMailAddress)
#include "tst_mailaddress.moc"
