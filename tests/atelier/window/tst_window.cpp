// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The workshop's window with the real media, alignment, course and check
// libraries and the null sound output: recordings in with their texts, the
// reading off the UI thread and cancelled, a refused file said in French with
// the typed text kept, lines played and nudged, the course exported, checked,
// opened again and tried in the station; everything within 1024x768.
#include "../SyntheticLesson.h"
#include "atelier/window/AtelierWindow.h"
#include "atelier/window/BackgroundTask.h"
#include "atelier/window/CoursePanel.h"
#include "atelier/window/LessonPanel.h"
#include "atelier/window/MarksEditor.h"
#include "atelier/window/Places.h"
#include "atelier/window/TaskBar.h"
#include "atelier/window/WaveformView.h"
#include "audio/NullOutput.h"

#include <QAccessible>
#include <QDataStream>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <mutex>

using namespace atelier::window;
using Stage = LessonItem::Stage;

namespace {
constexpr int kWait = 60000; // reading, aligning and encoding on a busy machine

QString fixture(const QString& name) {
    return qEnvironmentVariable("VELLACOR_FIXTURES") + QStringLiteral("/atelier/") + name;
}

// A 16-bit mono WAV of `samples`.
void writeWav(const QString& path, const std::vector<float>& samples, int rate) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto bytes = quint32(samples.size() * 2);
    f.write("RIFF");
    out << quint32(36 + bytes);
    f.write("WAVEfmt ");
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    f.write("data");
    out << bytes;
    for (float s : samples)
        out << qint16(std::clamp(s, -1.0f, 1.0f) * 32000);
}

// Four lines said by two speakers, with their text beside them.
SyntheticLesson dialogue() {
    SyntheticLesson l(16000, 7);
    l.silence(0.6);
    l.line(5, QStringLiteral("Tom"));
    l.silence(0.9);
    l.line(8, QStringLiteral("Anna"));
    l.silence(0.8);
    l.line(4, QStringLiteral("Tom"));
    l.silence(1.0);
    l.line(7, QStringLiteral("Anna"));
    l.silence(0.7);
    return l;
}

// The first frame (left channel) of every block written, as the output took
// it. A play is found by its first frame, not by its place in the order: a
// play before it may still be writing its last blocks.
struct Tap {
    std::mutex mutex;
    std::vector<float> starts;

    // True once a block began with sample `at` of `samples`.
    bool began(const std::vector<float>& samples, std::size_t at) {
        std::lock_guard lock(mutex);
        return at < samples.size() && std::any_of(starts.begin(), starts.end(), [&](float v) {
                   return qFuzzyCompare(1.0f + v, 1.0f + samples[at]);
               });
    }
};

struct Workshop {
    std::shared_ptr<audio::NullDevice> device = std::make_shared<audio::NullDevice>();
    std::shared_ptr<Tap> tap = std::make_shared<Tap>();
    QStringList launched;
    std::unique_ptr<AtelierWindow> window;

    explicit Workshop(Decoder decoder = {}) {
        device->onWrite = [t = tap](const float* s, std::size_t frames,
                                    const audio::OutputFormat&) {
            std::lock_guard lock(t->mutex);
            if (frames > 0) t->starts.push_back(s[0]);
        };
        WindowOptions o;
        o.output = [d = device] {
            return std::make_unique<audio::NullOutput>(audio::NullOutputOptions{0, 0, 0.25}, d);
        };
        o.decoder = std::move(decoder);
        o.station = QStringLiteral("/opt/vellacor/bin/vellacor");
        o.launch = [this](const QString& program, const QStringList& arguments) {
            launched = QStringList{program} + arguments;
            return true;
        };
        window = std::make_unique<AtelierWindow>(std::move(o));
        window->resize(1024, 700);
        window->show();
    }
    CourseDraft& draft() { return window->draft(); }
    LessonItem& lesson(int i) { return draft().items.at(std::size_t(i)); }
    bool idle() { return !window->task()->busy(); }
};
} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fitsAt1024x768();
    void recordingsComeInWithTheirTexts();
    void readingRunsOffTheUiThreadAndCancels();
    void refusedFileKeepsTheTypedText();
    void badInputsSayWhyAndKeepTheText_data();
    void badInputsSayWhyAndKeepTheText();
    void linesPlayAndMarksMove();
    void exportWritesAndChecksACourse();
    void guideIsFound();
};

