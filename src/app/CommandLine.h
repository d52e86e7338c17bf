// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The station's command line: `vellacor [FOLDER]`, `--choose-folder [FOLDER]`,
// `--check [--json] [FOLDER]`, `--help`, `--version`.
namespace app {

struct Options {
    enum class Mode { Station, ChooseFolder, Check, Help, Version, UsageError };
    Mode mode = Mode::Station;
    std::optional<QString> folder; // none: the current folder
    bool json = false;
    QString error; // UsageError: what was wrong, in French
};

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1; // --check: the station would show an error
inline constexpr int kExitUsage = 2;    // a usage error, or a folder that cannot be entered

// The arguments as the program got them, names that are not UTF-8 kept.
QStringList argumentsOf(int argc, char* argv[]);
// arguments[0] is the program's name.
Options parseCommandLine(const QStringList& arguments);

QString helpText();
QString versionText();
// The usage error's message and the hint to --help, for stderr.
QString usageErrorText(const Options& options);

// Makes folder the current folder: empty when done, else why not (French).
QString enterFolder(const QString& folder);

// Runs --check on the current folder, or on options.folder; prints the report
// on stdout. The exit status. Needs a QCoreApplication, no display.
int runCheck(const Options& options);

// The station's folder before its window: for a folder given or chosen, the
// current folder becomes it. An exit status when the station must not start
// (the folder dialog cancelled: 0; a folder that cannot be entered: the
// message on stderr and in the error box, then 2). A chosen folder with no
// lesson in it is said, with the choice to choose again. Needs the
// QApplication.
struct FolderDialogs {
    // The folder dialog: the folder chosen, empty when cancelled.
    std::function<QString()> choose;
    // A chosen folder holds no lesson: true to choose again, false to open
    // it all the same.
    std::function<bool()> chooseAgain;
};
FolderDialogs desktopFolderDialogs();
std::optional<int> enterStationFolder(const Options& options,
                                      const FolderDialogs& dialogs = desktopFolderDialogs());

} // namespace app
