// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"
#include "Station.h"
#include "player/PageRendering.h"
#include "ui/ErrorBox.h"
#include "widgets/Label.h"
#include "widgets/ListBox.h"
#include "widgets/Panel.h"
#include "widgets/Slider.h"
#include "widgets/SpeedButton.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Starts the station on a temporary content folder and checks what the folder's files make of the
// window: the keys of lurn.ini, the background picture and the list of albums. A test writes its
// files under root_ first and starts the station after that, then reads the controls by object
// name and the recorded commands by position. Messages do not open a box here: they collect in
// errors_, so a test can require exactly one or none. init() and cleanup() frame each run, data
// rows included, so nothing on disk passes from one row to the next.
constexpr int kDefaultHeight = -1; // the font's own height: no pixel size set

// Encodes a plain image in memory through a QBuffer, so the tests need no picture files of their
// own. The format is a name known to Qt's image writers, and it must be one Qt can write, as the
// result of save() is not looked at here.
QByteArray picture(int width, int height, const char* format = "BMP") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray bitmap(int width, int height) {
    return picture(width, height);
}

// A GIF of one white pixel (Qt reads GIF but does not write it).
const QByteArray kOnePixelGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

} // namespace

// Q_OBJECT in a .cpp file needs the moc output included in the same file, hence the include after
// main().
class TestContentFolder : public QObject {
    Q_OBJECT

    QStringList errors_;
    // Held by pointer so that init() can replace it: the assignment destroys the previous
    // QTemporaryDir, which deletes that folder with its files.
    std::unique_ptr<QTemporaryDir> folder_;
    QString root_;

