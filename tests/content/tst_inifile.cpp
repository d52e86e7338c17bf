// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Settings file reader and settings text decoding, on small files written for
// each case.
#include "TempTree.h"
#include "content/IniFile.h"
#include "content/Text.h"

#include <QTest>

using content::IniFile;

namespace {

// Checks how the bytes of a settings file become the values that readString() returns. The cases
// build an IniFile with parse() straight from bytes, or with load() where the file itself matters,
// such as its type, size or permissions. They read back through read(), which passes kDefault as
// the fallback, so a result equal to it means that no key was found, while a key written with no
// value gives an empty string. Two functions of Text.h, which decode settings text, are also
// called directly.
const QString kDefault = QStringLiteral("<default>");

// Parses bytes as a file on disk would be, through load().
IniFile loadBytes(const TempTree& tree, const QByteArray& bytes) {
    // The name is fixed, so several calls on one tree reuse the same path; the size checks rely on
    // each call replacing the earlier content.
    tree.file("lurn.ini", bytes);
    return IniFile::load(tree.base() + QStringLiteral("lurn.ini"));
}

// Both names are taken as Latin-1, one character per byte, so a UTF-8 literal would be misread
// here; accented names go to readString() directly.
QString read(const IniFile& ini, const char* section, const char* key) {
    return ini.readString(QString::fromLatin1(section), QString::fromLatin1(key), kDefault);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test: it fills the table for the slot of the same name, which then runs once per row.
class TestIniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void values_data();
    void values();
    void letterCaseOfNames();
    void firstSectionAndFirstKeyWin();
    void lineEnds_data();
    void lineEnds();
    void cutAfter2047Characters();
    void encodings_data();
    void encodings();
    void windows1252Table();
    void notARegularFileOrTooBig();
    void binaryFileGivesDefaults();
    void unreadableFileGivesDefaults();
};

// One key in [s]; the line as written and the value read back.
void TestIniFile::values_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");
    // The line goes through a plain C string, so a row cannot hold a NUL byte: the array would end
    // there.
    auto row = [](const char* name, const char* line, const QString& expected) {
        QTest::newRow(name) << QByteArray(line) << expected;
    };
    row("plain", "k=v", QStringLiteral("v"));
    // Blanks go from both ends of the name and of the value, but the one between the two words
    // stays.
    row("blanks around", " \t k \t =  \t two words \t ", QStringLiteral("two words"));
    row("empty value", "k=", QString());
    row("blanks only", "k=  \t ", QString());
    row("double quotes", "k=\"quoted\"", QStringLiteral("quoted"));
    row("single quotes", "k='quoted'", QStringLiteral("quoted"));
    row("blanks outside quotes", "k=  \"a\"  ", QStringLiteral("a"));
    row("blanks inside quotes kept", "k=\" a \"", QStringLiteral(" a "));
    row("empty quotes", "k=\"\"", QString());
    // Only the outer pair goes: ""x"" becomes "x", still with its inner quotes.
    row("one pair only", "k=\"\"x\"\"", QStringLiteral("\"x\""));
    row("unmatched quotes", "k=\"a'", QStringLiteral("\"a'"));
    row("opening quote only", "k=\"abc", QStringLiteral("\"abc"));
    // A single quote character is both the first and the last of the value, so it must not be
    // counted as a pair.
    row("lone quote", "k=\"", QStringLiteral("\""));
    row("quote in the middle", "k=\"a\"b", QStringLiteral("\"a\"b"));
    // The first equals sign splits the line; later ones belong to the value.
    row("equals in value", "k=a=b", QStringLiteral("a=b"));
    row("semicolon in value", "k=a;b", QStringLiteral("a;b"));
    row("absent key", "other=v", kDefault);
    row("no equals", "k", kDefault);
    row("comment", ";k=v", kDefault);
    row("indented comment", "  ;k=v", kDefault);
}

void TestIniFile::values() {
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    TempTree tree;
    const IniFile ini = loadBytes(tree, "[s]\n" + line + "\n");
    // Without this check, the rows that expect kDefault would also pass on a file that failed to
    // load.
    QVERIFY(ini.readable());
    QCOMPARE(read(ini, "s", "k"), expected);
    QCOMPARE(read(ini, "absent", "k"), kDefault);
}

