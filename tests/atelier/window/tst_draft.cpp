// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The draft of a course without a window: titles from file names, the text
// beside a recording, what dropped files and folders stand for, the lines'
// words brought up to a corrected text, lessons kept by id while they move.
#include "atelier/window/CourseDraft.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace atelier::window;

namespace {
// Creates the file or empties an existing one. The folder must exist already. QFile closes and
// flushes when it goes out of scope, so the bytes are on disk once this returns. A failed QVERIFY
// marks the running test as failed but leaves only this helper.
void touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestDraft : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots as tests, and takes a slot ending in _data as the table for
    // the test of the same name.
    void titles_data();
    void titles();
    void textBesideARecording();
    void droppedPaths();
    void retextKeepsTheMarks();
    void lessonsKeptById();
};

void TestDraft::titles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/a/Hello and Goodbye.mp3"
                           << "Hello and Goodbye";
    QTest::newRow("number and dash") << "/a/03 - The_market.wav"
                                     << "The market";
    QTest::newRow("number and space") << "/a/01 intro.MP3"
                                      << "intro";
    QTest::newRow("number and dot") << "/a/2.Weather.m4a"
                                    << "Weather";
    // Dropping the number here would leave an empty title, so it stays, unlike the 03 of "03 -
    // The_market".
    QTest::newRow("number only kept") << "/a/12.mp3"
                                      << "12";
    QTest::newRow("number inside kept") << "/a/Lesson 4.flac"
                                        << "Lesson 4";
    QTest::newRow("dots inside") << "/a/Mr. Brown.v2.ogg"
                                 << "Mr. Brown.v2";
    QTest::newRow("accents") << "/a/Leçon été.wav"
                             << "Leçon été";
    QTest::newRow("spaces squeezed") << "/a/  A__B  .wav"
                                     << "A B";
}

void TestDraft::titles() {
    QFETCH(QString, path);
    // QTEST fetches the "title" column itself, so only the path needs QFETCH.
    QTEST(titleFromFileName(path), "title");
}

void TestDraft::textBesideARecording() {
    QTemporaryDir dir;
    // Brackets and the asterisk are wildcard characters: read as a pattern, "[1]" would match a
    // bare 1 and miss this very file.
    const QString wav = dir.filePath(QStringLiteral("[1] Leçon*.wav"));
    touch(wav);
    QCOMPARE(textBeside(wav), QString()); // none yet
    // The byte e9 followed by a full stop is not valid UTF-8, so the é can only come from the
    // fallback encoding. The suffix in capitals must match too, and the last line break is trimmed
    // while the inner one stays.
    touch(dir.filePath(QStringLiteral("[1] Leçon*.TXT")), "Tom: Caf\xe9.\r\nAnna: Oui.\r\n");
    QCOMPARE(textBeside(wav), QString::fromUtf8("Tom: Café.\r\nAnna: Oui.")); // Windows-1252
    QFile::remove(dir.filePath(QStringLiteral("[1] Leçon*.TXT")));
    // The first three bytes are the UTF-8 byte order mark, which must not end up in front of
    // "Narrator".
    touch(dir.filePath(QStringLiteral("[1] Leçon*.txt")),
          "\xef\xbb\xbfNarrator: \xc3\xa9t\xc3\xa9\n");
    QCOMPARE(textBeside(wav), QString::fromUtf8("Narrator: été"));
    // Another lesson's text, a folder of that name, a file too large: none.
    const QString other = dir.filePath(QStringLiteral("b.wav"));
    touch(other);
    // The text's name replaces the recording's suffix: b.txt would belong to b.wav, b.wav.txt does
    // not.
    touch(dir.filePath(QStringLiteral("b.wav.txt")), "not mine");
    QCOMPARE(textBeside(other), QString());
    QDir(dir.path()).mkdir(QStringLiteral("c.txt"));
    QCOMPARE(textBeside(dir.filePath(QStringLiteral("c.mp3"))), QString());
    // 2 << 20 is 2,097,152 bytes, all plain letters, so the content itself would decode.
    touch(dir.filePath(QStringLiteral("d.txt")), QByteArray(2 << 20, 'a'));
    QCOMPARE(textBeside(dir.filePath(QStringLiteral("d.mp3"))), QString());
}

