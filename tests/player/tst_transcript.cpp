// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The transcript that follows the voice, on the real window: the element of
// the cue heard is marked on the album's own page only, a click on a cue's
// element asks to play from it, and albums or pages without cues are left
// alone, silently.

#include "Controls.h"
#include "RecordingAudioPlayer.h"
#include "Station.h"
#include "ViewerProbe.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "player/Transcript.h"
#include "ui/ErrorBox.h"
#include "widgets/ListBox.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

constexpr int kPageWait = 10000;

// Console lines of the pages (the "js" category), which should stay empty.
QStringList* consoleLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void catchConsole(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (consoleLines && context.category && qstrcmp(context.category, "js") == 0) {
        *consoleLines << text;
        return;
    }
    previousHandler(type, context, text);
}

// A cue file: l1 1.0-2.0 s, l2 2.5-4.0 s, a cue with no id 4.5-5.0 s, l3
// 5.0-6.0 s.
const char kCues[] = "WEBVTT\n\n"
                     "l1\n00:01.000 --> 00:02.000\nOne.\n\n"
                     "l2\n00:02.500 --> 00:04.000\nTwo.\n\n"
                     "00:04.500 --> 00:05.000\nNo id.\n\n"
                     "l3\n00:05.000 --> 00:06.000\nThree, far below.\n";

// A page with the three cues' elements, l3 below a tall block.
QByteArray cuePage(const char* style = "") {
    return QByteArray("<html><head><style>") + style +
           "</style></head><body><table>"
           "<tr id='l1'><td>One.</td></tr><tr id='l2'><td>Two.</td></tr></table>"
           "<p id='intro'>Not a cue.</p><div style='height:3000px'></div>"
           "<p id='l3'>Three, far below.</p></body></html>";
}

const char kOwnLook[] = ".vellacor-cue-playing { outline: 3px solid red; }";

// The ids of the page's elements marked as heard, joined by commas.
const char kMarked[] =
    "Array.from(document.querySelectorAll('.vellacor-cue-playing')).map(e => e.id).join(',')";

} // namespace

