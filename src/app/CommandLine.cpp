// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CommandLine.h"

#include "check/Report.h"
#include "content/Catalogue.h"
#include "content/FileSystem.h"
#include "content/Paths.h"
#include "ui/ErrorBox.h"
#include "ui/PupilMessage.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace app {
namespace {

// Writes by length, so a zero byte would not cut the output short, and flushes at once so that
// text sent to stdout and stderr keeps its order.
void print(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

void print(std::FILE* stream, const QString& text) {
    print(stream, text.toUtf8());
}

// Starts from fresh Options, so no folder or flag read so far survives beside the error. The
// caller prints the text with usageErrorText.
Options usageError(const QString& error) {
    Options options;
    options.mode = Options::Mode::UsageError;
    options.error = error;
    return options;
}

// The desktop's folder dialog, starting where removable media appear.
QString chooseFolder() {
    const QString media = QStringLiteral("/media");
    const QString start = QDir(media).exists() ? media : QDir::homePath();
    // Gives an empty string when cancelled, which enterStationFolder takes as the wish to quit.
    // There is no parent because the main window does not exist yet.
    return QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Choisis le dossier du cours"),
                                             start);
}

} // namespace

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    // Starts at 0 to keep the program's name, which parseCommandLine expects and skips.
    for (int i = 0; i < argc; ++i)
        arguments << content::fromNativeName(QByteArray(argv[i]));
    return arguments;
}

// First gathers every argument, then decides, so the order of options does not matter. Help wins
// over version, and both win over any error: "--bogus --help" shows the help.
Options parseCommandLine(const QStringList& arguments) {
    bool help = false, version = false, check = false, json = false, choose = false;
    QStringList folders;
    // The first unknown option, the one the message names. It starts with a dash, so empty can
    // stand for none.
    QString unknown;
    bool optionsEnd = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Tested before the options, so after "--" everything is a folder: "-- --check" gives the
        // folder "--check". A lone "-" is a folder name too.
        if (optionsEnd || a == QLatin1String("-") || !a.startsWith(u'-'))
            folders << a;
        else if (a == QLatin1String("--"))
            optionsEnd = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            help = true;
        else if (a == QLatin1String("--version"))
            version = true;
        else if (a == QLatin1String("--check"))
            check = true;
        else if (a == QLatin1String("--json"))
            json = true;
        else if (a == QLatin1String("--choose-folder"))
            choose = true;
        else if (unknown.isEmpty())
            unknown = a;
    }
    Options options;
    if (help) {
        options.mode = Options::Mode::Help;
        return options;
    }
    if (version) {
        options.mode = Options::Mode::Version;
        return options;
    }
    // From here the first failing test picks the message: an unknown option is reported before a
    // second folder or a wrong combination.
    if (!unknown.isEmpty())
        return usageError(QStringLiteral("option inconnue « %1 »").arg(unknown));
    if (folders.size() > 1)
        return usageError(QStringLiteral("un seul dossier à la fois (reçu : « %1 »)")
                              .arg(folders.join(QStringLiteral(" », « "))));
    if (json && !check) return usageError(QStringLiteral("--json ne s'emploie qu'avec --check"));
    if (choose && check)
        return usageError(QStringLiteral("--choose-folder et --check ne vont pas ensemble"));
    // A folder given (a menu entry's "%f" opened on one) leaves nothing to choose.
    options.mode = check                         ? Options::Mode::Check
                   : choose && folders.isEmpty() ? Options::Mode::ChooseFolder
                                                 : Options::Mode::Station;
    options.json = json;
    // Left unset, folder means staying in the current one; runCheck and enterStationFolder then
    // change nothing.
    if (!folders.isEmpty()) options.folder = folders.first();
    return options;
}

QString helpText() {
    // The exit codes listed here repeat kExitOk, kExitProblems and kExitUsage, and have to change
    // along with them.
    return QStringLiteral(
        "Utilisation : vellacor [OPTION]... [DOSSIER]\n"
        "Poste d'écoute en plein écran pour apprendre l'anglais. Démarre sur le DOSSIER\n"
        "du cours (par défaut le dossier courant), exactement comme s'il avait été\n"
        "lancé depuis ce dossier.\n"
        "\n"
        "      --choose-folder  choisir le dossier du cours dans une fenêtre, puis\n"
        "                         démarrer dessus ; suivi d'un DOSSIER : démarrer\n"
        "                         sur ce dossier, sans fenêtre de choix\n"
        "      --check          sans fenêtre : dire ce que la station fera du dossier\n"
        "                         (réglages, images, pages, albums, problèmes)\n"
        "      --json           avec --check : le rapport en JSON, pour les scripts\n"
        "  -h, --help           afficher cette aide et quitter\n"
        "      --version        afficher la version et quitter\n"
        "\n"
        "Code de sortie :\n"
        "  0  tout va bien (avec --check : rien ne montrera d'erreur, chaque album se lit)\n"
        "  1  avec --check : au moins une erreur que la station montrerait\n"
        "  2  erreur d'utilisation, ou dossier introuvable\n"
        "\n"
        "Le guide « Making a course folder » décrit le dossier du cours et lurn.ini.\n");
}

