// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"
#include "Station.h"
#include "ViewerProbe.h"
#include "content/Paths.h"
#include "player/CourseBounds.h"
#include "player/PageNotice.h"
#include "player/PageRendering.h"
#include "player/StationPages.h"
#include "ui/ErrorBox.h"
#include "widgets/ListBox.h"
#include "widgets/SpeedButton.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Runs the station on a folder of small pages and checks its page viewer, "WB": what it shows at
// start-up, through the buttons, links and history, and what goes out to mail and print. The pages
// are written once and shared by the tests, while lurn.ini is removed before each run, so a test
// that needs settings writes them before it starts the station. Pages load asynchronously: a test
// polls the shown text for at most kPageWait milliseconds. Where nothing should happen there is
// nothing to poll for, so it waits a fixed time and then looks.
constexpr int kPageWait = 10000;

// Receives the addresses handed to the desktop's mail program.
class MailCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, so the tests can check both the number of messages and the
    // address.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices finds this method by the name "open" given to setUrlHandler(), so it must
    // stay a slot that takes a QUrl.
    void open(const QUrl& url) { opened << url; }
};

// Runs `answer` on the next modal dialog, once it is shown.
template <typename Dialog, typename Answer> void answerDialog(Answer answer) {
    // A modal dialog holds its caller in an event loop of its own, so nothing after the click
    // could answer it. The timer is therefore started before the click and fires inside the
    // dialog's loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // A modal widget of another type is left alone, and the polling goes on.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Stopped before the answer runs, as the answer may process events and would otherwise
            // be called again. deleteLater() is needed because this code is running inside the
            // timer's own signal.
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(20);
}

// Chooses "Print to file" in the print dialog with this output file.
// Answers the next print dialog with a PDF file named `file`, and returns
// where it lands: in the folder the dialog offers, the temporary folder here
// (the test's home has no Documents or Desktop folder).
QString printToFile(const QString& file) {
    const QString pdf = QDir::temp().filePath(file);
    // A file left by an earlier run would be taken for the result of this print.
    QFile::remove(pdf);
    // The name is captured by value, because this function has returned by the time the dialog
    // opens.
    answerDialog<QPrintDialog>([file](QPrintDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        // "filename" is the object name of the field inside Qt's own print dialog. Without such a
        // field the dialog is accepted with the file it proposes.
        if (name) name->setText(file);
        dialog->accept();
    });
    return pdf;
}

// The final "-" makes pdftotext write to standard output. The result is empty when the tool cannot
// be started or takes more than ten seconds, so a check for a word then fails. Extra options go
// before the file name.
QString pdfText(const QString& pdf, const QStringList& extra = {}) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), extra + QStringList{pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(10000)) return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace

// The tests also share the process's current folder, which init() moves to root_ because page
// names can be resolved against it.
class TestDocumentPanel : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // The path of folder_, set in initTestCase() once the folder is known to be valid.
    QString root_;
    QString previousFolder_;
    QStringList errors_;

    // Content with pages of distinct text; `ini` is the settings file.
    void makeContent(const QByteArray& ini) { writeFile(root_, QStringLiteral("lurn.ini"), ini); }
    // What the station's page for a missing page reads.
    static QString missingText(const char* name) {
        // Must match the station's page word for word, as the tests compare the whole shown text.
        return QStringLiteral("Cette page n'est pas dans le cours. Tu peux quand même écouter le "
                              "son. Choisis une autre page, ou préviens ton professeur. Page "
                              "cherchée : %1")
            .arg(QLatin1String(name));
    }
    // The temporary bytes behind qPrintable() live until the end of the full expression, long
    // enough for the other overload to copy the name.
    static QString missingText(const QString& name) { return missingText(qPrintable(name)); }
    // The name is relative to the content folder, without a leading slash.
    QString path(const char* name) const { return root_ + QLatin1Char('/') + QLatin1String(name); }