void TestWindow::fitsAt1024x768() {
    Workshop w;
    // An empty course: nothing to remove or move.
    for (QPushButton* b : w.window->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Retirer") || b->text() == QLatin1String("Monter") ||
            b->text() == QLatin1String("Descendre"))
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
    // A teacher's screen, less a task bar and the window's frame.
    QVERIFY2(w.window->minimumSizeHint().width() <= 1024,
             qPrintable(QString::number(w.window->minimumSizeHint().width())));
    QVERIFY2(w.window->minimumSizeHint().height() <= 690,
             qPrintable(QString::number(w.window->minimumSizeHint().height())));
    w.window->resize(1024, 690);
    QTabWidget* tabs = w.window->lessonPanel()->tabs();
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        QCoreApplication::processEvents();
        const QRect inside = w.window->rect();
        const QList<QWidget*> all = w.window->findChildren<QWidget*>();
        for (QWidget* c : all) {
            if (!c->isVisibleTo(w.window.get()) || c->isWindow()) continue;
            const QRect r(c->mapTo(w.window.get(), QPoint(0, 0)), c->size());
            QVERIFY2(inside.contains(r),
                     qPrintable(QStringLiteral("%1 (%2) outside on tab %3")
                                    .arg(QString::fromLatin1(c->metaObject()->className()),
                                         c->objectName(), tabs->tabText(t))));
        }
    }
}

void TestWindow::recordingsComeInWithTheirTexts() {
    QTemporaryDir dir;
    const SyntheticLesson l = dialogue();
    writeWav(dir.filePath(QStringLiteral("02_At the market.wav")), l.samples(), l.rate());
    QFile text(dir.filePath(QStringLiteral("02_At the market.TXT")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(l.text().toUtf8());
    text.close();
    QFile::copy(fixture(QStringLiteral("titled.mp3")),
                dir.filePath(QStringLiteral("01 intro.mp3")));
    QFile::copy(fixture(QStringLiteral("speech.txt")), dir.filePath(QStringLiteral("notes.txt")));

    Workshop w;
    // A folder of recordings (not a course) dropped on the window.
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(dir.path())});
    QDragEnterEvent enter(QPoint(500, 300), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(500, 300), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w.window.get(), &drop);
    QCOMPARE(int(w.draft().items.size()), 2);
    QCOMPARE(w.lesson(0).lesson.title, QStringLiteral("intro")); // numbers in order
    QCOMPARE(w.lesson(1).lesson.title, QStringLiteral("At the market"));
    QCOMPARE(w.lesson(1).lesson.text, l.text());
    QCOMPARE(w.lesson(0).lesson.text, QString());
    QTRY_VERIFY_WITH_TIMEOUT(w.idle() && w.lesson(1).stage == Stage::Ready, kWait);
    // The tag's title replaces the file's; the pauses cut the untexted one.
    QCOMPARE(w.lesson(0).lesson.title, QString::fromUtf8("Leçon un : le marché"));
    QCOMPARE(w.lesson(0).stage, Stage::Ready);
    // The text's lines, with their speakers, near their true starts.
    const auto& lines = w.lesson(1).lesson.lines;
    QCOMPARE(int(lines.size()), l.lineCount());
    QCOMPARE(lines[1].speaker, QStringLiteral("Anna"));
    for (int i = 0; i < l.lineCount(); ++i) {
        const qint64 truth = l.truth()[std::size_t(i)] * 1000 / l.rate();
        QVERIFY2(std::abs(lines[std::size_t(i)].startMs - truth) < 250,
                 qPrintable(QStringLiteral("line %1 at %2 ms, said at %3 ms")
                                .arg(i + 1)
                                .arg(lines[std::size_t(i)].startMs)
                                .arg(truth)));
    }
    // Adding the same recording again adds nothing.
    w.window->addRecordings({dir.filePath(QStringLiteral("01 intro.mp3"))});
    QCOMPARE(int(w.draft().items.size()), 2);
    // A typo fixed after the timing keeps the marks.
    w.window->coursePanel()->choose(w.lesson(1).id);
    const qint64 second = lines[1].startMs;
    QPlainTextEdit* box = w.window->lessonPanel()->textBox();
    box->setPlainText(box->toPlainText().replace(QStringLiteral("Anna:"), QStringLiteral("Ann:")));
    QCOMPARE(w.lesson(1).lesson.lines[1].speaker, QStringLiteral("Ann"));
    QCOMPARE(w.lesson(1).lesson.lines[1].startMs, second);
    QCOMPARE(w.window->lessonPanel()->marks()->lines()[1].speaker, QStringLiteral("Ann"));
    QCOMPARE(w.window->lessonPanel()->marks()->table()->item(1, 2)->text(), QStringLiteral("Ann"));
    // A line more: the marks stay, the panel says the text needs a new timing.
    box->appendPlainText(QStringLiteral("Tom: Bye."));
    QCOMPARE(int(w.lesson(1).lesson.lines.size()), l.lineCount());
    QVERIFY(w.window->lessonPanel()
                ->findChild<QLabel*>(QStringLiteral("stale"))
                ->isVisibleTo(w.window.get()));
}

