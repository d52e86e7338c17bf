// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CourseFixtures.h"
#include "atelier/course/CourseFolder.h"
#include "atelier/course/SettingsFile.h"
#include "audio/sentences/WebVtt.h"
#include "check/PageIds.h"
#include "check/Report.h"
#include "check/WindowsNames.h"
#include "content/IniFile.h"
#include "content/SettingsKeys.h"
#include "content/Text.h"

#include <QDirIterator>
#include <QtTest>
#include <atomic>

using namespace coursefixtures;
using atelier::Course;

namespace {

// Tests course export and reading through real files: a case builds a course in memory, exports it
// to a temporary folder and checks the result by file lists, raw bytes, the station's readers or
// the folder checker. exportCourse takes the course by reference and updates its lessons' folders
// and sources, so later exports in one test build on earlier ones, and their order matters. The
// cases share no state but this constant, the default MP3 choice handed to the exports.
const atelier::media::Mp3Choice kMp3;

// Takes its list by value, so the caller's order is untouched. The sort is case sensitive,
// capitals first, which is why expected lists put "Hello and Goodbye.vtt" before "image.png".
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// Every file under `folder`, relative, sorted.
QStringList filesUnder(const QString& folder) {
    // Hidden files are listed too, so a temporary file left behind by an export would break the
    // exact comparisons.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files += QDir(folder).relativeFilePath(it.next());
    return sorted(files);
}

// readAll turns a missing file into empty bytes, so tests check ok() or the cue contents before
// relying on the result.
sentences::VttResult cuesOf(const QString& path) {
    return sentences::parseWebVtt(readAll(path));
}

// Gives one line per problem with its code, place and message, to be printed when a check of the
// report fails.
QString checkProblems(const check::Report& report) {
    QStringList lines;
    for (const check::Problem& p : report.problems)
        lines += p.code + QStringLiteral(" ") + p.where + QStringLiteral(" ") + p.message;
    return lines.join(u'\n');
}

} // namespace

