// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Path resolution in a content folder made for Windows, and the lossless
// conversion between file names (bytes) and QString.
#include "TempTree.h"
#include "content/Paths.h"

#include <QTest>
#include <QUrl>

using content::fromNativeName;
using content::nativeName;

// Checks how names written for Windows lead to files on a case-sensitive disk, and how file name
// bytes pass through QString and back unchanged. initTestCase() runs first and fills tree_, which
// the resolve() rows share and only read; tests that need another layout build a TempTree of their
// own. Paths are mostly compared as bytes through nativeName(), since a name on disk need not be
// valid UTF-8. The rest covers which paths count as files, reading with a size limit, and the
// forms used for display and for URLs.
class TestPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void resolve_data();
    void resolve();
    void resolvePicksFirstInByteOrder();
    void isFile();
    void isFileInside_data();
    void isFileInside();
    void readFile();
    void nativeNames_data();
    void nativeNames();
    void loneSurrogateOfNoByte();
    void displayName();
    void fileUrl();
    void currentFolder();
    void urlScheme_data();
    void urlScheme();

private:
    // Lives as long as the test object, so a row that changed it would affect the rows after it.
    TempTree tree_;
};

void TestPaths::initTestCase() {
    // A failure in this slot makes Qt Test skip the other tests, which could not mean anything
    // without the tree.
    QVERIFY(tree_.isValid());
    tree_.file("lurn.ini");
    tree_.file("Pages/Sub/Index.HTM");
    tree_.file("Images/fond.BMP");
    // The same folder word is stored in two encodings, here and on the next line; the added "
    // utf8" keeps the two names apart once decoded.
    tree_.file("\xc9t\xe9/Le\xe7on.htm"); // Windows-1252 bytes
    tree_.file("\xc3\x89t\xc3\xa9 utf8/a.htm");
    tree_.file("exact/x.htm");
    // Differs from the folder above by case alone, so the tests need a file system that tells them
    // apart.
    tree_.file("EXACT/x.htm");
}

// Expected relative path as bytes, so that non-UTF-8 names can be written.
void TestPaths::resolve_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    auto row = [](const char* tag, const QString& name, const QByteArray& expected) {
        QTest::newRow(tag) << name << expected;
    };
    // An empty name gives the base folder itself.
    row("empty", QString(), "");
    row("as written", QStringLiteral("lurn.ini"), "lurn.ini");
    row("file case", QStringLiteral("LURN.INI"), "lurn.ini");
    row("backslashes, case at each level", QStringLiteral("pages\\SUB\\index.htm"),
        "Pages/Sub/Index.HTM");
    row("slashes", QStringLiteral("PAGES/sub/INDEX.HTM"), "Pages/Sub/Index.HTM");
    row("mixed separators", QStringLiteral("images/FOND.bmp"), "Images/fond.BMP");
    // Levels that exist take their spelling from the disk, and the missing last one stays as
    // written.
    row("missing file", QStringLiteral("PAGES\\Sub\\Absent.htm"), "Pages/Sub/Absent.htm");
    // After a level that does not exist there is nothing to match against, so INDEX.HTM keeps its
    // capitals.
    row("missing folder keeps the rest", QStringLiteral("pages\\none\\INDEX.HTM"),
        "Pages/none/INDEX.HTM");
    row("missing first", QStringLiteral("Nothing\\Pages"), "Nothing/Pages");
    // The ".." stays in the result, and the lookup goes on from the parent folder: IMAGES is
    // matched there and becomes Images.
    row("dot dot", QStringLiteral("pages\\..\\IMAGES\\fond.bmp"), "Pages/../Images/fond.BMP");
    row("dot dot inside", QStringLiteral("Pages\\sub\\..\\SUB\\INDEX.htm"),
        "Pages/Sub/../Sub/Index.HTM");
    row("dot", QStringLiteral(".\\pages\\.\\sub"), "./Pages/./Sub");
    row("through a file", QStringLiteral("LURN.INI\\x"), "lurn.ini/x");
    // The name comes back unchanged, not even corrected to lurn.ini. The byte array needs its
    // length, 8 + 1 + 1 = 10, or it would end at the NUL.
    row("NUL names nothing", QStringLiteral("LURN.INI\0x"), QByteArray("LURN.INI\0x", 10));
    row("exact wins over case", QStringLiteral("EXACT\\X.HTM"), "EXACT/x.htm");
    row("accented, UTF-8 on disk", QStringLiteral("\u00e9T\u00c9 UTF8\\A.HTM"),
        "\xc3\x89t\xc3\xa9 utf8/a.htm");
    // The request holds U+00E9 and the disk holds the single byte E9, so names that are not UTF-8
    // are matched by their Windows-1252 reading.
    row("accented, 1252 on disk", QStringLiteral("\u00e9t\u00e9\\le\u00e7on.HTM"),
        "\xc9t\xe9/Le\xe7on.htm");
    // The request already carries escaped bytes, as a name read from the disk would; they must
    // match too, with the case of the letters around them still ignored.
    row("escaped name as given", fromNativeName("\xc9t\xe9/LE\xe7ON.htm"),
        "\xc9t\xe9/Le\xe7on.htm");
}

