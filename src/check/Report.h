// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the station will make of a content folder, as `vellacor --check`
// prints it. Paths in the report are relative to the content folder and
// readable (names that are not UTF-8 shown in Windows-1252).
namespace check {

enum class Severity {
    Error,   // the pupil would meet an error box, a title that does not play, a missing page
    Warning, // the station goes on, but probably not as the author meant
};

struct Problem {
    Severity severity;
    QString code;    // stable, for scripts: "missing-page", "bad-picture", ...
    QString where;   // the key or the path concerned
    QString message; // French, for the teacher
};

// One key of the settings file, in the order the station reads them.
struct KeyReport {
    QString section;
    QString key;
    QString value;
    bool fromFile = false; // else the default
    QString effect;        // French: what the station does with it
};

// A picture or page that a key names.
struct NamedFile {
    QString key;
    QString kind;              // "picture" or "page"
    QString name;              // as written in the settings file
    QString path;              // what it resolves to; empty for a web address
    std::optional<bool> found; // empty: a web address, not looked at
    QString format;            // a picture's format ("BMP", "PNG", ...)
};

struct AlbumReport {
    QString folder;
    QString title;
    QString sound; // the real MP3 file
    QString page;  // empty: none
    bool plays = false;
    QString playError;      // why it does not play, French
    qint64 durationMs = -1; // -1: unknown
    bool durationExact = false;
    int sentences = -1;    // -1: none could be found
    QString sentencesFrom; // the WebVTT file, or "pauses"
    // With a WebVTT file and a page: how many of the cues' ids have an element
    // in the page (0: the page does not follow the voice); -1: not looked at.
    int pageCues = -1;
    QStringList ignored; // other sound files of the folder
};

struct IgnoredSound {
    QString path;
    QString reason; // "second-mp3", "not-mp3", "hidden", "outside-album"
};

struct SkippedFolder {
    QString folder;
    QString reason; // "name", "no-mp3", "unreadable"
};

struct Report {
    QString folder;       // the content folder, ending in '/'
    QString settingsFile; // its real name; empty: no settings file
    bool settingsReadable = false;
    std::vector<KeyReport> keys;
    QString title; // the window's title as shown
    std::vector<NamedFile> files;
    std::vector<AlbumReport> albums;
    std::vector<SkippedFolder> skipped;
    std::vector<IgnoredSound> ignored;
    std::vector<Problem> problems;

    int errors() const;
    int warnings() const;
    bool ok() const { return errors() == 0; }
};

// Examines the content folder `base` (ending in '/') as the station's start-up
// would, and the albums' sound files as its player would.
Report checkFolder(const QString& base);

// The report for a teacher: plain French text.
QString textReport(const Report& report);
// The report for scripts: JSON, the shape written in docs/content-folder.md.
QByteArray jsonReport(const Report& report);

} // namespace check
