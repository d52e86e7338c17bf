// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/course/CourseFolder.h"
#include "atelier/course/CoursePages.h"
#include "atelier/course/SettingsFile.h"
#include "audio/sentences/WebVtt.h"
#include "content/Catalogue.h"
#include "content/IniFile.h"
#include "content/Paths.h"
#include "content/SettingsKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace atelier {
namespace {

// When a page yields no bytes under this limit, the lesson is still read, with the catalogue's
// title and without what the page would have added.
constexpr qint64 kLargestPage = 1024 * 1024;
constexpr qint64 kLargestCueFile = 4 * 1024 * 1024;

// The cues of the WebVTT file the station would take for `sound`, or none.
std::vector<sentences::VttCue> cuesFor(const QString& folder, const QString& sound) {
    // Candidates are tried in the order given. One that is missing, unreadable or not valid WebVTT
    // gives way to the next, and the first that parses wins.
    for (const QString& name : sentences::vttNamesFor(QFileInfo(sound).fileName())) {
        const QString path = content::resolve(folder, name);
        if (!content::isFile(path)) continue;
        const auto bytes = content::readFile(path, kLargestCueFile);
        if (!bytes) continue;
        sentences::VttResult read = sentences::parseWebVtt(*bytes);
        if (read.ok()) return std::move(read.cues);
    }
    return {};
}

// A cue's text on one line, with the speaker of a "<v Name>" voice tag.
CueLine lineOf(const sentences::VttCue& cue, const QString& pageSpeaker) {
    CueLine line;
    line.startMs = cue.startMs;
    line.endMs = cue.endMs;
    QString text = cue.text;
    text.replace(u'\n', u' ');
    // Accepts classes after the "v": "<v.loud Anna>Hello</v>" gives the speaker "Anna" and, once
    // the tags are removed, the text "Hello".
    static const QRegularExpression voice(QStringLiteral("^<v(?:\\.[^\\s>]*)?\\s+([^>]*)>"));
    const auto m = voice.match(text);
    if (m.hasMatch()) {
        line.speaker = m.captured(1).trimmed();
        text.remove(0, m.capturedLength());
        text.remove(QStringLiteral("</v>"));
    }
    // The page's speaker goes before the one in the voice tag. When the page has none for this
    // cue, the tag's name stays.
    if (!pageSpeaker.isEmpty()) line.speaker = pageSpeaker;
    line.text = text.simplified();
    return line;
}

// `base` must end with a slash, as the album's folder name is appended directly to it.
Lesson lessonOf(const content::Album& album, const QString& base) {
    Lesson lesson;
    lesson.folder = base + album.folder;
    lesson.source = album.soundPath;
    lesson.title = album.title;
    pages::PageContent page;
    if (!album.page.isEmpty())
        if (const auto bytes = content::readFile(album.page, kLargestPage))
            page = pages::readPage(*bytes);
    // Our page holds the title as it was typed, so it replaces the catalogue's. Other pages leave
    // `title` empty and the catalogue's stands.
    if (page.ours && !page.title.isEmpty()) lesson.title = page.title;
    // An id the page does not know yields an empty speaker, which lineOf() takes as "none given".
    for (const sentences::VttCue& cue : cuesFor(lesson.folder + u'/', album.soundPath))
        lesson.lines.push_back(lineOf(cue, page.speakers.value(cue.id)));
    // The typed text is not stored as such, so it is rebuilt from the cues, one line for each,
    // such as "Anna: Hello".
    QStringList text;
    for (const CueLine& line : lesson.lines)
        text +=
            line.speaker.isEmpty() ? line.text : line.speaker + QStringLiteral(": ") + line.text;
    lesson.text = text.join(u'\n');
    // Only a bare file name is accepted, which keeps the picture inside the lesson's folder:
    // "../chat.png" is ignored. A name with no file behind it leaves the lesson without a picture.
    if (!page.picture.isEmpty() && !page.picture.contains(u'/') && !page.picture.contains(u'\\')) {
        const QString picture = content::resolve(lesson.folder + u'/', page.picture);
        if (content::isFile(picture)) lesson.picture = picture;
    }
    lesson.vocabulary = std::move(page.vocabulary);
    return lesson;
}

} // namespace

OpenResult openCourse(const QString& folder) {
    OpenResult result;
    const QFileInfo info(folder);
    if (folder.trimmed().isEmpty() || !info.exists())
        return {QStringLiteral("Le dossier « %1 » est introuvable.").arg(info.fileName()), {}};
    if (!info.isDir())
        return {QStringLiteral("« %1 » n'est pas un dossier.").arg(info.fileName()), {}};
    const QString base = QDir::cleanPath(info.absoluteFilePath()) + u'/';
    if (!QDir(base).isReadable())
        return {QStringLiteral("Le dossier « %1 » ne peut pas être lu.").arg(info.fileName()), {}};

    using namespace content::settings;
    const content::IniFile ini =
        content::IniFile::load(content::resolve(base, QStringLiteral("lurn.ini")));
    Course& course = result.course;
    // The title is taken only when the settings really contain one. Otherwise it stays empty, and
    // homePage() then uses its own heading. The list heading below takes whatever read() returns.
    course.title = isWritten(ini, kTitrePrincipal)
                       ? settingsfile::shownTitle(read(ini, kTitrePrincipal))
                       : QString();
    course.listHeading = settingsfile::shownTitle(read(ini, kTitreListe));
    course.authors = read(ini, kAdresseAuteurs);
    course.learnerTools = learnerToolsOn(read(ini, kOutilsEleve));
    // The catalogue's order becomes the order of the lessons, from which a later export numbers
    // the folders.
    for (const content::Album& album : content::scanCatalogue(base))
        course.lessons.push_back(lessonOf(album, base));
    return result;
}

} // namespace atelier