void TestPaths::resolve() {
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    const QString resolved = content::resolve(tree_.base(), name);
    QCOMPARE(nativeName(resolved), tree_.root() + expected);
    // Compares text only: the base must stay in front as given, and a result such as
    // Pages/../Images passes.
    QVERIFY(resolved.startsWith(tree_.base()));
}

void TestPaths::resolvePicksFirstInByteOrder() {
    TempTree tree;
    tree.file("doC/1");
    tree.file("DOC/2");
    tree.file("Doc/3");
    // No folder is spelled dOc, so the first in byte order is taken: DOC, Doc, doC, as capitals
    // sort before small letters. The file 1 is in doC, yet the result is DOC/1: a level once
    // chosen is not tried again.
    QCOMPARE(nativeName(content::resolve(tree.base(), QStringLiteral("dOc\\1"))),
             tree.path("DOC/1"));
    QCOMPARE(nativeName(content::resolve(tree.base(), QStringLiteral("doc\\3"))),
             tree.path("DOC/3"));
    // An exact spelling wins even though DOC sorts before it.
    QCOMPARE(nativeName(content::resolve(tree.base(), QStringLiteral("Doc\\3"))),
             tree.path("Doc/3"));
}

void TestPaths::isFile() {
    TempTree tree;
    tree.file("f.htm");
    tree.mkdir("folder.htm");
    tree.symlink("f.htm", "link.htm");
    tree.symlink("folder.htm", "folderlink.htm");
    tree.symlink("absent", "dangling.htm");
    tree.file("\xe9.htm");
    const QString b = tree.base();
    QVERIFY(content::isFile(b + QStringLiteral("f.htm")));
    // Links are followed: what counts is the target, so the links to a folder and to nothing fail
    // below.
    QVERIFY(content::isFile(b + QStringLiteral("link.htm")));
    QVERIFY(content::isFile(b + fromNativeName("\xe9.htm")));
    QVERIFY(!content::isFile(b + QStringLiteral("folder.htm")));
    QVERIFY(!content::isFile(b + QStringLiteral("folderlink.htm")));
    QVERIFY(!content::isFile(b + QStringLiteral("dangling.htm")));
    QVERIFY(!content::isFile(b + QStringLiteral("absent.htm")));
    // A trailing slash asks for a folder, which f.htm is not.
    QVERIFY(!content::isFile(b + QStringLiteral("f.htm/")));
    QVERIFY(!content::isFile(QString()));
    // Passed on as a C string, this name would end at the NUL and reach f.htm, which exists.
    QVERIFY(!content::isFile(b + QStringLiteral("f.htm\0junk")));
}

// What a course page may load of the machine: regular files of its folder,
// whatever way the name takes to reach them, and nothing else.
void TestPaths::isFileInside_data() {
    QTest::addColumn<QByteArray>("name"); // relative to the course folder
    QTest::addColumn<bool>("inside");
    QTest::newRow("a page") << QByteArray("course/a.htm") << true;
    QTest::newRow("a page in a sub-folder") << QByteArray("course/sub/b.htm") << true;
    // The ".." is judged by where it leads, not refused for being there.
    QTest::newRow("down and up again") << QByteArray("course/sub/../a.htm") << true;
    QTest::newRow("a link to a page inside") << QByteArray("course/in.htm") << true;
    // As text this path starts with the folder's own, so it has to be resolved before it is
    // compared.
    QTest::newRow("up out of the folder") << QByteArray("course/../secret.txt") << false;
    // "course2" starts with "course", so the comparison must stop at a folder boundary.
    QTest::newRow("a sibling folder of like name") << QByteArray("course2/c.htm") << false;
    QTest::newRow("a link to a file outside") << QByteArray("course/out.htm") << false;
    QTest::newRow("a link to a folder outside") << QByteArray("course/up/secret.txt") << false;
    QTest::newRow("the folder itself") << QByteArray("course") << false;
    QTest::newRow("a sub-folder (a listing)") << QByteArray("course/sub") << false;
    QTest::newRow("a named pipe") << QByteArray("course/pipe.htm") << false;
    QTest::newRow("a link to a device") << QByteArray("course/null.htm") << false;
    QTest::newRow("missing") << QByteArray("course/absent.htm") << false;
    QTest::newRow("a dangling link") << QByteArray("course/dangling.htm") << false;
}

