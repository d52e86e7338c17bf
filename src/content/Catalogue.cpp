#include "content/Catalogue.h"

#include "content/FileSystem.h"
#include "content/Paths.h"

#include <algorithm>

namespace content {
namespace {

uchar foldAscii(uchar c) {
    return c >= 'A' && c <= 'Z' ? uchar(c + ('a' - 'A')) : c;
}

// Letter case ignored (ASCII), then the bytes themselves break ties.
bool soundBefore(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const uchar x = foldAscii(uchar(a[i]));
        const uchar y = foldAscii(uchar(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool isMp3Name(const QByteArray& name) {
    if (name.size() < 4 || name.startsWith('.')) return false;
    const char* end = name.constData() + name.size() - 4;
    return end[0] == '.' && foldAscii(uchar(end[1])) == 'm' && foldAscii(uchar(end[2])) == 'p' &&
           end[3] == '3';
}

// The sound of an album folder, or empty when it has none or cannot be read.
QByteArray firstSound(const QByteArray& folder) {
    const auto entries = fs::list(folder, true);
    QByteArray best;
    if (!entries) return best;
    for (const fs::DirEntry& e : *entries) {
        if (e.kind != fs::Kind::File || !isMp3Name(e.name)) continue;
        if (best.isEmpty() || soundBefore(e.name, best)) best = e.name;
    }
    return best;
}

struct Found {
    QByteArray folder;
    QByteArray sound;
};

} // namespace

std::vector<Album> scanCatalogue(const QString& base) {
    const QByteArray root = nativeName(base);
    const auto entries = fs::list(root, true);
    if (!entries) return {};

    std::vector<Found> found;
    for (const fs::DirEntry& e : *entries) {
        if (e.name.startsWith('.') || e.name.startsWith('_') || e.kind != fs::Kind::Folder)
            continue;
        QByteArray sound = firstSound(root + e.name + '/');
        if (!sound.isEmpty()) found.push_back(Found{e.name, std::move(sound)});
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.folder < b.folder; });

    std::vector<Album> albums;
    albums.reserve(found.size());
    for (const Found& f : found) {
        const QString folder = fromNativeName(f.folder);
        const QString sound = fromNativeName(f.sound);
        albums.push_back(
            Album{folder, displayName(sound).chopped(4), base + folder + u'/' + sound});
    }
    return albums;
}

} // namespace content
