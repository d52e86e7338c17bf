// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/cli/ExportCommand.h"

#include "atelier/cli/LessonInput.h"
#include "atelier/course/CourseFolder.h"
#include "check/Report.h"
#include "content/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace atelier {
namespace {

// Runs the workshop without its window, turning command-line arguments into a written course and
// an exit code. The arguments are parsed into one set of options. An existing course is then
// opened or a blank one started, each recording becomes a lesson in that course in memory, and the
// title and other settings given are laid over it. Only then is the course exported, and the
// folder on disk is checked for the final report. Any error found before the export ends the run
// with code 2 before the folder is written to.
struct Options {
    QString folder;
    // Optional so that an option not given differs from one given empty: without --title an opened
    // course keeps its title, while "--title=" sets an empty one.
    std::optional<QString> title;
    std::optional<QString> heading;
    std::optional<QString> authors;
    media::Mp3Choice mp3;
    bool noTools = false;
    bool help = false;
    bool version = false;
    QStringList inputs;
    QString error; // a usage error, in French
};

// Serves both the help and the error for an unknown rate, so the two list the same rates that
// parse() accepts.
QString bitrates() {
    QStringList list;
    for (int rate : media::offeredBitrates())
        list += QString::number(rate);
    return list.join(QStringLiteral(", "));
}

// Reads the arguments from left to right and stops at the first error, so the message returned is
// about the earliest mistake. A repeated option keeps its last value. The files and folders named
// are not opened here.
Options parse(const QStringList& arguments) {
    Options o;
    bool exportGiven = false;
    bool optionsOver = false;
    for (qsizetype i = 0; i < arguments.size() && o.error.isEmpty(); ++i) {
        QString a = arguments[i];
        // A lone "-" and an empty argument count as inputs, as does everything after "--", which
        // lets a recording's name begin with a dash.
        if (optionsOver || !a.startsWith(u'-') || a == QLatin1String("-")) {
            o.inputs += a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsOver = true;
            continue;
        }
        // "--title=T" as well as "--title T".
        std::optional<QString> inlineValue;
        // Cuts at the first equals sign only: "--title=A=B" gives the name "--title" and the value
        // "A=B". Short options are not cut, so "-h=x" ends as an unknown option.
        if (const qsizetype eq = a.indexOf(u'='); a.startsWith(QLatin1String("--")) && eq > 0) {
            inlineValue = a.mid(eq + 1);
            a.truncate(eq);
        }
        // Must be called once at most per option: without an inline value it moves the loop's own
        // index on, so that the value is not read again as an input. The next argument is taken
        // even when it begins with a dash.
        const auto value = [&]() -> QString {
            if (inlineValue) return *inlineValue;
            if (i + 1 < arguments.size()) return arguments[++i];
            o.error = QStringLiteral("l'option « %1 » attend une valeur").arg(a);
            return {};
        };
        // Sets its target even when it reports an error, so callers must look at the error before
        // the flags.
        const auto flag = [&](bool& target) {
            if (inlineValue)
                o.error = QStringLiteral("l'option « %1 » ne prend pas de valeur").arg(a);
            target = true;
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            flag(o.help);
        } else if (a == QLatin1String("--version")) {
            flag(o.version);
        } else if (a == QLatin1String("--export")) {
            o.folder = value();
            exportGiven = true;
        } else if (a == QLatin1String("--title")) {
            o.title = value();
        } else if (a == QLatin1String("--heading")) {
            o.heading = value();
        } else if (a == QLatin1String("--authors")) {
            o.authors = value();
        } else if (a == QLatin1String("--bitrate")) {
            const QString text = value();
            bool ok = false;
            o.mp3.bitrateKbps = text.toInt(&ok);
            const auto& offered = media::offeredBitrates();
            // The error is tested first so that a missing value keeps its own message: a final
            // "--bitrate" yields an empty text, which would otherwise be reported as an unknown
            // rate.
            if (o.error.isEmpty() && (!ok || std::find(offered.begin(), offered.end(),
                                                       o.mp3.bitrateKbps) == offered.end()))
                o.error = QStringLiteral("débit « %1 » inconnu : choisissez parmi %2 (kbit/s)")
                              .arg(text, bitrates());
        } else if (a == QLatin1String("--stereo")) {
            // The option says the opposite of the stored setting, hence the local: flag() makes it
            // true and mono becomes false.
            bool stereo = false;
            flag(stereo);
            o.mp3.mono = !stereo;
        } else if (a == QLatin1String("--no-tools")) {
            flag(o.noTools);
        } else {
            o.error = QStringLiteral("option inconnue « %1 »").arg(a);
        }
    }
    // Help and version need no folder, so they skip the checks below; an earlier error also
    // returns here before those checks could replace its message.
    if (!o.error.isEmpty() || o.help || o.version) return o;
    // Inputs may be missing when the folder already exists: "--export DOSSIER --title T" can then
    // write a course again with just its title changed.
    if (!exportGiven)
        o.error = QStringLiteral("indiquez le dossier du cours : --export DOSSIER");
    else if (o.folder.trimmed().isEmpty())
        o.error = QStringLiteral("le dossier du cours (--export) est vide");
    else if (o.inputs.isEmpty() && !QFileInfo(o.folder).isDir())
        o.error =
            QStringLiteral("indiquez au moins un enregistrement ou un dossier d'enregistrements");
    return o;
}

// The exit codes described at the end are those runExportCommand() returns, and the option names
// those parse() compares; a change to either has to be made here too.
QString helpText() {
    return QStringLiteral(
               "Utilisation : vellacor-atelier [DOSSIER_DU_COURS | FICHIERS_OU_DOSSIERS...]\n"
               "              vellacor-atelier --export DOSSIER [OPTION]... "
               "FICHIERS_OU_DOSSIERS...\n"
               "L'atelier du professeur : il fait un cours pour la station d'écoute Vellacor à\n"
               "partir de vos enregistrements et de vos textes. Sans --export, il ouvre sa\n"
               "fenêtre, sur le DOSSIER_DU_COURS ou avec les enregistrements donnés.\n"
               "\n"
               "      --export DOSSIER   écrire le cours dans DOSSIER, créé s'il n'existe pas ;\n"
               "                           un cours déjà là est ouvert et les leçons données\n"
               "                           lui sont ajoutées (une leçon du même titre est\n"
               "                           remplacée)\n"
               "      --title TITRE      le titre de la fenêtre de la station\n"
               "      --heading TITRE    le titre de la liste des leçons\n"
               "                           (par défaut « Choisis une leçon »)\n"
               "      --authors ADRESSE  l'adresse électronique des auteurs\n"
               "                           (le bouton « Ecrire aux auteurs »)\n"
               "      --bitrate DÉBIT    le débit des MP3 faits à partir d'autres formats, en\n"
               "                           kbit/s : %1 (par défaut 64)\n"
               "      --stereo           des MP3 en stéréo (par défaut en mono, assez pour la "
               "voix)\n"
               "      --no-tools         la station sans les outils de l'élève\n"
               "  -h, --help             afficher cette aide et quitter\n"
               "      --version          afficher la version et quitter\n"
               "\n"
               "Chaque enregistrement (MP3, WAV, FLAC, Ogg, Opus, M4A ou AAC), ou chaque\n"
               "enregistrement d'un dossier donné, devient une leçon. Son titre est celui que\n"
               "porte le fichier, sinon le nom du fichier. Un fichier texte du même nom à côté\n"
               "(« Leçon 1.txt » pour « Leçon 1.wav ») donne le texte de la leçon : une phrase\n"
               "par ligne, « Nom: phrase » pour dire qui parle ; chaque ligne est placée dans\n"
               "l'enregistrement. Sans texte, les phrases sont trouvées aux pauses de la voix\n"
               "(« Phrase 1 », « Phrase 2 »...). Les MP3 sont copiés tels quels, les autres\n"
               "formats convertis en MP3. Le cours écrit est ensuite vérifié comme le fait\n"
               "« vellacor --check ».\n"
               "\n"
               "Code de sortie :\n"
               "  0  le cours est écrit, sans erreur\n"
               "  1  le cours est écrit, mais la vérification y trouve au moins une erreur\n"
               "  2  erreur d'utilisation, enregistrement ou texte refusé, ou cours impossible à\n"
               "     écrire (le cours n'est alors pas modifié)\n")
        .arg(bitrates());
}

int usage(QTextStream& err, const QString& error) {
    err << QStringLiteral("vellacor-atelier : %1\nEssayez « vellacor-atelier --help » pour plus "
                          "d'informations.\n")
               .arg(error);
    return 2;
}

// Promises that the course is untouched, so it may be used only before exportCourse() is called.
int refuse(QTextStream& err, const QString& error) {
    err << QStringLiteral("vellacor-atelier : %1\nLe cours n'a pas été modifié.\n").arg(error);
    return 2;
}

// Whether the folder holds a course to open: a settings file or an album.
bool holdsCourse(const QString& folder) {
    // A folder that does not exist yet holds no course; the export then starts from a blank one.
    if (!QFileInfo(folder).isDir()) return false;
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + u'/';
    // Any subfolder that is not hidden counts as an album, whatever it contains. A folder with
    // nothing but loose files and no settings file does not.
    return content::isFile(content::resolve(base, QStringLiteral("lurn.ini"))) ||
           !QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

} // namespace

// Expects the arguments without the program's name, and needs no application object, since the
// answer decides which kind is created. Nothing is validated here: other options alone, such as
// "--title T", give false.
bool isCommandLineWork(const QStringList& arguments) {
    for (const QString& a : arguments) {
        if (a == QLatin1String("--")) return false;
        const QString name = a.startsWith(QLatin1String("--")) ? a.section(u'=', 0, 0) : a;
        if (name == QLatin1String("--export") || name == QLatin1String("--help") ||
            name == QLatin1String("-h") || name == QLatin1String("--version"))
            return true;
    }
    return false;
}

int runExportCommand(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runExportCommand(arguments, out, err);
}

int runExportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const Options options = parse(arguments);
    // Comes before help and version because "--help=x" sets both the flag and an error, and must
    // end with code 2.
    if (!options.error.isEmpty()) return usage(err, options.error);
    if (options.help) {
        out << helpText();
        return 0;
    }
    if (options.version) {
        out << QStringLiteral("vellacor-atelier (Vellacor) %1\n")
                   .arg(QStringLiteral(VELLACOR_VERSION));
        return 0;
    }
    // A path that does not exist passes, since the export may create the folder; only something
    // there that is not a folder is refused.
    if (QFileInfo(options.folder).exists() && !QFileInfo(options.folder).isDir())
        return usage(err, QStringLiteral("« %1 » n'est pas un dossier")
                              .arg(content::displayName(QFileInfo(options.folder).fileName())));