void TestPaths::isFileInside() {
    QFETCH(QByteArray, name);
    QFETCH(bool, inside);
    TempTree tree;
    tree.file("course/a.htm");
    tree.file("course/sub/b.htm");
    tree.file("course2/c.htm");
    tree.file("secret.txt");
    tree.symlink("a.htm", "course/in.htm");
    // Link targets are relative to the folder that holds the link, so this one leads to secret.txt
    // at the root of the tree.
    tree.symlink("../secret.txt", "course/out.htm");
    // Leads to the root of the tree, which makes course/up/secret.txt a path with no ".." in it
    // that still ends outside.
    tree.symlink("..", "course/up");
    tree.symlink("/dev/null", "course/null.htm");
    tree.symlink("absent", "course/dangling.htm");
    // Checked because, without the pipe, its row would pass merely as a missing file.
    QCOMPARE(::mkfifo(tree.path("course/pipe.htm").constData(), 0644), 0);
    // The folder named the way the station names it, with its '/', and
    // without it.
    for (const QString& folder :
         {tree.base() + QStringLiteral("course/"), tree.base() + QStringLiteral("course")})
        QCOMPARE(content::isFileInside(content::fromNativeName(tree.path(name)), folder), inside);
}

void TestPaths::readFile() {
    TempTree tree;
    tree.file("\xc9t\xe9.bmp", "BM-latin1");
    tree.file("empty.bmp");
    tree.mkdir("folder.bmp");
    tree.symlink("\xc9t\xe9.bmp", "link.bmp");
    const QString b = tree.base();
    QCOMPARE(content::readFile(b + fromNativeName("\xc9t\xe9.bmp"), 100), QByteArray("BM-latin1"));
    QCOMPARE(content::readFile(b + QStringLiteral("link.bmp"), 100), QByteArray("BM-latin1"));
    QCOMPARE(content::readFile(b + QStringLiteral("empty.bmp"), 100), QByteArray());
    // The content is 9 bytes long and the limit is inclusive. With a limit of 8 the next line
    // expects a failure, not the first 8 bytes.
    QCOMPARE(content::readFile(b + fromNativeName("\xc9t\xe9.bmp"), 9), QByteArray("BM-latin1"));
    QVERIFY(!content::readFile(b + fromNativeName("\xc9t\xe9.bmp"), 8));
    QVERIFY(!content::readFile(b + QStringLiteral("folder.bmp"), 100));
    QVERIFY(!content::readFile(b + QStringLiteral("absent.bmp"), 100));
    // Cut at the NUL, the name would be that of empty.bmp and the read would succeed.
    QVERIFY(!content::readFile(b + QStringLiteral("empty.bmp\0x"), 100));
}

void TestPaths::nativeNames_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("ASCII") << QByteArray("a b/c.mp3") << QStringLiteral("a b/c.mp3");
    QTest::newRow("UTF-8") << QByteArray("\xc3\x89t\xc3\xa9") << QStringLiteral("\u00c9t\u00e9");
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x8e\xb5") << QStringLiteral("\U0001F3B5");
    // A byte that is not part of valid UTF-8 becomes the lone surrogate 0xDC00 + byte, so C9 gives
    // U+DCC9 and E9 gives U+DCE9.
    QTest::newRow("Latin-1") << QByteArray("\xc9t\xe9") << QStringLiteral("\xdcc9t\xdce9");
    QTest::newRow("truncated") << QByteArray("a\xc3") << QStringLiteral("a\xdcc3");
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QStringLiteral("\xdcc0\xdcaf");
    // Surrogates written as UTF-8 must be escaped byte by byte. Decoded, ED B3 89 would give
    // U+DCC9, the same as the byte C9 alone, and the way back would be ambiguous.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80")
                               << QStringLiteral("\xdced\xdca0\xdc80");
    QTest::newRow("above U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\xdcf4\xdc90\xdc80\xdc80");
    // Only the stray byte is escaped, and the valid pair before it is still decoded, unlike
    // settings text, where one bad byte changes the reading of the whole.
    QTest::newRow("valid then stray")
        << QByteArray("\xc3\xa9\xe9") << QStringLiteral("\u00e9\xdce9");
    // E2 announces three bytes, but "(" cannot continue it, so E2 is escaped alone and "(" is read
    // as itself.
    QTest::newRow("lead byte before ASCII") << QByteArray("\xe2(x") << QStringLiteral("\xdce2(x");
}

