// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CommandLine.h"
#include "content/Paths.h"
#include "ui/ErrorBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using Mode = app::Options::Mode;

namespace {
// Each item is read as UTF-8, so accented literals survive. An empty list and a list holding one
// empty string stay distinct: args({}) gives no argument, args({""}) gives one.
QStringList args(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}
} // namespace
// Lets a QVariant hold a Mode, which the "mode" column and its QFETCH rely on. The macro
// specializes a Qt template, so it has to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(Mode)

class TestCommandLine : public QObject {
    Q_OBJECT

    QString startFolder_;

private Q_SLOTS:
    // The working directory belongs to the whole process, so it is noted once here, before the
    // first test. Tests also compare against it to see that a failed call did not move.
    void initTestCase() { startFolder_ = QDir::currentPath(); }
    // Qt Test calls this after each test function and after each data row. Without it, a row that
    // entered its temporary folder would leave the next one starting in a folder already deleted.
    void cleanup() { QDir::setCurrent(startFolder_); }

    // The values of a row are streamed in the order of the addColumn calls, and each must have
    // exactly the type of its column.
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("folder"); // "-": none
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("error"); // a part of it
        QTest::newRow("nothing") << args({}) << Mode::Station << "-" << false << "";
        QTest::newRow("a folder") << args({"/media/cdrom"}) << Mode::Station << "/media/cdrom"
                                  << false << "";
        // After "--" an argument that looks like an option is a folder name, so the mode stays
        // Station and does not become Check.
        QTest::newRow("a folder after --")
            << args({"--", "--check"}) << Mode::Station << "--check" << false << "";
        // An empty name is still a folder given: the optional holds "" here, where the first row
        // expects it to hold nothing.
        QTest::newRow("an empty folder name") << args({""}) << Mode::Station << "" << false << "";
        QTest::newRow("choose") << args({"--choose-folder"}) << Mode::ChooseFolder << "-" << false
                                << "";
        QTest::newRow("check here") << args({"--check"}) << Mode::Check << "-" << false << "";
        // The folder may stand between options, and --json may come before the --check it depends
        // on.
        QTest::newRow("check a folder in JSON")
            << args({"--json", "cours", "--check"}) << Mode::Check << "cours" << true << "";
        QTest::newRow("help") << args({"--help"}) << Mode::Help << "-" << false << "";
        QTest::newRow("-h") << args({"-h"}) << Mode::Help << "-" << false << "";
        // The help request comes second, yet it must win over the unknown option before it, so an
        // error cannot be returned at the first bad argument.
        QTest::newRow("help wins")
            << args({"--bogus", "--help"}) << Mode::Help << "-" << false << "";
        QTest::newRow("version") << args({"--version", "a"}) << Mode::Version << "-" << false << "";
        QTest::newRow("unknown option")
            << args({"--chek"}) << Mode::UsageError << "-" << false << "« --chek »";
        QTest::newRow("two folders")
            << args({"a", "b"}) << Mode::UsageError << "-" << false << "un seul dossier";
        // A usage error carries no half-read result: --json was given, yet the json field is
        // expected to be false, just as the row above expects no folder.
        QTest::newRow("json alone")
            << args({"--json"}) << Mode::UsageError << "-" << false << "--json";
        QTest::newRow("choose and check") << args({"--choose-folder", "--check"})
                                          << Mode::UsageError << "-" << false << "ensemble";
        // With a folder on the command line there is nothing left to choose, so the mode falls
        // back to Station and the folder is kept.
        QTest::newRow("choose, given a folder")
            << args({"--choose-folder", "a"}) << Mode::Station << "a" << false << "";
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(Mode, mode);
        QFETCH(QString, folder);
        QFETCH(bool, json);
        QFETCH(QString, error);
        // parseCommandLine takes the whole argument list with the program name first, so the name
        // is put before the arguments of the row.
        const app::Options o =
            app::parseCommandLine(QStringList{QStringLiteral("vellacor")} + arguments);
        QCOMPARE(o.mode, mode);
        // "-" stands for an unset optional, which keeps it apart from an empty name. No row can
        // therefore use a folder really called "-".
        QCOMPARE(o.folder.value_or(QStringLiteral("-")), folder);
        QCOMPARE(o.json, json);
        // Every string contains the empty one, so rows without an expected error pass this check
        // whatever the message is; for them the mode is what counts.
        QVERIFY2(o.error.contains(error), qPrintable(o.error));
        if (mode == Mode::UsageError)
            QVERIFY(app::usageErrorText(o).contains(QStringLiteral("vellacor --help")));
    }

    void nonUtf8FolderNamesSurvive() {
        char program[] = "vellacor";
        // The first escape ends at the "t", which is no hexadecimal digit, so the name is nine
        // bytes long. A lone E9 followed by "t" is not valid UTF-8.
        char folder[] = "Cours \xE9t\xE9"; // Windows-1252 bytes
        char* argv[] = {program, folder};
        const app::Options o = app::parseCommandLine(app::argumentsOf(2, argv));
        // The comparison is made on bytes: an ordinary UTF-8 decoding would put replacement
        // characters for both E9 bytes, and the folder could no longer be opened by its name.
        QCOMPARE(content::nativeName(o.folder.value()), QByteArray(folder));
    }

    void helpAndVersion() {
        QVERIFY(app::helpText().startsWith(QStringLiteral("Utilisation : vellacor [OPTION]... "
                                                          "[DOSSIER]\n")));
        for (const char* option : {"--check", "--json", "--choose-folder", "--help", "--version"})
            QVERIFY2(app::helpText().contains(QLatin1String(option)), option);
        QCOMPARE(app::versionText(), QStringLiteral("vellacor (Vellacor) " VELLACOR_VERSION "\n"));
    }

    void enterFolder_data() {
        QTest::addColumn<QString>("name");  // in a fresh temporary folder
        QTest::addColumn<QString>("error"); // a part of it; empty: entered
        QTest::newRow("a folder") << "cours"
                                  << "";
        QTest::newRow("a folder with an accent") << "Écoute"
                                                 << "";
        QTest::newRow("missing") << "absent"
                                 << "n'existe pas";
        QTest::newRow("a file") << "lurn.ini"
                                << "n'est pas un dossier";
        // Nothing exists at this path either, but the cause is the file in the middle of it, so
        // the message expected differs from that of the "missing" row.
        QTest::newRow("under a file") << "lurn.ini/cours"
                                      << "n'est pas un dossier";
    }
    void enterFolder() {
        QFETCH(QString, name);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("cours"));
        QDir(dir.path()).mkdir(QStringLiteral("Écoute"));
        // Opening for writing creates the empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(dir.filePath(QStringLiteral("lurn.ini"))).open(QIODevice::WriteOnly);
        const QString path = dir.filePath(name);
        const QString failure = app::enterFolder(path);
        if (error.isEmpty()) {
            QCOMPARE(failure, QString());
            // An empty return means the folder was entered. currentFolder() ends with a slash,
            // which QDir::currentPath() does not, hence the one added here.
            QCOMPARE(content::currentFolder(), path + u'/');
        } else {
            QVERIFY2(failure.contains(error), qPrintable(failure));
            QVERIFY(failure.contains(path));
            // A refused folder must leave the working directory alone, since relative paths would
            // otherwise resolve somewhere else.
            QCOMPARE(QDir::currentPath(), startFolder_);
        }
    }

    // The station started with a folder runs in it; one it cannot enter is
    // reported in the error box, and the station does not start.
    void stationFolder() {
        QStringList shown;
        // Messages go into a list in place of the error box, so the test can count them and needs
        // nobody to close a window.
        ui::setErrorPresenter([&shown](const QString& text) { shown << text; });
        QTemporaryDir dir;
        app::Options o;
        o.folder = dir.path();
        // An empty optional means the station goes on to start; a number is the status to exit
        // with.
        QCOMPARE(app::enterStationFolder(o), std::optional<int>());
        QCOMPARE(content::currentFolder(), dir.path() + u'/');
        QVERIFY(shown.isEmpty());

        o.folder = dir.filePath(QStringLiteral("absent"));
        QCOMPARE(app::enterStationFolder(o), std::optional<int>(app::kExitUsage));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(QStringLiteral("n'existe pas")), qPrintable(shown.first()));

        // With no folder asked for, the call stays where the process already is: still in dir,
        // entered by the first call and not left by the failed second one.
        o.folder.reset();
        QCOMPARE(app::enterStationFolder(o), std::optional<int>());
        QCOMPARE(content::currentFolder(), dir.path() + u'/'); // unchanged
        // The presenter refers to the local list, so it is taken out before that list goes away.
        ui::setErrorPresenter({});
    }

    // --choose-folder on a folder with no lesson: said, and chosen again
    // until the pupil picks a course, cancels, or opens it all the same.
    void chooseAgainWhenNoLesson_data() {
        QTest::addColumn<QStringList>("chosen"); // folder names; "" cancels
        QTest::addColumn<QList<bool>>("again");  // the answers to "choose again"
        QTest::addColumn<int>("status");         // -1: the station starts
        QTest::addColumn<QString>("entered");
        QTest::addColumn<int>("asked");
        QTest::newRow("a course") << QStringList{u"course"_qs} << QList<bool>{} << -1
                                  << u"course"_qs << 0;
        QTest::newRow("the stick, then the course") << QStringList{u"stick"_qs, u"course"_qs}
                                                    << QList<bool>{true} << -1 << u"course"_qs << 1;
        QTest::newRow("the stick, opened all the same")
            << QStringList{u"stick"_qs} << QList<bool>{false} << -1 << u"stick"_qs << 1;
        // The stick is expected as the current folder even though the pupil cancels: the folder is
        // entered before the question is asked, and cancelling does not go back.
        QTest::newRow("the stick, then cancelled")
            << QStringList{u"stick"_qs, QString()} << QList<bool>{true} << int(app::kExitOk)
            << u"stick"_qs << 1;
        QTest::newRow("cancelled at once")
            << QStringList{QString()} << QList<bool>{} << int(app::kExitOk) << QString() << 0;
    }
    void chooseAgainWhenNoLesson() {
        QFETCH(QStringList, chosen);
        QFETCH(QList<bool>, again);
        QFETCH(int, status);
        QFETCH(QString, entered);
        QFETCH(int, asked);
        QTemporaryDir dir;
        // "course" has a lesson folder with an MP3 in it, "stick" only a folder without
        // recordings. The MP3 holds a single byte, and the "a course" row still expects no
        // question.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("course/01 One")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("stick/photos")));
        QFile mp3(dir.filePath(QStringLiteral("course/01 One/one.mp3")));
        QVERIFY(mp3.open(QIODevice::WriteOnly));
        mp3.write("x");
        mp3.close();
        const QString before = QDir::currentPath();
        int choices = 0;
        int questions = 0;
        app::FolderDialogs dialogs;
        dialogs.choose = [&] {
            // value() gives an empty name past the end of the list, so one call too many reads as
            // a cancel and ends the loop; the count compared below then shows it.
            const QString name = chosen.value(choices++);
            return name.isEmpty() ? QString() : dir.filePath(name);
        };
        dialogs.chooseAgain = [&] { return again.value(questions++); };
        app::Options o;
        o.mode = app::Options::Mode::ChooseFolder;
        const std::optional<int> result = app::enterStationFolder(o, dialogs);
        const QString now = content::currentFolder();
        // The folder is read and the old one restored before the comparisons, because a failing
        // QCOMPARE returns at once and dir is removed on the way out.
        QDir::setCurrent(before);
        QCOMPARE(result.value_or(-1), status);
        // Each prepared choice must be used, no more and no fewer, so stopping early fails as
        // surely as asking too often.
        QCOMPARE(choices, int(chosen.size()));
        QCOMPARE(questions, asked);
        if (!entered.isEmpty()) QCOMPARE(now, dir.filePath(entered) + u'/');
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