class TestTranscript : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QStringList errors_;
    QStringList console_;
    QString previousFolder_;

    QString path(const QString& name) const { return folder_.filePath(name); }

    void addAlbum(const QString& folder, const QString& sound, const QByteArray& pageBytes) {
        QDir().mkpath(path(folder));
        const QString fixture = qEnvironmentVariable("VELLACOR_FIXTURES") + u"/cbr.mp3"_qs;
        QVERIFY2(QFile::copy(fixture, path(folder + u'/' + sound)), qPrintable(fixture));
        if (!pageBytes.isEmpty()) writeFile(folder_.path(), folder + u"/index.htm"_qs, pageBytes);
    }

    static player::Transcript* transcriptOf(const Station& s) {
        return s.form->findChild<player::Transcript*>();
    }

    static int rowOf(const Station& s, const QString& folder) {
        const auto& albums = s.form->albums();
        for (std::size_t i = 0; i < albums.size(); ++i)
            if (albums[i].folder == folder) return int(i);
        return -1;
    }

    // Opens an album as a click on its line does; waits for its cues to be
    // read and its page to be loaded.
    static void openAlbum(const Station& s, const QString& folder) {
        player::Transcript* transcript = transcriptOf(s);
        QVERIFY(transcript);
        QSignalSpy read(transcript, &player::Transcript::cuesRead);
        QSignalSpy loaded(findControl<QWebEngineView>(*s.form, "WB"),
                          &QWebEngineView::loadFinished);
        const int row = rowOf(s, folder);
        QVERIFY2(row >= 0, qPrintable(folder));
        findControl<widgets::ListBox>(*s.form, "ListeTitres")->setCurrentRow(row);
        s.form->ListeDblClick();
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, kPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kPageWait);
    }

    // The player reports this time heard (ms of an hour-long recording).
    static void hear(const Station& s, qint64 ms) {
        constexpr int kRate = 44100;
        Q_EMIT s.audio->NotifySamplePosition(ms * kRate / 1000, qint64(3600) * kRate, kRate);
    }

    static QString marked(const Station& s) {
        return scriptValue(findControl<QWebEngineView>(*s.form, "WB"), QString::fromLatin1(kMarked))
            .toString();
    }

    static Station shownStation(const QString& folder) {
        Station s = startStationIn(folder);
        s.form->show();
        if (!QTest::qWaitForWindowExposed(s.form.get(), 5000)) qWarning("window not exposed");
        return s;
    }

    // Where a page element's centre is in the view, or a null point.
    static QPoint centreOf(const Station& s, const QString& id) {
        const QVariantList centre =
            scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                        QStringLiteral("(() => { const r = document.getElementById('%1')"
                                       ".getBoundingClientRect(); return [r.x + r.width / 2, "
                                       "r.y + r.height / 2]; })()")
                            .arg(id))
                .toList();
        if (centre.size() != 2) return {};
        return {centre[0].toInt(), centre[1].toInt()};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        addAlbum(u"01 Lesson"_qs, u"Lesson.mp3"_qs, cuePage());
        writeFile(folder_.path(), u"01 Lesson/LESSON.vtt"_qs, kCues);
        addAlbum(u"02 Plain"_qs, u"Plain.mp3"_qs, page("PLAIN", "<p>No ids at all.</p>"));
        writeFile(folder_.path(), u"02 Plain/Plain.vtt"_qs, kCues);
        addAlbum(u"03 Silent"_qs, u"Silent.mp3"_qs, cuePage());
        addAlbum(u"04 Styled"_qs, u"Styled.MP3"_qs, cuePage(kOwnLook));
        writeFile(folder_.path(), u"04 Styled/Index.VTT"_qs, kCues);
        // A page whose elements take the names of the station's own script
        // and style: it follows as any other.
        addAlbum(u"07 Names"_qs, u"Names.mp3"_qs,
                 cuePage().replace("</body>", "<div id='vellacorTranscript'></div>"
                                              "<p id='vellacor-transcript-style'></p></body>"));
        writeFile(folder_.path(), u"07 Names/Names.vtt"_qs, kCues);
        addAlbum(u"06 No page"_qs, u"No page.mp3"_qs, {});
        addAlbum(u"05 Broken"_qs, u"Broken.mp3"_qs, cuePage());
        writeFile(folder_.path(), u"05 Broken/Broken.vtt"_qs,
                  "WEBVTT\n\nl1\n00:02.000 --> 00:01.000\nEnds before it starts.\n");
        // The home page has elements with the cues' ids too, and a link to
        // the first album's page.
        writeFile(folder_.path(), u"home.htm"_qs,
                  "<html><body><p id='l1'>Home one.</p><p id='l2'>Home two.</p>"
                  "<a id='lesson' href='01%20Lesson/index.htm'>Lesson</a></body></html>");
        writeFile(folder_.path(), u"lurn.ini"_qs, "[General]\r\nPage_Accueil=home.htm\r\n");
        previousFolder_ = QDir::currentPath();
        // Every level of the pages' console, not only its warnings.
        QLoggingCategory::setFilterRules(u"js=true"_qs);
        consoleLines = &console_;
        previousHandler = qInstallMessageHandler(catchConsole);
    }
    void cleanupTestCase() {
        qInstallMessageHandler(previousHandler);
        consoleLines = nullptr;
    }
    void init() {
        errors_.clear();
        console_.clear();
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
    }
    void cleanup() {
        ui::setErrorPresenter({});
        QDir::setCurrent(previousFolder_);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QVERIFY2(console_.isEmpty(), qPrintable(console_.join(u'\n')));
    }

    // The element of the cue heard is marked as time goes, in the page's own
    // look or else the plain one, and scrolled into view when out of it.
    void followsTheVoice_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("outline");
        QTest::newRow("the sound's name, any case; the plain look")
            << u"01 Lesson"_qs << u"rgb(255, 243, 176)"_qs << u"none"_qs;
        QTest::newRow("index.vtt, any case; the page's own look")
            << u"04 Styled"_qs << u"rgba(0, 0, 0, 0)"_qs << u"solid"_qs;
        QTest::newRow("elements named as the station's script and style")
            << u"07 Names"_qs << u"rgb(255, 243, 176)"_qs << u"none"_qs;
    }
    void followsTheVoice() {
        QFETCH(QString, folder);
        QFETCH(QString, background);
        QFETCH(QString, outline);
        const Station s = shownStation(folder_.path());
        player::Transcript* transcript = transcriptOf(s);
        QSignalSpy matched(transcript, &player::Transcript::pageMatched);
        openAlbum(s, folder);
        QTRY_COMPARE_WITH_TIMEOUT(matched.size(), 1, kPageWait);
        QCOMPARE(matched.first().first().toInt(), 3);
        QCOMPARE(int(transcript->cues().size()), 4);
        QCOMPARE(scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                             u"document.querySelectorAll('.vellacor-cue').length"_qs)
                     .toInt(),
                 3);

        // (time heard, element marked)
        const QList<std::pair<qint64, QString>> steps = {
            {0, u""_qs},      // before the first cue
            {1200, u"l1"_qs}, // inside the first
            {2200, u"l1"_qs}, // the pause after it: it stays
            {2480, u"l2"_qs}, // a time code just short of a cue's start
            {4600, u""_qs},   // a cue with no element
            {5300, u"l3"_qs}, // far below
            {1500, u"l1"_qs}, // back (a seek)
            {0, u""_qs},      // stopped
        };
        for (const auto& [ms, id] : steps) {
            hear(s, ms);
            QTRY_COMPARE_WITH_TIMEOUT(marked(s), id, kPageWait);
            QCOMPARE(transcript->markedId(), id);
            if (id == u"l1"_qs) {
                const QString look = u"getComputedStyle(document.getElementById('l1'))."_qs;
                QCOMPARE(scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                                     look + u"backgroundColor"_qs)
                             .toString(),
                         background);
                QCOMPARE(scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                                     look + u"outlineStyle"_qs)
                             .toString(),
                         outline);
            }
            if (id == u"l3"_qs) {
                // Brought into view (smoothly).
                QTRY_VERIFY_WITH_TIMEOUT(
                    scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                                u"(() => { const r = document.getElementById('l3')"
                                ".getBoundingClientRect(); return r.top >= 0 && "
                                "r.bottom <= window.innerHeight; })()"_qs)
                        .toBool(),
                    kPageWait);
            }
        }
    }

    // The album's page shown another way (a link, back, forward) follows
    // too; another page with the same ids is left alone.
    void onlyOnTheAlbumsOwnPage() {
        const Station s = shownStation(folder_.path());
        player::Transcript* transcript = transcriptOf(s);
        openAlbum(s, u"01 Lesson"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(transcript->following(), kPageWait);
        hear(s, 1200);
        QTRY_COMPARE_WITH_TIMEOUT(marked(s), u"l1"_qs, kPageWait);

        // The home page, which has an "l1" and an "l2" of its own.
        s.form->BAGClick();
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  u"Home one. Home two. Lesson"_qs, kPageWait);
        QVERIFY(!transcript->following());
        hear(s, 2600);
        QTest::qWait(200);
        QCOMPARE(marked(s), QString());
        QCOMPARE(scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                             u"document.querySelectorAll('.vellacor-cue').length"_qs)
                     .toInt(),
                 0);

        // The pupil clicks a link of the home page to the album's page.
        QSignalSpy matched(transcript, &player::Transcript::pageMatched);
        QTest::mouseClick(findControl<QWebEngineView>(*s.form, "WB")->focusProxy(), Qt::LeftButton,
                          {}, centreOf(s, u"lesson"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(matched.size(), 1, kPageWait);
        QTRY_COMPARE_WITH_TIMEOUT(marked(s), u"l2"_qs, kPageWait);

        // Back to the home page, forward to the album's page again.
        s.form->SpeedButton2Click();
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  u"Home one. Home two. Lesson"_qs, kPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(!transcript->following(), kPageWait);
        QCOMPARE(marked(s), QString());
        s.form->SpeedButton4Click();
        QTRY_COMPARE_WITH_TIMEOUT(matched.size(), 2, kPageWait);
        QTRY_COMPARE_WITH_TIMEOUT(marked(s), u"l2"_qs, kPageWait);
        hear(s, 5100);
        QTRY_COMPARE_WITH_TIMEOUT(marked(s), u"l3"_qs, kPageWait);
    }

    // A click on a cue's element asks to play from the cue's start; what is
    // not a cue of the album, or comes from another page, asks nothing.
    void clickPlaysFromTheCue() {
        const Station s = shownStation(folder_.path());
        player::Transcript* transcript = transcriptOf(s);
        openAlbum(s, u"01 Lesson"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(transcript->following(), kPageWait);
        QSignalSpy seeks(transcript, &player::Transcript::seekRequested);
        QWidget* surface = findControl<QWebEngineView>(*s.form, "WB")->focusProxy();
        QVERIFY(surface);

        const QPoint l2 = centreOf(s, u"l2"_qs);
        QVERIFY(!l2.isNull());
        QTest::mouseClick(surface, Qt::LeftButton, {}, l2);
        QTRY_COMPARE_WITH_TIMEOUT(seeks.size(), 1, kPageWait);
        QCOMPARE(seeks.first().first().toLongLong(), 2500);
        QTRY_COMPARE_WITH_TIMEOUT(marked(s), u"l2"_qs, kPageWait);

        // Text that is no cue; a report the page forges for what is no cue.
        QTest::mouseClick(surface, Qt::LeftButton, {}, centreOf(s, u"intro"_qs));
        runScript(findControl<QWebEngineView>(*s.form, "WB"),
                  u"console.debug('\\u0001vellacor-cue:intro')"_qs);
        QTest::qWait(300);
        QCOMPARE(seeks.size(), 1);

        // The same ids on the home page are no cues of it.
        s.form->BAGClick();
        QTRY_VERIFY_WITH_TIMEOUT(!transcript->following(), kPageWait);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(findControl<QWebEngineView>(*s.form, "WB")),
                                  u"Home one. Home two. Lesson"_qs, kPageWait);
        QTest::mouseClick(surface, Qt::LeftButton, {}, centreOf(s, u"l1"_qs));
        runScript(findControl<QWebEngineView>(*s.form, "WB"),
                  u"console.debug('\\u0001vellacor-cue:l1')"_qs);
        QTest::qWait(300);
        QCOMPARE(seeks.size(), 1);
    }

    // No cue file, a broken one, or a page without the cues' ids: nothing
    // is marked, nothing is added to the page, no box, no console line.
    void nothingWithoutCuesAndIds_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("cues");
        QTest::newRow("a page without ids") << u"02 Plain"_qs << 4;
        QTest::newRow("an album without a cue file") << u"03 Silent"_qs << 0;
        QTest::newRow("a cue file that is not WebVTT") << u"05 Broken"_qs << 0;
    }
    void nothingWithoutCuesAndIds() {
        QFETCH(QString, folder);
        QFETCH(int, cues);
        const Station s = shownStation(folder_.path());
        player::Transcript* transcript = transcriptOf(s);
        QSignalSpy matched(transcript, &player::Transcript::pageMatched);
        openAlbum(s, folder);
        QCOMPARE(int(transcript->cues().size()), cues);
        for (const qint64 ms : {1200, 2600, 5300}) {
            hear(s, ms);
            QTest::qWait(100);
        }
        QVERIFY(!transcript->following());
        QCOMPARE(transcript->markedId(), QString());
        QCOMPARE(scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                             u"document.querySelectorAll('.vellacor-cue, "
                             ".vellacor-cue-playing, #vellacor-transcript-style').length"_qs)
                     .toInt(),
                 0);
        if (!matched.isEmpty()) QCOMPARE(matched.first().first().toInt(), 0);
    }

    // Another album opened while the page of the one before stays shown (it
    // has no page of its own): the marks go from that page.
    void anotherAlbumClearsTheMarks() {
        const Station s = shownStation(folder_.path());
        player::Transcript* transcript = transcriptOf(s);
        openAlbum(s, u"01 Lesson"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(transcript->following(), kPageWait);
        hear(s, 1200);
        QTRY_COMPARE_WITH_TIMEOUT(marked(s), u"l1"_qs, kPageWait);

        QSignalSpy read(transcript, &player::Transcript::cuesRead);
        findControl<widgets::ListBox>(*s.form, "ListeTitres")
            ->setCurrentRow(rowOf(s, u"06 No page"_qs));
        s.form->ListeDblClick();
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, kPageWait);
        QVERIFY(!transcript->following());
        QTRY_COMPARE_WITH_TIMEOUT(
            scriptValue(findControl<QWebEngineView>(*s.form, "WB"),
                        u"document.querySelectorAll('.vellacor-cue, .vellacor-cue-playing')"
                        ".length"_qs)
                .toInt(),
            0, kPageWait);
        hear(s, 2600);
        QTest::qWait(200);
        QCOMPARE(marked(s), QString());
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication app(argc, argv);
    TestTranscript test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_transcript.moc"