void TestPaths::nativeNames() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, decoded);
    QCOMPARE(fromNativeName(bytes), decoded);
    // The way back must give the same bytes, or a file found in a listing could not be opened
    // again.
    QCOMPARE(nativeName(decoded), bytes);
}

// U+D800 is outside the escape range, and U+DC10 would stand for byte 10, which is ASCII and never
// needs an escape. The literals are split because "b" is a hexadecimal digit and would join the
// escape before it.
void TestPaths::loneSurrogateOfNoByte() {
    // Not an escaped byte: written as the replacement character.
    QCOMPARE(nativeName(QStringLiteral("a\xd800"
                                       "b\xdc10")),
             QByteArray("a\xef\xbf\xbd"
                        "b\xef\xbf\xbd"));
}

void TestPaths::displayName() {
    // For display, escaped bytes are read as Windows-1252: 80 becomes the euro sign, and 81, which
    // has no character there, becomes U+0081.
    QCOMPARE(content::displayName(fromNativeName("Le\xe7on \x80 \x81")),
             QStringLiteral("Le\u00e7on \u20ac \u0081"));
    QCOMPARE(content::displayName(QStringLiteral("\u00c9t\u00e9 \U0001F3B5")),
             QStringLiteral("\u00c9t\u00e9 \U0001F3B5"));
}

void TestPaths::fileUrl() {
    const QUrl latin = content::fileUrl(fromNativeName("/tmp/a b/\xc9t\xe9#1?%.htm"));
    // The byte C9 is written as %C9, not as the UTF-8 pair %C3%89, so the URL names the same file.
    // The "#", "?" and "%" are encoded too, or they would start a fragment, a query or an escape.
    QCOMPARE(latin.toEncoded(), QByteArray("file:///tmp/a%20b/%C9t%E9%231%3F%25.htm"));
    QCOMPARE(latin.scheme(), QStringLiteral("file"));
    const QUrl utf8 = content::fileUrl(QStringLiteral("/c/\u00c9t\u00e9.htm"));
    QCOMPARE(utf8.toEncoded(), QByteArray("file:///c/%C3%89t%C3%A9.htm"));
    QCOMPARE(utf8.toLocalFile(), QStringLiteral("/c/\u00c9t\u00e9.htm"));
}

void TestPaths::currentFolder() {
    TempTree tree;
    tree.mkdir("\xc9t\xe9");
    QByteArray previous(4096, Qt::Uninitialized);
    // The working folder belongs to the whole process, so it is noted here to be put back.
    QVERIFY(::getcwd(previous.data(), static_cast<size_t>(previous.size())));
    QVERIFY(::chdir(tree.path("\xc9t\xe9").constData()) == 0);
    const QString folder = content::currentFolder();
    // Goes back before the comparison, since a failing QCOMPARE leaves the function at once and
    // later tests would run in a folder that is about to be deleted.
    QVERIFY(::chdir(previous.constData()) == 0);
    // The result ends with a slash, like the base of a tree, so that a name can be appended
    // directly.
    QCOMPARE(nativeName(folder), tree.path("\xc9t\xe9/"));
}

// Page names with a scheme go to the viewer as addresses; a drive letter or a
// name with a colon further on is a path of the folder.
void TestPaths::urlScheme_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("scheme");
    QTest::newRow("http") << QStringLiteral("http://example.org/a.htm") << true;
    QTest::newRow("file") << QStringLiteral("file:///media/cdrom/a.htm") << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:prof@example.org") << true;
    QTest::newRow("plus, dot, dash") << QStringLiteral("view-source+x.y:a") << true;
    // A single letter before the colon is taken as a drive, although the grammar of URLs allows a
    // scheme of one letter.
    QTest::newRow("drive letter") << QStringLiteral("D:\\Pages\\a.htm") << false;
    QTest::newRow("relative") << QStringLiteral("Pages\\a.htm") << false;
    // The text before the colon has a space and an accented letter, which a scheme cannot contain.
    QTest::newRow("colon later") << QStringLiteral("Le\u00e7on 1: bonjour.htm") << false;
    QTest::newRow("digit first") << QStringLiteral("1http://a") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPaths::urlScheme() {
    QFETCH(QString, name);
    QFETCH(bool, scheme);
    QCOMPARE(content::hasUrlScheme(name), scheme);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
