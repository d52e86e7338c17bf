// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"
#include "Station.h"
#include "ViewerProbe.h"
#include "player/PageRendering.h"
#include "player/PdfFileName.h"
#include "ui/ErrorBox.h"
#include "widgets/SpeedButton.h"

#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <QtTest>
#include <functional>

namespace {

// Checks the file name and folder offered when a page is printed to PDF. The first tests call the
// player functions directly with titles, addresses and folder lists; the later ones open a page in
// a station, click its print button and answer the real dialog. They share the temporary home
// folder that main() sets before the application exists, and the tests that depend on particular
// folders there create or remove them first. The two pages shown come from content_, filled once
// by initTestCase.
constexpr int kPageWait = 10000;

// The home folder of the whole run: a temporary one, made before the
// application reads it, so that the Documents and Desktop folders are the
// test's own.
QString& home() {
    // Filled by main() through the returned reference before any test runs; the data methods read
    // it later to build their paths.
    static QString path;
    return path;
}

// Used in failure messages: the length that counts is in UTF-8 bytes, so é counts for two and the
// musical note for four.
QString fileNameBytes(const QString& name) {
    return QString::number(name.toUtf8().size());
}

// Every file under `folder`, to see that nothing was written.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    // Hidden and system files are listed too, so that a stray dot file also shows up in the
    // comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Clicks `button` and answers the print dialog it opens with `answer`, given
// the dialog and its file name field. Whatever modal window is still open
// after `limitMs` is closed, so that a dialog that never comes hangs nothing.
void clickAndAnswerPrintDialog(QWidget* button,
                               const std::function<void(QPrintDialog*, QLineEdit*)>& answer,
                               int limitMs) {
    // The click at the end does not return while the dialog runs its own event loop, so the answer
    // has to come from timers started before it. They capture locals by reference, which holds
    // because both timers die with this function.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // The field is looked up by its object name inside Qt's own dialog. While the dialog or
        // the field is not there yet, the next tick, 20 ms later, tries again.
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
        if (!name) return;
        // Stopped before answering: an answer that lets events run could otherwise be called a
        // second time on the same dialog.
        poll.stop();
        answer(dialog, name);
    });
    poll.start(20);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    watchdog.start(limitMs);
    QTest::mouseClick(button, Qt::LeftButton);
    poll.stop();
}

} // namespace

class TestPdfFileName : public QObject {
    Q_OBJECT

