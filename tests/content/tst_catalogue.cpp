// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Album catalogue on temporary content folders.
#include "TempTree.h"
#include "content/Catalogue.h"

#include <QTest>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>

using content::Album;
using content::fromNativeName;
using content::nativeName;

namespace {

// Builds small folder trees on disk, runs content::scanCatalogue on them and compares the albums
// it returns: their order, folder, title, sound and page. Tests that come with a table run once
// per row, and those that need a tree make a fresh one, so no state passes between them. Names are
// compared as native bytes where text could hide a difference, and files are read back to prove
// that a returned path opens the right one. The unreadable folder needs a user whom permissions
// stop, so under root that scan runs in a child process and its result comes back through a pipe.
QList<QByteArray> folders(const std::vector<Album>& albums) {
    QList<QByteArray> out;
    for (const Album& a : albums)
        out.append(nativeName(a.folder));
    return out;
}

// Runs the scan in a child process that has given up root's right to enter
// any folder; returns the album folders it found, one per line, or an error
// text starting with "!".
QByteArray scanAsNobody(const TempTree& tree, const QByteArray& locked) {
    int fds[2];
    if (::pipe(fds) != 0) return "!pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return "!fork";
    // The child must leave through _exit: returning would run the rest of the tests a second time
    // and destroy its copy of the tree, which deletes the folder the parent still uses.
    if (pid == 0) {
        ::close(fds[0]);
        // Exit codes: 2 means the user could not be changed, 3 that the tree is out of reach, 4
        // that the locked folder is still readable, so a scan would prove nothing.
        int code = 0;
        // The order matters: groups and group id go first, because after setuid the process no
        // longer has the right to change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            code = 2;
        else if (::access(tree.root().constData(), R_OK | X_OK) != 0)
            code = 3; // the temporary folder is out of reach of that user
        else if (::access(tree.path(locked).constData(), R_OK) == 0)
            code = 4;
        if (code == 0) {
            QByteArray out;
            for (const Album& a : content::scanCatalogue(tree.base()))
                out += nativeName(a.folder) + '\n';
            (void)!::write(fds[1], out.constData(), static_cast<size_t>(out.size()));
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    QByteArray out;
    char buffer[4096];
    for (int rounds = 0; rounds < 100; ++rounds) { // at most 10 s
        pollfd p{fds[0], POLLIN, 0};
        // A wait without data uses up one round of 100 ms, which is what bounds the loop if the
        // child hangs.
        if (::poll(&p, 1, 100) <= 0) continue;
        const auto n = ::read(fds[0], buffer, sizeof buffer);
        // Zero means end of file. It comes once the child has ended, because the parent has
        // already closed its own copy of the write end.
        if (n <= 0) break;
        out.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    // Waits up to 10 s more for the child to end; the call that returns its pid also fills in
    // status.
    for (int rounds = 0; rounds < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++rounds)
        QTest::qSleep(100);
    // Zero here means the child is still running. If the loop has already collected it, this call
    // returns -1 and leaves status as it was.
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return "!timeout";
    }
    // A child ended by a signal has no exit code and is reported as -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "!child exit " + QByteArray::number(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return out;
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mp3Names_data();
    void mp3Names();
    void onlyFoldersWithVisibleMp3s();
    void soundChoice_data();
    void soundChoice();
    void albumPage_data();
    void albumPage();
    void byteOrderOfFolders();
    void sameTitleInTwoAlbums();
    void symbolicLinks();
    void namesThatAreNotUtf8();
    void noContentFolder();
    void unreadableFolderIsSkipped();
};

// The one rule for a sound's name, the station's and the check's.
void TestCatalogue::mp3Names_data() {
    QTest::addColumn<QByteArray>("name");
    // The enum travels as int, which Qt Test can store and print without any registration.
    QTest::addColumn<int>("kind");
    using content::Mp3Name;
    QTest::newRow("plain") << QByteArray("Lesson 1.mp3") << int(Mp3Name::Mp3);
    QTest::newRow("capitals") << QByteArray("LESSON.MP3") << int(Mp3Name::Mp3);
    QTest::newRow("mixed") << QByteArray("a.mP3") << int(Mp3Name::Mp3);
    QTest::newRow("shortest") << QByteArray("a.mp3") << int(Mp3Name::Mp3);
    QTest::newRow("Latin-1 byte") << QByteArray("\xe9t\xe9.mp3") << int(Mp3Name::Mp3);
    // Hidden differs from No: ".old.mp3" still has a name before its extension, whereas ".mp3" has
    // none and is no sound name at all.
    QTest::newRow("hidden") << QByteArray(".old.mp3") << int(Mp3Name::Hidden);
    QTest::newRow("nothing before the dot") << QByteArray(".mp3") << int(Mp3Name::No);
    QTest::newRow("other sound") << QByteArray("a.wav") << int(Mp3Name::No);
    QTest::newRow("mp3 inside") << QByteArray("a.mp3.txt") << int(Mp3Name::No);
    QTest::newRow("no dot") << QByteArray("amp3") << int(Mp3Name::No);
    QTest::newRow("mp4") << QByteArray("a.mp4") << int(Mp3Name::No);
    QTest::newRow("empty") << QByteArray() << int(Mp3Name::No);
}

void TestCatalogue::mp3Names() {
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QCOMPARE(int(content::mp3Name(name)), kind);
}

// The album's page: "index.htm" as written when it is there, else the first
// file in byte order that matches it ignoring letter case; never a folder.
void TestCatalogue::albumPage_data() {
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArrayList>("folders");
    QTest::addColumn<QByteArray>("page"); // empty: none
    QTest::newRow("none") << QByteArrayList{} << QByteArrayList{} << QByteArray();
    QTest::newRow("as written") << QByteArrayList{"index.htm"} << QByteArrayList{}
                                << QByteArray("index.htm");
    QTest::newRow("capitals, made on Windows")
        << QByteArrayList{"INDEX.HTM"} << QByteArrayList{} << QByteArray("INDEX.HTM");
    // In byte order "index.htm" comes last of the three ('i' is 0x69, 'I' is 0x49), so it can win
    // only through the exact match.
    QTest::newRow("as written wins") << QByteArrayList{"INDEX.HTM", "index.htm", "Index.htm"}
                                     << QByteArrayList{} << QByteArray("index.htm");
    // The second byte decides: 'N' (0x4E) sorts before 'n' (0x6E), although the other file is
    // created first.
    QTest::newRow("first in byte order")
        << QByteArrayList{"Index.htm", "INDEX.HTM"} << QByteArrayList{} << QByteArray("INDEX.HTM");
    QTest::newRow("a folder is no page")
        << QByteArrayList{} << QByteArrayList{"index.htm"} << QByteArray();
    QTest::newRow("other names are no page")
        << QByteArrayList{"index.html", "index.htm.bak", "xindex.htm"} << QByteArrayList{}
        << QByteArray();
}

void TestCatalogue::albumPage() {
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArrayList, folders);
    QFETCH(QByteArray, page);
    TempTree tree;
    // Without a visible sound the folder would be no album, and there would be no page to look at.
    tree.file("Album/Lesson.mp3");
    for (const QByteArray& f : files)
        tree.file("Album/" + f, "<p>page</p>");
    for (const QByteArray& f : folders)
        tree.mkdir("Album/" + f);
    const std::vector<Album> albums = content::scanCatalogue(tree.base());
    // Must come before albums[0] is read: a failed QCOMPARE leaves the test, so an empty result is
    // never indexed.
    QCOMPARE(albums.size(), std::size_t(1));
    const QString expected =
        page.isEmpty() ? QString()
                       : tree.base() + QStringLiteral("Album/") + QString::fromLatin1(page);
    QCOMPARE(albums[0].page, expected);
}

void TestCatalogue::onlyFoldersWithVisibleMp3s() {
    TempTree tree;
    tree.file("_images/a.mp3");
    tree.file(".cache/a.mp3");
    tree.file("empty/index.htm");
    tree.file("hidden only/.a.mp3");
    tree.file("dot mp3/.mp3"); // a name starting with "." is hidden: no album
    tree.file("other files/a.mp3.txt");
    tree.file("other files/a.mp");
    tree.file("other files/amp3");
    // The name fits, but it belongs to a folder, not to a file.
    tree.mkdir("folder named mp3/x.mp3");
    // Only sounds directly inside a top folder count, so neither "deeper" nor "deeper/sub" becomes
    // an album.
    tree.file("deeper/sub/a.mp3");
    tree.file("root.mp3");
    tree.mkdir("dangling");
    // The link's target does not exist, so there is nothing to play behind a fitting name.
    tree.symlink("absent.mp3", "dangling/x.mp3");
    tree.mkdir("fifo");
    // A fifo has a fitting name but is no regular file; opening one for reading would normally
    // block until a writer appears.
    QVERIFY(::mkfifo(tree.path("fifo/x.mp3").constData(), 0644) == 0);
    tree.file("real/index.htm");
    tree.file("real/a.mp3");

    const auto albums = content::scanCatalogue(tree.base());
    QCOMPARE(folders(albums), QList<QByteArray>{"real"});
    QCOMPARE(albums[0].title, QStringLiteral("a"));
    QCOMPARE(albums[0].soundPath, tree.base() + QStringLiteral("real/a.mp3"));
}

// Files of one album folder; the title and the file chosen.
void TestCatalogue::soundChoice_data() {
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("sound");
    auto row = [](const char* tag, QList<QByteArray> files, const QString& title,
                  const QByteArray& sound) { QTest::newRow(tag) << files << title << sound; };
    // In plain byte order 'B' (0x42) would come before 'a' (0x61); ignoring case puts "a" first.
    row("case ignored", {"B.mp3", "a.mp3"}, QStringLiteral("a"), "a.mp3");
    row("extension case", {"Lesson One.MP3"}, QStringLiteral("Lesson One"), "Lesson One.MP3");
    row("mixed extension case", {"z.mp3", "Y.Mp3"}, QStringLiteral("Y"), "Y.Mp3");
    row("same letters: bytes decide", {"b.mp3", "B.mp3"}, QStringLiteral("B"), "B.mp3");
    row("prefix first", {"a.mp3.mp3", "a.mp3"}, QStringLiteral("a"), "a.mp3");
    // Numbers are not compared by value: '1' (0x31) sorts before '9' (0x39).
    row("digits as text", {"9.mp3", "10.mp3"}, QStringLiteral("10"), "10.mp3");
    // Shows that case is ignored by comparing small letters: '_' is 0x5F, below 'a' (0x61) but
    // above 'A' (0x41), so comparing capitals would choose "a.mp3".
    row("underscore before letters", {"a.mp3", "_intro.mp3"}, QStringLiteral("_intro"),
        "_intro.mp3");
    row("hidden ones left out", {".mp3", ".a.mp3", "z.mp3"}, QStringLiteral("z"), "z.mp3");
    // The first byte, 0xC3, must count as unsigned to sort after 'z' (0x7A); as a signed char it
    // would be negative and come first.
    row("accented after ASCII", {"\xc3\xa9t\xc3\xa9.mp3", "zz.mp3"}, QStringLiteral("zz"),
        "zz.mp3");
    row("Windows-1252 title", {"\xe9t\xe9.mp3"}, QStringLiteral("\u00e9t\u00e9"), "\xe9t\xe9.mp3");
}

void TestCatalogue::soundChoice() {
    QFETCH(QList<QByteArray>, files);
    QFETCH(QString, title);
    QFETCH(QByteArray, sound);
    TempTree tree;
    // Each file holds its own name as content, so reading the chosen one back tells which file it
    // is.
    for (const QByteArray& f : files)
        tree.file("album/" + f, f);
    const auto albums = content::scanCatalogue(tree.base());
    QCOMPARE(albums.size(), size_t(1));
    QCOMPARE(albums[0].title, title);
    QCOMPARE(nativeName(albums[0].soundPath), tree.path("album/" + sound));
    QCOMPARE(readNative(albums[0].soundPath), sound); // it opens, and it is that file
}

void TestCatalogue::byteOrderOfFolders() {
    const QByteArray eteUtf8 = "\xc3\x89t\xc3\xa9"; // "Été" in UTF-8: 0xC3 first
    // The literal is split because a hex escape takes every hex digit that follows: in "\xe9cole"
    // the 'c' would become part of the number.
    const QByteArray ecoleLatin1 = "\xe9"
                                   "cole"; // "école" in Windows-1252: 0xE9 first
    TempTree tree;
    for (const QByteArray& n :
         {QByteArray("apple"), QByteArray("Zoo"), eteUtf8, ecoleLatin1, QByteArray("2"),
          QByteArray("10"), QByteArray("B"), QByteArray("_z"), QByteArray("a")})
        tree.file(n + "/x.mp3");
    // "_z" is missing because a leading underscore keeps a folder out. Unlike sounds, folders sort
    // with case counted, so "Zoo" comes before "a".
    const QList<QByteArray> expected = {"10", "2", "B", "Zoo", "a", "apple", eteUtf8, ecoleLatin1};
    QCOMPARE(folders(content::scanCatalogue(tree.base())), expected);
}

// Albums are told apart by folder, so two titles that differ only in case both stay, each with its
// own sound.
void TestCatalogue::sameTitleInTwoAlbums() {
    TempTree tree;
    tree.file("one/Lesson.mp3", "first");
    tree.file("two/lesson.MP3", "second");
    const auto albums = content::scanCatalogue(tree.base());
    QCOMPARE(albums.size(), size_t(2));
    QCOMPARE(albums[0].title, QStringLiteral("Lesson"));
    QCOMPARE(albums[1].title, QStringLiteral("lesson"));
    QCOMPARE(readNative(albums[0].soundPath), QByteArray("first"));
    QCOMPARE(readNative(albums[1].soundPath), QByteArray("second"));
}

void TestCatalogue::symbolicLinks() {
    TempTree elsewhere;
    elsewhere.file("album/a.mp3", "linked album");
    elsewhere.file("sound.mp3", "linked sound");
    TempTree tree;
    tree.symlink(elsewhere.path("album"), "folder link");
    tree.mkdir("file link");
    tree.symlink(elsewhere.path("sound.mp3"), "file link/s.mp3");
    // A link to itself can never be resolved; the scan has to pass over it and go on.
    tree.symlink("loop", "loop");
    tree.symlink(elsewhere.path("sound.mp3"), "not a folder");

    const auto albums = content::scanCatalogue(tree.base());
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as a
    // separator of macro arguments.
    QCOMPARE(folders(albums), (QList<QByteArray>{"file link", "folder link"}));
    QCOMPARE(albums[0].soundPath, tree.base() + QStringLiteral("file link/s.mp3"));
    QCOMPARE(readNative(albums[0].soundPath), QByteArray("linked sound"));
    // The path keeps the link's own name rather than the place it points to, so it stays under the
    // content folder.
    QCOMPARE(albums[1].soundPath, tree.base() + QStringLiteral("folder link/a.mp3"));
    QCOMPARE(readNative(albums[1].soundPath), QByteArray("linked album"));
}

void TestCatalogue::namesThatAreNotUtf8() {
    TempTree tree;
    tree.file("\xc9t\xe9/Le\xe7on 1.MP3", "latin-1");
    const auto albums = content::scanCatalogue(tree.base());
    QCOMPARE(albums.size(), size_t(1));
    const Album& a = albums[0];
    QCOMPARE(nativeName(a.folder), QByteArray("\xc9t\xe9"));
    // The folder field keeps a form that leads back to the exact bytes, while the title is decoded
    // for reading: 0xE7 becomes "ç".
    QCOMPARE(a.folder, fromNativeName("\xc9t\xe9"));
    QCOMPARE(a.title, QStringLiteral("Le\u00e7on 1"));
    QCOMPARE(nativeName(a.soundPath), tree.path("\xc9t\xe9/Le\xe7on 1.MP3"));
    QCOMPARE(readNative(a.soundPath), QByteArray("latin-1"));
}

void TestCatalogue::noContentFolder() {
    TempTree tree;
    QVERIFY(content::scanCatalogue(tree.base()).empty());
    QVERIFY(content::scanCatalogue(tree.base() + QStringLiteral("absent/")).empty());
    tree.file("file/x.mp3");
    // Here a regular file stands where a folder is expected; like an absent folder, it must give
    // an empty list.
    QVERIFY(content::scanCatalogue(tree.base() + QStringLiteral("file/x.mp3/")).empty());
}

void TestCatalogue::unreadableFolderIsSkipped() {
    TempTree tree;
    tree.file("a open/a.mp3");
    tree.file("b locked/b.mp3");
    tree.file("c open/c.mp3");
    QVERIFY(::chmod(tree.path("b locked").constData(), 0) == 0);
    // QTemporaryDir makes its folder for the owner alone, so the unprivileged child could not
    // enter it without this.
    QVERIFY(::chmod(tree.root().constData(), 0755) == 0);
    const QByteArray expected = "a open\nc open\n";

    // Root, or a process with the matching capability, can read the folder despite mode 0; a
    // direct scan would then find "b locked" too.
    const bool bypassed = ::access(tree.path("b locked").constData(), R_OK) == 0;
    QByteArray found;
    if (!bypassed) {
        for (const QByteArray& f : folders(content::scanCatalogue(tree.base())))
            found += f + '\n';
    } else if (::geteuid() == 0) {
        found = scanAsNobody(tree, "b locked");
    }
    // Rights are given back before any check that may leave the test, so that the temporary tree
    // can be removed.
    QVERIFY(::chmod(tree.path("b locked").constData(), 0755) == 0);
    if (bypassed && ::geteuid() != 0)
        QSKIP("permissions do not stop this user (CAP_DAC_OVERRIDE) and it cannot change user");
    // Only code 3 is a matter of where the folder lies. Any other text starting with "!" goes on
    // to the comparison, fails there and is shown.
    if (found == "!child exit 3")
        QSKIP("the temporary folder lies where the unprivileged user cannot reach it");
    QCOMPARE(found, expected);
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
