// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/Catalogue.h"

#include "content/FileSystem.h"
#include "content/Paths.h"

#include <algorithm>

namespace content {
namespace {

// Finds the albums of a content folder by listing its sub-folders and choosing a sound and a page
// in each. scanCatalogue and scanFolders both go through examineAll and examine, which keeps their
// verdicts in step. Names stay as raw bytes while they are compared and sorted, and become QString
// only when the results are built.
uchar foldAscii(uchar c) {
    return c >= 'A' && c <= 'Z' ? uchar(c + ('a' - 'A')) : c;
}

// Letter case ignored (ASCII), then the bytes themselves break ties.
bool soundBefore(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The cast to uchar puts bytes from 0x80 up after ASCII, whether or not char is signed.
        const uchar x = foldAscii(uchar(a[i]));
        const uchar y = foldAscii(uchar(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Reached only when the names differ at most in ASCII case: "A.mp3" comes before "a.mp3"
    // because 0x41 is below 0x61.
    return a < b;
}

bool equalIgnoringCase(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldAscii(uchar(a[i])) != foldAscii(uchar(b[i]))) return false;
    return true;
}

struct Found {
    QByteArray folder;
    QByteArray sound; // empty: not an album
    QByteArray page;  // empty: none
    std::vector<QByteArray> files;
    // Also false for a folder skipped by name, which is not examined at all.
    bool readable = false;
};

// The sound and page of an album folder; no sound when it has none or
// cannot be read.
Found examine(const QByteArray& folder) {
    static const QByteArray kPage = QByteArrayLiteral("index.htm");
    Found found;
    const auto entries = fs::list(folder, true);
    if (!entries) return found;
    found.readable = true;
    for (const fs::DirEntry& e : *entries) {
        // A folder named "x.mp3" is neither a sound nor a listed file.
        if (e.kind != fs::Kind::File) continue;
        found.files.push_back(e.name);
        if (mp3Name(e.name) == Mp3Name::Mp3) {
            // Keeps the smallest name seen so far, so the order of the listing does not matter.
            if (found.sound.isEmpty() || soundBefore(e.name, found.sound)) found.sound = e.name;
        } else if (found.page != kPage && equalIgnoringCase(e.name, kPage)) {
            // The exact spelling replaces any other match, and the condition above then stops the
            // search. Without it the lowest bytes win: "INDEX.HTM" beats "Index.htm".
            if (e.name == kPage || found.page.isEmpty() || e.name < found.page) found.page = e.name;
        }
    }
    std::sort(found.files.begin(), found.files.end());
    return found;
}

bool skippedByName(const QByteArray& name) {
    return name.startsWith('.') || name.startsWith('_');
}

// Every sub-folder of root, examined unless its name rules it out, in
// ascending byte order of the names.
std::vector<Found> examineAll(const QByteArray& root, bool albumsOnly) {
    const auto entries = fs::list(root, true);
    if (!entries) return {};
    std::vector<Found> found;
    for (const fs::DirEntry& e : *entries) {
        if (e.kind != fs::Kind::Folder) continue;
        Found folder;
        // root must end in '/'. The name is stored further down because this assignment replaces
        // the whole struct.
        if (!skippedByName(e.name)) folder = examine(root + e.name + '/');
        if (albumsOnly && folder.sound.isEmpty()) continue;
        folder.folder = e.name;
        found.push_back(std::move(folder));
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.folder < b.folder; });
    return found;
}

} // namespace

Mp3Name mp3Name(const QByteArray& name) {
    // Five bytes is the shortest match, as in "a.mp3"; ".mp3" alone has nothing before the dot and
    // is No, not Hidden.
    if (name.size() < 5) return Mp3Name::No;
    const char* end = name.constData() + name.size() - 4;
    if (end[0] != '.' || foldAscii(uchar(end[1])) != 'm' || foldAscii(uchar(end[2])) != 'p' ||
        end[3] != '3')
        return Mp3Name::No;
    return name.startsWith('.') ? Mp3Name::Hidden : Mp3Name::Mp3;
}

std::vector<Album> scanCatalogue(const QString& base) {
    const std::vector<Found> found = examineAll(nativeName(base), true);

    std::vector<Album> albums;
    albums.reserve(found.size());
    for (const Found& f : found) {
        const QString folder = fromNativeName(f.folder);
        const QString sound = fromNativeName(f.sound);
        const QString page =
            f.page.isEmpty() ? QString() : base + folder + u'/' + fromNativeName(f.page);
        // The title drops the four characters of ".mp3", an ending mp3Name has already checked.
        // The path uses the real name instead of the display form.
        albums.push_back(
            Album{folder, displayName(sound).chopped(4), base + folder + u'/' + sound, page});
    }
    return albums;
}

std::vector<FolderScan> scanFolders(const QString& base) {
    std::vector<FolderScan> scans;
    for (const Found& f : examineAll(nativeName(base), false)) {
        FolderScan scan;
        scan.folder = fromNativeName(f.folder);
        // The name must be tested first: a folder skipped by name has readable false too and would
        // otherwise be called unreadable.
        if (skippedByName(f.folder))
            scan.verdict = FolderScan::Verdict::SkippedByName;
        else if (!f.readable)
            scan.verdict = FolderScan::Verdict::Unreadable;
        else if (f.sound.isEmpty())
            scan.verdict = FolderScan::Verdict::NoSound;
        else
            scan.verdict = FolderScan::Verdict::Album;
        scan.sound = fromNativeName(f.sound);
        scan.page = fromNativeName(f.page);
        for (const QByteArray& file : f.files)
            scan.files << fromNativeName(file);
        scans.push_back(std::move(scan));
    }
    return scans;
}

} // namespace content