private Q_SLOTS:
    // Runs once, before the first init(). The pages stay for all tests, so a test that changed one
    // would affect those after it.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        root_ = folder_.path();
        // The tests click these links by id. Their texts are part of the "HOME infosjacketmail"
        // that the tests wait for, so a change here must be made there too.
        writeFile(root_, QStringLiteral("home.htm"),
                  page("HOME", "<a id='next' href='pages/infos.htm'>infos</a>"
                               "<a id='blank' href='jaquette.htm' target='_blank'>jacket</a>"
                               "<a id='mail' href='mailto:teacher@example.org'>mail</a>"));
        writeFile(root_, QStringLiteral("pages/infos.htm"), page("INFOS"));
        writeFile(root_, QStringLiteral("jaquette.htm"), page("JACKET"));
        writeFile(root_, QStringLiteral("01 One/index.htm"),
                  page("ALBUM", "<a id='next' href='../pages/infos.htm'>infos</a>"));
        // A sound file makes this folder an album. It is the only one in the content, hence row 0
        // of the title list.
        writeFile(root_, QStringLiteral("01 One/one.mp3"), "x");
        // No charset declared: the bytes are Windows-1252.
        writeFile(root_, QStringLiteral("accents.htm"),
                  "<html><body><p>\xE9t\xE9 \x80</p></body></html>");
        // Must be read here, before the first init() changes the current folder.
        previousFolder_ = QDir::currentPath();
    }
    // The content folder is shared, so the settings of the test before have to be removed. A test
    // that writes none then runs without a settings file.
    void init() {
        errors_.clear();
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
        QFile::remove(path("lurn.ini"));
        QDir::setCurrent(root_);
    }
    // Leaves the content folder after each run, so the process does not stay in a folder that is
    // deleted with the test object.
    void cleanup() {
        ui::setErrorPresenter({});
        QDir::setCurrent(previousFolder_);
    }

    void homePageAtStartUp() {
        makeContent("[General]\r\npage_accueil=home.htm\r\n");
        const Station s = startStationIn(root_);
        // The page is recorded as the base folder followed directly by the name from the settings.
        QCOMPARE(s.form->articlePage(), s.form->baseFolder() + QStringLiteral("home.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("HOME infosjacketmail"), kPageWait);
        QVERIFY(errors_.isEmpty());
    }

    void noHomePageLeavesTheViewerBlank() {
        const Station s = startStationIn(root_);
        QVERIFY(s.form->articlePage().isEmpty());
        QVERIFY(findControl<QWebEngineView>(*s.form, "WB")->url().isEmpty());
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "BAG"), Qt::LeftButton);
        // Gives a load started by mistake the time to show itself before the address is checked
        // again.
        QTest::qWait(300);
        QVERIFY(findControl<QWebEngineView>(*s.form, "WB")->url().isEmpty());
        QVERIFY(s.form->articlePage().isEmpty());
        QVERIFY(errors_.isEmpty());
    }

    // The section and the key are written in other letter cases than in homePageAtStartUp() and
    // must still be found.
    void generalSummaryShowsAndRecordsTheHomePage() {
        makeContent("[general]\nPAGE_ACCUEIL=home.htm\n");
        const Station s = startStationIn(root_);
        // An album's page first: the article page is then the album's.
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(0);
        // Opens the current row, so the row has to be chosen first.
        s.form->ListeDblClick();
        // The record changes at once, while the page itself is still loading; only the shown text
        // needs polling.
        QCOMPARE(s.form->articlePage(), path("01 One/index.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("ALBUM infos"), kPageWait);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "BAG"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("HOME infosjacketmail"), kPageWait);
        // The album's page was the recorded one until the click, so this shows that BAG replaces
        // the record as well as the page.
        QCOMPARE(s.form->articlePage(), s.form->baseFolder() + QStringLiteral("home.htm"));
    }

    void articleSummaryReturnsToTheRecordedPage() {
        const Station s = startStationIn(root_);
        // Before any article page: an empty address, nothing raised, nothing shown.
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "BSA"), Qt::LeftButton);
        // No page is recorded yet, so the wait makes sure that the click did not load something
        // late.
        QTest::qWait(300);
        QVERIFY(findControl<QWebEngineView>(*s.form, "WB")->url().isEmpty());
        QVERIFY(errors_.isEmpty());

        // An album's page, then a link followed inside it.
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(0);
        s.form->ListeDblClick();
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("ALBUM infos"), kPageWait);
        // Following a link inside the viewer must not change the recorded page. BSA then has
        // somewhere to return to: from INFOS back to ALBUM.
        runScript(findControl<QWebEngineView>(*s.form, "WB"),
                  QStringLiteral("document.getElementById('next').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("INFOS"), kPageWait);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "BSA"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("ALBUM infos"), kPageWait);
        QCOMPARE(s.form->articlePage(), path("01 One/index.htm"));
    }

    // Checks both ends of the history as well as the moves in between: an empty history, one step
    // back, one step forward, and forward again at the last page.
    void backAndForward() {
        const Station s = startStationIn(root_);
        // Nothing to go back or forward to: nothing happens.
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton3"),
                          Qt::LeftButton);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton4"),
                          Qt::LeftButton);
        QTest::qWait(300);
        QVERIFY(findControl<QWebEngineView>(*s.form, "WB")->url().isEmpty());

        s.form->AfficherPage(path("home.htm"));
        // Waits for the first page before asking for the second, so that each gets its own entry
        // in the history.
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("HOME infosjacketmail"), kPageWait);
        s.form->AfficherPage(path("jaquette.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("JACKET"), kPageWait);
        // Polled apart from the text: the two are reported separately, and a click on back before
        // the entry exists would do nothing.
        QTRY_VERIFY_WITH_TIMEOUT(findControl<QWebEngineView>(*s.form, "WB")->history()->canGoBack(),
                                 kPageWait);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton3"),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("HOME infosjacketmail"), kPageWait);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton4"),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("JACKET"), kPageWait);
        // Forward at the end of the history: the page stays.
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton4"),
                          Qt::LeftButton);
        QTest::qWait(300);
        QCOMPARE(shownText(findControl<QWebEngineView>(*s.form, "WB")), QStringLiteral("JACKET"));
        QVERIFY(errors_.isEmpty());
    }

    // The first row differs from the real file in letter case and separator; the second names a
    // page that does not exist.
    void informationPage_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("text");
        QTest::newRow("named, Windows spelling")
            << QByteArray("[General]\npage_infos=PAGES\\Infos.HTM\n") << QStringLiteral("INFOS");
        QTest::newRow("missing page: the station's own page")
            << QByteArray("[General]\npage_infos=nowhere.htm\n") << missingText("nowhere.htm");
    }
    void informationPage() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, text);
        makeContent(ini);
        const Station s = startStationIn(root_);
        // Created before the click, so that a load which finishes quickly is not missed.
        QSignalSpy loaded(findControl<QWebEngineView>(*s.form, "WB"),
                          &QWebEngineView::loadFinished);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "Binfos"), Qt::LeftButton);
        QVERIFY(loaded.wait(kPageWait));
        if (!text.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")), text,
                                      kPageWait);
        // The information page does not count as an article page, so BSA would not return to it.
        QVERIFY(s.form->articlePage().isEmpty());
        QVERIFY(errors_.isEmpty());
    }

    // A page that is not on the disk, however it is asked for, shows the
    // station's own page in French, with its file name and no path; back
    // leaves it.
    void missingPages_data() {
        QTest::addColumn<QByteArray>("ini");
        // Empty for a page asked for by the start-up itself; otherwise the step that
        // missingPages() performs.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("name");
        QTest::newRow("home page at start")
            << QByteArray("[General]\npage_accueil=absent.htm\n") << QString() << u"absent.htm"_qs;
        QTest::newRow("jacket page")
            << QByteArray("[General]\npage_jaquette=gone.htm\n") << u"jacket"_qs << u"gone.htm"_qs;
        QTest::newRow("a link of a page")
            << QByteArray("[General]\npage_accueil=home.htm\n") << u"link"_qs << u"lost.htm"_qs;
    }
    void missingPages() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, gesture);
        QFETCH(QString, name);
        // Written by this test alone. It links to a page that is never created.
        writeFile(root_, QStringLiteral("links.htm"),
                  page("LINKS", "<a id='lost' href='lost.htm'>lost</a>"));
        makeContent(ini);
        const Station s = startStationIn(root_);
        auto* view = findControl<QWebEngineView>(*s.form, "WB");
        // Shows an existing page first, so that going back has somewhere to go.
        if (gesture == u"jacket") {
            s.form->AfficherPage(path("home.htm"));
            QTRY_COMPARE_WITH_TIMEOUT(shownText(view), QStringLiteral("HOME infosjacketmail"),
                                      kPageWait);
            s.form->BjClick();
        } else if (gesture == u"link") {
            s.form->AfficherPage(path("links.htm"));
            QTRY_COMPARE_WITH_TIMEOUT(shownText(view), QStringLiteral("LINKS lost"), kPageWait);
            // The missing page is reached by a click in the page, without AfficherPage().
            runScript(view, QStringLiteral("document.getElementById('lost').click()"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(shownText(view), missingText(name), kPageWait);
        // The shown text is searched for the content folder's path, which must not appear.
        QVERIFY(!shownText(view).contains(root_));
        QVERIFY(errors_.isEmpty());
        // At start-up no page came before the missing one, so there is nothing to go back to.
        if (gesture.isEmpty()) return;
        // Back returns to the page before, and stays there.
        s.form->SpeedButton2Click();
        QTRY_VERIFY_WITH_TIMEOUT(!shownText(view).startsWith(u"Cette page"), kPageWait);
        // Looks twice: going back could show the earlier page for a moment and then end on the
        // missing one again.
        QTest::qWait(300);
        QVERIFY(!shownText(view).startsWith(u"Cette page"));
    }

    // A folder with no lesson in it says so in the page area, by the folder's
    // name and not its path.
    void aFolderWithNoLesson() {
        // A folder of its own, since the shared one holds an album and pages. Its only file is a
        // text note in a subfolder.
        QTemporaryDir stick;
        writeFile(stick.path(), QStringLiteral("photos/note.txt"), "x");
        const Station s = startStationIn(stick.path());
        auto* view = findControl<QWebEngineView>(*s.form, "WB");
        // The heading is stored as UTF-16, hence the conversion. Only the start is compared,
        // because the folder's name follows it.
        QTRY_VERIFY_WITH_TIMEOUT(
            shownText(view).startsWith(QString::fromUtf16(player::kEmptyFolderHeading)), kPageWait);
        // dirName() is the last part of the path, which the page may show; the full path may not
        // appear.
        QVERIFY(shownText(view).endsWith(QDir(stick.path()).dirName()));
        QVERIFY(!shownText(view).contains(stick.path()));
        QVERIFY(errors_.isEmpty());
    }

    // With no information page named, the button would show the content
    // folder's listing: a course shows no folder listing, and the pupil
    // reads why at the foot of the page area.
    void informationPageUnnamedShowsNoListing() {
        makeContent("[General]\npage_infos=\nsommaire_article=1\n");
        const Station s = startStationIn(root_);
        // The notice is looked up as a child of the viewer, so the test depends on that parent.
        auto* notice = findControl<QWebEngineView>(*s.form, "WB")->findChild<player::PageNotice*>();
        QVERIFY(notice);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "Binfos"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!notice->isHidden(), kPageWait);
        // The expected text comes from the same function as the station's refusal, so the wording
        // can change without breaking this test.
        QCOMPARE(notice->text(),
                 player::CourseBounds::refusal(player::CourseBounds::Reach::Outside));
        // The notice may appear before a listing would, so time is given for one to load. home.htm
        // lies in the content folder and would be named in it.
        QTest::qWait(500);
        QVERIFY(!shownText(findControl<QWebEngineView>(*s.form, "WB"))
                     .contains(QStringLiteral("home.htm")));
        QVERIFY(errors_.isEmpty());
    }

    // In the jacket column @ stands for the content folder; jacketPage() replaces it before it
    // writes the settings.
    void jacketPage_data() {
        QTest::addColumn<QString>("jacket");
        QTest::addColumn<QString>("text");
        QTest::newRow("relative to the current folder")
            << QStringLiteral("jaquette.htm") << QStringLiteral("JACKET");
        QTest::newRow("relative, Windows spelling")
            << QStringLiteral("Pages\\INFOS.htm") << QStringLiteral("INFOS");
        QTest::newRow("absolute") << QStringLiteral("@/jaquette.htm") << QStringLiteral("JACKET");
        // An address that has its own scheme must go to the viewer as it is and not be looked for
        // as a file.
        QTest::newRow("address with a scheme")
            << QStringLiteral("data:text/html,<p>DATA</p>") << QStringLiteral("DATA");
    }
    void jacketPage() {
        QFETCH(QString, jacket);
        QFETCH(QString, text);
        jacket.replace(QLatin1Char('@'), root_);
        makeContent("[General]\npage_jaquette=" + jacket.toUtf8() + "\n");
        const Station s = startStationIn(root_);
        // The setting still holds the name as written, even in the Windows spelling; it is
        // resolved when the button is clicked.
        QCOMPARE(s.form->settings().pageJaquette, jacket);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "Bj"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")), text,
                                  kPageWait);
        QVERIFY(errors_.isEmpty());
    }

    // Without a page name the button must do nothing: no page, no folder listing and no message.
    void jacketPageUnnamedShowsNothing() {
        const Station s = startStationIn(root_);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "Bj"), Qt::LeftButton);
        QTest::qWait(300);
        QVERIFY(findControl<QWebEngineView>(*s.form, "WB")->url().isEmpty());
        QVERIFY(errors_.isEmpty());
    }

    // Byte E9 is é and byte 80 is the euro sign in Windows-1252. Read as UTF-8 these bytes would
    // be invalid, so the text shows which encoding was used.
    void pagesWithoutCharsetAreWindows1252() {
        const Station s = startStationIn(root_);
        s.form->AfficherPage(path("accents.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("été €"), kPageWait);
    }

    void linksInPages() {
        MailCatcher mail;
        // Takes the mail addresses away from the desktop, which would otherwise start its mail
        // program.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
        const Station s = startStationIn(root_);
        s.form->show();
        // A real mouse click has to reach the page, so the window must be on the screen; the tests
        // that click by script do without this.
        QVERIFY(QTest::qWaitForWindowExposed(s.form.get(), 5000));
        s.form->AfficherPage(path("home.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("HOME infosjacketmail"), kPageWait);
        // The pupil clicks the mail link.
        const QVariant box =
            scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                        QStringLiteral("(() => { const r = document.getElementById('mail')"
                                       ".getBoundingClientRect(); return [r.x + r.width / 2, "
                                       "r.y + r.height / 2]; })()"));
        // The script answers with the middle of the link, relative to the page's visible area.
        const QVariantList centre = box.toList();
        QCOMPARE(centre.size(), 2);
        // QWebEngineView receives its input through a child widget, which focusProxy() returns. A
        // click sent to the view itself would not reach the page.
        QWidget* surface = findControl<QWebEngineView>(*s.form, "WB")->focusProxy();
        QVERIFY(surface);
        const QPoint at(centre[0].toInt(), centre[1].toInt());
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        // The click travels through the page's own process before the address comes back, so it is
        // polled.
        QTRY_COMPARE_WITH_TIMEOUT(mail.opened.size(), 1, kPageWait);
        QCOMPARE(mail.opened.first(), QUrl(QStringLiteral("mailto:teacher@example.org")));
        // A link asking for a new window opens in the viewer.
        runScript(findControl<QWebEngineView>(*s.form, "WB"),
                  QStringLiteral("document.getElementById('blank').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("JACKET"), kPageWait);
        // The handler refers to a local object and has to be removed before that object is
        // destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    // adresse_auteurs gives the address after "mailto:"; anything but a plain
    // address is ignored, and the message then has no recipient, as without it.
    void mailButtonOpensAMessageToTheAuthors_data() {
        QTest::addColumn<QByteArray>("ini"); // empty: no settings file
        QTest::addColumn<QString>("url");
        // Qt Test stores a bare string literal as a QString, which fits this column.
        QTest::newRow("no settings file") << QByteArray() << "mailto:";
        QTest::newRow("no key") << QByteArray("[General]\n") << "mailto:";
        QTest::newRow("an address") << QByteArray("[General]\nadresse_auteurs=profs@college.fr")
                                    << "mailto:profs@college.fr";
        QTest::newRow("any letter case, quoted")
            << QByteArray("[GENERAL]\nAdresse_Auteurs=\"M.Dupont@Ac-Lyon.fr\"")
            << "mailto:M.Dupont@Ac-Lyon.fr";
        // The quotes keep the blanks, so the value is no plain address and is dropped. Without
        // quotes they would have been trimmed.
        QTest::newRow("blanks kept inside the quotes")
            << QByteArray("[General]\nadresse_auteurs=\" a@b.fr \"") << "mailto:";
        QTest::newRow("plus and hyphen")
            << QByteArray("[General]\nadresse_auteurs=anglais+6e@ecole-x.fr")
            << "mailto:anglais+6e@ecole-x.fr";
        // The setting holds the address alone; the station puts "mailto:" in front of it.
        QTest::newRow("written with mailto:")
            << QByteArray("[General]\nadresse_auteurs=mailto:a@b.fr") << "mailto:";
        // In a mailto address, ? and & introduce header fields and a comma separates recipients.
        // This row and the next two check that a value cannot add any of these to the message.
        QTest::newRow("a subject added")
            << QByteArray("[General]\nadresse_auteurs=a@b.fr?subject=x") << "mailto:";
        QTest::newRow("a second recipient")
            << QByteArray("[General]\nadresse_auteurs=a@b.fr,c@d.fr") << "mailto:";
        QTest::newRow("a header after &")
            << QByteArray("[General]\nadresse_auteurs=a@b.fr&bcc=c@d.fr") << "mailto:";
        QTest::newRow("a fragment")
            << QByteArray("[General]\nadresse_auteurs=a@b.fr#x") << "mailto:";
        QTest::newRow("a semicolon")
            << QByteArray("[General]\nadresse_auteurs=a@b.fr;c@d.fr") << "mailto:";
        QTest::newRow("a space") << QByteArray("[General]\nadresse_auteurs=M Dupont@b.fr")
                                 << "mailto:";
        // The part after @ must contain a dot: "college" is refused where "college.fr" passes.
        QTest::newRow("no domain")
            << QByteArray("[General]\nadresse_auteurs=profs@college") << "mailto:";
        QTest::newRow("no @") << QByteArray("[General]\nadresse_auteurs=profs") << "mailto:";
        // The bytes are é and è in Windows-1252; an address with accented letters is refused.
        QTest::newRow("accented") << QByteArray("[General]\nadresse_auteurs=h\xE9l\xE8ne@b.fr")
                                  << "mailto:";
        QTest::newRow("empty") << QByteArray("[General]\nadresse_auteurs=") << "mailto:";
    }
    void mailButtonOpensAMessageToTheAuthors() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, url);
        // With an empty ini no file exists at all, since init() removed the one from the row
        // before.
        if (!ini.isEmpty()) makeContent(ini);
        MailCatcher mail;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
        const Station s = startStationIn(root_);
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton5"),
                          Qt::LeftButton);
        // Removed before the checks, because a failed check returns at once and would leave the
        // handler pointing at a destroyed object.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        // Nothing is polled here: openUrl() calls the handler directly, so the address is there
        // when the click returns. A value that is refused still opens one message, without a
        // recipient.
        QCOMPARE(mail.opened.size(), 1);
        QCOMPARE(mail.opened.first().toString(), url);
        QVERIFY(errors_.isEmpty());
    }

    void printToPdfKeepsTheText() {
        const Station s = startStationIn(root_);
        s.form->AfficherPage(path("jaquette.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("JACKET"), kPageWait);
        QSignalSpy done(s.form.get(), &TPlayerForm::printingDone);
        // The answer must be in place before the click, because the click opens the dialog and
        // waits for it.
        const QString pdf = printToFile(QStringLiteral("vellacor-documentpanel-page.pdf"));
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton6"),
                          Qt::LeftButton);
        // Printing may be over before the click returns. wait() only sees signals that come after
        // it is called, so the count is looked at first.
        QVERIFY(done.count() == 1 || done.wait(kPageWait));
        // The signal's first argument tells whether the print succeeded.
        QCOMPARE(done.first().first().toBool(), true);
        const QString text = pdfText(pdf);
        // Deleted before the check, so that a failure leaves no file behind. Finding the word in
        // the PDF shows that the page was printed as text and not as an image.
        QFile::remove(pdf);
        QVERIFY(text.contains(QStringLiteral("JACKET")));
        QVERIFY(errors_.isEmpty());
    }

    void pageSetupAppliesToLaterPrints() {
        const Station s = startStationIn(root_);
        s.form->AfficherPage(path("jaquette.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  QStringLiteral("JACKET"), kPageWait);
        // "landscape" is the object name of a button inside Qt's own page setup dialog. If it were
        // absent the dialog would still be accepted, and the check of the orientation would fail.
        answerDialog<QPageSetupDialog>([](QPageSetupDialog* dialog) {
            if (auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape")))
                landscape->click();
            dialog->accept();
        });
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton7"),
                          Qt::LeftButton);
        // The choice is kept in the form's printer, which the print below has to use.
        QCOMPARE(s.form->printer().pageLayout().orientation(), QPageLayout::Landscape);

        QSignalSpy done(s.form.get(), &TPlayerForm::printingDone);
        const QString pdf = printToFile(QStringLiteral("vellacor-documentpanel-landscape.pdf"));
        QTest::mouseClick(findControl<widgets::SpeedButton>(*s.form, "SpeedButton6"),
                          Qt::LeftButton);
        QVERIFY(done.count() == 1 || done.wait(kPageWait));
        // The file itself is measured, as the printer's setting alone does not prove that the
        // print followed it.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(10000));
        QFile::remove(pdf);
        const QString report = QString::fromUtf8(info.readAllStandardOutput());
        // Captures width and height from pdfinfo's report. A4 in landscape reads about 842 x 595,
        // so the width is the larger; in portrait it would be the smaller.
        const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"));
        const auto match = size.match(report);
        QVERIFY2(match.hasMatch(), qPrintable(report));
        QVERIFY2(match.captured(1).toDouble() > match.captured(2).toDouble(), qPrintable(report));
    }
};

int main(int argc, char* argv[]) {
    // A home of the test's own, with no Documents or Desktop folder: a PDF is
    // offered in the temporary folder.
    QTemporaryDir home;
    // Without a home of its own the print tests would not know where their files land, so nothing
    // is run.
    if (!home.isValid()) return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    // These variables would lead Qt to the real user's folders in spite of the new HOME. They are
    // cleared before the application object exists, so nothing has used the old values.
    for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR", "XDG_CONFIG_HOME"})
        qunsetenv(name);
    // Qt requires this attribute to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestDocumentPanel test;
    // The number of failed tests becomes the exit code. The home folder is declared first in
    // main(), so it is deleted last, after the application is gone.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documentpanel.moc"
