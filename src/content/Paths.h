// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// Paths into a content folder made for Windows, read on a case-sensitive file
// system. Paths are QStrings whose characters come from the file system's
// bytes through fromNativeName, so that names that are not UTF-8 survive.
namespace content {

// base (the content folder, ending in '/') followed by name, with backslashes
// in name taken as separators and each component that does not exist as
// written replaced by an entry of its folder that matches it ignoring letter
// case (the first such entry in byte order). A component is also matched
// through displayName, so a Windows-1252 text finds a folder named in
// Windows-1252 bytes. From the first component that matches nothing on, the
// rest stays as written. An empty name gives base.
QString resolve(const QString& base, const QString& name);

// True for a regular file or a symbolic link to one.
bool isFile(const QString& path);

// True when path names a regular file inside folder once both are resolved
// (".." and symbolic links followed): a link that leads out of the folder is
// outside it. Folders, named pipes and devices are never inside.
bool isFileInside(const QString& path, const QString& folder);

// True when path names a folder that is folder itself or inside it, once
// both are resolved.
bool isFolderInside(const QString& path, const QString& folder);

// True when an entry of that name exists (a dangling link included).
bool exists(const QString& path);

// Whole content of a regular file (or a link to one) of at most maxSize
// bytes, opened through its native name (QFile would lose bytes that are not
// UTF-8). Empty optional when missing, not a file, larger, or unreadable.
std::optional<QByteArray> readFile(const QString& path, qint64 maxSize);

// The current directory with a '/' appended: the content folder.
QString currentFolder();

// Lossless conversion between file names (bytes) and QString: valid UTF-8
// decodes normally; each byte of an invalid sequence becomes the lone
// surrogate U+DC00 + byte, which nativeName turns back into that byte.
QByteArray nativeName(const QString& path);
QString fromNativeName(const QByteArray& bytes);

// A name for showing: escaped bytes become their Windows-1252 characters.
QString displayName(const QString& name);

// file:// URL of a path, its native bytes percent-encoded.
QUrl fileUrl(const QString& path);

// True when a page name starts with a URL scheme of two or more characters
// (http:, file:, mailto:), so that a drive letter ("D:\...") is not taken
// for one: such a name is an address, not a path of the folder.
bool hasUrlScheme(const QString& text);

} // namespace content
