// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one road from a page name to what the viewer loads.
#include "player/PageAddress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Runs page names through player::pageAddress and checks the address that comes back. initTestCase
// first fills a temporary content folder with three empty files, whose letter case the rows then
// get wrong on purpose. Every row of addresses_data goes through addresses(), which puts the real
// folder in place of the @ sign, makes the call and compares the result as a file path or as an
// encoded address.
class TestPageAddress : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString base_; // the content folder, ending in '/'

    void touch(const QString& name) {
        const QString path = base_ + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // The slash at the end matters: names are joined to base_ by plain concatenation, here, in
        // touch() and when @ is replaced.
        base_ = folder_.path() + QLatin1Char('/');
        touch(QStringLiteral("Accueil.htm"));
        touch(QStringLiteral("pages/infos.htm"));
        touch(QStringLiteral("Lesson One/index.htm"));
    }

    // `page` as the settings file, a caller or a link gives it; `@` stands
    // for the content folder. `expected` is a file path under the content
    // folder (`@` again), an address as it stands, or empty: no address.
    void addresses_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("isFile");
        QTest::newRow("empty: the viewer keeps its page") << QString() << QString() << false;
        QTest::newRow("full path as written")
            << QStringLiteral("@Accueil.htm") << QStringLiteral("@Accueil.htm") << true;
        QTest::newRow("full path in other letter case")
            << QStringLiteral("@ACCUEIL.HTM") << QStringLiteral("@Accueil.htm") << true;
        QTest::newRow("backslashes and letter case")
            << QStringLiteral("@PAGES\\Infos.HTM") << QStringLiteral("@pages/infos.htm") << true;
        QTest::newRow("relative to the content folder (jacket)")
            << QStringLiteral("Pages\\INFOS.htm") << QStringLiteral("@pages/infos.htm") << true;
        QTest::newRow("a folder with a blank") << QStringLiteral("@lesson one\\INDEX.HTM")
                                               << QStringLiteral("@Lesson One/index.htm") << true;
        // The folder exists, so Pages comes back in its stored case, pages; Absent.htm is not on
        // disk and keeps the letters typed.
        QTest::newRow("missing: the rest as written")
            << QStringLiteral("Pages\\Absent.htm") << QStringLiteral("@pages/Absent.htm") << true;
        QTest::newRow("the content folder itself")
            << QStringLiteral("@") << QStringLiteral("@") << true;
        // D: has the shape of a scheme, yet the name must end up as a path below the content
        // folder.
        QTest::newRow("a drive letter is no scheme")
            << QStringLiteral("D:\\jaquette.htm") << QStringLiteral("@D:/jaquette.htm") << true;
        QTest::newRow("web address as it stands")
            << QStringLiteral("http://example.org/a b.htm")
            << QStringLiteral("http://example.org/a%20b.htm") << false;
        // isFile is false although this is a file address: it must come back unchanged, so it is
        // compared as text.
        QTest::newRow("file address as it stands")
            << QStringLiteral("file:///tmp/x.htm") << QStringLiteral("file:///tmp/x.htm") << false;
    }
    void addresses() {
        QFETCH(QString, page);
        QFETCH(QString, expected);
        QFETCH(bool, isFile);
        page.replace(QLatin1Char('@'), base_);
        const QUrl address = player::pageAddress(page, base_);
        if (expected.isEmpty()) {
            QVERIFY(address.isEmpty());
            return;
        }
        if (isFile) {
            QVERIFY2(address.isLocalFile(), qPrintable(address.toString()));
            expected.replace(QLatin1Char('@'), base_);
            // Both sides are cleaned because the row for the folder itself expects a path ending
            // in a slash, which the address may or may not carry.
            QCOMPARE(QDir::cleanPath(address.toLocalFile()), QDir::cleanPath(expected));
        } else {
            QCOMPARE(address.toString(QUrl::FullyEncoded), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestPageAddress)
#include "tst_pageaddress.moc"