    // Everything is read and timed before anything is written.
    Course course;
    if (holdsCourse(options.folder)) {
        OpenResult opened = openCourse(options.folder);
        // Stops here rather than going on with a blank course, which would then be exported over
        // the one that could not be opened.
        if (!opened.ok()) return refuse(err, opened.error);
        course = std::move(opened.course);
        out << QStringLiteral("Cours ouvert : %1 leçon(s)\n").arg(course.lessons.size());
    }
    const cli::Inputs inputs = cli::collectInputs(options.inputs);
    if (!inputs.error.isEmpty()) return refuse(err, inputs.error);
    for (const QString& file : inputs.files) {
        cli::LessonMade made = cli::makeLesson(file);
        // One refused recording abandons the whole run, including lessons already announced, which
        // exist only in memory so far.
        if (!made.error.isEmpty()) return refuse(err, made.error);
        // Titles must match exactly, case included. Lessons added earlier in this loop are
        // searched too, so of two recordings with the same title the second replaces the first.
        // The search is done afresh each time, as adding a lesson may invalidate older iterators.
        const auto same =
            std::find_if(course.lessons.begin(), course.lessons.end(),
                         [&](const Lesson& l) { return l.title == made.lesson.title; });
        const QString from = made.textFile.isEmpty()
                                 ? QStringLiteral("aux pauses, sans texte")
                                 : QStringLiteral("d'après le texte « %1 »").arg(made.textFile);
        // Printed before the lesson is moved into the course, while its title and lines can still
        // be read.
        out << QStringLiteral("Leçon « %1 » : %2 phrase(s) placée(s) %3%4\n")
                   .arg(made.lesson.title)
                   .arg(made.lesson.lines.size())
                   .arg(from, same == course.lessons.end() ? QString()
                                                           : QStringLiteral(" ; elle remplace la "
                                                                            "leçon du même titre"));
        if (same == course.lessons.end()) {
            course.lessons.push_back(std::move(made.lesson));
        } else {
            // The new recording and text in the old lesson's folder, with
            // its picture and vocabulary.
            made.lesson.folder = same->folder;
            made.lesson.picture = same->picture;
            made.lesson.vocabulary = std::move(same->vocabulary);
            *same = std::move(made.lesson);
        }
    }
    // Applied after the course is opened, so that the options win over what it held; those not
    // given leave its values alone.
    if (options.title) course.title = *options.title;
    if (options.heading) course.listHeading = *options.heading;
    if (options.authors) course.authors = *options.authors;
    if (options.noTools) course.learnerTools = false;

    const ExportResult exported = exportCourse(course, options.folder, options.mp3);
    // Does not go through refuse(): the export has been attempted by now, so the message leaves
    // out the promise that nothing changed.
    if (!exported.ok()) {
        err << QStringLiteral("vellacor-atelier : %1\n").arg(exported.error);
        return 2;
    }
    out << QStringLiteral("Cours écrit : %1 fichier(s) écrit(s), %2 inchangé(s), %3 retiré(s)\n\n")
               .arg(exported.written.size())
               .arg(exported.unchanged.size())
               .arg(exported.removed.size());
    const QString base = QDir::cleanPath(QFileInfo(options.folder).absoluteFilePath()) + u'/';
    // Checks the files in the folder rather than the course in memory, so what was already there
    // is judged along with what was just written.
    const check::Report report = check::checkFolder(base);
    out << check::textReport(report);
    out.flush();
    // Code 1 still means that the course was written; only the check found errors.
    return report.ok() ? 0 : 1;
}

} // namespace atelier
