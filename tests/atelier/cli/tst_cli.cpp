// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CourseFixtures.h"
#include "atelier/cli/ExportCommand.h"
#include "atelier/course/CourseFolder.h"
#include "atelier/media/AudioFile.h"
#include "audio/sentences/WebVtt.h"
#include "content/IniFile.h"
#include "content/SettingsKeys.h"

#include <QDirIterator>
#include <QtTest>

using namespace coursefixtures;

namespace {

// The bursts fixture's voice starts (ms): four stretches of 1.2 s.
constexpr qint64 kBurstStarts[] = {500, 1950, 3750, 6150};

// The status starts at -1, which none of the tests expects, so a value never set cannot pass for a
// result.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Calls the command inside the test process, with both of its outputs caught in strings. The
// streams write into r, so they are flushed before it is returned.
Run run(const QStringList& arguments) {
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = atelier::runExportCommand(arguments, out, err);
    out.flush();
    err.flush();
    return r;
}

QString bursts() {
    return fixture(QStringLiteral("sentences/bursts.mp3"));
}

// Every file of a folder with its bytes, to see that nothing changed.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    // The map is sorted by relative path, so two snapshots compare equal whatever order the disk
    // lists the files in. Hidden files count too, which would show a temporary file left behind;
    // empty folders do not appear.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(QDir(folder).relativeFilePath(file), readAll(file));
    }
    return files;
}

sentences::VttResult cuesOf(const QString& path) {
    return sentences::parseWebVtt(readAll(path));
}

} // namespace