void TestWindow::readingRunsOffTheUiThreadAndCancels() {
    auto worker = std::make_shared<std::atomic<QThread*>>(nullptr);
    auto started = std::make_shared<std::atomic<bool>>(false);
    // A decoder that takes as long as it is let: it reports progress until
    // cancelled.
    Workshop w([worker, started](const QString&, const atelier::TaskControl& c) {
        worker->store(QThread::currentThread());
        started->store(true);
        for (int i = 0; i < 30000 && !c.cancelled(); ++i) {
            c.report(double(i % 1000) / 1000);
            QThread::msleep(1);
        }
        atelier::media::Analysis a;
        a.cancelled = c.cancelled();
        a.error = a.cancelled ? QString() : QStringLiteral("trop long");
        return a;
    });
    QTemporaryDir dir;
    QFile::copy(fixture(QStringLiteral("tone.wav")), dir.filePath(QStringLiteral("a.wav")));
    QFile::copy(fixture(QStringLiteral("tone.wav")), dir.filePath(QStringLiteral("b.wav")));
    w.window->addRecordings(
        {dir.filePath(QStringLiteral("a.wav")), dir.filePath(QStringLiteral("b.wav"))});
    QTRY_VERIFY_WITH_TIMEOUT(started->load(), 10000);
    QVERIFY(worker->load() != QThread::currentThread());
    // The window keeps working meanwhile: its events run, the typing goes in.
    TaskBar* bar = w.window->taskBar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->progress()->isVisible() && bar->progress()->value() > 0, 10000);
    QTest::keyClicks(w.window->lessonPanel()->textBox(), QStringLiteral("Tom: Hello."));
    QCOMPARE(w.lesson(0).lesson.text, QStringLiteral("Tom: Hello."));
    QVERIFY(bar->cancelButton()->isVisible());
    QTest::mouseClick(bar->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.idle() && !bar->cancelButton()->isVisible(), 10000);
    QVERIFY2(bar->message().contains(QStringLiteral("annulé")), qPrintable(bar->message()));
    // Both lessons wait, nothing refused, nothing typed lost; the second was
    // not started.
    QCOMPARE(w.lesson(0).stage, Stage::Waiting);
    QCOMPARE(w.lesson(1).stage, Stage::Waiting);
    QVERIFY(w.lesson(0).problem.isEmpty());
    QCOMPARE(w.lesson(0).lesson.text, QStringLiteral("Tom: Hello."));
    QCOMPARE(w.window->lessonPanel()->textBox()->toPlainText(), QStringLiteral("Tom: Hello."));
}

