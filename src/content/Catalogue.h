// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace content {

struct Album {
    QString folder;    // the folder's name, as fromNativeName gives it
    QString title;     // for display: the sound's name without ".mp3"
    QString soundPath; // base + folder + "/" + the sound's real name
    QString page;      // base + folder + "/" + "index.htm" in any letter case; empty: none
};

// The albums of a content folder (base ends in '/'), in ascending byte order
// of their folder names. An album is a sub-folder (or a symbolic link to one)
// whose name begins with neither "." nor "_" and that holds an MP3 file: a
// regular file (or a link to one) whose name ends in ".mp3" in any letter
// case and does not begin with "." (hidden). Its sound is the first MP3 file
// with ASCII letters compared as small letters, then by bytes. A folder that
// cannot be listed is left out. A base that cannot be listed gives none.
// Its page is its file (or link to one) named "index.htm", in that letter case
// when there is one, else the first in byte order that matches it ignoring case.
std::vector<Album> scanCatalogue(const QString& base);

// What a file's name (its bytes on disk) is to the catalogue: an MP3 file
// (ending in ".mp3" in any letter case, something before the dot), a hidden
// one (the same, beginning with "."), or no sound at all. The one rule of the
// station and the course check.
enum class Mp3Name { No, Mp3, Hidden };
Mp3Name mp3Name(const QByteArray& name);

// A sub-folder of a content folder and what the catalogue makes of it.
struct FolderScan {
    enum class Verdict { Album, SkippedByName, NoSound, Unreadable };
    QString folder; // the folder's name, as fromNativeName gives it
    Verdict verdict = Verdict::NoSound;
    QString sound;     // Album: the real name of its sound file
    QString page;      // the real name of its page; empty: none
    QStringList files; // its files (links to files included) in byte order;
                       // empty when skipped by name or unreadable
};

// Every sub-folder of base (or link to one), in ascending byte order of the
// names, with the verdict of scanCatalogue's rules: its albums are this list's
// Album entries. Empty when base cannot be listed.
std::vector<FolderScan> scanFolders(const QString& base);

} // namespace content