void TestDraft::droppedPaths() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("unit"));
    QDir(dir.path()).mkdir(QStringLiteral("unit/inner"));
    for (const char* name :
         {"unit/10 end.mp3", "unit/2 middle.WAV", "unit/1 start.m4a", "unit/1 start.txt",
          "unit/cover.jpg", "unit/inner/deep.mp3", "loose.flac", "notes.pdf"})
        touch(dir.filePath(QString::fromUtf8(name)));
    QStringList ignored;
    // Numbers in names sort by value: 1, 2, 10, where a plain string sort gives 1, 10, 2. The
    // folder's files come before loose.flac, as in the list passed in. inner/deep.mp3 is in
    // neither result, as subfolders are not entered.
    const QStringList found = recordingsIn(
        {dir.filePath(QStringLiteral("unit")), dir.filePath(QStringLiteral("loose.flac")),
         dir.filePath(QStringLiteral("notes.pdf")), dir.filePath(QStringLiteral("missing.mp3"))},
        &ignored);
    QStringList names;
    for (const QString& f : found)
        names << QFileInfo(f).fileName();
    QCOMPARE(names, (QStringList{QStringLiteral("1 start.m4a"), QStringLiteral("2 middle.WAV"),
                                 QStringLiteral("10 end.mp3"), QStringLiteral("loose.flac")}));
    // front() needs a non-empty list, which the comparison above ensures by returning on a
    // mismatch.
    QVERIFY(QFileInfo(found.front()).isAbsolute());
    // Texts are not named as left aside: they go with their recordings.
    QCOMPARE(ignored, (QStringList{QStringLiteral("cover.jpg"), QStringLiteral("notes.pdf"),
                                   QStringLiteral("missing.mp3")}));
}

void TestDraft::retextKeepsTheMarks() {
    std::vector<atelier::CueLine> lines{{QStringLiteral("Tom"), QStringLiteral("Helo."), 500, 1500},
                                        {QStringLiteral("Ana"), QStringLiteral("Hi."), 2000, 2600}};
    // Two lines of text meet two cues: the blank line does not count and the padding around the
    // second is trimmed.
    QVERIFY(retext(lines, QStringLiteral("Tom: Hello.\n\n  Anna: Hi, Tom.  \n")));
    QCOMPARE(lines[0].text, QStringLiteral("Hello."));
    QCOMPARE(lines[1].speaker, QStringLiteral("Anna"));
    QCOMPARE(lines[1].text, QStringLiteral("Hi, Tom."));
    QCOMPARE(lines[1].startMs, qint64(2000));
    QCOMPARE(lines[1].endMs, qint64(2600));
    // Another count, or no text: nothing changes.
    QVERIFY(!retext(lines, QStringLiteral("Tom: Hello.\nAnna: Hi.\nTom: Bye.")));
    QVERIFY(!retext(lines, QString()));
    QCOMPARE(lines[0].text, QStringLiteral("Hello."));
}

void TestDraft::lessonsKeptById() {
    CourseDraft d;
    const quint64 a = d.add(QStringLiteral("/x/a.mp3"));
    const quint64 b = d.add(QStringLiteral("/x/b.mp3"));
    const quint64 c = d.add(QStringLiteral("/x/c.mp3"));
    // From a, b, c, the lesson c goes from index 2 to 0, giving c, a, b. The next two moves would
    // pass the start and the end, so they return false and leave that order.
    QVERIFY(d.move(c, -2));
    QVERIFY(!d.move(c, -1));
    QVERIFY(!d.move(b, 1));
    QCOMPARE(d.ids(), (std::vector<quint64>{c, a, b}));
    // An export of c, a, b comes back while a is removed: b and c get theirs.
    atelier::Course written = d.course();
    for (std::size_t i = 0; i < written.lessons.size(); ++i)
        written.lessons[i].folder = QStringLiteral("0%1").arg(i + 1);
    // Taken before the removal, so that ids[i] still names written.lessons[i]: 01 is c, 02 is a,
    // 03 is b.
    const std::vector<quint64> ids = d.ids();
    d.remove(a);
    // The draft now holds c, b. Matching by position would give b the folder 02, matching by id
    // gives it 03, and the entry for a is dropped without bringing the lesson back.
    d.takeExported(written, ids);
    QCOMPARE(d.find(c)->lesson.folder, QStringLiteral("01"));
    QCOMPARE(d.find(b)->lesson.folder, QStringLiteral("03"));
    QVERIFY(d.find(a) == nullptr);
    // Any change shows in the fingerprint.
    const QString before = fingerprint(d.course());
    // find() points into the draft itself, so this edit shows in the next course().
    d.find(b)->lesson.lines.push_back({{}, QStringLiteral("Hi."), 0, 100});
    QVERIFY(fingerprint(d.course()) != before);
}

// Runs the tests without creating an application object. The moc file is included below because
// the Q_OBJECT class is declared in this source file, not in a header.
QTEST_APPLESS_MAIN(TestDraft)
#include "tst_draft.moc"