// Qt Test runs the private slots one by one, and a slot with a matching _data slot once per row.
// Cases make their own QTemporaryDir, which deletes its folder at the end of the slot, so no case
// sees another's files.
class TestCourse : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void safeName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Greetings") << QStringLiteral("Greetings");
        QTest::newRow("accents kept")
            << QStringLiteral("Été à l'école") << QStringLiteral("Été à l'école");
        // A letter followed by the combining accent U+0301 must come out as the single composed
        // letter, so that two spellings of one title give the same name.
        QTest::newRow("accents composed")
            << QStringLiteral("E\u0301te\u0301") << QStringLiteral("\u00C9t\u00E9");
        // The refused colon and the blank after it leave one blank, and the question mark at the
        // end leaves none.
        QTest::newRow("colon, question mark")
            << QStringLiteral("Unit 1: Hello?") << QStringLiteral("Unit 1 Hello");
        QTest::newRow("all refused")
            << QStringLiteral("a<b>c:d\"e/f\\g|h?i*j") << QStringLiteral("a b c d e f g h i j");
        QTest::newRow("markup") << QStringLiteral("<script>") << QStringLiteral("script");
        // Windows reserves device names such as CON whatever the letter case, so an underscore is
        // added.
        QTest::newRow("device") << QStringLiteral("CON") << QStringLiteral("CON_");
        QTest::newRow("device, small letters") << QStringLiteral("lpt1") << QStringLiteral("lpt1_");
        // The underscore goes before the extension, since Windows treats nul.txt as the device
        // too; nul.txt_ would not help.
        QTest::newRow("device with extension")
            << QStringLiteral("nul.txt") << QStringLiteral("nul_.txt");
        // Starting with the letters of a device name is harmless; the whole part before the
        // extension has to match.
        QTest::newRow("device inside a word")
            << QStringLiteral("Contes") << QStringLiteral("Contes");
        // Windows drops dots at the end of a name, so a folder made with them could not be found
        // again under the name written.
        QTest::newRow("trailing dots") << QStringLiteral("The end...") << QStringLiteral("The end");
        QTest::newRow("leading dot") << QStringLiteral(".hidden") << QStringLiteral("hidden");
        QTest::newRow("blanks") << QStringLiteral("  a \t b\n c  ") << QStringLiteral("a b c");
        QTest::newRow("emoji dropped")
            << QStringLiteral("Sun \U0001F31E day") << QStringLiteral("Sun day");
        // An empty title gets the fallback name, and so does a title with nothing left once its
        // refused characters are gone.
        QTest::newRow("empty") << QString() << QStringLiteral("Leçon");
        QTest::newRow("only refused") << QStringLiteral("???") << QStringLiteral("Leçon");
        QTest::newRow("long") << QString(70, u'a') << QString(64, u'a');
        // These are 65 characters. Cutting at 64 would leave the blank at the end, which must go
        // as well, so 63 remain.
        QTest::newRow("long, cut at a space")
            << QString(63, u'a') + QStringLiteral(" b") << QString(63, u'a');
    }
    void safeName() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        const QString safe = atelier::safeName(title);
        QCOMPARE(safe, name);
        QVERIFY(safe.size() <= 64);
        // An empty refusal means Windows accepts the name. The bare name serves for a folder and
        // the one with .mp3 for the recording, so both are tried.
        QCOMPARE(check::windowsRefusal(safe), QString());
        QCOMPARE(check::windowsRefusal(safe + QStringLiteral(".mp3")), QString());
    }

    // The folder's files, read back with the station's own readers.
    void writtenFiles() {
        QTemporaryDir scratch;
        QTemporaryDir dir;
        Course course = twoLessons(scratch.path());
        // roundTrip reads true back from a course that leaves this flag alone, so false is the
        // value that proves the setting was really written.
        course.learnerTools = false;
        const atelier::ExportResult result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // Lesson folders carry a two-digit position, and the recording and cues take the lesson's
        // name. The picture becomes image.png, although its source was bonjour.png.
        const QStringList expected{QStringLiteral("01 Hello and Goodbye/Hello and Goodbye.mp3"),
                                   QStringLiteral("01 Hello and Goodbye/Hello and Goodbye.vtt"),
                                   QStringLiteral("01 Hello and Goodbye/image.png"),
                                   QStringLiteral("01 Hello and Goodbye/index.htm"),
                                   QStringLiteral("02 At School/At School.mp3"),
                                   QStringLiteral("02 At School/At School.vtt"),
                                   QStringLiteral("02 At School/index.htm"),
                                   QStringLiteral("accueil.htm"),
                                   QStringLiteral("lurn.ini")};
        QCOMPARE(filesUnder(dir.path()), expected);
        // The exporter's own report must match what is on disk; it is sorted first because its
        // order is not part of the check.
        QCOMPARE(sorted(result.written), expected);
        QVERIFY(result.unchanged.isEmpty());
        QVERIFY(result.removed.isEmpty());
        // After an export the lesson points at its files in the course folder. Later exports start
        // from there and no longer need the original recording.
        QCOMPARE(course.lessons[0].folder, dir.path() + QStringLiteral("/01 Hello and Goodbye"));
        QCOMPARE(course.lessons[0].source,
                 dir.path() + QStringLiteral("/01 Hello and Goodbye/Hello and Goodbye.mp3"));
        // A recording that is already an MP3 keeps its exact bytes and is not encoded again.
        QCOMPARE(readAll(course.lessons[0].source),
                 readAll(fixture(QStringLiteral("sentences/bursts.mp3"))));

        const auto cues =
            cuesOf(dir.path() + QStringLiteral("/01 Hello and Goodbye/Hello and Goodbye.vtt"));
        QVERIFY2(cues.ok(), qPrintable(cues.error));
        QCOMPARE(cues.cues.size(), size_t(4));
        // Cue ids count from 1, so the cue at index 1 is "l2", the same id that the row in the
        // page carries below.
        QCOMPARE(cues.cues[1].id, QStringLiteral("l2"));
        QCOMPARE(cues.cues[1].startMs, 1950);
        QCOMPARE(cues.cues[1].endMs, 3150);
        QCOMPARE(cues.cues[1].text, QStringLiteral("Hi, Tom! I am Anna."));

        // The page's ids are the cues' ids, no more, no less.
        const QByteArray page =
            readAll(dir.path() + QStringLiteral("/01 Hello and Goodbye/index.htm"));
        // Comparing whole sets catches a cue without a row as well as a page id that belongs to no
        // cue.
        QSet<QString> cueIds;
        for (const auto& cue : cues.cues)
            cueIds.insert(cue.id);
        QCOMPARE(check::pageElementIds(page), cueIds);
        QVERIFY(page.contains("<meta charset=\"utf-8\">"));
        QVERIFY(page.contains(
            "<tr id=\"l2\"><td class=\"qui\">Anna</td><td>Hi, Tom! I am Anna.</td></tr>"));
        QVERIFY(page.contains("<img class=\"image\" src=\"image.png\""));
        QVERIFY(page.contains("<td>Goodbye!</td><td>Au revoir !</td>"));
        QVERIFY(page.contains("@media print"));
        // A lesson without speakers has no speakers' column.
        QVERIFY(
            !readAll(dir.path() + QStringLiteral("/02 At School/index.htm")).contains("qui\">"));

        const QByteArray home = readAll(dir.path() + QStringLiteral("/accueil.htm"));
        // The link has its blanks written as %20 while the visible title keeps them; the folder on
        // disk keeps them too.
        QVERIFY(home.contains("href=\"01%20Hello%20and%20Goodbye/index.htm\">Hello and Goodbye<"));
        QVERIFY(home.contains("href=\"02%20At%20School/index.htm\">At School<"));

        // The settings as the station reads them; Windows-1252, as the title fits.
        const QByteArray iniBytes = readAll(dir.path() + QStringLiteral("/lurn.ini"));
        QVERIFY(!iniBytes.startsWith("\xEF\xBB\xBF"));
        // The literal is split because a hex escape takes every hex digit after it, and the c of
        // "coute" is one. The bytes are the dash (97), a blank and the é (E9) in Windows-1252.
        QVERIFY(iniBytes.contains("\x97 \xE9"
                                  "coute"));
        // Reading the same bytes through the station's parser shows that the encoding is
        // recognised without a byte order mark.
        const auto values = content::settings::readValues(content::IniFile::parse(iniBytes));
        QCOMPARE(values.titrePrincipal, course.title);
        QCOMPARE(values.titreListe, QStringLiteral("Choisis une leçon"));
        QCOMPARE(values.adresseAuteurs.address, course.authors);
        QCOMPARE(values.outilsEleve, false);
        QCOMPARE(values.pageAccueil, QStringLiteral("accueil.htm"));

        // The folder checker gives a second opinion on the whole export: no errors and no
        // warnings, with the four sentences counted from the cue file.
        const check::Report report = check::checkFolder(dir.path() + u'/');
        QVERIFY2(report.ok(), qPrintable(checkProblems(report)));
        QCOMPARE(report.warnings(), 0);
        QCOMPARE(report.albums.size(), size_t(2));
        QCOMPARE(report.albums[0].title, QStringLiteral("Hello and Goodbye"));
        QCOMPARE(report.albums[0].sentences, 4);
        QCOMPARE(report.albums[0].sentencesFrom, QStringLiteral("Hello and Goodbye.vtt"));
    }

    // The utf8 column says whether the file must begin with a UTF-8 byte order mark. Only the
    // title with letters outside Windows-1252 expects one.
    void settingsText_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QStringLiteral("English 6") << false;
        QTest::newRow("Windows-1252") << QStringLiteral("Œuvres — « été » €") << false;
        QTest::newRow("beyond Windows-1252") << QStringLiteral("Zażółć gęślą") << true;
        // Windows-1252 bytes that read as UTF-8 would change the text.
        QTest::newRow("ampersand") << QStringLiteral("Tom & Anna") << false;
        // Blanks at both ends and quotes are easily lost in an INI value, so this title has to
        // come back character for character.
        QTest::newRow("blanks and quotes") << QStringLiteral("  \"quoted\"  ") << false;
    }
    void settingsText() {
        QFETCH(QString, title);
        QFETCH(bool, utf8);
        QTemporaryDir dir;
        // The course has no lessons at all, and the export must still succeed and write the
        // settings.
        Course course;
        course.title = title;
        course.listHeading = title;
        QVERIFY(atelier::exportCourse(course, dir.path(), kMp3).ok());
        const QByteArray bytes = readAll(dir.path() + QStringLiteral("/lurn.ini"));
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), utf8);
        const content::IniFile ini = content::IniFile::parse(bytes);
        const QString written = content::settings::read(ini, content::settings::kTitrePrincipal);
        QString doubled = title;
        // Ampersands are doubled in the file: "Tom & Anna" is stored as "Tom && Anna". replace()
        // changes the copy in place and returns it, so the title itself stays as the value to
        // expect from openCourse.
        QCOMPARE(written, doubled.replace(u'&', QLatin1String("&&")));
        const atelier::OpenResult opened = atelier::openCourse(dir.path());
        QVERIFY(opened.ok());
        QCOMPARE(opened.course.title, title);
        QCOMPARE(opened.course.listHeading, title);
    }

    // Bytes the Windows station reads as the text written.
    void settingsEncoding_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << QStringLiteral("Lesson") << QByteArray("Lesson");
        QTest::newRow("Windows-1252")
            << QStringLiteral("été — €") << QByteArray("\xE9t\xE9 \x97 \x80");
        // The three bytes EF BB BF are the UTF-8 mark, and C5 BC is the letter itself, which
        // Windows-1252 does not have.
        QTest::newRow("beyond") << QStringLiteral("ż") << QByteArray("\xEF\xBB\xBF\xC5\xBC");
        // These Windows-1252 bytes would be valid UTF-8, and read as "é".
        QTest::newRow("Windows-1252 that reads as UTF-8")
            << QStringLiteral("Ã©") << QByteArray("\xEF\xBB\xBF\xC3\x83\xC2\xA9");
    }
    void settingsEncoding() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // For "Ã©" the plain Windows-1252 bytes would be C3 A9, which is also UTF-8 for "é". The
        // encoder has to notice this and write marked UTF-8, although both characters fit in
        // Windows-1252.
        QCOMPARE(atelier::settingsfile::encode(text), bytes);
        // The reverse direction uses the expected bytes and not the encoder's output, so an error
        // shared by both sides cannot hide.
        QCOMPARE(content::decodeSettingsText(bytes), text);
    }

    // Teachers' texts never become markup.
    void hostileText() {
        QTemporaryDir dir;
        Course course;
        course.title = QStringLiteral("<script>alert('cours')</script>");
        atelier::Lesson l = lesson(QStringLiteral("<script>alert(1)</script> & \"co\""), 2,
                                   QStringLiteral("<b>Tom</b>"));
        // The text mixes a tag, an entity typed by hand and the arrow that WebVTT reserves for cue
        // timings.
        l.lines[0].text = QStringLiteral("<img src=x onerror=alert(1)> &amp; --> fin");
        l.vocabulary = {{QStringLiteral("</table><script>"), QStringLiteral("l'été & <i>")}};
        course.lessons.push_back(l);
        const atelier::ExportResult result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // The characters < > / and the quotes turn into blanks, runs of blanks shrink to one and
        // the ends are trimmed, which gives this name after the number.
        const QString folder = dir.path() + QStringLiteral("/01 script alert(1) script & co");
        const QByteArray page = readAll(folder + QStringLiteral("/index.htm"));
        QVERIFY(!page.isEmpty());
        // These searches also bind the page's own markup: it may use no script or b tag, and no
        // tag may directly follow a closing table tag, or the test fails.
        QVERIFY(!page.contains("<script"));
        QVERIFY(!page.contains("<img src=x"));
        QVERIFY(!page.contains("<b>"));
        QVERIFY(!page.contains("</table><"));
        // The title must still be readable on the page, so it has to be escaped and not stripped.
        QVERIFY(page.contains("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;co&quot;"));
        QVERIFY(!readAll(dir.path() + QStringLiteral("/accueil.htm")).contains("<script"));
        // The cue file holds the words as typed, without the arrow that would end them.
        const auto cues = cuesOf(folder + QStringLiteral("/script alert(1) script & co.vtt"));
        QVERIFY2(cues.ok(), qPrintable(cues.error));
        // Only the arrow loses a dash. The typed "&amp;" comes back as those five characters and
        // is not turned into a plain ampersand.
        QCOMPARE(cues.cues[0].text, QStringLiteral("<img src=x onerror=alert(1)> &amp; -> fin"));

        const atelier::OpenResult opened = atelier::openCourse(dir.path());
        QVERIFY(opened.ok());
        QCOMPARE(opened.course.title, course.title);
        const atelier::Lesson& back = opened.course.lessons.at(0);
        // The folder name has lost the brackets and quotes, so the full title can only come back
        // if it was read from the contents of the files.
        QCOMPARE(back.title, l.title);
        QCOMPARE(back.lines[1].speaker, QStringLiteral("<b>Tom</b>"));
        QCOMPARE(back.vocabulary.size(), size_t(1));
        QCOMPARE(back.vocabulary[0].word, QStringLiteral("</table><script>"));
        QCOMPARE(back.vocabulary[0].meaning, QStringLiteral("l'été & <i>"));
    }

    // Folder names Windows and a CD take, unique ignoring letter case.
    void folderNames() {
        QTemporaryDir dir;
        Course course;
        // The titles cover a device name, refused characters, the same title twice, a device name
        // with an extension, and 80 characters.
        const QStringList titles{QStringLiteral("CON"),     QStringLiteral("Why? Because: yes*"),
                                 QStringLiteral("Été"),     QStringLiteral("Été"),
                                 QStringLiteral("aux.txt"), QString(80, u'x')};
        for (const QString& t : titles)
            course.lessons.push_back(lesson(t, 1));
        const atelier::ExportResult result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QStringList folders = QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The number keeps the two "Été" folders apart. It also counts towards the limit: "06 "
        // takes 3 of the 64 characters, so 61 of the 80 x remain.
        QCOMPARE(folders,
                 (QStringList{QStringLiteral("01 CON_"), QStringLiteral("02 Why Because yes"),
                              QStringLiteral("03 Été"), QStringLiteral("04 Été"),
                              QStringLiteral("05 aux_.txt"),
                              QStringLiteral("06 ") + QString(61, u'x')}));
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/01 CON_/CON_.mp3")));
        // The title's ".txt" is part of the name and not replaced, so the recording ends in
        // ".txt.mp3".
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/05 aux_.txt/aux_.txt.mp3")));
        QSet<QString> keys;
        for (const QString& file : filesUnder(dir.path())) {
            // Windows judges a path part by part, so folder and file names are checked separately.
            // The limit of 64 includes the extension, which shortens the long title's file names
            // further.
            for (const QString& part : file.split(u'/')) {
                QCOMPARE(check::windowsRefusal(part), QString());
                QVERIFY(part.size() <= 64);
            }
            // Two paths with the same key would be one file on Windows even if a case-sensitive
            // system keeps them apart.
            QVERIFY(!keys.contains(check::windowsCaseKey(file)));
            keys.insert(check::windowsCaseKey(file));
        }
        const check::Report report = check::checkFolder(dir.path() + u'/');
        QVERIFY2(report.ok() && report.warnings() == 0, qPrintable(checkProblems(report)));
    }

    void roundTrip() {
        QTemporaryDir scratch;
        QTemporaryDir dir;
        Course course = twoLessons(scratch.path());
        // The double blanks inside the quotes are deliberate: they come back as single ones, while
        // the ampersand and the colon stay, though a folder name cannot hold the colon.
        course.lessons[0].title = QStringLiteral("Tom & Anna: «  hello  »");
        QVERIFY(atelier::exportCourse(course, dir.path(), kMp3).ok());
        atelier::OpenResult opened = atelier::openCourse(dir.path());
        QVERIFY2(opened.ok(), qPrintable(opened.error));
        const Course& back = opened.course;
        QCOMPARE(back.title, course.title);
        QCOMPARE(back.authors, course.authors);
        QCOMPARE(back.learnerTools, true);
        QCOMPARE(back.lessons.size(), size_t(2));
        const atelier::Lesson& first = back.lessons[0];
        QCOMPARE(first.title, QStringLiteral("Tom & Anna: « hello »"));
        // The export stored these paths in the course, so a reader that finds the same ones agrees
        // with the writer on where everything lies.
        QCOMPARE(first.folder, course.lessons[0].folder);
        QCOMPARE(first.source, course.lessons[0].source);
        QCOMPARE(first.picture, course.lessons[0].picture);
        QCOMPARE(first.lines.size(), size_t(4));
        QCOMPARE(first.lines[0].speaker, QStringLiteral("Tom"));
        QCOMPARE(first.lines[3].speaker, QString());
        QCOMPARE(first.lines[2].startMs, 3750);
        QCOMPARE(first.lines[2].endMs, 4950);
        // The text was never set in the fixture; it is put together from the lines, one per row,
        // with "Speaker: " in front. The fourth line has no speaker and so gets no prefix.
        QCOMPARE(first.text,
                 QStringLiteral("Tom: Hello! My name is Tom.\nAnna: Hi, Tom! I am Anna.\n"
                                "Tom: Nice to meet you.\nNow listen and repeat."));
        QCOMPARE(first.vocabulary.size(), size_t(2));
        QCOMPARE(first.vocabulary[1].meaning, QStringLiteral("Au revoir !"));

        // The export changes the course it is given, so it works on a copy and the opened one
        // stays as read.
        Course again = back;
        const atelier::ExportResult second = atelier::exportCourse(again, dir.path(), kMp3);
        QVERIFY2(second.ok(), qPrintable(second.error));
        QCOMPARE(second.written, QStringList());
        QCOMPARE(second.removed, QStringList());
        // Four files of the first lesson, three of the second, the home page and the settings make
        // nine.
        QCOMPARE(second.unchanged.size(), 9);
    }

    // A second export writes what changed and nothing else.
    void reexportChangesOnlyWhatChanged() {
        QTemporaryDir scratch;
        QTemporaryDir dir;
        Course course = twoLessons(scratch.path());
        QVERIFY(atelier::exportCourse(course, dir.path(), kMp3).ok());
        // Kept for the rename further down: a moved file keeps its modification time, while one
        // written anew would normally get another.
        const QDateTime before =
            QFileInfo(dir.path() + QStringLiteral("/02 At School/At School.mp3")).lastModified();

        // A sentence appears in the cue file and on the lesson's page, so exactly these two may be
        // rewritten.
        course.lessons[1].lines[0].text = QStringLiteral("Open your books.");
        atelier::ExportResult result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY(result.ok());
        QCOMPARE(sorted(result.written), (QStringList{QStringLiteral("02 At School/At School.vtt"),
                                                      QStringLiteral("02 At School/index.htm")}));

        // The course title belongs to the home page and the settings; lesson pages must not depend
        // on it, or they would be listed here.
        course.title = QStringLiteral("Anglais 5e");
        result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY(result.ok());
        QCOMPARE(sorted(result.written),
                 (QStringList{QStringLiteral("accueil.htm"), QStringLiteral("lurn.ini")}));

        // A new title: the folder and its files renamed, the MP3 moved, not copied.
        course.lessons[1].title = QStringLiteral("In the Classroom");
        result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(
            filesUnder(dir.path() + QStringLiteral("/02 In the Classroom")),
            (QStringList{QStringLiteral("In the Classroom.mp3"),
                         QStringLiteral("In the Classroom.vtt"), QStringLiteral("index.htm")}));
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/02 At School")));
        QCOMPARE(QFileInfo(dir.path() + QStringLiteral("/02 In the Classroom/In the Classroom.mp3"))
                     .lastModified(),
                 before);
        // The old cue file is reported under the new folder name, because the folder is renamed
        // first and leftovers inside it are removed afterwards.
        QVERIFY(result.removed.contains(QStringLiteral("02 In the Classroom/At School.vtt")));
        QCOMPARE(course.lessons[1].folder, dir.path() + QStringLiteral("/02 In the Classroom"));

        // Two lessons swap places: each folder follows its lesson.
        std::swap(course.lessons[0], course.lessons[1]);
        result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("01 In the Classroom"),
                              QStringLiteral("02 Hello and Goodbye")}));
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/02 Hello and Goodbye/image.png")));
        // Though its path has changed, the recording must not count as written, because it only
        // moved along with its folder.
        QVERIFY(
            !result.written.contains(QStringLiteral("02 Hello and Goodbye/Hello and Goodbye.mp3")));
        // One more export right after the swap must find everything in place.
        QVERIFY(atelier::exportCourse(course, dir.path(), kMp3).written.isEmpty());
    }

    // A lesson taken out: the files the workshop wrote go, the teacher's stay.
    void removedLesson() {
        QTemporaryDir dir;
        Course course;
        for (const char* t : {"One", "Two", "Three"})
            course.lessons.push_back(lesson(QString::fromLatin1(t), 2));
        QVERIFY(atelier::exportCourse(course, dir.path(), kMp3).ok());
        // This file is unknown to the exporter and lies in a folder whose lesson is about to go.
        QVERIFY(
            writeFile(dir.path() + QStringLiteral("/03 Three/notes du professeur.txt"), "mine"));
        // The last lesson is erased first, so that the positions before it do not shift. In the
        // other order only two lessons would be left and begin() + 2 would no longer point at one.
        course.lessons.erase(course.lessons.begin() + 2);
        course.lessons.erase(course.lessons.begin());
        const atelier::ExportResult result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // "Two" moves up to number 01, while "03 Three" keeps its old name because the teacher's
        // file is still in it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("01 Two"), QStringLiteral("03 Three")}));
        QCOMPARE(filesUnder(dir.path() + QStringLiteral("/03 Three")),
                 QStringList{QStringLiteral("notes du professeur.txt")});
        // A removed folder is reported with a slash at its end, which tells it from a removed
        // file.
        QVERIFY(result.removed.contains(QStringLiteral("01 One/")));
        QVERIFY(result.removed.contains(QStringLiteral("03 Three/Three.mp3")));
        const check::Report report = check::checkFolder(dir.path() + u'/');
        QVERIFY2(report.ok(), qPrintable(checkProblems(report)));
        // The folder left with only the teacher's notes must not be taken for an album.
        QCOMPARE(report.albums.size(), size_t(1));
    }

    // The demo course, which the workshop did not make, read and then written.
    void foreignCourse() {
        QTemporaryDir dir;
        // The build defines this macro as a string literal. The demo is copied first, because the
        // export below changes the folder it works in.
        const QString demo = QStringLiteral(VELLACOR_DEMO_DIR);
        QDirIterator it(demo, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QVERIFY(
                writeFile(dir.path() + u'/' + QDir(demo).relativeFilePath(file), readAll(file)));
        }
        atelier::OpenResult opened = atelier::openCourse(dir.path());
        QVERIFY2(opened.ok(), qPrintable(opened.error));
        // This is a reference and not a copy, so the export further down updates the opened course
        // itself.
        Course& course = opened.course;
        QCOMPARE(course.title, QStringLiteral("Vellacor Anglais — écoute"));
        QCOMPARE(course.listHeading, QStringLiteral("Choisis un album"));
        QCOMPARE(course.learnerTools, true);
        QCOMPARE(course.lessons.size(), size_t(5));
        const atelier::Lesson& first = course.lessons[0];
        // The folder is called "01 Greetings", so the title does not come from the folder name.
        QCOMPARE(first.title, QStringLiteral("Hello and Goodbye"));
        QCOMPARE(first.source, dir.path() + QStringLiteral("/01 Greetings/Hello and Goodbye.mp3"));
        QCOMPARE(first.lines.size(), size_t(15));
        QCOMPARE(first.lines[1].speaker, QStringLiteral("Tom"));
        QCOMPARE(first.lines[1].text, QStringLiteral("Hello! My name is Tom. What is your name?"));
        QCOMPARE(first.lines[12].speaker, QString());
        QVERIFY(
            first.text.startsWith(QStringLiteral("Narrator: Lesson one. Hello and Goodbye.\n")));
        QCOMPARE(first.vocabulary.size(), size_t(6));
        QCOMPARE(first.vocabulary[5].meaning, QStringLiteral("À demain !"));
        // The extension is in capitals here: recordings have to be found whatever its letter case,
        // and the export below gives the file a small ".mp3".
        QCOMPARE(course.lessons[2].source, dir.path() + QStringLiteral("/03 Family/My Family.MP3"));

        // Written back in place: the folder's own keys and pages are kept.
        const atelier::ExportResult result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // A page the workshop did not write is set aside under a new name before its own page
        // takes the place. The folder has been renamed after the lesson title by then.
        QVERIFY(QFileInfo::exists(
            dir.path() + QStringLiteral("/01 Hello and Goodbye/index (avant l'atelier).htm")));
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/accueil (avant l'atelier).htm")));
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/lurn (avant l'atelier).ini")));
        // Files that belong to no lesson, such as this shared picture, stay where they were.
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/_images/bonjour.png")));
        QCOMPARE(filesUnder(dir.path() + QStringLiteral("/03 My Family")),
                 (QStringList{QStringLiteral("My Family.mp3"), QStringLiteral("My Family.vtt"),
                              QStringLiteral("index (avant l'atelier).htm"),
                              QStringLiteral("index.htm")}));
        // The page set aside keeps its capital I, which also places it before "index.htm" in the
        // sorted list.
        QCOMPARE(filesUnder(dir.path() + QStringLiteral("/04 At the Shop")),
                 (QStringList{QStringLiteral("At the Shop.mp3"), QStringLiteral("At the Shop.vtt"),
                              QStringLiteral("Index (avant l'atelier).htm"),
                              QStringLiteral("index.htm")}));
        const auto values = content::settings::readValues(
            content::IniFile::load(dir.path() + QStringLiteral("/lurn.ini")));
        // The test sets none of these three settings; they come from the demo's own file and must
        // survive the rewriting.
        QCOMPARE(values.imageFond, QStringLiteral("fond.bmp"));
        QCOMPARE(values.pageInfos, QStringLiteral("infos.htm"));
        QCOMPARE(values.taillePrincipal, 26);
        QCOMPARE(values.titrePrincipal, QStringLiteral("Vellacor Anglais — écoute"));
        const check::Report report = check::checkFolder(dir.path() + u'/');
        QVERIFY2(report.ok(), qPrintable(checkProblems(report)));
        QCOMPARE(report.albums.size(), size_t(5));
        QCOMPARE(report.albums[0].sentences, 15);

        Course again = atelier::openCourse(dir.path()).course;
        QCOMPARE(again.lessons[0].lines.size(), size_t(15));
        QCOMPARE(again.lessons[0].text, course.lessons[0].text);
        // Once written by the workshop, the course must be stable: opening it and exporting it
        // again writes nothing.
        QCOMPARE(atelier::exportCourse(again, dir.path(), kMp3).written, QStringList());
    }

    // A recording in another format is converted once.
    void convertedOnce() {
        QTemporaryDir scratch;
        QTemporaryDir dir;
        Course course;
        // The single line runs from 500 to 1300 ms, which lies inside the 1.5 s of tone written
        // below.
        course.lessons.push_back(lesson(QStringLiteral("Tone"), 1));
        course.lessons[0].source = scratch.path() + QStringLiteral("/tone.wav");
        QVERIFY(writeWav(course.lessons[0].source, 1.5));
        std::vector<double> shares;
        atelier::TaskControl control;
        // The callback collects the reported shares, which must never go back and must end at
        // exactly 1.0.
        control.progress = [&](double s) { shares.push_back(s); };
        atelier::ExportResult result = atelier::exportCourse(course, dir.path(), kMp3, control);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // The source now names the converted MP3 and no longer the WAV file, which is what spares
        // the next export another conversion.
        QCOMPARE(course.lessons[0].source, dir.path() + QStringLiteral("/01 Tone/Tone.mp3"));
        // The encoded size is not fixed, so this only rules out an empty or barely started file.
        QVERIFY(readAll(course.lessons[0].source).size() > 1000);
        QVERIFY(!shares.empty());
        QCOMPARE(shares.back(), 1.0);
        QVERIFY(std::is_sorted(shares.begin(), shares.end()));
        result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY(result.ok());
        QCOMPARE(result.written, QStringList());
        const check::Report report = check::checkFolder(dir.path() + u'/');
        QVERIFY2(report.ok(), qPrintable(checkProblems(report)));
    }

    // The words column holds a piece of the message that is typical of the cause: a file that is
    // not there, one that holds no recording, or no file at all.
    void refused_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("words");
        QTest::newRow("missing") << QStringLiteral("absent.mp3") << QStringLiteral("introuvable");
        QTest::newRow("no recording")
            << QStringLiteral("notes.txt") << QStringLiteral("« notes.txt »");
        QTest::newRow("none") << QString() << QStringLiteral("pas d'enregistrement");
    }
    // A lesson that cannot be made stops the export before anything is written.
    void refused() {
        QFETCH(QString, source);
        QFETCH(QString, words);
        QTemporaryDir scratch;
        QTemporaryDir dir;
        QVERIFY(writeFile(scratch.path() + QStringLiteral("/notes.txt"), "text"));
        Course course;
        // The good lesson comes first on purpose. An export that checked lessons only as it
        // reached them would already have written this one.
        course.lessons.push_back(lesson(QStringLiteral("Good"), 1));
        course.lessons.push_back(lesson(QStringLiteral("Bad"), 1));
        // An empty source must stay empty; with the folder put in front it would be a path, and
        // another case would be tested.
        course.lessons[1].source = source.isEmpty() ? QString() : scratch.path() + u'/' + source;
        const atelier::ExportResult result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(words), qPrintable(result.error));
        QVERIFY(result.error.contains(QStringLiteral("« Bad »")));
        // The message may name the file and the lesson but must not show the full path of the
        // folder.
        QVERIFY(!result.error.contains(scratch.path()));
        QCOMPARE(filesUnder(dir.path()), QStringList());
    }

    // A plain file where the folder should be is refused by both export and open, and its contents
    // stay as they were. A path that does not exist cannot be opened either.
    void notAFolder() {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/cours");
        QVERIFY(writeFile(file, "x"));
        Course course;
        QVERIFY(!atelier::exportCourse(course, file, kMp3).ok());
        QVERIFY(!atelier::openCourse(file).ok());
        QVERIFY(!atelier::openCourse(dir.path() + QStringLiteral("/absent")).ok());
        QCOMPARE(readAll(file), QByteArray("x"));
    }

    // A link in the course's place of a file is replaced, not written through.
    void linkNotWrittenThrough() {
        QTemporaryDir scratch;
        QTemporaryDir dir;
        const QString outside = scratch.path() + QStringLiteral("/outside.txt");
        QVERIFY(writeFile(outside, "keep me"));
        // The folder has to exist before the export so that a link can already sit where the cue
        // file will go.
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/01 One")));
        QVERIFY(QFile::link(outside, dir.path() + QStringLiteral("/01 One/One.vtt")));
        QVERIFY(QFile::link(outside, dir.path() + QStringLiteral("/lurn.ini")));
        // This link leads to a whole folder and bears the name that a second lesson called "Two"
        // will need. The first export has no such lesson and must still succeed.
        QVERIFY(QFile::link(scratch.path(), dir.path() + QStringLiteral("/02 Two")));
        Course course;
        course.lessons.push_back(lesson(QStringLiteral("One"), 1));
        QVERIFY(atelier::exportCourse(course, dir.path(), kMp3).ok());
        // Writing through either link would have replaced this text, so it proves that the target
        // was left alone.
        QCOMPARE(readAll(outside), QByteArray("keep me"));
        QVERIFY(!QFileInfo(dir.path() + QStringLiteral("/01 One/One.vtt")).isSymLink());
        QVERIFY(cuesOf(dir.path() + QStringLiteral("/01 One/One.vtt")).ok());
        QVERIFY(!QFileInfo(dir.path() + QStringLiteral("/lurn.ini")).isSymLink());

        // A lesson whose folder would be the link: refused, nothing written there.
        course.lessons.push_back(lesson(QStringLiteral("Two"), 1));
        const atelier::ExportResult result = atelier::exportCourse(course, dir.path(), kMp3);
        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(QStringLiteral("« 02 Two » est un lien")),
                 qPrintable(result.error));
        // Following the folder link would have put the lesson's files into the scratch folder,
        // where only the first file may be.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("outside.txt")});
    }

    void cancelled() {
        QTemporaryDir dir;
        Course course;
        course.lessons.push_back(lesson(QStringLiteral("One"), 1));
        // The flag is set before the export starts, so the outcome does not depend on timing. The
        // control holds only a pointer, so the flag has to outlive the call.
        std::atomic<bool> cancel{true};
        atelier::TaskControl control;
        control.cancel = &cancel;
        const atelier::ExportResult result =
            atelier::exportCourse(course, dir.path(), kMp3, control);
        QVERIFY(!result.ok());
        QVERIFY(result.error.contains(QStringLiteral("annulé")));
        // Cancelling counts as a failure with its own message, and no settings file may be left
        // that would make the folder look like a course.
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/lurn.ini")));
    }
};

// Supplies a main function with a QCoreApplication, so the tests run without a display. The moc
// file is included after it because the class with Q_OBJECT is declared in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestCourse)
#include "tst_course.moc"