QString versionText() {
    // VELLACOR_VERSION must be defined by the build as a string literal, since QStringLiteral
    // accepts nothing else.
    return QStringLiteral("vellacor (Vellacor) %1\n").arg(QStringLiteral(VELLACOR_VERSION));
}

QString usageErrorText(const Options& options) {
    return QStringLiteral("vellacor : %1\nEssayez « vellacor --help » pour plus d'informations.\n")
        .arg(options.error);
}

QString enterFolder(const QString& folder) {
    // Only messages use this form of the name; the system call below gets the native one, which
    // undoes the conversion made in argumentsOf.
    const QString shown = content::displayName(folder);
    // Failed leaves the switch for the general message at the end, so an empty result comes from
    // Entered alone.
    switch (content::fs::changeDirectory(content::nativeName(folder))) {
    case content::fs::Enter::Entered:
        return {};
    case content::fs::Enter::Missing:
        return QStringLiteral("Le dossier « %1 » n'existe pas").arg(shown);
    case content::fs::Enter::NotFolder:
        return QStringLiteral("« %1 » n'est pas un dossier").arg(shown);
    case content::fs::Enter::Denied:
        return QStringLiteral("Le dossier « %1 » ne peut pas être ouvert (droits)").arg(shown);
    case content::fs::Enter::Failed:
        break;
    }
    return QStringLiteral("Le dossier « %1 » ne peut pas être ouvert").arg(shown);
}

int runCheck(const Options& options) {
    // The folder is entered first because the check reads the current one. This changes the
    // current folder of the whole process.
    if (options.folder) {
        if (const QString failure = enterFolder(*options.folder); !failure.isEmpty()) {
            // Goes to stderr, so stdout carries nothing but the report and scripts can parse the
            // JSON. The status differs from the one for problems found inside a folder.
            print(stderr, QStringLiteral("vellacor : %1\n").arg(failure));
            return kExitUsage;
        }
    }
    const check::Report report = check::checkFolder(content::currentFolder());
    if (options.json)
        print(stdout, check::jsonReport(report));
    else
        print(stdout, check::textReport(report));
    return report.ok() ? kExitOk : kExitProblems;
}

FolderDialogs desktopFolderDialogs() {
    return {chooseFolder, [] {
                QMessageBox box(QMessageBox::Warning, QString::fromUtf16(ui::kApplicationTitle),
                                ui::pupilMessage(ui::Trouble::FolderEmpty).text);
                QPushButton* again = box.addButton(QStringLiteral("Choisir un autre dossier"),
                                                   QMessageBox::AcceptRole);
                box.addButton(QStringLiteral("Ouvrir quand même"), QMessageBox::RejectRole);
                // Enter chooses again. Escape acts as the only button with the reject role, so it
                // opens the folder all the same.
                box.setDefaultButton(again);
                box.exec();
                return box.clickedButton() == again;
            }};
}

// No value means the station may start; a value is the status to exit with.
std::optional<int> enterStationFolder(const Options& options, const FolderDialogs& dialogs) {
    const bool choosing = options.mode == Options::Mode::ChooseFolder;
    // Only a folder picked in the dialog can bring a second round. The closing test stops at its
    // first true part: a folder from the command line is not scanned, and one with lessons asks
    // nothing.
    for (;;) {
        std::optional<QString> folder = options.folder;
        if (choosing) {
            folder = dialogs.choose();
            // Cancelling ends the program on later rounds too, even though an earlier choice has
            // already become the current folder.
            if (folder->isEmpty()) return kExitOk;
        }
        if (!folder) return std::nullopt;
        // A folder that cannot be entered ends the start, also when it was chosen in the dialog;
        // the dialog does not reopen.
        if (const QString failure = enterFolder(*folder); !failure.isEmpty()) {
            print(stderr, QStringLiteral("vellacor : %1\n").arg(failure));
            ui::showPupilMessage(ui::pupilMessage(ui::Trouble::FolderMissing, failure));
            return kExitUsage;
        }
        // The stick instead of the course folder on it: said before the
        // station opens empty, with the choice to choose again.
        if (!choosing || !content::scanCatalogue(content::currentFolder()).empty() ||
            !dialogs.chooseAgain())
            return std::nullopt;
    }
}

} // namespace app
