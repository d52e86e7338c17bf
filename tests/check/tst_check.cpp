// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TempTree.h"
#include "check/PageIds.h"
#include "check/Report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Builds small course folders in temporary trees, runs check::checkFolder over them and compares
// the report it returns: settings, named files, albums, skipped folders and problems. The helpers
// create the files and look up entries of a report, and the table-driven slots take one folder per
// row. Later slots pass the same report on to the JSON and text writers, and one table tests the
// reader of page ids directly. Sample sounds and pictures are read relative to the folder in the
// VELLACOR_FIXTURES environment variable, which must be set before the run.
QByteArray fixture(const QString& name) {
    QFile file(QDir(QString::fromLocal8Bit(qgetenv("VELLACOR_FIXTURES"))).filePath(name));
    // This helper returns a value, so it cannot use QVERIFY, which returns from the calling
    // function without one. Aborting the run also keeps a missing sample from looking like a
    // failed check.
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// A small sound that plays, for every album that needs one.
QByteArray mp3() {
    // The file is read at the first call and kept for the run; the copies handed out share its
    // bytes until one is modified.
    static const QByteArray bytes = fixture(QStringLiteral("cbr.mp3"));
    return bytes;
}

// The pointer returned by this and the two finders below points into the report, so the caller
// must keep that report alive in a variable. Null means no such entry, and callers test for it
// before reading a field. Section and key are compared with their letter case.
const check::KeyReport* findKey(const check::Report& r, const QString& section,
                                const QString& key) {
    for (const check::KeyReport& k : r.keys)
        if (k.section == section && k.key == key) return &k;
    return nullptr;
}

// Looks files up by the settings key that names them, not by their path.
const check::NamedFile* findFile(const check::Report& r, const QString& key) {
    for (const check::NamedFile& f : r.files)
        if (f.key == key) return &f;
    return nullptr;
}

// Both the code and the place must match: the right problem reported at the wrong place counts as
// not found, and the caller then prints the whole list.
const check::Problem* findProblem(const check::Report& r, const QString& code,
                                  const QString& where) {
    for (const check::Problem& p : r.problems)
        if (p.code == code && p.where == where) return &p;
    return nullptr;
}

// The literals hold accented letters in UTF-8, so they are decoded explicitly.
QStringList texts(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Joins the problems as "code where; code where". It serves as a failure message, and namedFile
// also compares it whole to prove that nothing else was reported.
QString problemList(const check::Report& r) {
    QStringList list;
    for (const check::Problem& p : r.problems)
        list << p.code + u' ' + p.where;
    return list.join(QStringLiteral("; "));
}

// Files of the tree: names ending in ".mp3" get a sound that plays when no
// content is given.
void makeFiles(const TempTree& tree, const QByteArrayList& names) {
    // A trailing slash asks for an empty folder. Lowering the name gives "Lesson One.MP3" a real
    // sound as well. Other files hold a single "x", which some rows count on: "A/a.vtt" is made
    // that way to be refused as a cue file.
    for (const QByteArray& name : names) {
        if (name.endsWith('/'))
            tree.mkdir(name.chopped(1));
        else
            tree.file(name, name.toLower().endsWith(".mp3") ? mp3() : QByteArray("x"));
    }
}

} // namespace

// Each test builds a TempTree of its own, so the slots are independent of one another; what they
// share is the cached sound, which nothing modifies.
class TestCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // No settings file gives no key entries at all, while a file, even an empty one, gives all 12,
    // defaults included.
    void settingsFile_data() {
        QTest::addColumn<QByteArray>("name"); // empty: none; ending in '/': a folder
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("found");
        QTest::addColumn<int>("keys");
        QTest::addColumn<QString>("title");
        // The title without a settings file differs from the one in the "empty file" row,
        // "Vellacor": an absent file and an absent key have separate defaults.
        QTest::newRow("none") << QByteArray() << QByteArray() << QString() << 0
                              << QStringLiteral("Vellacor Anglais");
        QTest::newRow("as written")
            << QByteArray("lurn.ini") << QByteArray("[Titres]\nprincipal=Cours\n")
            << QStringLiteral("lurn.ini") << 12 << QStringLiteral("Cours");
        // The file is found whatever its letter case, and is reported with the spelling on disk.
        QTest::newRow("capitals from a CD")
            << QByteArray("LURN.INI") << QByteArray("[TITRES]\nPRINCIPAL=Cours\n")
            << QStringLiteral("LURN.INI") << 12 << QStringLiteral("Cours");
        // A folder called lurn.ini must not be taken for the settings: the result is the same as
        // with nothing there.
        QTest::newRow("a folder of that name")
            << QByteArray("lurn.ini/") << QByteArray() << QString() << 0
            << QStringLiteral("Vellacor Anglais");
        QTest::newRow("empty file")
            << QByteArray("lurn.ini") << QByteArray() << QStringLiteral("lurn.ini") << 12
            << QStringLiteral("Vellacor");
    }
    void settingsFile() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, found);
        QFETCH(int, keys);
        QFETCH(QString, title);
        TempTree tree;
        // The name column selects one of three set-ups: a folder, nothing at all, or a file with
        // the row's content.
        if (name.endsWith('/'))
            tree.mkdir(name.chopped(1));
        else if (!name.isEmpty())
            tree.file(name, content);
        const check::Report r = check::checkFolder(tree.base());
        QCOMPARE(r.settingsFile, found);
        QCOMPARE(int(r.keys.size()), keys);
        QCOMPARE(r.title, title);
    }

    // The file sets two keys, in the reverse of their reported order, and leaves the others out.
    // The report must still list all twelve in its fixed order. jsonForScripts relies on that
    // order when it picks entry 7.
    void keysInTheStationsOrder() {
        TempTree tree;
        tree.file("lurn.ini", "[Couleurs]\npanneau_icones=1\n[General]\noutils_eleve=0\n");
        const check::Report r = check::checkFolder(tree.base());
        QStringList order;
        for (const check::KeyReport& k : r.keys)
            order << k.section + u'/' + k.key;
        QCOMPARE(order,
                 texts({"General/sommaire_article", "General/page_infos", "Titres/principal",
                        "Titres/liste", "Tailles/principal", "Tailles/liste", "General/image_fond",
                        "General/page_accueil", "Couleurs/panneau_icones", "General/page_jaquette",
                        "General/outils_eleve", "General/adresse_auteurs"}));
    }

    // The value is expected as written in the file, or the default when the key is absent; what it
    // leads to appears separately in the effect. Thus "12x" stays "12x" as a value while the
    // effect says 12 points.
    void key_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QString>("effect"); // a part of it
        QTest::newRow("article button, any case")
            << QByteArray("[general]\nSOMMAIRE_ARTICLE=1") << "General"
            << "sommaire_article"
            << "1" << true << "« Sommaire article » affiché";
        // "01" is not taken for "1", so the button stays hidden although the number would be the
        // same.
        QTest::newRow("article button, 01")
            << QByteArray("[General]\nsommaire_article=01") << "General"
            << "sommaire_article"
            << "01" << true << "masqué";
        // The section is there but the key is not: the default value is given and fromFile is
        // false.
        QTest::newRow("article button, default") << QByteArray("[General]\n") << "General"
                                                 << "sommaire_article"
                                                 << "0" << false << "masqué";
        QTest::newRow("information page")
            << QByteArray("[General]\npage_infos=infos.htm") << "General"
            << "page_infos"
            << "infos.htm" << true << "« A propos » affiché";
        // The digits at the start count and the letter after them is dropped.
        QTest::newRow("size with stray letters")
            << QByteArray("[Tailles]\nprincipal=12x") << "Tailles"
            << "principal"
            << "12x" << true << "12 points";
        // A dollar sign introduces hexadecimal: $10 is 16.
        QTest::newRow("size in hexadecimal") << QByteArray("[Tailles]\nliste=$10") << "Tailles"
                                             << "liste"
                                             << "$10" << true << "16 points";
        QTest::newRow("size default") << QByteArray() << "Tailles"
                                      << "principal"
                                      << "20" << false << "20 points";
        // Red sits in the lowest byte of the number, so 255 is pure red and not blue.
        QTest::newRow("red bar") << QByteArray("[Couleurs]\npanneau_icones=255") << "Couleurs"
                                 << "panneau_icones"
                                 << "255" << true << "rouge 255, vert 0, bleu 0";
        // A key with an empty value is not an absent key: it reads as 0, which is black, and does
        // not fall back to the grey of the next row.
        QTest::newRow("bar with nothing after =")
            << QByteArray("[Couleurs]\npanneau_icones=") << "Couleurs"
            << "panneau_icones"
            << "" << true << "rouge 0, vert 0, bleu 0";
        QTest::newRow("grey bar") << QByteArray() << "Couleurs"
                                  << "panneau_icones"
                                  << "-1" << false << "gris";
        QTest::newRow("tools off") << QByteArray("[General]\noutils_eleve=0") << "General"
                                   << "outils_eleve"
                                   << "0" << true << "désactivés";
        QTest::newRow("tools by default") << QByteArray() << "General"
                                          << "outils_eleve"
                                          << "1" << false << "activés";
        QTest::newRow("authors' address")
            << QByteArray("[General]\nadresse_auteurs=profs@college.fr") << "General"
            << "adresse_auteurs"
            << "profs@college.fr" << true << "écrit à profs@college.fr";
        // The question mark would add a header to the mail, here a copy to a second person. The
        // value is still shown as written, but no recipient is taken from it.
        QTest::newRow("address with a header")
            << QByteArray("[General]\nadresse_auteurs=a@b.fr?cc=c@d.fr") << "General"
            << "adresse_auteurs"
            << "a@b.fr?cc=c@d.fr" << true << "sans destinataire";
    }
    void key() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, fromFile);
        QFETCH(QString, effect);
        TempTree tree;
        // The file is written even when the row's text is empty, so the default rows test an empty
        // settings file, not a missing one.
        tree.file("lurn.ini", ini);
        const check::Report r = check::checkFolder(tree.base());
        const check::KeyReport* k = findKey(r, section, key);
        QVERIFY(k);
        QCOMPARE(k->value, value);
        QCOMPARE(k->fromFile, fromFile);
        // Just a fragment is looked for, so the French sentence around it can be reworded without
        // touching the table.
        QVERIFY2(k->effect.contains(effect), qPrintable(k->effect));
    }

    // The title follows the rules of a Windows caption, where an ampersand marks the next letter
    // as the accelerator and a doubled one stands for itself.
    void title_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("title");
        QTest::newRow("two ampersands show one")
            << QByteArray("principal=Tom && Jerry") << QStringLiteral("Tom & Jerry");
        QTest::newRow("an accelerator mark is not shown")
            << QByteArray("principal=&Anglais") << QStringLiteral("Anglais");
        // The quotes are removed and the blanks inside them kept.
        QTest::newRow("quotes keep the blanks")
            << QByteArray("principal=\"  Anglais  \"") << QStringLiteral("  Anglais  ");
        // The byte C9 is É in Windows-1252. The "c" is written as \x63 because it is a hexadecimal
        // digit too, and would otherwise be read as part of the escape before it.
        QTest::newRow("Windows-1252")
            << QByteArray("principal=\xC9\x63oute") << QStringLiteral("Écoute");
        // An empty value gives an empty title. The default title is used when the key is missing,
        // as the "empty file" row of settingsFile shows.
        QTest::newRow("empty") << QByteArray("principal=") << QString();
    }
    void title() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, title);
        TempTree tree;
        tree.file("lurn.ini", "[Titres]\n" + ini + "\n");
        QCOMPARE(check::checkFolder(tree.base()).title, title);
    }

    // The found column has three states: 1 for a file that is there, 0 for one that is not, or
    // that may not be used, and -1 for a value the check does not look up on disk. The error
    // column says whether the expected problem is an error or a mere warning.
    void namedFile_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("fileName"); // empty: none made
        QTest::addColumn<QByteArray>("fileContent");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("found"); // -1: not looked at
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("problem"); // code; empty: none
        QTest::addColumn<bool>("error");
        // Real pictures of the demo course are used, since the check decodes the content and does
        // not stop at the name or the first bytes.
        const QByteArray bmp = fixture(QStringLiteral("../../demo/fond.bmp"));
        const QByteArray png = fixture(QStringLiteral("../../demo/_images/drapeau.png"));
        // Backslashes and capitals must still lead to the file, and the path reported is the one
        // on disk, "_images/fond.bmp".
        QTest::newRow("picture in Windows spelling")
            << QByteArray("image_fond=_Images\\FOND.BMP") << QByteArray("_images/fond.bmp") << bmp
            << "image_fond" << 1 << "_images/fond.bmp"
            << "" << false;
        QTest::newRow("PNG picture") << QByteArray("image_fond=logo.png") << QByteArray("logo.png")
                                     << png << "image_fond" << 1 << "logo.png"
                                     << "" << false;
        QTest::newRow("picture missing") << QByteArray("image_fond=fond.bmp") << QByteArray()
                                         << QByteArray() << "image_fond" << 0 << "fond.bmp"
                                         << "missing-picture" << true;
        // The file exists, so found is 1; the problem lies in its content alone.
        QTest::newRow("text as a picture")
            << QByteArray("image_fond=fond.bmp") << QByteArray("fond.bmp")
            << QByteArray("not a picture") << "image_fond" << 1 << "fond.bmp"
            << "bad-picture" << true;
        // The first 40 bytes keep the bitmap signature but drop the rest, so a test of the
        // signature alone would wrongly accept this file.
        QTest::newRow("bitmap signature, broken bitmap")
            << QByteArray("image_fond=fond.bmp") << QByteArray("fond.bmp") << bmp.first(40)
            << "image_fond" << 1 << "fond.bmp"
            << "bad-picture" << true;
        // A picture of no bytes is a warning, unlike the broken ones above, which are errors.
        QTest::newRow("empty picture")
            << QByteArray("image_fond=fond.bmp") << QByteArray("fond.bmp") << QByteArray()
            << "image_fond" << 1 << "fond.bmp"
            << "empty-picture" << false;
        QTest::newRow("home page in Windows spelling")
            << QByteArray("page_accueil=_Pages\\Accueil.HTM") << QByteArray("_pages/accueil.htm")
            << QByteArray("<p>") << "page_accueil" << 1 << "_pages/accueil.htm"
            << "" << false;
        // A missing page is a warning, whereas the missing picture above is an error.
        QTest::newRow("home page missing") << QByteArray("page_accueil=accueil.htm") << QByteArray()
                                           << QByteArray() << "page_accueil" << 0 << "accueil.htm"
                                           << "missing-page" << false;
        // A file called info.htm is there, but a near name must not be accepted in place of
        // infos.htm.
        QTest::newRow("information page missing")
            << QByteArray("page_infos=infos.htm") << QByteArray("info.htm") << QByteArray("<p>")
            << "page_infos" << 0 << "infos.htm"
            << "missing-page" << false;
        QTest::newRow("jacket page as written")
            << QByteArray("page_jaquette=_pages\\JAQUETTE.htm") << QByteArray("_pages/jaquette.htm")
            << QByteArray("<p>") << "page_jaquette" << 1 << "_pages/jaquette.htm"
            << "" << false;
        // A web address is no file of the course: it is not looked up, has no path and raises no
        // problem.
        QTest::newRow("jacket web address")
            << QByteArray("page_jaquette=http://example.org/j.htm") << QByteArray() << QByteArray()
            << "page_jaquette" << -1 << ""
            << "" << false;
        // A jaquette.htm does exist in the course, but the drive letter must not be dropped to
        // reach it. The path keeps the letter, with forward slashes.
        QTest::newRow("jacket with a drive letter")
            << QByteArray("page_jaquette=D:\\jaquette.htm") << QByteArray("jaquette.htm")
            << QByteArray("<p>") << "page_jaquette" << 0 << "D:/jaquette.htm"
            << "missing-page" << false;
        // What the station refuses to show is an error.
        QTest::newRow("jacket: a folder above the course")
            << QByteArray("page_jaquette=../../../../../../etc/") << QByteArray() << QByteArray()
            << "page_jaquette" << 0 << "../../../../../../etc/"
            << "outside-folder" << true;
        // The name exists inside the course but is a folder, so this is an error and not the
        // warning for a missing page.
        QTest::newRow("home page: a folder of the course")
            << QByteArray("page_accueil=_pages") << QByteArray("_pages/a.htm") << QByteArray("<p>")
            << "page_accueil" << 0 << "_pages"
            << "outside-folder" << true;
        // The address doubles as the row's name. The file: address is reported as lying outside
        // the folder, the other three as refused; all four are errors and none is looked up.
        for (const char* address : {"javascript:alert(1)", "smb://server/share", "chrome://version",
                                    "file:///etc/passwd"})
            QTest::newRow(address)
                << QByteArray("page_jaquette=") + address << QByteArray() << QByteArray()
                << "page_jaquette" << -1 << ""
                << (QByteArray(address).startsWith("file") ? "outside-folder" : "refused-address")
                << true;
    }
    void namedFile() {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, fileName);
        QFETCH(QByteArray, fileContent);
        QFETCH(QString, key);
        QFETCH(int, found);
        QFETCH(QString, path);
        QFETCH(QString, problem);
        QFETCH(bool, error);
        TempTree tree;
        tree.file("lurn.ini", "[General]\n" + ini + "\n");
        if (!fileName.isEmpty()) tree.file(fileName, fileContent);
        const check::Report r = check::checkFolder(tree.base());
        const check::NamedFile* f = findFile(r, key);
        QVERIFY(f);
        // The optional is folded into the table's numbering: empty becomes -1, otherwise 0 or 1.
        QCOMPARE(f->found ? int(*f->found) : -1, found);
        QCOMPARE(f->path, path);
        // Warnings leave ok() true, so its value must be the opposite of the error column.
        QCOMPARE(r.ok(), !error);
        if (problem.isEmpty()) {
            // These trees hold no album, so that one warning is expected in each clean row.
            // Comparing the whole list shows that the named file added nothing to it.
            QCOMPARE(problemList(r), QStringLiteral("no-album ."));
        } else {
            const check::Problem* p = findProblem(r, problem, key);
            QVERIFY2(p, qPrintable(problemList(r)));
            QCOMPARE(p->severity == check::Severity::Error, error);
        }
    }

    // One tree brings together the cases of the catalogue: albums with and without a page or a cue
    // file, a folder skipped for its name, one without an MP3, and each kind of ignored sound. The
    // lists are compared whole, so their order is tested along with their content.
    void albumsInCatalogueOrder() {
        TempTree tree;
        const QByteArray vtt = "WEBVTT\n\n00:00.000 --> 00:00.300\nOne\n\n00:00.300 --> "
                               "00:00.600\nTwo\n\n00:00.600 --> 00:00.900\nThree\n";
        // "Lesson One.MP3" comes before "Zed.mp3", so it is the album's sound and Zed is left
        // over. The name starting with "._" would sort before both, but it is treated as hidden
        // and cannot become the lesson.
        makeFiles(tree, {"02 Songs/Song Two.mp3", "02 Songs/index.htm", "01 Lesson/Lesson One.MP3",
                         "01 Lesson/Zed.mp3", "01 Lesson/notes.wav", "01 Lesson/._Lesson One.MP3",
                         "_images/x.mp3", "Empty/readme.txt", "Empty/song.ogg", "stray.mp3"});
        // The cue file has the same base name as the sound, which is how it is found; its three
        // cues are the three sentences expected below.
        tree.file("01 Lesson/Lesson One.vtt", vtt);
        // This album has a sound with no cue file beside it, so its sentences must come from the
        // pauses of the recording.
        tree.file("10 Tones/tone.mp3", fixture(QStringLiteral("tone-440-880.mp3")));

        const check::Report r = check::checkFolder(tree.base());
        QCOMPARE(int(r.albums.size()), 3);
        const check::AlbumReport& lesson = r.albums[0];
        QCOMPARE(lesson.folder, QStringLiteral("01 Lesson"));
        QCOMPARE(lesson.title, QStringLiteral("Lesson One"));
        QCOMPARE(lesson.sound, QStringLiteral("01 Lesson/Lesson One.MP3"));
        QVERIFY(lesson.plays);
        QVERIFY(lesson.durationMs > 0);
        QVERIFY(lesson.durationExact);
        QCOMPARE(lesson.page, QString());
        QCOMPARE(lesson.sentences, 3);
        QCOMPARE(lesson.sentencesFrom, QStringLiteral("Lesson One.vtt"));
        // Names here are relative to the album, while the report's own list further down gives
        // paths from the course folder, each with a reason.
        QCOMPARE(lesson.ignored, texts({"._Lesson One.MP3", "Zed.mp3", "notes.wav"}));

        QCOMPARE(r.albums[1].title, QStringLiteral("Song Two"));
        QCOMPARE(r.albums[1].page, QStringLiteral("02 Songs/index.htm"));
        QCOMPARE(r.albums[2].folder, QStringLiteral("10 Tones"));
        QCOMPARE(r.albums[2].sentencesFrom, QStringLiteral("pauses"));
        // The number found in a recording depends on how its pauses are detected, so a lower bound
        // is all that is asked.
        QVERIFY(r.albums[2].sentences >= 1);

        QStringList skipped;
        for (const check::SkippedFolder& s : r.skipped)
            skipped << s.folder + u' ' + s.reason;
        // A folder starting with an underscore is passed over for its name, even though _images
        // holds an MP3. That sound does not turn up among the ignored ones below either.
        QCOMPARE(skipped, texts({"Empty no-mp3", "_images name"}));
        QStringList ignored;
        for (const check::IgnoredSound& i : r.ignored)
            ignored << i.path + u' ' + i.reason;
        // The order is by place: sounds loose in the course folder, then those of the skipped
        // folder, then those of the album.
        QCOMPARE(ignored, texts({"stray.mp3 outside-album", "Empty/song.ogg not-mp3",
                                 "01 Lesson/._Lesson One.MP3 hidden",
                                 "01 Lesson/Zed.mp3 second-mp3", "01 Lesson/notes.wav not-mp3"}));
        // A folder of sounds with no MP3 is a lesson the station will not show.
        QVERIFY(findProblem(r, QStringLiteral("lesson-without-mp3"), QStringLiteral("Empty")));
        // Skipping _images is expected in a course, so it is listed as skipped without being
        // raised as a problem.
        QVERIFY(!findProblem(r, QStringLiteral("skipped-folder"), QStringLiteral("_images")));
        int errors = 0;
        for (const check::Problem& p : r.problems)
            errors += p.severity == check::Severity::Error ? 1 : 0;
        // The single error is the Empty folder, whose song.ogg makes it a lesson nobody would see.
        QVERIFY2(errors == 1, qPrintable(problemList(r))); // the rest are warnings
    }

    // Each sound is checked alone in a one-album course, so whether it plays decides the result of
    // the whole report. The error column holds a fragment of the message and is not used for
    // sounds that play.
    void sound_data() {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<QString>("error"); // a part of it
        QTest::newRow("constant bit rate") << "cbr.mp3" << true << "";
        // Without a header giving the number of frames, the length must still come out as exact.
        QTest::newRow("VBR without header: length by scan") << "vbr-noheader.mp3" << true << "";
        QTest::newRow("22050 Hz") << "rate22050.mp3" << true << "";
        QTest::newRow("junk between frames") << "broken/garbage-between-frames.mp3" << true << "";
        QTest::newRow("text") << "broken/text.mp3" << false << "not an MPEG audio stream";
        QTest::newRow("no bytes") << "broken/zero-bytes.mp3" << false << "empty file";
        // This file is neither empty nor text, yet it has nothing to play, so it must fail on
        // opening instead of passing with a length of zero.
        QTest::newRow("header frame alone") << "broken/xing-only.mp3" << false << "Cannot Open";
    }
    void sound() {
        QFETCH(QString, fixtureName);
        QFETCH(bool, plays);
        QFETCH(QString, error);
        TempTree tree;
        tree.file("Album/Title.mp3", fixture(fixtureName));
        const check::Report r = check::checkFolder(tree.base());
        QCOMPARE(int(r.albums.size()), 1);
        const check::AlbumReport& a = r.albums.front();
        QCOMPARE(a.plays, plays);
        // With no other album or settings in the tree, an unplayable sound is what makes the
        // report fail.
        QCOMPARE(r.ok(), plays);
        if (plays) {
            QVERIFY(a.durationMs > 0);
            QVERIFY(a.durationExact);
            // No cue file is present, and a recording without pauses may give 0 sentences; a
            // negative count is what must not appear.
            QVERIFY(a.sentences >= 0);
        } else {
            QVERIFY2(a.playError.contains(error), qPrintable(a.playError));
            QVERIFY(findProblem(r, QStringLiteral("mp3-unplayable"),
                                QStringLiteral("Album/Title.mp3")));
        }
    }

    // A lesson recorded in another format is an error, with the way to fix
    // it: the station would show no such lesson.
    void lessonWithoutMp3_data() {
        // The last file of each row is the recording under test: the test takes the expected
        // folder from it. "A/a.mp3" is a good album, so the course is not empty and the error can
        // come from the other folder alone.
        QTest::addColumn<QByteArrayList>("files");
        QTest::addColumn<QString>("command");
        QTest::newRow("WAV") << QByteArrayList{"A/a.mp3", "Lesson 2/dialogue.WAV"}
                             << "lame --preset voice « dialogue.WAV » « dialogue.mp3 »";
        // The folder also holds a text file, which must not be picked for the command in place of
        // the recording.
        QTest::newRow("M4A from a phone")
            << QByteArrayList{"A/a.mp3", "Lesson 3/notes.txt", "Lesson 3/voice.m4a"}
            << "ffmpeg -i « voice.m4a » -codec:a libmp3lame -q:a 5 « voice.mp3 »";
    }
    void lessonWithoutMp3() {
        QFETCH(QByteArrayList, files);
        QFETCH(QString, command);
        TempTree tree;
        makeFiles(tree, files);
        const check::Report r = check::checkFolder(tree.base());
        // For "Lesson 2/dialogue.WAV" this gives "Lesson 2".
        const QString folder = QString::fromUtf8(files.last().split('/').first());
        const check::Problem* p = findProblem(r, QStringLiteral("lesson-without-mp3"), folder);
        QVERIFY2(p, qPrintable(problemList(r)));
        QCOMPARE(p->severity, check::Severity::Error);
        QVERIFY2(p->message.contains(QStringLiteral("Vellacor Atelier")), qPrintable(p->message));
        // The command must close the message. It repeats the file's own spelling, capitals
        // included, and names the result with .mp3.
        QVERIFY2(p->message.endsWith(command), qPrintable(p->message));
        QVERIFY(!r.ok());
    }

    // Each row provokes one warning and says where it must be reported: a path from the course
    // folder, a settings key, or "." for the course itself. The rows with files in "A" include a
    // good album, so that ok() can stay true.
    void warning_data() {
        QTest::addColumn<QByteArrayList>("files");
        QTest::addColumn<QByteArray>("ini"); // empty: no settings file
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("where");
        // The tree must be on a file system that tells upper from lower case, or the two folders
        // would be one. The clash is reported at the second name in sorted order, where capitals
        // come first.
        QTest::newRow("folders differing by case")
            << QByteArrayList{"Unit1/a.mp3", "unit1/b.mp3"} << QByteArray() << "case-clash"
            << "unit1";
        QTest::newRow("files differing by case")
            << QByteArrayList{"A/a.mp3", "A/Notes.htm", "A/notes.htm"} << QByteArray()
            << "case-clash"
            << "A/notes.htm";
        QTest::newRow("question mark")
            << QByteArrayList{"Why?/a.mp3"} << QByteArray() << "windows-name"
            << "Why?";
        // Windows reserves device names such as CON and AUX in any letter case and even with an
        // extension, so such a file could not be copied there.
        QTest::newRow("device name")
            << QByteArrayList{"A/CON.mp3"} << QByteArray() << "windows-name"
            << "A/CON.mp3";
        // Windows drops a dot at the end of a name, so this folder would not keep its name there.
        QTest::newRow("trailing dot")
            << QByteArrayList{"Lesson./a.mp3"} << QByteArray() << "windows-name"
            << "Lesson.";
        QTest::newRow("root file")
            << QByteArrayList{"A/a.mp3", "aux.htm"} << QByteArray() << "windows-name"
            << "aux.htm";
        // A folder with no sound of any kind is a warning. Had it held a WAV, it would be the
        // error tested in lessonWithoutMp3.
        QTest::newRow("folder without MP3")
            << QByteArrayList{"A/a.mp3", "Pictures/a.png"} << QByteArray() << "skipped-folder"
            << "Pictures";
        QTest::newRow("mail address refused")
            << QByteArrayList{"A/a.mp3"} << QByteArray("[General]\nadresse_auteurs=profs")
            << "bad-mail-address"
            << "adresse_auteurs";
        // The length is explicit because every second byte of the text is zero: 2 bytes of byte
        // order mark and ten characters of 2 bytes make 22.
        QTest::newRow("settings in UTF-16")
            << QByteArrayList{"A/a.mp3"}
            << QByteArray("\xff\xfe[\0T\0i\0t\0r\0e\0s\0]\0\r\0\n\0", 22) << "settings-not-text"
            << "lurn.ini";
        // The literal is split after \x7f because the E that follows is a hexadecimal digit and
        // would join the escape. The length of 17 covers 8 bytes of header, zeros included, and
        // the 9 of "[General]". That readable section name must not make the file pass as text.
        QTest::newRow("binary settings") << QByteArrayList{"A/a.mp3"}
                                         << QByteArray("\x7f"
                                                       "ELF\x02\x01\0\0[General]",
                                                       17)
                                         << "settings-not-text"
                                         << "lurn.ini";
        // With 2048 letters the title is longer than what is kept of a value, and the cut must be
        // announced, not made in silence.
        QTest::newRow("value longer than kept")
            << QByteArrayList{"A/a.mp3"}
            << QByteArray("[Titres]\nprincipal=") + QByteArray(2048, 'a') << "value-cut"
            << "principal";
        // makeFiles writes "x" into a.vtt, which is no WebVTT header. The sound still plays, so a
        // refused cue file is reported as a warning on the album.
        QTest::newRow("sentence file refused")
            << QByteArrayList{"A/a.mp3", "A/a.vtt"} << QByteArray() << "bad-vtt"
            << "A";
        QTest::newRow("no album") << QByteArrayList{"notes.txt"} << QByteArray() << "no-album"
                                  << ".";
    }
    void warning() {
        QFETCH(QByteArrayList, files);
        QFETCH(QByteArray, ini);
        QFETCH(QString, code);
        QFETCH(QString, where);
        TempTree tree;
        makeFiles(tree, files);
        // An empty column means no settings file here, unlike in key(), where an empty text is
        // written as an empty file.
        if (!ini.isEmpty()) tree.file("lurn.ini", ini);
        const check::Report r = check::checkFolder(tree.base());
        const check::Problem* p = findProblem(r, code, where);
        // When the expected problem is absent, the failure prints the ones that were reported.
        QVERIFY2(p, qPrintable(problemList(r)));
        QCOMPARE(p->severity, check::Severity::Warning);
        QVERIFY(!p->message.isEmpty());
        // A warning must not turn the whole course into a failure.
        QVERIFY(r.ok());
    }

    // The page's elements as the viewer will find them by id.
    void pageElementIds_data() {
        // The rows hold what a plain search for id= would get wrong: look-alike attributes, text
        // that is no markup, encodings, and pages cut short.
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QStringList>("ids"); // sorted
        QTest::newRow("quoted, bare, any case")
            << QByteArray("<tr id=\"l1\"><TD ID='l2'>a</TD><p id=l3>b</p><br id = \"l4\"/>")
            << texts({"l1", "l2", "l3", "l4"});
        QTest::newRow("other attributes are no id")
            << QByteArray("<p data-id=\"l1\" title='id=\"l2\"' class=l3>id=\"l4\"</p>")
            << QStringList();
        // The second id of the same tag is ignored, and an empty id gives no entry.
        QTest::newRow("first id of a tag wins")
            << QByteArray("<p id=\"a\" id=\"l1\"><span id=\"\">x</span>") << texts({"a"});
        // The tags inside the title, comment, script and style are text. The closing tag in
        // capitals must end the script, or the last paragraph would be swallowed with it.
        QTest::newRow("comments, scripts and titles hold no element")
            << QByteArray("<title><b id=t></title><!-- <p id=\"c\"> --><script>var s = '<p "
                          "id=\"s\">';</SCRIPT><style>p[id=\"y\"]{}</style><p id=\"after\">")
            << texts({"after"});
        // &#49; is the digit 1 and &#x6C; the letter l, which gives l1 and l2. An unknown
        // reference such as &zz; stays as it is written.
        QTest::newRow("character references")
            << QByteArray("<p id=\"l&#49;\"><p id=\"a&amp;b\"><p id='&#x6C;2'><p id=\"&zz;\">")
            << texts({"&zz;", "a&b", "l1", "l2"});
        // Without the declared charset the two bytes of each é would be read as two Windows-1252
        // characters.
        QTest::newRow("declared UTF-8")
            << QByteArray("<meta charset=\"UTF-8\"><p id=\"\xc3\xa9t\xc3\xa9\">") << texts({"été"});
        QTest::newRow("Windows-1252 by default")
            << QByteArray("<p id=\"\xe9t\xe9\">") << texts({"été"});
        // Two bytes of byte order mark and eight characters of two bytes make 18; the length is
        // needed because of the zero bytes between the letters.
        QTest::newRow("UTF-16 with its byte order mark")
            << QByteArray("\xff\xfe<\0p\0 \0i\0d\0=\0x\0>\0", 18) << texts({"x"});
        // The value is cut before its closing quote and still counts.
        QTest::newRow("cut in a tag")
            << QByteArray("<p id=\"l1\"><p id=\"l2") << texts({"l1", "l2"});
        // A comment that is never closed runs to the end of the page and hides the second
        // paragraph.
        QTest::newRow("cut in a comment") << QByteArray("<p id=a><!-- <p id=b>") << texts({"a"});
        // A < followed by a blank, a digit or the end of the text opens no tag.
        QTest::newRow("a lone <") << QByteArray("a < b <3 <") << QStringList();
    }
    void pageElementIds() {
        QFETCH(QByteArray, html);
        QFETCH(QStringList, ids);
        QStringList found = check::pageElementIds(html).values();
        // Sorting makes the comparison independent of the order in which values() gives the ids.
        found.sort();
        QCOMPARE(found, ids);
    }

    // An album with a cue file and a page follows the voice when at least one
    // element of the page has a cue's id, as the station's transcript finds it.
    void pageFollowsTheVoice_data() {
        // pageCues is -1 when there is nothing to compare, for want of a page or of usable cues, 0
        // when no id matches, and otherwise the number of matches. A warning belongs to 0 alone.
        QTest::addColumn<QByteArray>("vtt");  // empty: none
        QTest::addColumn<QByteArray>("page"); // empty: none
        QTest::addColumn<int>("pageCues");
        QTest::addColumn<QString>("message"); // a part of the warning; empty: no warning
        // Three cues carry two distinct ids, as l1 comes back at the end. A page with both
        // elements therefore gives 2, not 3.
        const QByteArray cues = "WEBVTT\n\nl1\n00:00.000 --> 00:00.300\nOne\n\nl2\n00:00.300 --> "
                                "00:00.600\nTwo\n\nl1\n00:00.600 --> 00:00.900\nOne again\n";
        QTest::newRow("every line")
            << cues << QByteArray("<tr id=\"l1\"><td>One</td></tr><tr id=\"l2\">") << 2
            << QString();
        QTest::newRow("some lines") << cues << QByteArray("<p id='l2'>Two</p>") << 1 << QString();
        // The message quotes an id from the cue file, so the teacher sees what to write in the
        // page.
        QTest::newRow("no element of a cue's id")
            << cues << QByteArray("<p id=\"line1\">One</p><p>Two</p>") << 0
            << QStringLiteral("id=\"l1\"");
        // L1 is not l1: ids are compared with their letter case, unlike file names and settings
        // keys.
        QTest::newRow("letter case counts, as in the viewer")
            << cues << QByteArray("<p id=\"L1\">One</p><p id=\"L2\">Two</p>") << 0
            << QStringLiteral("Vellacor Atelier");
        QTest::newRow("ids only in a comment")
            << cues << QByteArray("<!-- <p id=\"l1\"> -->") << 0 << QStringLiteral("ne suivra pas");
        // The page has an id but the cues have none to match it, so the message speaks of the
        // missing identifiers.
        QTest::newRow("cues without ids")
            << QByteArray("WEBVTT\n\n00:00.000 --> 00:00.300\nOne\n") << QByteArray("<p id=\"l1\">")
            << 0 << QStringLiteral("identifiant");
        QTest::newRow("no page") << cues << QByteArray() << -1 << QString();
        QTest::newRow("no cue file: sentences from pauses")
            << QByteArray() << QByteArray("<p>One</p>") << -1 << QString();
        // A refused cue file counts as none: its own warning covers it, and the page is not blamed
        // as well.
        QTest::newRow("a cue file the station passes over")
            << QByteArray("not WebVTT") << QByteArray("<p>One</p>") << -1 << QString();
    }
    void pageFollowsTheVoice() {
        QFETCH(QByteArray, vtt);
        QFETCH(QByteArray, page);
        QFETCH(int, pageCues);
        QFETCH(QString, message);
        TempTree tree;
        makeFiles(tree, {"01 Lesson/Lesson.mp3"});
        if (!vtt.isEmpty()) tree.file("01 Lesson/Lesson.vtt", vtt);
        if (!page.isEmpty()) tree.file("01 Lesson/index.htm", page);
        const check::Report r = check::checkFolder(tree.base());
        QCOMPARE(int(r.albums.size()), 1);
        QCOMPARE(r.albums.front().pageCues, pageCues);
        const check::Problem* p = findProblem(r, QStringLiteral("page-ids-without-cues"),
                                              QStringLiteral("01 Lesson/index.htm"));
        // The warning must be there exactly when the row gives a message, so the silent rows also
        // prove that nothing is reported.
        QCOMPARE(p != nullptr, !message.isEmpty());
        if (p) {
            QCOMPARE(p->severity, check::Severity::Warning);
            QVERIFY2(p->message.contains(message), qPrintable(p->message));
            QVERIFY(r.ok());
        }
        const QString text = check::textReport(r);
        // The line saying that the page does not follow must appear for 0 and for no other value;
        // with -1 it has to be absent.
        QCOMPARE(text.contains(QStringLiteral("index.htm, ne suit pas la voix")), pageCues == 0);
        if (pageCues > 0)
            QVERIFY2(
                text.contains(QStringLiteral("index.htm, suit la voix (%1 phrase").arg(pageCues)),
                qPrintable(text));
    }

    // Checks the report as a script reads it: names, types and the order of the arrays. The tree
    // gives one error, the unplayable C/bad.mp3, and two warnings, the missing home page and the
    // extra WAV.
    void jsonForScripts() {
        TempTree tree;
        makeFiles(tree, {"B/two.mp3", "A/one.mp3", "A/extra.wav"});
        tree.file("C/bad.mp3", "not a sound");
        tree.file("lurn.ini", "[General]\npage_accueil=accueil.htm\n");
        const check::Report r = check::checkFolder(tree.base());
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(check::jsonReport(r), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject root = doc.object();
        QCOMPARE(root[QStringLiteral("format")].toString(), QStringLiteral("vellacor-check/1"));
        QCOMPARE(root[QStringLiteral("folder")].toString(), tree.base());
        QCOMPARE(root[QStringLiteral("ok")].toBool(), false);
        QCOMPARE(root[QStringLiteral("errors")].toInt(), 1); // the MP3; the page is a warning
        QCOMPARE(root[QStringLiteral("settings")][QStringLiteral("file")].toString(),
                 QStringLiteral("lurn.ini"));
        QCOMPARE(root[QStringLiteral("keys")].toArray().size(), 12);
        // page_accueil is entry 7, counted from 0, in the fixed order tested by
        // keysInTheStationsOrder.
        const QJsonObject key = root[QStringLiteral("keys")][7].toObject();
        QCOMPARE(key[QStringLiteral("key")].toString(), QStringLiteral("page_accueil"));
        QCOMPARE(key[QStringLiteral("source")].toString(), QStringLiteral("file"));
        // The fallback is true, so a field that is absent or not a boolean fails the test instead
        // of passing for false.
        QCOMPARE(root[QStringLiteral("files")][0][QStringLiteral("found")].toBool(true), false);

        const QJsonArray albums = root[QStringLiteral("albums")].toArray();
        QStringList folders;
        for (const QJsonValue& a : albums)
            folders << a[QStringLiteral("folder")].toString();
        // The albums come out sorted although the tree was made with B first.
        QCOMPARE(folders, texts({"A", "B", "C"}));
        const QJsonObject one = albums[0].toObject();
        QCOMPARE(one[QStringLiteral("sound")].toString(), QStringLiteral("A/one.mp3"));
        QCOMPARE(one[QStringLiteral("plays")].toBool(), true);
        QVERIFY(one[QStringLiteral("duration_ms")].toDouble() > 0);
        // A null must really be written: isNull() is false for a field that is absent, so scripts
        // can count on the name being there.
        QVERIFY(one[QStringLiteral("page")].isNull());
        QVERIFY(one[QStringLiteral("page_cues")].isNull());
        QCOMPARE(one[QStringLiteral("ignored")].toArray(), QJsonArray{QStringLiteral("extra.wav")});
        QCOMPARE(albums[2][QStringLiteral("plays")].toBool(), false);
        // The length of a sound that does not play is null, not 0, so it cannot be mistaken for a
        // very short recording.
        QVERIFY(albums[2][QStringLiteral("duration_ms")].isNull());

        QStringList codes;
        for (const QJsonValue& p : root[QStringLiteral("problems")].toArray())
            codes << p[QStringLiteral("severity")].toString() + u' ' +
                         p[QStringLiteral("code")].toString();
        // Problems follow the course, not their gravity: the settings first, then album A, then
        // album C with the error last.
        QCOMPARE(codes,
                 texts({"warning missing-page", "warning ignored-sound", "error mp3-unplayable"}));
    }

    // Names of the folder reach the teacher's terminal escaped: a newline
    // cannot fake a line of the report, an escape sequence cannot colour or
    // move anything.
    void textEscapesWhatTheFolderNames() {
        TempTree tree;
        // The folder name holds a newline followed by a forged verdict, an escape sequence for
        // red, and U+202E, which reverses the direction of the text after it.
        makeFiles(tree, {"A\nR\xc3\xa9sultat : pr\xc3\xaat\x1b[31m\xe2\x80\xae/one.mp3"});
        const QString text = check::textReport(check::checkFolder(tree.base()));
        QVERIFY2(!text.contains(QChar(0x1b)) && !text.contains(QChar(0x202E)), qPrintable(text));
        // The three characters appear as visible escapes while the accented letters stay readable,
        // so escaping is limited to what could act on the terminal.
        QVERIFY2(text.contains(QStringLiteral("A\\nRésultat : prêt\\x1b[31m\\u202e")),
                 qPrintable(text));
        // A line starting with "Résultat" must occur once, the report's own verdict. If the
        // newline came through, the folder name would supply a second.
        QCOMPARE(text.split(u'\n').filter(QRegularExpression(QStringLiteral("^Résultat"))).size(),
                 1);
    }

    // Checks the wording a teacher reads: albums in sorted order, the source of a setting, and a
    // verdict that stays "prêt" when there are warnings but no error.
    void textForTeachers() {
        TempTree tree;
        makeFiles(tree, {"B/two.mp3", "A/one.mp3"});
        tree.file("lurn.ini", "[General]\npage_accueil=accueil.htm\n");
        const QString text = check::textReport(check::checkFolder(tree.base()));
        QVERIFY2(text.indexOf(QStringLiteral("« one »")) < text.indexOf(QStringLiteral("« two »")),
                 qPrintable(text));
        // The word in brackets tells a value read from the file from a default, as fromFile does
        // in the report.
        QVERIFY(
            text.contains(QStringLiteral("[General] page_accueil = « accueil.htm » (fichier)")));
        // A page that is not there is a warning: the station shows no box.
        QVERIFY(text.contains(QStringLiteral("attention : page_accueil")));
        QVERIFY(text.contains(QStringLiteral("Résultat : prêt")));
    }
};

// This main creates a QCoreApplication, so the tests run on a machine without a display.
QTEST_GUILESS_MAIN(TestCheck)
#include "tst_check.moc"