void TestIniFile::letterCaseOfNames() {
    // The accented names are UTF-8 bytes, and [ Titres ] has blanks inside the brackets, which are
    // not part of the section name.
    const IniFile ini = IniFile::parse("[GeNeRaL]\nPAGE_Accueil=a.htm\n[ Titres ]\nprincipal=T\n"
                                       "[G\xc3\xa9n\xc3\xa9ral]\nCl\xc3\xa9=accent\n");
    QCOMPARE(read(ini, "general", "page_accueil"), QStringLiteral("a.htm"));
    QCOMPARE(read(ini, "GENERAL", "PAGE_ACCUEIL"), QStringLiteral("a.htm"));
    QCOMPARE(read(ini, "titres", "Principal"), QStringLiteral("T"));
    // Folding goes beyond ASCII: U+00C9 in the request has to match U+00E9 in the file.
    QCOMPARE(
        ini.readString(QStringLiteral("G\u00c9N\u00c9RAL"), QStringLiteral("CL\u00c9"), kDefault),
        QStringLiteral("accent"));
    // Folding does not make different names equal.
    QCOMPARE(read(ini, "general", "page_accueil2"), kDefault);
    // "genera" is the start of "general", so a comparison over the shorter length only would
    // wrongly find the key.
    QCOMPARE(read(ini, "genera", "page_accueil"), kDefault);
}

void TestIniFile::firstSectionAndFirstKeyWin() {
    const IniFile ini = IniFile::parse("orphan=before any section\n"
                                       "[a]\nk=first\nK=second\nonly=a1\n"
                                       "[b]\nk=b\n"
                                       "[A]\nk=third\nlater=only in the repeated section\n");
    // K=second is the same key as k once case is folded, and so is k=third in [A]; the earliest
    // line wins over both.
    QCOMPARE(read(ini, "a", "k"), QStringLiteral("first"));
    QCOMPARE(read(ini, "a", "only"), QStringLiteral("a1"));
    // A repeated section is not merged into the first: even a key that [a] lacks stays out of
    // reach.
    QCOMPARE(read(ini, "a", "later"), kDefault);
    QCOMPARE(read(ini, "b", "k"), QStringLiteral("b"));
    // A key before any heading belongs to no section, and an empty section name does not reach it.
    QCOMPARE(read(ini, "", "orphan"), kDefault);
}

void TestIniFile::lineEnds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("LF") << QByteArray("[s]\nk=1\nm=2\n");
    QTest::newRow("CRLF") << QByteArray("[s]\r\nk=1\r\nm=2\r\n");
    QTest::newRow("CR") << QByteArray("[s]\rk=1\rm=2\r");
    // The last line ends with the data, not with a line end, and its key must still be kept.
    QTest::newRow("mixed, no final end") << QByteArray("[s]\r\nk=1\rm=2");
    QTest::newRow("blank lines") << QByteArray("\r\n\n[s]\r\r\nk=1\n\n\rm=2\n\n");
}

void TestIniFile::lineEnds() {
    QFETCH(QByteArray, bytes);
    const IniFile ini = IniFile::parse(bytes);
    QCOMPARE(read(ini, "s", "k"), QStringLiteral("1"));
    QCOMPARE(read(ini, "s", "m"), QStringLiteral("2"));
}

void TestIniFile::cutAfter2047Characters() {
    const QByteArray a2047(2047, 'a');
    // Three values around the limit: 2047 characters, 2050, and 2049 with the quotes counted.
    const IniFile ini = IniFile::parse("[s]\nexact=" + a2047 + "\nlong=" + a2047 + "bcd\n" +
                                       "quoted=\"" + a2047 + "\"\n");
    QCOMPARE(read(ini, "s", "exact"), QString::fromLatin1(a2047));
    QCOMPARE(read(ini, "s", "long"), QString::fromLatin1(a2047));
    // Cutting first would keep the opening quote and 2046 letters, lose the closing quote, and
    // leave no pair to remove.
    QCOMPARE(read(ini, "s", "quoted"), QString::fromLatin1(a2047)); // quotes go first
    QVERIFY(!ini.wasCut(u"s", u"exact"));
    QVERIFY(ini.wasCut(u"S", u"LONG")); // names in any letter case, as read
    QVERIFY(!ini.wasCut(u"s", u"quoted"));
    QVERIFY(!ini.wasCut(u"s", u"absent"));

    // Characters, not bytes nor UTF-16 units: 2048 euro signs in UTF-8, then
    // a character outside the basic plane right at the cut.
    QByteArray euros;
    // Three bytes each, so 6144 bytes for 2048 characters; one character too many, whatever the
    // byte count.
    for (int i = 0; i < 2048; ++i)
        euros += "\xe2\x82\xac";
    const QByteArray clef = "\xf0\x9d\x84\x9e"; // U+1D11E
    // The value has 2048 characters in 2050 UTF-16 units. A cut at 2047 units would fall inside
    // the first clef and leave half of a surrogate pair.
    const IniFile utf8 = IniFile::parse("[s]\neuro=" + euros + "\npair=" + QByteArray(2046, 'a') +
                                        clef + clef + "\n");
    QCOMPARE(read(utf8, "s", "euro"), QString(2047, QChar(0x20AC)));
    QCOMPARE(read(utf8, "s", "pair"),
             QString(2046, u'a') + QString::fromUtf8(clef)); // 2048 units, 2047 characters
    QVERIFY(utf8.wasCut(u"s", u"euro"));
    QVERIFY(utf8.wasCut(u"s", u"pair"));
}