void TestWindow::refusedFileKeepsTheTypedText() {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("Leçon 3.wav"));
    QFile::copy(fixture(QStringLiteral("cut.wav")), broken);
    QFile::copy(fixture(QStringLiteral("text.mp3")), dir.filePath(QStringLiteral("notes.mp3")));
    Workshop w;
    w.window->addRecordings({broken, dir.filePath(QStringLiteral("notes.mp3"))});
    LessonPanel* panel = w.window->lessonPanel();
    QTest::keyClicks(panel->textBox(), QStringLiteral("Tom: Hello, Anna."));
    QTRY_VERIFY_WITH_TIMEOUT(w.idle() && w.lesson(1).stage != Stage::Reading &&
                                 w.lesson(1).stage != Stage::Waiting,
                             kWait);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(w.lesson(i).stage, Stage::Failed);
        QVERIFY(!w.lesson(i).problem.isEmpty());
    }
    QVERIFY2(w.window->taskBar()->message().contains(QStringLiteral("« notes »")),
             qPrintable(w.window->taskBar()->message()));
    // Asked again to align it: refused again, the text still there.
    w.window->coursePanel()->choose(w.lesson(0).id);
    QCOMPARE(panel->textBox()->toPlainText(), QStringLiteral("Tom: Hello, Anna."));
    QTRY_VERIFY_WITH_TIMEOUT(panel->problem()->isVisible(), 5000);
    const QString said = panel->problem()->text();
    QVERIFY(!said.contains(QStringLiteral("error"), Qt::CaseInsensitive));
    w.window->alignLesson(w.lesson(0).id);
    QTRY_VERIFY_WITH_TIMEOUT(w.idle() && w.lesson(0).stage == Stage::Failed, kWait);
    QCOMPARE(w.lesson(0).lesson.text, QStringLiteral("Tom: Hello, Anna."));
    QCOMPARE(panel->textBox()->toPlainText(), QStringLiteral("Tom: Hello, Anna."));
    QCOMPARE(panel->problem()->text(), said);
}

// Each bad input of a teacher's: the lesson is refused with a French
// sentence that names the file and says why, and its text (beside the
// recording, then edited in the window) stays as it was.
void TestWindow::badInputsSayWhyAndKeepTheText_data() {
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("heard"); // the recording itself was read: only the timing failed
    const QString text = QStringLiteral("Tom: Hello, Anna.\nAnna: Hello, Tom.");
    QTest::newRow("truncated") << "cut" << text << "« Leçon.wav » est incomplet" << false;
    QTest::newRow("not a recording") << "text" << text << "« Leçon.wav » n'est pas" << false;
    QTest::newRow("three hours") << "long" << text << "3 h" << false;
    QString many;
    for (int i = 1; i <= 60; ++i)
        many += QStringLiteral("Tom: Line number %1 of a very long text.\n").arg(i);
    QTest::newRow("more lines than the speech holds")
        << "short" << many.trimmed() << "Le texte a 60 lignes" << true;
}

void TestWindow::badInputsSayWhyAndKeepTheText() {
    QFETCH(QString, make);
    QFETCH(QString, text);
    QFETCH(QString, said);
    QFETCH(bool, heard);
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("Leçon.wav"));
    if (make == QLatin1String("cut")) {
        QVERIFY(QFile::copy(fixture(QStringLiteral("cut.wav")), wav));
    } else if (make == QLatin1String("text")) {
        QVERIFY(QFile::copy(fixture(QStringLiteral("text.mp3")), wav));
    } else if (make == QLatin1String("long")) {
        // Three hours of silence at 8 kHz, its samples a hole in the file.
        writeWav(wav, std::vector<float>(8000, 0.0f), 8000);
        const qint64 bytes = qint64(3) * 3600 * 8000 * 2;
        QFile f(wav);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QDataStream out(&f);
        out.setByteOrder(QDataStream::LittleEndian);
        f.seek(4);
        out << quint32(36 + bytes);
        f.seek(40);
        out << quint32(bytes);
        QVERIFY(f.resize(44 + bytes));
    } else {
        // Two seconds of voice for sixty lines.
        SyntheticLesson l(16000, 3);
        l.silence(0.5);
        l.line(6, QStringLiteral("Tom"));
        l.silence(0.5);
        writeWav(wav, l.samples(), l.rate());
    }
    {
        QFile t(dir.filePath(QStringLiteral("Leçon.txt")));
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write(text.toUtf8());
    }
    Workshop w;
    w.window->addRecordings({wav});
    QTRY_VERIFY_WITH_TIMEOUT(w.idle() && w.lesson(0).stage != Stage::Reading &&
                                 w.lesson(0).stage != Stage::Waiting,
                             kWait);
    QCOMPARE(w.lesson(0).stage, heard ? Stage::Ready : Stage::Failed);
    QVERIFY(w.lesson(0).lesson.lines.empty() || heard);
    const QString problem = w.lesson(0).problem;
    QVERIFY2(problem.contains(said), qPrintable(problem));
    QVERIFY2(!problem.contains(dir.path()), qPrintable(problem)); // the file's name, not its path
    QCOMPARE(w.lesson(0).lesson.text, text);
    w.window->coursePanel()->choose(w.lesson(0).id);
    QCOMPARE(w.window->lessonPanel()->textBox()->toPlainText(), text);
}