    QTemporaryDir content_;
    // The current folder belongs to the whole process; cleanupTestCase goes back to this one
    // before content_ is deleted with the test object.
    QString previousFolder_;

private Q_SLOTS:
    void fileName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        auto row = [](const char* tag, const char* title, const char* file) {
            QTest::newRow(tag) << QString::fromUtf8(title) << QString::fromUtf8(file);
        };
        row("plain", "Lesson One", "Lesson One.pdf");
        // The colon turns into a blank, and the three blanks in a row that result shrink to one.
        row("accents kept", "Leçon n°2 : l'été à Noël", "Leçon n°2 l'été à Noël.pdf");
        row("slashes", "Unit 3/4 - AC/DC", "Unit 3-4 - AC-DC.pdf");
        row("a path", "/etc/passwd", "-etc-passwd.pdf");
        // The leading dots go and both slashes become dashes. The second pair of dots stays, since
        // with no separator around it it is just part of a name.
        row("going up", "../../secret", "-..-secret.pdf");
        row("backslashes", "C:\\Windows\\x", "C -Windows-x.pdf");
        // The question mark, quotes, angle brackets and stars become blanks, while the slash and
        // the bar become dashes. Runs of blanks then shrink to one and the last blank is dropped,
        // which leaves the lone dash before the suffix.
        row("refused elsewhere", "What? <b>\"Yes\"</b> *|*", "What b Yes -b -.pdf");
        // The line break and the tab must leave a blank behind, or the words on either side would
        // run together.
        row("control characters", "Line\none\ttab\x01\x7f end", "Line one tab end.pdf");
        // U+202E makes the text after it display from right to left: a name holding fdp.exe would
        // be shown as ending in exe.pdf. It is replaced by a blank, and the zero-width U+200B at
        // the end leaves no trace.
        row("invisible format characters", "a\u202Efdp.exe\u200B", "a fdp.exe.pdf");
        row("hidden file", "...hidden", "hidden.pdf");
        row("trailing dots and blanks", "  Title. . ", "Title.pdf");
        // A suffix already there is taken off in either letter case before .pdf is added, so the
        // name does not become notes.PDF.pdf.
        row("already a PDF name", "notes.PDF", "notes.pdf");
        // The suffix has to go before the leading dots do. The other way round, pdf would be left
        // as a name and the result would be pdf.pdf.
        row("only a suffix", ".pdf", "page.pdf");
        row("empty", "", "page.pdf");
        row("blanks", " \t ", "page.pdf");
        row("only dots", "..", "page.pdf");
        // The slash becomes a dash, which is a name, so the page.pdf fallback does not apply.
        row("only slashes", "/", "-.pdf");
        // The note takes two UTF-16 units; a filter working unit by unit must not drop or split
        // them.
        row("emoji kept whole", "Songs \U0001F3B5", "Songs \U0001F3B5.pdf");
    }
    void fileName() {
        QFETCH(QString, title);
        QFETCH(QString, file);
        QCOMPARE(player::pdfFileName(title), file);
    }

    // A long title is cut on a whole character, within the limits of every file system.
    void longTitles_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("ASCII") << QString(1000, QLatin1Char('a'));
        // 300 characters but 600 bytes: a limit counted in characters would let too long a name
        // through.
        QTest::newRow("accents") << QString(300, QChar(u'é'));
        QTest::newRow("four-byte characters") << QString::fromUtf8("\U0001F3B5").repeated(100);
        // A cut after 200 bytes falls right behind the blank, which must then go as well: 199
        // letters remain, and 203 bytes with the suffix.
        QTest::newRow("blank at the cut") << QString(199, QLatin1Char('a')) + QStringLiteral(" bc");
    }
    void longTitles() {
        QFETCH(QString, title);
        const QString file = player::pdfFileName(title);
        QVERIFY(file.endsWith(QStringLiteral(".pdf")));
        // 204 is 200 bytes for the name and four for the suffix.
        QVERIFY2(file.toUtf8().size() <= 204, qPrintable(fileNameBytes(file)));
        // The lower bound catches a cut that takes too much, such as one allowing four bytes for
        // every character, which would leave 50 of the 1000 letters.
        QVERIFY2(file.toUtf8().size() > 150, qPrintable(fileNameBytes(file)));
        QVERIFY(title.startsWith(file.chopped(4)));
        QVERIFY(!file.chopped(4).endsWith(QLatin1Char(' ')));
        // toUcs4 turns half of a surrogate pair into the replacement character, so finding one
        // means the cut went through a character.
        QVERIFY(!file.toUcs4().contains(QChar::ReplacementCharacter)); // no half character
    }

    void pageName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<QString>("name");
        // The name has two dots to show that only the last suffix is dropped: Lesson.1.htm gives
        // Lesson.1, not Lesson.
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/cd/01 One/Lesson.1.htm"));
        QTest::newRow("titled") << QStringLiteral("My lesson") << file
                                << QStringLiteral("My lesson");
        // A page without a title may report its own address as title. A title equal to the
        // address, or to its path, counts as none, and the file name is used.
        QTest::newRow("untitled: the address")
            << file.toString() << file << QStringLiteral("Lesson.1");
        QTest::newRow("untitled: the path")
            << QStringLiteral("/cd/01 One/Lesson.1.htm") << file << QStringLiteral("Lesson.1");
        QTest::newRow("empty title") << QString() << file << QStringLiteral("Lesson.1");
        const QUrl web(QStringLiteral("https://example.org/a/unit.html?x=1"));
        // Here the title is the address without its scheme; the name comes from the path alone, so
        // the query is left out too.
        QTest::newRow("web page without title")
            << QStringLiteral("example.org/a/unit.html?x=1") << web << QStringLiteral("unit");
        const QUrl data(QStringLiteral("data:text/html,<p>x</p>"));
        // A data address has no file to name it after. The result is empty, which pdfFileName
        // turns into page.pdf.
        QTest::newRow("data address") << data.toString() << data << QString();
        QTest::newRow("nothing at all") << QString() << QUrl() << QString();
    }
    void pageName() {
        QFETCH(QString, title);
        QFETCH(QUrl, address);
        QFETCH(QString, name);
        QCOMPARE(player::pageName(title, address), name);
    }

    // The first folder that exists, can be written and is not the home folder.
    void folder_data() {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("chosen");
        // Only strings are built here. folder() creates Docs, Bureau and plain.txt before it
        // checks a row, while none is left missing on purpose.
        const QString documents = home() + QStringLiteral("/Docs");
        const QString desktop = home() + QStringLiteral("/Bureau");
        const QString aFile = home() + QStringLiteral("/plain.txt");
        const QString temp = QDir::tempPath();
        QTest::newRow("documents") << QStringList{documents, desktop, temp} << documents;
        QTest::newRow("documents missing: desktop")
            << QStringList{home() + QStringLiteral("/none"), desktop, temp} << desktop;
        QTest::newRow("a file is no folder") << QStringList{aFile, desktop} << desktop;
        // The home folder is given with and without a final slash, so comparing the text as it
        // stands would miss one of the two.
        QTest::newRow("never the home folder")
            << QStringList{home(), home() + QStringLiteral("/"), desktop} << desktop;
        QTest::newRow("empty entries skipped") << QStringList{QString(), documents} << documents;
        // The temporary folder is the last resort even though it is not in the list.
        QTest::newRow("nothing fits: the temporary folder")
            << QStringList{home(), home() + QStringLiteral("/none")} << temp;
        QTest::newRow("no folder at all") << QStringList{} << temp;
    }
    void folder() {
        QFETCH(QStringList, folders);
        QFETCH(QString, chosen);
        QVERIFY(QDir().mkpath(home() + QStringLiteral("/Docs")));
        QVERIFY(QDir().mkpath(home() + QStringLiteral("/Bureau")));
        writeFile(home(), QStringLiteral("plain.txt"), "x");
        // The title holds a slash to show that the name is cleaned before it is joined; otherwise
        // Unit 1 would be taken for a folder.
        QCOMPARE(player::defaultPdfPath(QStringLiteral("Unit 1/2"), folders),
                 QDir(chosen).filePath(QStringLiteral("Unit 1-2.pdf")));
    }

    void aFolderThatCannotBeWrittenIsSkipped() {
        const QString locked = home() + QStringLiteral("/locked");
        const QString desktop = home() + QStringLiteral("/Bureau");
        QVERIFY(QDir().mkpath(locked));
        QVERIFY(QDir().mkpath(desktop));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        // Asked while the folder is still locked, and kept for the skip below. The superuser can
        // write there whatever the permissions say, so the case cannot be set up for that user.
        const bool writable = QFileInfo(locked).isWritable();
        const QString path = player::defaultPdfPath(QStringLiteral("x"), {locked, desktop});
        // Given back before QSKIP and QCOMPARE, since either can leave the method and the folder
        // would stay locked.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (writable) QSKIP("this user writes every folder (root)");
        QCOMPARE(path, desktop + QStringLiteral("/x.pdf"));
    }

    // The pupil edits the name, never the folder: whatever folder is typed,
    // the PDF goes to the one offered.
    void typedFolderIsIgnored_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("a name") << QStringLiteral("Ma page") << QStringLiteral("Ma page.pdf");
        QTest::newRow("the name offered")
            << home() + QStringLiteral("/Docs/Unit.pdf") << QStringLiteral("Unit.pdf");
        QTest::newRow("another folder")
            << QStringLiteral("/etc/cron.d/tache.pdf") << QStringLiteral("tache.pdf");
        QTest::newRow("up and out") << QStringLiteral("../../../x") << QStringLiteral("x.pdf");
        // Backslashes separate folders here on every platform, and the capital suffix is brought
        // to .pdf.
        QTest::newRow("Windows separators")
            << QStringLiteral("..\\..\\x.PDF") << QStringLiteral("x.pdf");
        // Nothing follows the last separator, so no name was typed and the fallback applies.
        QTest::newRow("a folder alone") << QStringLiteral("/tmp/") << QStringLiteral("page.pdf");
        QTest::newRow("dots alone") << QStringLiteral("..") << QStringLiteral("page.pdf");
        QTest::newRow("nothing") << QString() << QStringLiteral("page.pdf");
    }
    void typedFolderIsIgnored() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        const QString offered = home() + QStringLiteral("/Docs/Unit.pdf");
        QCOMPARE(player::pdfTarget(typed, offered), home() + QStringLiteral("/Docs/") + file);
    }

    // Through the station's print dialog: a path typed into another folder
    // prints into the folder offered, and nothing is written where it pointed.
    void printingKeepsTheOfferedFolder() {
        // Documents starts empty, so that the list at the end must hold exactly the one printed
        // file.
        QDir(home() + QStringLiteral("/Documents")).removeRecursively();
        QVERIFY(QDir(home()).mkpath(QStringLiteral("Documents")));
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const Station s = startStationIn(content_.path());
        s.form->AfficherPage(content_.filePath(QStringLiteral("Lesson.2.htm")));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("PAGE"), kPageWait);

        // The spy is set before the click because printing may finish before the click returns.
        // That is also why the count is looked at before waiting: wait() only notices signals that
        // arrive after it starts.
        QSignalSpy done(s.form.get(), &TPlayerForm::printingDone);
        clickAndAnswerPrintDialog(
            findControl<widgets::SpeedButton>(*s.form, "SpeedButton6"),
            [&](QPrintDialog* dialog, QLineEdit* name) {
                name->setText(elsewhere.filePath(QStringLiteral("copie.pdf")));
                dialog->accept();
            },
            kPageWait);
        QVERIFY(done.count() == 1 || done.wait(kPageWait));
        QCOMPARE(done.first().first().toBool(), true);
        QVERIFY(filesUnder(elsewhere.path()).isEmpty());
        QCOMPARE(filesUnder(home() + QStringLiteral("/Documents")),
                 QStringList{home() + QStringLiteral("/Documents/copie.pdf")});
    }

    // Only the file name changes: neither the format nor the printer chosen.
    void offeringTheFileChangesNothingElse() {
        QPrinter printer;
        // Qt's own setOutputFileName switches the printer to PDF output when the name ends in
        // .pdf, so the format has to be read before the call and compared after it.
        const QPrinter::OutputFormat format = printer.outputFormat();
        const QString name = printer.printerName();
        const QString path = home() + QStringLiteral("/Docs/x.pdf");
        player::offerOutputFile(printer, path);
        QCOMPARE(printer.outputFileName(), path);
        QCOMPARE(printer.outputFormat(), format);
        QCOMPARE(printer.printerName(), name);
        QVERIFY(!QFile::exists(path));
    }

    // The print dialog of the station offers the page's title in the Documents
    // folder, else on the Desktop, else in the temporary folder; choosing the
    // name writes nothing.
    void thePrintDialogOffersThePageTitle_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QString>("expected");
        const QString titled = QStringLiteral("page.htm");
        const QStringList both{QStringLiteral("Documents"), QStringLiteral("Desktop")};
        QTest::newRow("documents")
            << titled << both << home() + QStringLiteral("/Documents/Unit 1-2 l'été.pdf");
        QTest::newRow("desktop") << titled << QStringList{QStringLiteral("Desktop")}
                                 << home() + QStringLiteral("/Desktop/Unit 1-2 l'été.pdf");
        QTest::newRow("neither") << titled << QStringList{}
                                 << QDir::temp().filePath(QStringLiteral("Unit 1-2 l'été.pdf"));
        QTest::newRow("a page without a title: its file's name")
            << QStringLiteral("Lesson.2.htm") << both
            << home() + QStringLiteral("/Documents/Lesson.2.pdf");
    }
    void thePrintDialogOffersThePageTitle() {
        QFETCH(QString, page);
        QFETCH(QStringList, made);
        QFETCH(QString, expected);
        // Earlier tests and rows leave these folders behind; both go first, and then only those
        // the row asks for are made.
        for (const char* name : {"Documents", "Desktop"})
            QDir(home() + QLatin1Char('/') + QLatin1String(name)).removeRecursively();
        for (const QString& name : made)
            QVERIFY(QDir(home()).mkpath(name));

        QStringList errors;
        // Errors go into a list instead of a box, so that the end of the test can require that
        // none came.
        ui::setErrorPresenter([&](const QString& text) { errors << text; });
        const Station s = startStationIn(content_.path());
        s.form->AfficherPage(content_.filePath(page));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("PAGE"), kPageWait);
        const QStringList before = filesUnder(home() + QStringLiteral("/Documents")) +
                                   filesUnder(home() + QStringLiteral("/Desktop"));

        QString offered;
        clickAndAnswerPrintDialog(
            findControl<widgets::SpeedButton>(*s.form, "SpeedButton6"),
            [&](QPrintDialog* dialog, QLineEdit* name) {
                // The offered text is read, then the dialog is cancelled. If no dialog came,
                // offered stays empty and the first comparison below fails.
                offered = name->text();
                dialog->reject();
            },
            5000);
        ui::setErrorPresenter({});

        QCOMPARE(offered, expected);
        QCOMPARE(filesUnder(home() + QStringLiteral("/Documents")) +
                     filesUnder(home() + QStringLiteral("/Desktop")),
                 before);
        QVERIFY(!QFile::exists(expected));
        QVERIFY(errors.isEmpty());
    }

    // Qt Test runs this before the other tests, whatever its place in the class.
    void initTestCase() {
        QVERIFY(content_.isValid());
        // The title holds a slash and accents, so page.htm also tests the cleaning: Unit 1/2 is
        // offered as Unit 1-2. The accents are written as UTF-8 bytes to agree with the charset
        // the page declares.
        writeFile(content_.path(), QStringLiteral("page.htm"),
                  "<html><head><meta charset='utf-8'><title>Unit 1/2 l'\xC3\xA9t\xC3\xA9</title>"
                  "</head><body><p>PAGE</p></body></html>");
        writeFile(content_.path(), QStringLiteral("Lesson.2.htm"), page("PAGE"));
        previousFolder_ = QDir::currentPath();
    }
    void cleanupTestCase() { QDir::setCurrent(previousFolder_); }
};

int main(int argc, char* argv[]) {
    // Declared first so that it is destroyed last, after the test and the application that use the
    // folder.
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    home() = folder.path();
    // Both variables must be set before QApplication is made. On Linux, Qt finds Documents and
    // Desktop through HOME and a user-dirs file in the configuration folder; with that folder
    // empty, they are plain subfolders of home().
    qputenv("HOME", home().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home() + QStringLiteral("/.config")).toLocal8Bit());
    // Qt reads this attribute when the application is created, so it cannot be set later; Qt
    // WebEngine relies on the shared contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestPdfFileName test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pdffilename.moc"