void TestIniFile::encodings_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("windows-1252") << QByteArray("\xc9t\xe9 \x80 l\x92"
                                                "\xe9l\xe8ve \x9c")
                                  << QStringLiteral(
                                         "\u00c9t\u00e9 \u20ac l\u2019\u00e9l\u00e8ve \u0153");
    // Windows-1252 gives these five bytes no character; each becomes the control character of the
    // same number, so no byte is lost.
    QTest::newRow("undefined codes")
        << QByteArray("\x81\x8d\x8f\x90\x9d") << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
    QTest::newRow("UTF-8") << QByteArray("\xc3\x89t\xc3\xa9 \xe2\x82\xac")
                           << QStringLiteral("\u00c9t\u00e9 \u20ac");
    // The choice is made for the whole text: the lone E9 makes it invalid UTF-8, so C3 A9 is read
    // as two characters too.
    QTest::newRow("UTF-8 and one stray byte is 1252")
        << QByteArray("\xc3\xa9 \xe9") << QStringLiteral("\u00c3\u00a9 \u00e9");
    // C0 AF is a two-byte form of "/", which strict UTF-8 forbids.
    QTest::newRow("overlong UTF-8 is 1252")
        << QByteArray("\xc0\xaf") << QStringLiteral("\u00c0\u00af");
}

void TestIniFile::encodings() {
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    const QByteArray file = "[s]\r\nk=" + value + "\r\n";
    QCOMPARE(read(IniFile::parse(file), "s", "k"), expected);
    // With a byte order mark, which is never part of the first line.
    const IniFile bom = IniFile::parse("\xef\xbb\xbf" + file);
    // The rows in Windows-1252 must give the same result here, so the mark is dropped without
    // forcing UTF-8 on the rest. Left in place, it would spoil the [s] heading and the key would
    // not be found.
    QCOMPARE(read(bom, "s", "k"), expected);
    QVERIFY(bom.isText());
}

void TestIniFile::windows1252Table() {
    // ASCII and the Latin-1 upper half are themselves; 0x80-0x9F mostly not.
    QCOMPARE(content::fromWindows1252('A'), QChar(u'A'));
    QCOMPARE(content::fromWindows1252(0xA0), QChar(0xA0));
    QCOMPARE(content::fromWindows1252(0xFF), QChar(0xFF));
    QCOMPARE(content::fromWindows1252(0x80), QChar(0x20AC));
    QCOMPARE(content::fromWindows1252(0x8A), QChar(0x0160));
    QCOMPARE(content::fromWindows1252(0x96), QChar(0x2013));
    QCOMPARE(content::fromWindows1252(0x9F), QChar(0x0178));
    QCOMPARE(content::decodeSettingsText("\xef\xbb\xbf"), QString());
    QCOMPARE(content::decodeSettingsText("plain"), QStringLiteral("plain"));
}