void TestWindow::linesPlayAndMarksMove() {
    QTemporaryDir dir;
    const SyntheticLesson l = dialogue();
    writeWav(dir.filePath(QStringLiteral("dialogue.wav")), l.samples(), l.rate());
    Workshop w;
    w.window->addRecordings({dir.filePath(QStringLiteral("dialogue.wav"))});
    LessonPanel* panel = w.window->lessonPanel();
    panel->textBox()->setPlainText(l.text());
    w.window->alignLesson(w.lesson(0).id);
    QTRY_VERIFY_WITH_TIMEOUT(w.idle() && w.lesson(0).stage == Stage::Ready &&
                                 int(w.lesson(0).lesson.lines.size()) == l.lineCount(),
                             kWait);
    panel->tabs()->setCurrentWidget(panel->marks());
    MarksEditor* editor = panel->marks();
    QTableWidget* table = editor->table();
    QCOMPARE(table->rowCount(), l.lineCount());

    // A click on the third line plays it from its mark.
    const auto& samples = *w.lesson(0).recording->samples;
    const qint64 third = w.lesson(0).lesson.lines[2].startMs;
    const QRect cell = table->visualItemRect(table->item(2, 3));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(editor->selected(), 2);
    QCOMPARE(editor->waveform()->selected(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(w.tap->began(samples, std::size_t(third * 16)), 5000);
    QCOMPARE(w.device->opens.load(), 1);
    // Keys on the list move the selected mark, and the lesson's line with it.
    QTest::keyClick(table, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(table, Qt::Key_Left);
    QCOMPARE(w.lesson(0).lesson.lines[2].startMs, third + 90);
    QCOMPARE(table->item(2, 1)->text(), formatTime(third + 90));
    // Espace: a second before the mark.
    QTest::keyClick(table, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(w.tap->began(samples, std::size_t((third + 90 - 1000) * 16)), 5000);
    // Dragged onto the next mark, it stops before it; the order holds.
    WaveformView* wave = editor->waveform();
    wave->setView(0, wave->totalMs());
    const qint64 fourth = w.lesson(0).lesson.lines[3].startMs;
    QTest::mousePress(wave, Qt::LeftButton, {}, QPoint(wave->xOf(third + 90), 60));
    QTest::mouseMove(wave, QPoint(wave->xOf(fourth) + 30, 60));
    QTest::mouseRelease(wave, Qt::LeftButton, {}, QPoint(wave->xOf(fourth) + 30, 60));
    const auto& lines = w.lesson(0).lesson.lines;
    QCOMPARE(lines[2].startMs, fourth - atelier::window::Marks::kMinGapMs);
    QCOMPARE(lines[3].startMs, fourth);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        QVERIFY(lines[i].endMs <= lines[i + 1].startMs);
}

void TestWindow::exportWritesAndChecksACourse() {
    QTemporaryDir dir;
    const SyntheticLesson l = dialogue();
    writeWav(dir.filePath(QStringLiteral("Greetings.wav")), l.samples(), l.rate());
    QFile text(dir.filePath(QStringLiteral("Greetings.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(l.text().toUtf8());
    text.close();
    const QString out = dir.filePath(QStringLiteral("Cours"));
    {
        Workshop w;
        w.window->addRecordings({dir.filePath(QStringLiteral("Greetings.wav"))});
        QTRY_VERIFY_WITH_TIMEOUT(w.idle() && w.lesson(0).stage == Stage::Ready, kWait);
        w.draft().settings.title = QStringLiteral("Anglais 6e");
        w.lesson(0).lesson.vocabulary = {{QStringLiteral("hello"), QStringLiteral("bonjour")}};
        // Not exported yet: nothing to try.
        w.window->tryInStation();
        QVERIFY(w.launched.isEmpty());
        w.window->exportTo(out);
        QTRY_VERIFY_WITH_TIMEOUT(w.idle() && !w.window->report()->toPlainText().isEmpty(), kWait);
        QVERIFY2(w.window->exportedFolder() == QDir(out).absolutePath(),
                 qPrintable(w.window->taskBar()->message()));
        QCOMPARE(w.window->lessonPanel()->tabs()->currentWidget(), w.window->report());
        QVERIFY2(w.window->taskBar()->message().contains(QStringLiteral("0 erreur")),
                 qPrintable(w.window->report()->toPlainText()));
        // The verdict opens the report; the foot's line is read out as it is shown.
        QVERIFY(w.window->report()->toPlainText().startsWith(QStringLiteral("Résultat : prêt")));
        QAccessibleInterface* foot =
            QAccessible::queryAccessibleInterface(w.window->taskBar()->findChild<QLabel*>());
        QVERIFY(foot);
        QCOMPARE(foot->text(QAccessible::Name), w.window->taskBar()->message());
        QVERIFY(QFileInfo(QDir(out).filePath(QStringLiteral("lurn.ini"))).isFile());
        QVERIFY(!w.lesson(0).lesson.folder.isEmpty());
        const QDir lesson(QDir(out).filePath(w.lesson(0).lesson.folder));
        QCOMPARE(lesson.entryList({QStringLiteral("*.mp3")}, QDir::Files).size(), 1);
        QCOMPARE(lesson.entryList({QStringLiteral("*.vtt")}, QDir::Files).size(), 1);
        // The station on the folder, its path as one argument.
        QVERIFY(w.window->coursePanel()->tryButton()->isEnabled());
        QTest::mouseClick(w.window->coursePanel()->tryButton(), Qt::LeftButton);
        QCOMPARE(w.launched, (QStringList{QStringLiteral("/opt/vellacor/bin/vellacor"),
                                          QDir(out).absolutePath()}));
    }
    // Opened again: the lessons, their lines and vocabulary come back.
    Workshop again;
    again.window->openPaths({out});
    QTRY_VERIFY_WITH_TIMEOUT(again.idle() && again.draft().items.size() == 1 &&
                                 again.lesson(0).stage == Stage::Ready,
                             kWait);
    QCOMPARE(again.draft().settings.title, QStringLiteral("Anglais 6e"));
    QCOMPARE(int(again.lesson(0).lesson.lines.size()), l.lineCount());
    QCOMPARE(again.lesson(0).lesson.lines[1].speaker, QStringLiteral("Anna"));
    QCOMPARE(int(again.lesson(0).lesson.vocabulary.size()), 1);
    QVERIFY(again.lesson(0).recording != nullptr); // its waveform
    QVERIFY(again.window->coursePanel()->tryButton()->isEnabled());
}

void TestWindow::guideIsFound() {
    const QStringList places = guideCandidates();
    QVERIFY(places.size() >= 3);
    QVERIFY(places[0].endsWith(QStringLiteral("/share/doc/vellacor/guide-enseignant.md")));
    QVERIFY(places[1].endsWith(QStringLiteral("/share/vellacor/guide-enseignant.md")));
    // Not installed: the source tree's copy.
    QVERIFY2(teacherGuide().endsWith(QStringLiteral("/docs/guide-enseignant.md")),
             qPrintable(teacherGuide()));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
