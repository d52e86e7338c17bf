// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/Paths.h"

#include "content/FileSystem.h"

#include <QRegularExpression>
#include <QStringList>

namespace content {
namespace {

// Finds files of a content folder whatever the letter case of the name asked for, and tells
// whether a path stays inside a folder. resolve rebuilds the path one component at a time, listing
// a folder only when the exact name is absent. It does not confine its result to base; that is
// decided by isFileInside and isFolderInside, which compare real paths. File system calls get the
// bytes from nativeName, never the QString itself.
bool sameIgnoringCase(const QString& entry, const QString& wanted) {
    return entry.compare(wanted, Qt::CaseInsensitive) == 0 ||
           displayName(entry).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The entry of folder that matches component ignoring letter case, the first
// in byte order when several do; empty when none does.
QByteArray matchInFolder(const QByteArray& folder, const QString& component) {
    const auto entries = fs::list(folder, false);
    if (!entries) return {};
    QByteArray best;
    for (const fs::DirEntry& e : *entries) {
        // Keeping the smallest name makes the choice independent of the listing order: for
        // "photo", "PHOTO" wins over "Photo" because "H" sorts before "h".
        if (!best.isEmpty() && e.name >= best) continue; // QByteArray compares unsigned bytes
        if (sameIgnoringCase(fromNativeName(e.name), component)) best = e.name;
    }
    return best;
}

} // namespace

QString resolve(const QString& base, const QString& name) {
    if (name.isEmpty()) return base;
    QString relative = name;
    relative.replace(u'\\', u'/');
    const QStringList parts = relative.split(u'/');

    QString out = base;
    // Both forms grow together, so every addition to one needs its counterpart in the other; the
    // lookups use the bytes.
    QByteArray native = nativeName(base); // always nativeName(out)
    bool lost = false;                    // a component matched nothing
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += u'/';
            native += '/';
        }
        const QString& part = parts[i];
        const QByteArray asWritten = nativeName(part);
        // An exact name wins over any case variant. Empty parts, from a doubled or final slash,
        // are kept so the slashes stay as written, and after a miss there is no known folder left
        // to search.
        if (lost || part.isEmpty() || fs::exists(native + asWritten)) {
            out += part;
            native += asWritten;
            continue;
        }
        const QByteArray match = matchInFolder(native, part);
        if (match.isEmpty()) {
            lost = true;
            out += part;
            native += asWritten;
        } else {
            // The entry's own spelling replaces the one asked for, so the next component is looked
            // up in the real folder: "/c/" with "IMG\a.GIF" becomes "/c/img/A.gif" if those are
            // the entries.
            out += fromNativeName(match);
            native += match;
        }
    }
    return out;
}

bool isFile(const QString& path) {
    return fs::kindOf(nativeName(path)) == fs::Kind::File;
}

namespace {

// True when path, resolved, is of that kind and inside folder, resolved (or
// is folder itself, when `itself`).
bool resolvedInside(const QString& path, const QString& folder, fs::Kind kind, bool itself) {
    const std::optional<QByteArray> target = fs::realPath(nativeName(path));
    const std::optional<QByteArray> root = fs::realPath(nativeName(folder));
    // The kind is asked of the resolved target, and a path or folder that can't be resolved counts
    // as outside.
    if (!target || !root || fs::kindOf(*target) != kind) return false;
    if (itself && *target == *root) return true;
    // The final slash stops "/c/cours2/x" from passing as inside "/c/cours"; a root of "/" already
    // has it.
    const QByteArray prefix = root->endsWith('/') ? *root : *root + '/';
    return target->startsWith(prefix);
}

} // namespace

bool isFileInside(const QString& path, const QString& folder) {
    return resolvedInside(path, folder, fs::Kind::File, false);
}

bool isFolderInside(const QString& path, const QString& folder) {
    return resolvedInside(path, folder, fs::Kind::Folder, true);
}

bool exists(const QString& path) {
    return fs::exists(nativeName(path));
}

std::optional<QByteArray> readFile(const QString& path, qint64 maxSize) {
    return fs::readSmallFile(nativeName(path), maxSize);
}

QString currentFolder() {
    QString folder = fromNativeName(fs::currentDirectory());
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

bool hasUrlScheme(const QString& text) {
    // The "+" asks for at least one character after the first letter, which is what leaves "D:"
    // out.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

} // namespace content