void TestIniFile::notARegularFileOrTooBig() {
    TempTree tree;
    const IniFile missing = IniFile::load(tree.base() + QStringLiteral("lurn.ini"));
    QVERIFY(!missing.readable());
    QCOMPARE(read(missing, "s", "k"), kDefault);

    // Linux lets a folder be opened for reading, so a successful open does not prove that there is
    // a file to read.
    tree.mkdir("folder/lurn.ini");
    const IniFile folder = IniFile::load(tree.base() + QStringLiteral("folder/lurn.ini"));
    QVERIFY(!folder.readable());
    QCOMPARE(read(folder, "s", "k"), kDefault);

    // A pipe of that name: neither waits for a writer nor reads.
    QVERIFY(::mkfifo(tree.path("pipe.ini").constData(), 0644) == 0);
    // Nothing opens the writing end, so a blocking open would hang the test instead of failing it.
    const IniFile pipe = IniFile::load(tree.base() + QStringLiteral("pipe.ini"));
    QVERIFY(!pipe.readable());

    // Above the size limit nothing is read, not even the first lines.
    QByteArray big = "[s]\nk=v\n;";
    // The padding extends the comment line until the file has exactly kMaxFileSize bytes, which is
    // still accepted; the next load has one byte more.
    big += QByteArray(IniFile::kMaxFileSize - big.size(), 'x');
    QVERIFY(loadBytes(tree, big).readable());
    const IniFile oversized = loadBytes(tree, big + "x");
    QVERIFY(!oversized.readable());
    QCOMPARE(read(oversized, "s", "k"), kDefault);

    // An empty file is readable and has nothing.
    const IniFile empty = loadBytes(tree, {});
    QVERIFY(empty.readable());
    QCOMPARE(read(empty, "s", "k"), kDefault);
}

void TestIniFile::binaryFileGivesDefaults() {
    // Every byte value, NULs and lone brackets included, then a real key
    // whose section was opened inside the noise.
    QByteArray noise;
    // Since 7 is odd, b * 7 takes all 256 values modulo 256, so each round holds every byte once;
    // round shifts where the sequence starts.
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b)
            noise += char((b * 7 + round) & 0xFF);
    TempTree tree;
    // The line end before [s] closes the last line of noise, so that the heading starts a line of
    // its own.
    const IniFile ini = loadBytes(tree, noise + "\n[s]\nk=after noise\n");
    QVERIFY(ini.readable());
    QVERIFY(!ini.isText());
    QCOMPARE(read(ini, "General", "page_accueil"), kDefault);
    QCOMPARE(read(ini, "s", "k"), QStringLiteral("after noise"));
    // UTF-16, which a teacher's editor may save: no text the reader decodes.
    QVERIFY(!IniFile::parse(QByteArray("\xff\xfe[\0s\0]\0", 8)).isText());
    // The length is explicit because the constructor would otherwise stop at the first NUL. This
    // is the big-endian order, the line above the little-endian one.
    QVERIFY(!IniFile::parse(QByteArray("\xfe\xff\0[\0s\0]", 8)).isText());

    // The test program itself: a real binary.
    const IniFile exe = IniFile::load(
        content::fromNativeName(QFile::encodeName(QCoreApplication::applicationFilePath())));
    // Whether the program was readable is not checked, as its size may be above the limit; the
    // default is expected either way.
    QCOMPARE(read(exe, "General", "page_accueil"), kDefault);
}

void TestIniFile::unreadableFileGivesDefaults() {
    // A read that fails after a successful open: memory of the process, which
    // claims to be an empty regular file.
    if (QFile::exists(QStringLiteral("/proc/self/mem"))) {
        // Reading starts at address 0, which is not mapped, so it ends in an error and not at an
        // end of file. Taken for an end of file, it would look like an empty, readable file.
        const IniFile mem = IniFile::load(QStringLiteral("/proc/self/mem"));
        QVERIFY(!mem.readable());
        QCOMPARE(read(mem, "s", "k"), kDefault);
    }

    TempTree tree;
    tree.file("lurn.ini", "[s]\nk=v\n");
    QVERIFY(::chmod(tree.path("lurn.ini").constData(), 0) == 0);
    // Asks the system itself whether mode 0 stops this user, which holds for any way of having the
    // privilege, not just for user 0.
    const int probe = ::open(tree.path("lurn.ini").constData(), O_RDONLY);
    if (probe >= 0) {
        ::close(probe);
        QSKIP("permissions do not stop this user (root or CAP_DAC_OVERRIDE); the read failure "
              "is covered by /proc/self/mem above");
    }
    const IniFile ini = IniFile::load(tree.base() + QStringLiteral("lurn.ini"));
    QVERIFY(!ini.readable());
    QCOMPARE(read(ini, "s", "k"), kDefault);
}

// Creates a QCoreApplication without a display, which applicationFilePath() needs in the binary
// file case.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