    // A null ini writes no file at all, while an empty one writes an empty lurn.ini. The two
    // differ: the first rows of keysApplied_data() expect a title of 35 pixels without a file and
    // 27 with an empty one.
    Station start(const QByteArray* ini) {
        if (ini) writeFile(root_, QStringLiteral("lurn.ini"), *ini);
        return startStationIn(root_);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so messages and
    // files of an earlier row cannot count in a later one.
    void init() {
        errors_.clear();
        // The lambda keeps this test object's address, so it must be taken out again before the
        // object goes; cleanup() does that.
        ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        root_ = folder_->path();
    }
    // Qt Test runs this after a failed row as well, so the presenter never outlives the row that
    // set it.
    void cleanup() { ui::setErrorPresenter({}); }

    // Each row gives one settings file and the whole look expected from it, not only the key it is
    // about, so a key that disturbs another control fails too.
    void keysApplied_data() {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("buttons"); // BSA, Binfos, Bj shown: "111"
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("titleHeight");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("headingHeight");
        QTest::addColumn<QColor>("bar");
        QTest::addColumn<QString>("caption");
        // The colour expected wherever panneau_icones is absent, and also for the value -1.
        const QColor silver(192, 192, 192);
        const QString vellacor = QStringLiteral("Vellacor");
        const QString choose = QStringLiteral("Choisis un album");
        // Here th is the pixel size expected of Label1 and Label2, and hh that of Label6. With
        // file false the ini text is not used.
        auto row = [&](const char* tag, bool file, const char* ini, const char* buttons,
                       const QString& title, int th, const QString& heading, int hh, QColor bar,
                       const QString& caption) {
            // The values must follow the order and types of addColumn(). The ini text is wrapped
            // in a QByteArray because Qt Test stores a bare char pointer as a QString, which would
            // not match the column.
            QTest::newRow(tag) << file << QByteArray(ini) << QString::fromLatin1(buttons) << title
                               << th << heading << hh << bar << caption;
        };
        // Without a file the window keeps its designed state: all three buttons shown, its own
        // title and an empty caption.
        row("no file: the design", false, "", "111", QStringLiteral("Vellacor Anglais"), 35, choose,
            21, silver, QString());
        row("empty file: every default", true, "", "000", vellacor, 27, choose, 21, silver,
            vellacor);
        row("sommaire_article 1", true, "[General]\nsommaire_article=1\n", "100", vellacor, 27,
            choose, 21, silver, vellacor);
        // The value is compared as text, not as a number or a truth value: "01" and "true" leave
        // BSA hidden, where "1" shows it.
        row("sommaire_article 01", true, "[General]\nsommaire_article=01\n", "000", vellacor, 27,
            choose, 21, silver, vellacor);
        row("sommaire_article true", true, "[General]\nsommaire_article=true\n", "000", vellacor,
            27, choose, 21, silver, vellacor);
        // Naming a page is what shows its button. BSA stays hidden, since sommaire_article is
        // absent.
        row("page buttons", true, "[General]\npage_infos=i.htm\npage_jaquette=j.htm\n", "011",
            vellacor, 27, choose, 21, silver, vellacor);
        // Quotes keep the blanks around a title. The pixel sizes fit points at 96 to the inch: 12x
        // reads as 12, and 12 * 96 / 72 = 16; $10 is hexadecimal for 16, and 16 * 96 / 72 = 21.3,
        // hence 21.
        row("titles and sizes", true,
            "[Titres]\nprincipal=\"  Mon titre \"\nliste=Albums\n[Tailles]\nprincipal=12x\n"
            "liste=$10\n",
            "000", QStringLiteral("  Mon titre "), 16, QStringLiteral("Albums"), 21, silver,
            QStringLiteral("  Mon titre "));
        // No digits are left to read, so no pixel size is set and QFont::pixelSize() answers -1.
        // This is not the default of 27 that an absent key gives.
        row("size abc: the font's height", true, "[Tailles]\nprincipal=abc\n", "000", vellacor,
            kDefaultHeight, choose, 21, silver, vellacor);
        row("size empty: the font's height", true, "[Tailles]\nprincipal=\n", "000", vellacor,
            kDefaultHeight, choose, 21, silver, vellacor);
        // Gives 16 pixels, the same as 12x above: neither the minus sign nor the letters change
        // the result.
        row("minus with stray characters", true, "[Tailles]\nliste=-12pt\n", "000", vellacor, 27,
            choose, 16, silver, vellacor);
        // An empty title is a title: it replaces the default in both labels and in the caption,
        // unlike an absent key.
        row("title empty", true, "[Titres]\nprincipal=\n", "000", QString(), 27, choose, 21, silver,
            QString());
        row("bar -1", true, "[Couleurs]\npanneau_icones=-1\n", "000", vellacor, 27, choose, 21,
            silver, vellacor);
        // An empty value counts as 0, which is black; only an absent key or -1 gives silver.
        row("bar empty: black", true, "[Couleurs]\npanneau_icones=\n", "000", vellacor, 27, choose,
            21, QColor(0, 0, 0), vellacor);
        // Red is the lowest byte of the number, so 255 is pure red. In the next row $FF0000 fills
        // the highest byte and gives blue, the reverse of the HTML order.
        row("bar 255: red", true, "[Couleurs]\npanneau_icones=255\n", "000", vellacor, 27, choose,
            21, QColor(255, 0, 0), vellacor);
        row("bar hexadecimal: blue", true, "[Couleurs]\npanneau_icones=$FF0000\n", "000", vellacor,
            27, choose, 21, QColor(0, 0, 255), vellacor);
        // This row also ends its lines with CR LF, which must not end up in the values.
        row("names in other letter cases", true,
            "[GENERAL]\r\nSOMMAIRE_Article=1\r\n[titres]\r\nPrincipal=Cours\r\n", "100",
            QStringLiteral("Cours"), 27, choose, 21, silver, QStringLiteral("Cours"));
        // The bytes C9 and E8 are É and è in Windows-1252 and do not form valid UTF-8 here. The
        // character after such an escape must not be a hexadecimal digit, or the compiler would
        // read it as part of the escape.
        row("Windows-1252 text", true, "[Titres]\nliste=\xC9l\xE8ves\n", "000", vellacor, 27,
            QStringLiteral("Élèves"), 21, silver, vellacor);
    }
    void keysApplied() {
        QFETCH(bool, hasFile);
        QFETCH(QByteArray, ini);
        QFETCH(QString, buttons);
        QFETCH(QString, title);
        QFETCH(int, titleHeight);
        QFETCH(QString, heading);
        QFETCH(int, headingHeight);
        QFETCH(QColor, bar);
        QFETCH(QString, caption);
        const Station s = start(hasFile ? &ini : nullptr);
        TPlayerForm& f = *s.form;
        // Joins the three states in the order BSA, Binfos, Bj: "011" means that only BSA is
        // hidden. isHidden() reads the control's own state; isVisible() would also depend on the
        // window being on the screen.
        const QString shown =
            QString::number(int(!findControl<widgets::SpeedButton>(f, "BSA")->isHidden())) +
            QString::number(int(!findControl<widgets::SpeedButton>(f, "Binfos")->isHidden())) +
            QString::number(int(!findControl<widgets::SpeedButton>(f, "Bj")->isHidden()));
        QCOMPARE(shown, buttons);
        QCOMPARE(findControl<widgets::Label>(f, "Label1")->text(), title);
        QCOMPARE(findControl<widgets::Label>(f, "Label2")->text(), title);
        QCOMPARE(f.windowTitle(), caption);
        QCOMPARE(findControl<widgets::Label>(f, "Label1")->font().pixelSize(), titleHeight);
        QCOMPARE(findControl<widgets::Label>(f, "Label2")->font().pixelSize(), titleHeight);
        QCOMPARE(findControl<widgets::Label>(f, "Label6")->text(), heading);
        QCOMPARE(findControl<widgets::Label>(f, "Label6")->font().pixelSize(), headingHeight);
        QCOMPARE(findControl<widgets::Panel>(f, "Panel2")->color(), bar);
        // Odd values such as a size of "abc" fall back in silence, without a message.
        QVERIFY(errors_.isEmpty());
        // The rest of the start-up ran.
        QCOMPARE(s.commands->value(0), QStringLiteral("Init"));
    }

    // The settings keep a page name as written, backslashes and drive letter included. Only the
    // enclosing quotes and the blanks around an unquoted value are dropped; turning the name into
    // a real file is not done at this stage.
    void pageNamesRecorded() {
        const QByteArray ini = "[General]\npage_accueil=pages\\accueil.htm\npage_infos=\"i.htm\"\n"
                               "page_jaquette= D:\\jaquette.htm \n";
        const Station s = start(&ini);
        QCOMPARE(s.form->settings().pageAccueil, QStringLiteral("pages\\accueil.htm"));
        QCOMPARE(s.form->settings().pageInfos, QStringLiteral("i.htm"));
        QCOMPARE(s.form->settings().pageJaquette, QStringLiteral("D:\\jaquette.htm"));
    }

    // A single ampersand marks a shortcut letter and is not drawn, while a doubled one is drawn as
    // one.
    void accelerators_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("shown");
        QTest::newRow("title") << QByteArray("[Titres]\nprincipal=Les &amis\n")
                               << QStringLiteral("Les amis");
        QTest::newRow("two ampersands")
            << QByteArray("[Titres]\nprincipal=Tom && Jerry\n") << QStringLiteral("Tom & Jerry");
    }
    void accelerators() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, shown);
        const Station s = start(&ini);
        // displayedText() is compared here, not text(), which keysApplied() uses for the title as
        // set.
        QCOMPARE(findControl<widgets::Label>(*s.form, "Label1")->displayedText(), shown);
        QCOMPARE(findControl<widgets::Label>(*s.form, "Label2")->displayedText(), shown);
    }

    void settingsFileFoundInAnyLetterCase() {
        // Written directly and started with a null ini, so that no second file in lower case
        // exists beside it.
        writeFile(root_, QStringLiteral("LURN.INI"), "[Titres]\nprincipal=Upper\n");
        const Station s = start(nullptr);
        QCOMPARE(findControl<widgets::Label>(*s.form, "Label1")->text(), QStringLiteral("Upper"));
    }

    void aFolderNamedLikeTheFileIsNoFile() {
        // A directory of that name must count as no settings file: the designed title stays and no
        // error is raised.
        QVERIFY(QDir(root_).mkdir(QStringLiteral("lurn.ini")));
        const Station s = start(nullptr);
        QCOMPARE(findControl<widgets::Label>(*s.form, "Label1")->text(),
                 QStringLiteral("Vellacor Anglais"));
        QVERIFY(errors_.isEmpty());
    }

    // In the error column @ stands for the content folder. Qt Test builds the rows before init()
    // runs for them, so the folder's path is not known yet; backgroundPicture() puts it in.
    void backgroundPicture_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size"); // invalid: no picture
        QTest::addColumn<QString>("error");
        const QByteArray bmp = bitmap(100, 50);
        QTest::newRow("none") << QByteArray("[General]\n") << QString() << QByteArray() << QSize()
                              << QString();
        QTest::newRow("loaded") << QByteArray("[General]\nimage_fond=fond.bmp\n")
                                << QStringLiteral("fond.bmp") << bmp << QSize(100, 50) << QString();
        // The key has a backslash and other letter cases than the file on disk, and must still
        // find it.
        QTest::newRow("Windows spelling")
            << QByteArray("[General]\nimage_fond=Images\\FOND.BMP\n")
            << QStringLiteral("images/fond.bmp") << bmp << QSize(100, 50) << QString();
        // QSize(0, 0) is valid while QSize() is not, so this row expects a picture that is present
        // but empty, and no error.
        QTest::newRow("empty file: empty picture")
            << QByteArray("[General]\nimage_fond=vide.bmp\n") << QStringLiteral("vide.bmp")
            << QByteArray() << QSize(0, 0) << QString();
        // An empty file name means that nothing is written, so the key points at no file.
        QTest::newRow("missing") << QByteArray("[General]\nimage_fond=absent.bmp\n") << QString()
                                 << QByteArray() << QSize()
                                 << QStringLiteral("Impossible d'ouvrir le fichier @/absent.bmp.");
        QTest::newRow("drive letter: behind the folder, missing")
            << QByteArray("[General]\nimage_fond=C:\\fond.bmp\n") << QString() << QByteArray()
            << QSize() << QStringLiteral("Impossible d'ouvrir le fichier @/C:/fond.bmp.");
        QTest::newRow("PNG") << QByteArray("[General]\nimage_fond=fond.png\n")
                             << QStringLiteral("fond.png") << picture(40, 30, "PNG")
                             << QSize(40, 30) << QString();
        // The content decides the format, not the extension.
        QTest::newRow("JPEG named .bmp")
            << QByteArray("[General]\nimage_fond=fond.bmp\n") << QStringLiteral("fond.bmp")
            << picture(40, 30, "JPEG") << QSize(40, 30) << QString();
        QTest::newRow("GIF") << QByteArray("[General]\nimage_fond=fond.gif\n")
                             << QStringLiteral("fond.gif") << kOnePixelGif << QSize(1, 1)
                             << QString();
        // %1 is filled by arg() in each row, @ later in the test.
        const QString notAPicture =
            QStringLiteral("Image bitmap incorrecte : le fichier @/%1 n'est pas une image BMP, "
                           "PNG, JPEG ou GIF.");
        QTest::newRow("broken PNG")
            << QByteArray("[General]\nimage_fond=fond.png\n") << QStringLiteral("fond.png")
            << QByteArray("\x89PNG....") << QSize() << notAPicture.arg(QStringLiteral("fond.png"));
        QTest::newRow("text named .bmp")
            << QByteArray("[General]\nimage_fond=fond.bmp\n") << QStringLiteral("fond.bmp")
            << QByteArray("Ceci n'est pas une image.\n") << QSize()
            << notAPicture.arg(QStringLiteral("fond.bmp"));
        // Opens with the two letters of a BMP file, so recognising the signature is not enough:
        // the picture must decode as well.
        QTest::newRow("bitmap signature then garbage")
            << QByteArray("[General]\nimage_fond=fond.bmp\n") << QStringLiteral("fond.bmp")
            << QByteArray("BM\x01\x02garbage") << QSize()
            << notAPicture.arg(QStringLiteral("fond.bmp"));
        // Formats Qt reads but a teacher does not mean: a stray text file.
        QTest::newRow("portable bitmap text")
            << QByteArray("[General]\nimage_fond=fond.bmp\n") << QStringLiteral("fond.bmp")
            << QByteArray("P1\n1 1\n0\n") << QSize() << notAPicture.arg(QStringLiteral("fond.bmp"));
    }
    void backgroundPicture() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QString, error);
        if (!file.isEmpty()) writeFile(root_, file, bytes);
        // One album is needed for the title list checked below.
        writeFile(root_, QStringLiteral("Album/Lesson.mp3"), "x");
        // Each row's text ends inside [General] with a line break, so this key lands in that
        // section, after image_fond. The last check uses it to see that a failed picture did not
        // stop the reading.
        ini += "page_jaquette=j.htm\n";
        const Station s = start(&ini);
        // Whatever the picture, the station is whole: laid out for the
        // screen, its albums listed, its slider made, its volume sent.
        QCOMPARE(s.form->width(), 1024);
        // The title is the sound file's name without its extension, not the name of the folder.
        QCOMPARE(findControl<widgets::ListBox>(*s.form, "ListeTitres")->items(),
                 QStringList{QStringLiteral("Lesson")});
        QVERIFY(findControl<widgets::TSlider>(*s.form, "PositionSlider") != nullptr);
        // The second command, after "Init". value() answers an empty string when the list is too
        // short, so a missing command fails the comparison instead of stopping the program.
        QCOMPARE(s.commands->value(1), QStringLiteral("SetOutputVolume(50,100,80)"));
        if (size.isValid()) {
            QVERIFY(s.form->background().has_value());
            QCOMPARE(s.form->background()->size(), size);
        } else {
            QVERIFY(!s.form->background().has_value());
        }
        if (error.isEmpty()) {
            QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
            return;
        }
        // The pupil reads that the picture is missing, with no path; the
        // reason, with the path, is the teacher's.
        error.replace(QLatin1Char('@'), root_);
        error.chop(1); // the box's full stop
        // Comparing whole lists also checks that exactly one message came.
        QCOMPARE(errors_, QStringList{QStringLiteral("L'image de fond ne s'affiche pas. Tu peux "
                                                     "quand même travailler.\n") +
                                      error});
        // The keys after the picture were applied too.
        QVERIFY(!findControl<widgets::SpeedButton>(*s.form, "Bj")->isHidden());
    }

    void catalogueListsTheAlbums() {
        writeFile(root_, QStringLiteral("Zoo/b.mp3"), "x");
        writeFile(root_, QStringLiteral("Zoo/A Song.MP3"), "x");
        writeFile(root_, QStringLiteral("apple/Apple.mp3"), "x");
        writeFile(root_, QStringLiteral("10/ten.mp3"), "x");
        writeFile(root_, QStringLiteral("2/two.mp3"), "x");
        // This folder and the next two entries must stay out of the list: a name that begins with
        // an underscore, a folder without a sound, and a sound outside any folder.
        writeFile(root_, QStringLiteral("_images/skipped.mp3"), "x");
        writeFile(root_, QStringLiteral("empty/index.htm"), "x");
        writeFile(root_, QStringLiteral("loose.mp3"), "x");
        const Station s = start(nullptr);
        // The order compares characters, not numbers or words: "10" comes before "2" because '1'
        // is below '2', and "Zoo" before "apple" because capitals come before small letters.
        const QStringList folders{QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("Zoo"),
                                  QStringLiteral("apple")};
        // One title for each folder, in the same row as its folder. Zoo holds two sounds and gives
        // "A Song", which sorts before "b".
        const QStringList titles{QStringLiteral("ten"), QStringLiteral("two"),
                                 QStringLiteral("A Song"), QStringLiteral("Apple")};
        QCOMPARE(findControl<widgets::ListBox>(*s.form, "ListeD")->items(), folders);
        QCOMPARE(findControl<widgets::ListBox>(*s.form, "ListeTitres")->items(), titles);
        // Each album keeps its real file, whatever the letter case of its name.
        QCOMPARE(s.form->albums().at(2).soundPath, root_ + QStringLiteral("/Zoo/A Song.MP3"));
        QVERIFY(findControl<widgets::ListBox>(*s.form, "ListeD")->isHidden());
        QVERIFY(errors_.isEmpty());
    }

    void noAlbumsGivesAnEmptyList() {
        const Station s = start(nullptr);
        QVERIFY(findControl<widgets::ListBox>(*s.form, "ListeTitres")->items().isEmpty());
        QVERIFY(findControl<widgets::ListBox>(*s.form, "ListeD")->items().isEmpty());
        // The start-up goes on to the sound commands even with nothing to list.
        QCOMPARE(s.commands->value(0), QStringLiteral("Init"));
    }
};

int main(int argc, char* argv[]) {
    // Qt wants this attribute set before the application object exists, so these two calls come
    // first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestContentFolder test;
    // qExec() returns the number of failed tests, so the exit code is 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contentfolder.moc"