// Each export test prepares inputs in a scratch folder, runs the command through run(), then reads
// the course back from disk and does not rely on the printed report alone. Three statuses are told
// apart: 0 for a course written, 1 for one written whose check finds an error, 2 for a command or
// an input refused.
class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The column says whether the arguments ask for work without a window. A plain name does not:
    // it is a course to open.
    void commandLineWork_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("work");
        QTest::newRow("nothing") << QStringList() << false;
        QTest::newRow("a course to open") << QStringList{QStringLiteral("Anglais 6e")} << false;
        QTest::newRow("export") << QStringList{QStringLiteral("--export"), QStringLiteral("c"),
                                               QStringLiteral("a.wav")}
                                << true;
        QTest::newRow("export=") << QStringList{QStringLiteral("--export=c")} << true;
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << true;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << true;
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << true;
        // "--" ends the options, so this "--help" is a name like any other.
        QTest::newRow("a file named so, after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("--help")} << false;
        // Option names are matched whole: starting with "--export" is not enough, only an exact
        // match or "--export=" is.
        QTest::newRow("another option") << QStringList{QStringLiteral("--exporter")} << false;
    }
    void commandLineWork() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, work);
        QCOMPARE(atelier::isCommandLineWork(arguments), work);
    }

    // A WAV recording and its text in Windows-1252: each line timed to its voice.
    void wavWithText() {
        QTemporaryDir scratch;
        QTemporaryDir dir;
        // The MP3 fixture is decoded and written again as a WAV, so the voice starts are still
        // those of kBurstStarts and the WAV reader is tested on known sound.
        const atelier::media::Analysis voice = atelier::media::decodeForAnalysis(bursts());
        QVERIFY2(voice.ok(), qPrintable(voice.error));
        const QString wav = scratch.path() + QStringLiteral("/Greetings.wav");
        QVERIFY(writeWav(wav, voice.samples, voice.rate));
        // The text lies beside the recording under the same base name, which is how the command
        // finds it; no argument names it. Its four lines match the four bursts, and the blank line
        // must not count as a fifth. The lone E0 byte is not valid UTF-8, so the encoding has to
        // be recognized.
        QVERIFY(writeFile(scratch.path() + QStringLiteral("/Greetings.txt"),
                          "Tom: Hello, Anna.\r\nAnna: Hi, Tom! How are you?\r\n\r\n"
                          "Tom: Fine, thank you.\r\nMerci, \xE0 demain !\r\n"));
        const QString course = dir.path() + QStringLiteral("/Anglais");
        // Values are given in both forms, as a separate argument and after "=", and the recording
        // comes last, after a flag and an option with a value.
        const Run r = run({QStringLiteral("--export"), course, QStringLiteral("--title"),
                           QStringLiteral("Anglais 6e"), QStringLiteral("--heading=Les leçons"),
                           QStringLiteral("--authors"), QStringLiteral("prof@college.fr"),
                           QStringLiteral("--no-tools"), QStringLiteral("--bitrate"),
                           QStringLiteral("32"), wav});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Résultat : prêt")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("« Greetings.txt »")));
        QCOMPARE(r.err, QString());

        const QString folder = course + QStringLiteral("/01 Greetings");
        QVERIFY(QFileInfo(folder + QStringLiteral("/Greetings.mp3")).size() > 1000);
        const auto cues = cuesOf(folder + QStringLiteral("/Greetings.vtt"));
        QVERIFY2(cues.ok(), qPrintable(cues.error));
        QCOMPARE(cues.cues.size(), size_t(4));
        // The closest two bursts start 1450 ms apart (500 and 1950), so a tolerance of 300 ms
        // cannot take one line's voice for its neighbour's.
        for (size_t i = 0; i < 4; ++i)
            QVERIFY2(qAbs(cues.cues[i].startMs - kBurstStarts[i]) < 300,
                     qPrintable(QString::number(cues.cues[i].startMs)));
        QCOMPARE(cues.cues[3].text, QStringLiteral("Merci, à demain !"));

        const atelier::OpenResult opened = atelier::openCourse(course);
        QVERIFY(opened.ok());
        QCOMPARE(opened.course.title, QStringLiteral("Anglais 6e"));
        QCOMPARE(opened.course.listHeading, QStringLiteral("Les leçons"));
        QCOMPARE(opened.course.authors, QStringLiteral("prof@college.fr"));
        QCOMPARE(opened.course.learnerTools, false);
        // The name before the colon becomes the speaker of the line, while the text of the lesson
        // below still has it.
        QCOMPARE(opened.course.lessons.at(0).lines.at(1).speaker, QStringLiteral("Anna"));
        // The text comes back with plain line feeds and without the blank line, whatever the line
        // ends of the file were.
        QCOMPARE(opened.course.lessons.at(0).text,
                 QStringLiteral("Tom: Hello, Anna.\nAnna: Hi, Tom! How are you?\n"
                                "Tom: Fine, thank you.\nMerci, à demain !"));
    }

    // A folder of MP3s without texts: in the order of their numbers, copied.
    void folderOfMp3s() {
        QTemporaryDir scratch;
        QTemporaryDir dir;
        const QString inputs = scratch.path() + QStringLiteral("/sons");
        // Sorted as plain text, "10 Ten" would come before "2 Two"; the expected order is that of
        // the numbers. The capital extension of the other file must be accepted, and notes.doc
        // passed over without an error.
        QVERIFY(writeFile(inputs + QStringLiteral("/10 Ten.mp3"), readAll(bursts())));
        QVERIFY(writeFile(inputs + QStringLiteral("/2 Two.MP3"), readAll(bursts())));
        QVERIFY(writeFile(inputs + QStringLiteral("/notes.doc"), "not a sound"));
        const Run r = run({QStringLiteral("--export"), dir.path(), inputs});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        // The first number is the place in the course, added by the export. The title keeps its
        // own number, hence "01 2 Two".
        QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("01 2 Two"), QStringLiteral("02 10 Ten")}));
        // The same bytes as the source: an MP3 is copied, not encoded a second time.
        QCOMPARE(readAll(dir.path() + QStringLiteral("/02 10 Ten/10 Ten.mp3")), readAll(bursts()));
        const auto cues = cuesOf(dir.path() + QStringLiteral("/01 2 Two/2 Two.vtt"));
        QVERIFY2(cues.ok(), qPrintable(cues.error));
        // The pauses the station takes (a third of a second or more): the
        // first 250 ms one is too short.
        QCOMPARE(cues.cues.size(), size_t(3));
        QCOMPARE(cues.cues[0].text, QStringLiteral("Phrase 1"));
        QCOMPARE(cues.cues[2].text, QStringLiteral("Phrase 3"));
        // The second cue is matched with the third burst, at 3750 ms, because the first cue covers
        // two bursts.
        QVERIFY(qAbs(cues.cues[1].startMs - kBurstStarts[2]) < 300);
        const auto values = content::settings::readValues(
            content::IniFile::load(dir.path() + QStringLiteral("/lurn.ini")));
        // Without --no-tools the learner's tools are on in the settings written, the opposite of
        // what wavWithText() gets.
        QCOMPARE(values.outilsEleve, true);
    }

    // A course already there: opened, extended, a lesson of the same title replaced.
    void existingCourseExtended() {
        QTemporaryDir scratch;
        QTemporaryDir dir;
        const QString one = scratch.path() + QStringLiteral("/One.mp3");
        const QString two = scratch.path() + QStringLiteral("/later/Two.mp3");
        QVERIFY(writeFile(one, readAll(bursts())));
        QVERIFY(writeFile(two, readAll(bursts())));
        QCOMPARE(run({QStringLiteral("--export"), dir.path(), QStringLiteral("--title"),
                      QStringLiteral("Mon cours"), one})
                     .status,
                 0);
        const QString oneMp3 = dir.path() + QStringLiteral("/01 One/One.mp3");
        // Noted so that the next export can be shown not to have written this file again.
        const QDateTime written = QFileInfo(oneMp3).lastModified();

        Run r = run({QStringLiteral("--export"), dir.path(), two});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QVERIFY(r.out.contains(QStringLiteral("Cours ouvert : 1 leçon(s)")));
        atelier::OpenResult opened = atelier::openCourse(dir.path());
        // The second run gave no --title, so the title of the first must have been read from the
        // course and kept.
        QCOMPARE(opened.course.title, QStringLiteral("Mon cours"));
        QCOMPARE(opened.course.lessons.size(), size_t(2));
        QCOMPARE(opened.course.lessons[1].title, QStringLiteral("Two"));
        // Adding a lesson leaves the files of the others untouched, down to the time of their last
        // change.
        QCOMPARE(QFileInfo(oneMp3).lastModified(), written);

        // "One" again, now with a text: it replaces the lesson in its place.
        QVERIFY(writeFile(scratch.path() + QStringLiteral("/One.txt"),
                          "First.\nSecond.\nThird.\nFourth.\n"));
        r = run({QStringLiteral("--export"), dir.path(), one});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QVERIFY(r.out.contains(QStringLiteral("remplace")));
        opened = atelier::openCourse(dir.path());
        QCOMPARE(opened.course.lessons.size(), size_t(2));
        QCOMPARE(opened.course.lessons[0].title, QStringLiteral("One"));
        QCOMPARE(opened.course.lessons[0].lines.at(0).text, QStringLiteral("First."));
        // The replaced lesson keeps its number and folder; it is not moved to the end as "03 One".
        QCOMPARE(opened.course.lessons[0].folder, dir.path() + QStringLiteral("/01 One"));
    }

    // "named" is the file the message must point to, in the guillemets it is printed with. It is
    // not always the input itself: see the last row.
    void refusedInput_data() {
        QTest::addColumn<QString>("input"); // relative to the scratch folder
        QTest::addColumn<QString>("named");
        QTest::newRow("missing") << QStringLiteral("absent.wav")
                                 << QStringLiteral("« absent.wav »");
        QTest::newRow("not a recording")
            << QStringLiteral("notes.txt") << QStringLiteral("« notes.txt »");
        QTest::newRow("not a sound inside")
            << QStringLiteral("random.mp3") << QStringLiteral("« random.mp3 »");
        QTest::newRow("cut WAV") << QStringLiteral("cut.wav") << QStringLiteral("« cut.wav »");
        QTest::newRow("folder without recordings")
            << QStringLiteral("empty") << QStringLiteral("« empty »");
        // The recording is fine and its text is at fault, so the message must name Long.txt, not
        // the MP3 given on the command line.
        QTest::newRow("text longer than the voice")
            << QStringLiteral("Long.mp3") << QStringLiteral("« Long.txt »");
    }
    // A refused input leaves the course as it was.
    void refusedInput() {
        QFETCH(QString, input);
        QFETCH(QString, named);
        QTemporaryDir scratch;
        QTemporaryDir dir;
        QVERIFY(writeFile(scratch.path() + QStringLiteral("/notes.txt"), "text"));
        QVERIFY(writeFile(scratch.path() + QStringLiteral("/random.mp3"),
                          readAll(fixture(QStringLiteral("broken/random-bytes.mp3")))));
        QVERIFY(writeFile(scratch.path() + QStringLiteral("/cut.wav"),
                          readAll(fixture(QStringLiteral("atelier/cut.wav")))));
        QVERIFY(QDir().mkpath(scratch.path() + QStringLiteral("/empty")));
        QVERIFY(writeFile(scratch.path() + QStringLiteral("/Long.mp3"), readAll(bursts())));
        QByteArray lines;
        // Sixty lines for four bursts of 1.2 s leave 4800 / 60 = 80 ms of voice a line, too little
        // to be a plausible match.
        for (int i = 0; i < 60; ++i)
            lines += "Line number " + QByteArray::number(i) + ".\n";
        QVERIFY(writeFile(scratch.path() + QStringLiteral("/Long.txt"), lines));
        const QString good = scratch.path() + QStringLiteral("/Good.mp3");
        QVERIFY(writeFile(good, readAll(bursts())));
        // A valid course is written first, so that there are files and a title for the refused run
        // to leave alone.
        QCOMPARE(run({QStringLiteral("--export"), dir.path(), good}).status, 0);
        const auto before = snapshot(dir.path());

        // A new title and a good recording come before the bad input. Were the command to write as
        // it went along, either would already have changed the course when the bad input was
        // reached.
        const Run r = run({QStringLiteral("--export"), dir.path(), QStringLiteral("--title"),
                           QStringLiteral("Autre"), good, scratch.path() + u'/' + input});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("pas été modifié")));
        // Compares names and bytes of the whole course, so a changed title in the settings shows
        // as well as a changed recording.
        QCOMPARE(snapshot(dir.path()), before);
    }

    void usage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("words");
        QTest::newRow("no course folder")
            << QStringList{QStringLiteral("a.mp3")} << QStringLiteral("--export DOSSIER");
        QTest::newRow("no value") << QStringList{QStringLiteral("--export")}
                                  << QStringLiteral("attend une valeur");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--export"), QStringLiteral("c"),
                           QStringLiteral("--fast")}
            << QStringLiteral("« --fast »");
        // 65 is a number but not one of the rates offered, so the message has to list those that
        // are.
        QTest::newRow("bit rate") << QStringList{QStringLiteral("--export"), QStringLiteral("c"),
                                                 QStringLiteral("--bitrate"), QStringLiteral("65"),
                                                 QStringLiteral("a.mp3")}
                                  << QStringLiteral("32, 48, 64");
        QTest::newRow("flag with a value")
            << QStringList{QStringLiteral("--export=c"), QStringLiteral("--stereo=yes")}
            << QStringLiteral("ne prend pas de valeur");
        // A course that exists might be exported again without new recordings; here there is
        // neither course nor recording, so there is nothing to write.
        QTest::newRow("no recording, no course")
            << QStringList{QStringLiteral("--export"), QStringLiteral("/nonexistent/course")}
            << QStringLiteral("au moins un enregistrement");
    }
    void usage() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, words);
        const Run r = run(arguments);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(words), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("--help")));
        // The complaint goes to the error stream alone, so a caller reading the normal output gets
        // nothing from a failed command.
        QCOMPARE(r.out, QString());
    }

    void helpAndVersion() {
        Run r = run({QStringLiteral("--help")});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("Utilisation : vellacor-atelier")));
        QVERIFY(r.out.contains(QStringLiteral("--no-tools")));
        r = run({QStringLiteral("--version")});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("vellacor-atelier (Vellacor) ")));
    }

    // A course whose check finds an error: written, and status 1.
    void checkError() {
        QTemporaryDir scratch;
        QTemporaryDir dir;
        // The damaged MP3 is already in the course, not among the inputs. That is the difference
        // from refusedInput(), where the same bytes given as an input stop the export with status
        // 2.
        QVERIFY(writeFile(dir.path() + QStringLiteral("/01 Old/Old.mp3"),
                          readAll(fixture(QStringLiteral("broken/random-bytes.mp3")))));
        const QString good = scratch.path() + QStringLiteral("/Good.mp3");
        QVERIFY(writeFile(good, readAll(bursts())));
        const Run r = run({QStringLiteral("--export"), dir.path(), good});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains(QStringLiteral("ERREUR")), qPrintable(r.out));
        // The new lesson is written in spite of the error, and takes number 02 after the old one.
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/02 Good/Good.mp3")));
    }
};

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
