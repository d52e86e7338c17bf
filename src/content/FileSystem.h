// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

// The few file system calls of this module, on native (byte) names. The only
// place that knows the platform's file API.
namespace content::fs {

enum class Kind { Folder, File, Other };

struct DirEntry {
    QByteArray name;
    Kind kind; // symbolic links followed; a dangling one is Other
};

// True when an entry of that name exists (a dangling link included).
bool exists(const QByteArray& path);

// Kind of what path names, symbolic links followed; Other when missing.
Kind kindOf(const QByteArray& path);

// Entry names of a folder, "." and ".." left out, in the order the system
// gives them. With kinds=false every kind is Other (no extra system calls).
// Empty optional when the folder cannot be opened.
std::optional<std::vector<DirEntry>> list(const QByteArray& folder, bool kinds);

// Whole content of a regular file of at most maxSize bytes; empty optional
// when it is missing, not a regular file, larger, or cannot be read.
std::optional<QByteArray> readSmallFile(const QByteArray& path, qint64 maxSize);

// The absolute path of what path names, with ".", ".." and symbolic links
// resolved; empty optional when it does not exist.
std::optional<QByteArray> realPath(const QByteArray& path);

// The process's current directory.
QByteArray currentDirectory();

// Makes path the current directory, or says why it cannot.
enum class Enter { Entered, Missing, NotFolder, Denied, Failed };
Enter changeDirectory(const QByteArray& path);

} // namespace content::fs
