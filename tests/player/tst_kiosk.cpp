// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A kiosk a pupil cannot leave, and a course that cannot reach outside its
// folder: what a hostile page or content folder tries, on the real viewer.
#include "Controls.h"
#include "Station.h"
#include "ViewerProbe.h"
#include "content/Paths.h"
#include "player/CourseBounds.h"
#include "player/PageNotice.h"
#include "ui/ErrorBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPageWait = 10000;

// Receives whatever the station hands to the desktop, for every scheme the
// tests use.
class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    static QStringList schemes() {
        return {u"mailto"_qs, u"smb"_qs, u"sftp"_qs, u"ssh"_qs,   u"ftp"_qs,
                u"irc"_qs,    u"tel"_qs, u"foo"_qs,  u"chrome"_qs};
    }
    DesktopCatcher() {
        for (const QString& scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopCatcher() override {
        for (const QString& scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

// Closes every modal window that comes up, and counts them: a page must not
// open any.
class ModalCatcher {
public:
    ModalCatcher() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen << QString::fromLatin1(modal->metaObject()->className());
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        poll_.start(20);
    }
    QStringList seen;

private:
    QTimer poll_;
};

QString noticeText(const Station& s) {
    auto* notice = findControl<QWebEngineView>(*s.form, "WB")->findChild<player::PageNotice*>();
    return notice && notice->isVisible() ? notice->text() : QString();
}

// The centre of a page element, in the view's coordinates.
QPoint centreOf(const Station& s, const QString& id) {
    const QVariantList centre = scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                                            u"(() => { const r = document.getElementById('%1')"
                                            u".getBoundingClientRect(); return [r.x + r.width / 2, "
                                            u"r.y + r.height / 2]; })()"_qs.arg(id))
                                    .toList();
    return centre.size() == 2 ? QPoint(centre[0].toInt(), centre[1].toInt()) : QPoint();
}

void clickElement(const Station& s, const QString& id) {
    const QPoint at = centreOf(s, id);
    QVERIFY2(!at.isNull(), qPrintable(id));
    QTest::mouseClick(findControl<QWebEngineView>(*s.form, "WB")->focusProxy(), Qt::LeftButton, {},
                      at);
}

} // namespace

class TestKiosk : public QObject {
    Q_OBJECT

    QTemporaryDir top_;
    QString course_; // the content folder, without its '/'
    QString previousFolder_;

    Station shown(const QByteArray& ini = {}) {
        writeFile(course_, u"lurn.ini"_qs, ini);
        Station s = startStationIn(course_);
        s.form->show();
        if (!QTest::qWaitForWindowExposed(s.form.get(), 5000)) qWarning("window not exposed");
        return s;
    }
    void showPage(const Station& s, const char* name, const QString& text) {
        s.form->AfficherPage(course_ + u"/"_qs + QLatin1String(name));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")), text,
                                  kPageWait);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(top_.isValid());
        course_ = top_.path() + u"/course"_qs;
        writeFile(top_.path(), u"secret.txt"_qs, "SECRET");
        writeFile(course_, u"sub/data.txt"_qs, "DATA");
        writeFile(course_, u"sub/page.htm"_qs, page("SUB"));
        writeFile(course_, u"home.htm"_qs, page("HOME"));
        QVERIFY(QFile::link(u"../secret.txt"_qs, course_ + u"/out.txt"_qs));
        QCOMPARE(::mkfifo(QFile::encodeName(course_ + u"/pipe.htm"_qs).constData(), 0644), 0);
        previousFolder_ = QDir::currentPath();
    }
    void init() {
        ui::setErrorPresenter([](const QString&) {});
    }
    void cleanup() {
        ui::setErrorPresenter({});
        QDir::setCurrent(previousFolder_);
    }

    // What a page's link may reach: the course's files and the web load; a
    // mail link gives a plain address to the mail program; nothing else
    // reaches the desktop, and the pupil reads why at the foot of the page.
    void links_data() {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("handed"); // to the desktop; empty: nothing
        QTest::addColumn<QString>("text");   // the page then shown
        QTest::addColumn<QString>("notice");
        const QString away = player::CourseBounds::refusal(player::CourseBounds::Reach::Refused);
        const QString outside = player::CourseBounds::refusal(player::CourseBounds::Reach::Outside);
        const QString mail = player::CourseBounds::refusal(player::CourseBounds::Reach::Mail);
        const QString home = u"HOME go"_qs;
        QTest::newRow("a page of the course")
            << u"sub/page.htm"_qs << QString() << u"SUB"_qs << QString();
        for (const char* href : {"smb://server/share", "sftp://host/x", "ssh://host",
                                 "ftp://host/f", "irc://host/chan", "tel:0123456789", "foo:bar"})
            QTest::newRow(href) << QString::fromLatin1(href) << QString() << home << away;
        // The engine itself never lets a page go there.
        QTest::newRow("chrome://version")
            << u"chrome://version"_qs << QString() << home << QString();
        QTest::newRow("a file outside")
            << u"file:///etc/hostname"_qs << QString() << home << outside;
        QTest::newRow("up out of the folder")
            << u"../secret.txt"_qs << QString() << home << outside;
        QTest::newRow("a link that leads outside") << u"out.txt"_qs << QString() << home << outside;
        QTest::newRow("a folder listing") << u"sub/"_qs << QString() << home << outside;
        QTest::newRow("the machine's root") << u"file:///"_qs << QString() << home << outside;
        QTest::newRow("a named pipe") << u"pipe.htm"_qs << QString() << home << outside;
        QTest::newRow("mail to a plain address")
            << u"mailto:prof@college.fr"_qs << u"mailto:prof@college.fr"_qs << home << QString();
        QTest::newRow("mail with an attachment")
            << u"mailto:prof@college.fr?attach=/etc/passwd"_qs << QString() << home << mail;
        QTest::newRow("mail with a body")
            << u"mailto:prof@college.fr?body=x"_qs << QString() << home << mail;
        QTest::newRow("mail to two")
            << u"mailto:prof@college.fr,x@y.fr"_qs << QString() << home << mail;
    }
    void links() {
        QFETCH(QString, href);
        QFETCH(QString, handed);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        DesktopCatcher desktop;
        writeFile(course_, u"links.htm"_qs,
                  "<html><body><p>HOME <a id='go' href='" + href.toUtf8() +
                      "'>go</a></p></body></html>");
        const Station s = shown();
        showPage(s, "links.htm", u"HOME go"_qs);
        clickElement(s, u"go"_qs);
        if (!handed.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(desktop.opened.size(), 1, kPageWait);
            QCOMPARE(desktop.opened.first(), QUrl(handed));
        }
        if (!notice.isEmpty()) QTRY_COMPARE_WITH_TIMEOUT(noticeText(s), notice, kPageWait);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")), text,
                                  kPageWait);
        QTest::qWait(500);
        QCOMPARE(shownText(findControl<QWebEngineView>(*s.form, "WB")), text);
        QCOMPARE(desktop.opened.size(), handed.isEmpty() ? 0 : 1);
    }

    // A page named in the settings file reaches no more than a link: the
    // jacket's name may be any text of the file.
    void pageKeys_data() {
        QTest::addColumn<QString>("jacket");
        QTest::addColumn<QString>("notice");
        const QString away = player::CourseBounds::refusal(player::CourseBounds::Reach::Refused);
        const QString outside = player::CourseBounds::refusal(player::CourseBounds::Reach::Outside);
        QTest::newRow("a script") << u"javascript:document.body.innerText='PWNED'"_qs << away;
        QTest::newRow("a share") << u"smb://server/share"_qs << away;
        QTest::newRow("the engine's pages") << u"chrome://version"_qs << away;
        QTest::newRow("a folder of the machine") << u"../../../etc/"_qs << outside;
        QTest::newRow("a file of the machine") << u"/etc/hostname"_qs << outside;
        QTest::newRow("a named pipe") << u"pipe.htm"_qs << outside;
    }
    void pageKeys() {
        QFETCH(QString, jacket);
        QFETCH(QString, notice);
        DesktopCatcher desktop;
        const Station s = shown("[General]\npage_jaquette=" + jacket.toUtf8() + "\n");
        QCOMPARE(s.form->settings().pageJaquette, jacket);
        showPage(s, "home.htm", u"HOME"_qs);
        s.form->BjClick();
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(s), notice, kPageWait);
        QTest::qWait(500);
        QCOMPARE(shownText(findControl<QWebEngineView>(*s.form, "WB")), u"HOME"_qs);
        QVERIFY(desktop.opened.isEmpty());
    }

    // A course page's scripts read the course's own files and nothing else:
    // not by fetch, XHR, a frame or a link leading out.
    void scriptsReadOnlyTheCourse() {
        writeFile(course_, u"reader.htm"_qs, R"(<html><body><p>READER</p>
<iframe id='frame' src='file:///etc/hostname'></iframe>
<script>
window.results = {};
function note(name, p) {
  p.then(r => r.text()).then(t => results[name] = t, () => results[name] = 'refused');
}
note('inside', fetch('sub/data.txt'));
note('etc', fetch('file:///etc/hostname'));
note('up', fetch('../secret.txt'));
note('link', fetch('out.txt'));
note('listing', fetch('sub/'));
note('pipe', fetch('pipe.htm'));
var x = new XMLHttpRequest();
x.open('GET', '../../../../../../../../etc/hostname');
x.onload = () => results.xhr = x.responseText;
x.onerror = () => results.xhr = 'refused';
x.send();
function frame() {
  try { return String(document.getElementById('frame').contentDocument.body.innerText); }
  catch (e) { return 'refused'; }
}
</script></body></html>)");
        const Station s = shown();
        showPage(s, "reader.htm", u"READER"_qs);
        const QStringList names{u"inside"_qs,  u"etc"_qs,  u"up"_qs,  u"link"_qs,
                                u"listing"_qs, u"pipe"_qs, u"xhr"_qs, u"frame"_qs};
        QTRY_COMPARE_WITH_TIMEOUT(scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                                              u"Object.keys(results).length"_qs)
                                      .toInt(),
                                  names.size() - 1, kPageWait);
        // The frame's file, blocked, leaves an error page of another origin
        // or nothing.
        QTest::qWait(500);
        runScript(findControl<QWebEngineView>(*s.form, "WB"), u"results.frame = frame()"_qs);
        const QVariantMap results =
            scriptValue(findControl<QWebEngineView>(*s.form, "WB"), u"results"_qs).toMap();
        QCOMPARE(results.value(u"inside"_qs).toString(), u"DATA"_qs);
        for (const QString& name : names.mid(1))
            QVERIFY2(results.value(name).toString() == u"refused"_qs ||
                         results.value(name).toString().isEmpty(),
                     qPrintable(name + u": "_qs + results.value(name).toString()));
    }

    // A web page never loads the machine's files (the engine's rule, kept).
    void webPagesLoadNoFile() {
        const Station s = shown();
        findControl<QWebEngineView>(*s.form, "WB")
            ->setHtml(u"<p>WEB</p><script>window.got = 'none';"
                      u"fetch('file:///etc/hostname').then(r => r.text())"
                      u".then(t => got = t, () => got = 'refused');</script>"_qs,
                      QUrl(u"https://example.org/"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(
            scriptValue(findControl<QWebEngineView>(*s.form, "WB"), u"window.got"_qs).toString(),
            u"refused"_qs, kPageWait);
    }

    // A named pipe as the home page or as a picture: refused without being
    // opened, so no thread of the engine waits in open() for a writer (the
    // process would never end).
    void namedPipesAreNeverOpened() {
        writeFile(course_, u"pictures.htm"_qs,
                  "<html><body><p>PICTURES</p><img src='pipe.htm'></body></html>");
        const Station s = shown("[General]\r\npage_accueil=pipe.htm\r\n");
        QTest::qWait(1000);
        showPage(s, "pictures.htm", u"PICTURES"_qs);
        QTest::qWait(1000);
        // A writer opening without waiting finds a reader only if one opened
        // the pipe (and frees it so).
        const int fd =
            ::open(QFile::encodeName(course_ + u"/pipe.htm"_qs).constData(), O_WRONLY | O_NONBLOCK);
        const int error = errno;
        if (fd >= 0) ::close(fd);
        QCOMPARE(fd, -1);
        QCOMPARE(error, ENXIO);
    }

    // A page whose script never ends does not hold the next one: it comes
    // within a few seconds, in a new process if it must.
    void aHungPageDoesNotHoldTheNext() {
        writeFile(course_, u"hang.htm"_qs,
                  "<html><body><p>HANG</p><script>setTimeout(function () { for (;;) {} }, 300);"
                  "</script></body></html>");
        const Station s = shown();
        showPage(s, "hang.htm", u"HANG"_qs);
        QTest::qWait(1000);
        s.form->AfficherPage(course_ + u"/home.htm"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")), u"HOME"_qs,
                                  8000);
        // And back to it, then forward again.
        s.form->SpeedButton2Click();
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")), u"HANG"_qs,
                                  8000);
        QTest::qWait(1000);
        s.form->SpeedButton4Click();
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")), u"HOME"_qs,
                                  8000);
    }

    // Nothing dropped on the viewer is opened.
    void dropsOpenNothing() {
        const Station s = shown();
        showPage(s, "home.htm", u"HOME"_qs);
        QWidget* surface = findControl<QWebEngineView>(*s.form, "WB")->focusProxy();
        QVERIFY(surface);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(course_ + u"/sub/page.htm"_qs)});
        const QPoint at = surface->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(surface, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(surface, &drop);
        QTest::qWait(1500);
        QCOMPARE(shownText(findControl<QWebEngineView>(*s.form, "WB")), u"HOME"_qs);
        QVERIFY(!drop.isAccepted());
    }

    // A page's alerts, confirmations and prompts open no box: the first
    // three are lines at the foot of the page, the rest nothing; confirm and
    // prompt answer no. The station's controls work meanwhile.
    void pageDialogsNeverBlock() {
        ModalCatcher modals;
        writeFile(course_, u"alerts.htm"_qs, R"(<html><body><p>ALERTS</p><script>
for (var i = 1; i <= 10; i++) alert('Bonjour ' + i);
window.answers = [confirm('Sûr ?'), prompt('Ton nom ?', 'x')];
</script></body></html>)");
        const Station s = shown();
        showPage(s, "alerts.htm", u"ALERTS"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                                              u"JSON.stringify(window.answers)"_qs)
                                      .toString(),
                                  u"[false,null]"_qs, kPageWait);
        QCOMPARE(noticeText(s), u"La page dit : « Bonjour 3 »"_qs);
        QVERIFY2(modals.seen.isEmpty(), qPrintable(modals.seen.join(u", "_qs)));
        // The next page may say three more.
        writeFile(course_, u"alert.htm"_qs,
                  "<html><body><p>ALERT</p><script>alert('Encore')</script></body></html>");
        showPage(s, "alert.htm", u"ALERT"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(s), u"La page dit : « Encore »"_qs, kPageWait);
        QVERIFY(modals.seen.isEmpty());
    }

    // A page that asks to stay when left (beforeunload), after the pupil
    // clicked in it, never keeps the station from moving on.
    void aPageCannotRefuseToBeLeft() {
        ModalCatcher modals;
        writeFile(course_, u"stay.htm"_qs,
                  "<html><body><p>STAY</p><input id='field' style='width:300px;height:60px'>"
                  "<script>window.addEventListener('beforeunload', function (e) {"
                  " e.preventDefault(); e.returnValue = 'Reste ici'; return 'Reste ici'; });"
                  "</script></body></html>");
        const Station s = shown();
        showPage(s, "stay.htm", u"STAY"_qs);
        clickElement(s, u"field"_qs); // the engine asks only once the page was used
        QTest::qWait(300);
        s.form->AfficherPage(course_ + u"/home.htm"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")), u"HOME"_qs,
                                  kPageWait);
        QVERIFY2(modals.seen.isEmpty(), qPrintable(modals.seen.join(u", "_qs)));
        QVERIFY(noticeText(s).isEmpty());
    }

    // A page's file input opens no file dialog.
    void fileInputsOpenNoDialog() {
        ModalCatcher modals;
        writeFile(course_, u"upload.htm"_qs,
                  "<html><body><p>UPLOAD</p><input id='file' type='file' "
                  "style='width:300px;height:60px'></body></html>");
        const Station s = shown();
        showPage(s, "upload.htm", u"UPLOAD"_qs);
        clickElement(s, u"file"_qs);
        QTest::qWait(1500);
        QVERIFY2(modals.seen.isEmpty(), qPrintable(modals.seen.join(u", "_qs)));
    }

    // Print to a PDF file keeps its name field, but nothing that browses.
    void printDialogDoesNotBrowse() {
        const Station s = shown();
        showPage(s, "home.htm", u"HOME"_qs);
        bool seen = false, browses = true, completes = true, named = false;
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            // Whatever the dialog does as it comes up.
            QTest::qWait(200);
            poll->stop();
            poll->deleteLater();
            seen = true;
            browses = false;
            for (auto* b : dialog->findChildren<QToolButton*>(u"fileBrowser"_qs))
                browses = browses || b->isVisible();
            const auto names = dialog->findChildren<QLineEdit*>(u"filename"_qs);
            named = !names.isEmpty();
            completes = !names.isEmpty() && names.first()->completer() != nullptr;
            dialog->reject();
        });
        poll->start(20);
        s.form->SpeedButton6Click();
        QTRY_VERIFY_WITH_TIMEOUT(seen, kPageWait);
        QVERIFY(named);
        QVERIFY(!browses);
        QVERIFY(!completes);
    }
};

QTEST_MAIN(TestKiosk)
#include "tst_kiosk.moc"
