// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The albums of the content folder, as the station's catalogue and player
// see them, and the names a Windows machine would refuse or confuse.
#include "check/PageIds.h"
#include "check/SoundCheck.h"
#include "check/Steps.h"
#include "check/WindowsNames.h"
#include "content/Catalogue.h"
#include "content/FileSystem.h"
#include "content/Paths.h"

#include <QHash>
#include <algorithm>

namespace check {
namespace detail {
namespace {

// Sound files that are not MP3: the station lists none of them.
bool isOtherSound(const QString& name) {
    static const QStringList kExtensions{
        QStringLiteral("wav"),  QStringLiteral("ogg"),  QStringLiteral("oga"),
        QStringLiteral("opus"), QStringLiteral("wma"),  QStringLiteral("m4a"),
        QStringLiteral("aac"),  QStringLiteral("flac"), QStringLiteral("mp2"),
        QStringLiteral("mid"),  QStringLiteral("midi"), QStringLiteral("aif"),
        QStringLiteral("aiff"), QStringLiteral("au"),   QStringLiteral("ra")};
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place marks a hidden name, not an extension, so ".wav" does not count.
    // Lowering the case lets "A.WAV" match.
    return dot > 0 && kExtensions.contains(name.mid(dot + 1).toLower());
}

// A lesson recorded in another format: what to do, with the command that
// converts its first sound (lame reads WAV; ffmpeg the others).
QString lessonWithoutMp3(const QString& sound) {
    // The name must have a dot, which holds for names that isOtherSound accepted. "a.wav" gives
    // "a.mp3".
    const QString mp3 = sound.left(sound.lastIndexOf(u'.')) + QStringLiteral(".mp3");
    const QString command =
        sound.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)
            ? QStringLiteral("lame --preset voice « %1 » « %2 »").arg(sound, mp3)
            : QStringLiteral("ffmpeg -i « %1 » -codec:a libmp3lame -q:a 5 « %2 »").arg(sound, mp3);
    return QStringLiteral("des sons mais aucun MP3 : la station ne montre pas cette leçon. "
                          "Convertissez-les en MP3 avec Vellacor Atelier, ou dans ce dossier : %1")
        .arg(command);
}

// A page none of whose elements carries a cue's id: the station cannot
// follow the voice on it.
QString pageWithoutCues(const QString& vtt, const QStringList& cueIds) {
    const QString fix = QStringLiteral("Refaites la leçon avec Vellacor Atelier, ou ");
    // Without any identifier there is nothing to match on the page, so the advice is to write
    // them. Otherwise the first one serves as the example.
    if (cueIds.isEmpty())
        return QStringLiteral("les phrases de « %1 » n'ont pas d'identifiant : la page ne "
                              "suivra pas la voix. %2écrivez un identifiant sur la ligne "
                              "au-dessus des temps de chaque phrase, et donnez-le en id à "
                              "l'élément de la page qui la montre.")
            .arg(vtt, fix);
    QString first = cueIds.first();
    // Keeps the message readable when an identifier is a long line of text.
    if (first.size() > 40) first = first.left(40) + QStringLiteral("…");
    return QStringLiteral("aucun élément de la page ne porte l'id d'une phrase de « %1 » : la "
                          "page ne suivra pas la voix. %2donnez à l'élément de chaque phrase "
                          "l'id de la phrase (par exemple id=\"%3\").")
        .arg(vtt, fix, first);
}

content::Mp3Name mp3Name(const QString& name) {
    return content::mp3Name(content::nativeName(name));
}

// Turns the short codes set by ignoreSounds and checkAlbums into French sentences. "not-mp3" has
// no test of its own and falls through to the last line, as would a new code added without one.
QString ignoredText(const QString& reason) {
    if (reason == QLatin1String("second-mp3"))
        return QStringLiteral("un autre MP3 : seul le premier dans l'ordre alphabétique compte");
    if (reason == QLatin1String("hidden"))
        return QStringLiteral("fichier caché (son nom commence par « . »)");
    if (reason == QLatin1String("outside-album"))
        return QStringLiteral("directement dans le dossier du cours, hors de tout album");
    return QStringLiteral("pas un MP3 : la station ne lit que les MP3");
}

// Records the file twice: in the list of ignored sounds under its code, and among the problems as
// a warning with the sentence for that code.
void ignore(Report& report, const QString& path, const char* reason) {
    const QString code = QString::fromLatin1(reason);
    report.ignored.push_back({path, code});
    addProblem(report, Severity::Warning, "ignored-sound", path, ignoredText(code));
}

// Names that Windows refuses, and names that differ only by letter case, in
// one folder (prefix: its path shown, empty or ending in '/').
void checkNames(Report& report, const QString& prefix, const QStringList& names) {
    QHash<QString, QString> byKey;
    for (const QString& name : names) {
        const QString shown = content::displayName(name);
        const QString refusal = windowsRefusal(shown);
        if (!refusal.isEmpty())
            addProblem(report, Severity::Warning, "windows-name", prefix + shown,
                       QStringLiteral("Windows refuse ce nom : %1").arg(refusal));
        const QString key = windowsCaseKey(shown);
        // The first name with a given key stays in the table, so a third name that clashes is
        // compared with the first, not the second. Sharing a key is the whole test, so `names`
        // must not repeat an entry.
        if (const auto other = byKey.constFind(key); other != byKey.cend())
            addProblem(report, Severity::Warning, "case-clash", prefix + shown,
                       QStringLiteral("ne diffère de « %1 » que par les majuscules : sur un "
                                      "cédérom ou sous Windows, l'un cache l'autre")
                           .arg(*other));
        else
            byKey.insert(key, shown);
    }
}

// The sound files of a folder other than its album's sound.
void ignoreSounds(Report& report, const content::FolderScan& scan, AlbumReport* album) {
    const QString prefix = content::displayName(scan.folder) + u'/';
    for (const QString& file : scan.files) {
        if (file == scan.sound) continue;
        const char* reason = nullptr;
        // MP3 names are tested first; only a name that is no MP3 at all is checked against the
        // other sound formats.
        if (const content::Mp3Name kind = mp3Name(file); kind != content::Mp3Name::No)
            reason = kind == content::Mp3Name::Hidden ? "hidden" : "second-mp3";
        else if (isOtherSound(file))
            reason = "not-mp3";
        // Pages, images and other files that are no sound pass without a mention.
        if (!reason) continue;
        ignore(report, prefix + content::displayName(file), reason);
        // `album` is null when the folder gave no album; the report still gets its entries.
        if (album) album->ignored << content::displayName(file);
    }
}

AlbumReport checkAlbum(const QString& base, const content::Album& album, Report& report) {
    AlbumReport a;
    a.folder = content::displayName(album.folder);
    a.title = album.title;
    a.sound = shownPath(base, album.soundPath);
    a.page = album.page.isEmpty() ? QString() : shownPath(base, album.page);
    const SoundProbe probe = probeSound(album.soundPath);
    a.plays = probe.plays;
    a.playError = probe.error;
    a.durationMs = probe.durationMs;
    a.durationExact = probe.durationExact;
    // An unplayable sound ends the check here: its sentences are not counted and its page is not
    // compared with them.
    if (!probe.plays) {
        addProblem(report, Severity::Error, "mp3-unplayable", a.sound,
                   QStringLiteral("l'album « %1 » ne se lira pas : %2").arg(a.title, a.playError));
        return a;
    }
    const SentenceCount sentences = countSentences(album.soundPath);
    a.sentences = sentences.count;
    a.sentencesFrom = sentences.from;
    // A rejected sentence file is only a warning, and the count already stored in the report
    // stands.
    if (!sentences.vttProblem.isEmpty())
        addProblem(
            report, Severity::Warning, "bad-vtt", a.folder,
            QStringLiteral("fichier de phrases laissé de côté : %1").arg(sentences.vttProblem));
    // Page ids matter only when the sentences came from a file with cues. In that case `from`
    // holds the file's name, which the warning quotes.
    if (sentences.from != QLatin1String("pauses") && !sentences.from.isEmpty() &&
        !album.page.isEmpty()) {
        a.pageCues = pageCueCount(album.page, sentences.cueIds);
        // One matching element is enough to avoid the warning; a partial match shows only in
        // pageCues.
        if (a.pageCues == 0)
            addProblem(report, Severity::Warning, "page-ids-without-cues", a.page,
                       pageWithoutCues(sentences.from, sentences.cueIds));
    }
    return a;
}

} // namespace

QString shownPath(const QString& base, const QString& path) {
    // With the base "/cours/", "/cours/l1/a.mp3" is shown as "l1/a.mp3". The base must end in a
    // slash, or the shown path would begin with one. A path outside the base is shown whole.
    return content::displayName(path.startsWith(base) ? path.mid(base.size()) : path);
}

void addProblem(Report& report, Severity severity, const char* code, const QString& where,
                const QString& message) {
    report.problems.push_back({severity, QString::fromLatin1(code), where, message});
}

// Works in two passes. The first goes over the root and every folder scan, noting stray sounds,
// skipped folders and bad names; the second goes over the catalogue's albums and uses the kept
// scans to list the other sounds beside each one.
void checkAlbums(const QString& base, Report& report) {
    const auto rootEntries = content::fs::list(content::nativeName(base), true);
    // Without a listing nothing else can be said, so this single error stands instead of a false
    // "no album" warning.
    if (!rootEntries) {
        addProblem(report, Severity::Error, "folder-unreadable", QStringLiteral("."),
                   QStringLiteral("le dossier du cours ne peut pas être lu"));
        return;
    }
    std::vector<content::fs::DirEntry> root = *rootEntries;
    // Sorted so that the report comes out in the same order each time, and so that of two clashing
    // names the same one is always reported.
    std::sort(root.begin(), root.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    QStringList rootNames;
    for (const content::fs::DirEntry& e : root) {
        const QString name = content::fromNativeName(e.name);
        rootNames << name;
        // Hidden MP3s count here too, since any verdict but No passes; all of them get the same
        // reason.
        if (e.kind == content::fs::Kind::File &&
            (mp3Name(name) != content::Mp3Name::No || isOtherSound(name)))
            ignore(report, content::displayName(name), "outside-album");
    }
    checkNames(report, {}, rootNames);

    QHash<QString, content::FolderScan> scans;
    for (content::FolderScan& scan : content::scanFolders(base)) {
        const QString shown = content::displayName(scan.folder);
        using Verdict = content::FolderScan::Verdict;
        if (scan.verdict == Verdict::SkippedByName) {
            report.skipped.push_back({shown, QStringLiteral("name")});
        } else if (scan.verdict == Verdict::Unreadable) {
            report.skipped.push_back({shown, QStringLiteral("unreadable")});
            addProblem(report, Severity::Warning, "skipped-folder", shown,
                       QStringLiteral("dossier illisible (droits) : la station le passe"));
        } else if (scan.verdict == Verdict::NoSound) {
            report.skipped.push_back({shown, QStringLiteral("no-mp3")});
            // Sounds in another format suggest a lesson that was never converted, hence an error
            // with the command to run. A folder with no sound at all is only a warning.
            const auto sound = std::find_if(scan.files.cbegin(), scan.files.cend(), isOtherSound);
            if (sound != scan.files.cend())
                addProblem(report, Severity::Error, "lesson-without-mp3", shown,
                           lessonWithoutMp3(content::displayName(*sound)));
            else
                addProblem(report, Severity::Warning, "skipped-folder", shown,
                           QStringLiteral("aucun fichier MP3 : ce dossier n'est pas un album"));
            ignoreSounds(report, scan, nullptr);
        }
        // The other verdicts are left out: a folder skipped by name or unreadable has no names to
        // check here.
        if (scan.verdict == Verdict::Album || scan.verdict == Verdict::NoSound)
            checkNames(report, shown + u'/', scan.files);
        // Has to stay the last use of `scan`, which is given up to the table here. The key matches
        // Album::folder in the loop below.
        scans.insert(scan.folder, std::move(scan));
    }

    for (const content::Album& album : content::scanCatalogue(base)) {
        report.albums.push_back(checkAlbum(base, album, report));
        // Sounds beside an album's own are reported here and not in the first loop, because the
        // album's entry must exist to receive them. The pointer to that entry is used only during
        // the call, before the next push_back can move it.
        if (const auto scan = scans.constFind(album.folder); scan != scans.cend())
            ignoreSounds(report, *scan, &report.albums.back());
    }
    if (report.albums.empty())
        addProblem(report, Severity::Warning, "no-album", QStringLiteral("."),
                   QStringLiteral("aucun album : la liste sera vide"));
}

} // namespace detail

int Report::errors() const {
    return int(std::count_if(problems.begin(), problems.end(),
                             [](const Problem& p) { return p.severity == Severity::Error; }));
}

int Report::warnings() const {
    // Whatever is not an error counts as a warning, so the two numbers always add up to the list
    // of problems.
    return int(problems.size()) - errors();
}

// Settings are checked before albums, and both append to the same report, so problems with the
// settings are listed first.
Report checkFolder(const QString& base) {
    Report report;
    report.folder = base;
    detail::checkSettings(base, report);
    detail::checkAlbums(base, report);
    return report;
}

} // namespace check
