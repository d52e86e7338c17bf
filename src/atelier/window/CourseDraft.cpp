// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/CourseDraft.h"

#include "atelier/align/LessonText.h"
#include "atelier/media/AudioFile.h"
#include "content/FileSystem.h"
#include "content/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace atelier::window {
namespace {
// Keeps the lessons being drafted and turns recordings on disk into their first titles and texts.
// Each lesson gets an id that stays with it while its index moves, and lookups go through
// indexOf(). An export works on the copy made by course(), with ids() in the same order, and
// takeExported() brings its results back by id. The free functions compare courses, renew the
// words of timed lines and sort out dropped paths. This limit, 1,048,576 bytes, is the one given
// when reading a text file beside a recording.
constexpr qint64 kLargestText = 1 << 20;

} // namespace

quint64 CourseDraft::add(const QString& path) {
    Lesson lesson;
    lesson.source = path;
    lesson.title = titleFromFileName(path);
    lesson.text = textBeside(path);
    LessonItem item;
    item.id = next_++;
    item.lesson = std::move(lesson);
    items.push_back(std::move(item));
    return items.back().id;
}

quint64 CourseDraft::add(Lesson lesson) {
    LessonItem item;
    item.id = next_++;
    item.lesson = std::move(lesson);
    item.titleTyped = true; // the course's own title
    items.push_back(std::move(item));
    return items.back().id;
}

LessonItem* CourseDraft::find(quint64 id) {
    const int i = indexOf(id);
    // The pointer is into the list itself, so it must not be kept across an add, a remove or a
    // move.
    return i < 0 ? nullptr : &items[std::size_t(i)];
}

int CourseDraft::indexOf(quint64 id) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id) return int(i);
    return -1;
}

void CourseDraft::remove(quint64 id) {
    const int i = indexOf(id);
    if (i >= 0) items.erase(items.begin() + i);
}

bool CourseDraft::move(quint64 id, int delta) {
    const int from = indexOf(id);
    const int to = from + delta;
    if (from < 0 || to < 0 || to >= int(items.size()) || delta == 0) return false;
    LessonItem item = std::move(items[std::size_t(from)]);
    items.erase(items.begin() + from);
    // `to` needs no correction after the erase: moving A by 2 in A, B, C leaves B, C, and
    // inserting at 2 gives B, C, A.
    items.insert(items.begin() + to, std::move(item));
    return true;
}

void CourseDraft::clear() {
    // The settings and the id counter are kept, so an old id cannot come to mean a lesson added
    // later.
    items.clear();
}

Course CourseDraft::course() const {
    Course c = settings;
    c.lessons.clear();
    for (const LessonItem& item : items)
        c.lessons.push_back(item.lesson);
    return c;
}

std::vector<quint64> CourseDraft::ids() const {
    std::vector<quint64> out;
    for (const LessonItem& item : items)
        out.push_back(item.id);
    return out;
}

void CourseDraft::takeExported(const Course& exported, const std::vector<quint64>& ids) {
    const std::size_t n = std::min(ids.size(), exported.lessons.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A lesson removed since the ids were taken is skipped. Only its folder and source are
        // replaced, so text typed meanwhile stays.
        if (LessonItem* item = find(ids[i])) {
            item->lesson.folder = exported.lessons[i].folder;
            item->lesson.source = exported.lessons[i].source;
        }
    }
}

QString fingerprint(const Course& course) {
    // Folder and source are left out, so takeExported() does not make a course look changed.
    QStringList parts{course.title, course.listHeading, course.authors,
                      course.learnerTools ? QStringLiteral("1") : QStringLiteral("0")};
    for (const Lesson& l : course.lessons) {
        parts << l.title << l.text << l.picture;
        for (const CueLine& c : l.lines)
            parts << c.speaker << c.text << QString::number(c.startMs) << QString::number(c.endMs);
        for (const VocabularyEntry& v : l.vocabulary)
            parts << v.word << v.meaning;
        parts << QStringLiteral("\x1e");
    }
    return parts.join(QChar(0x1f));
}

bool retext(std::vector<CueLine>& lines, const QString& text) {
    const std::vector<LessonLine> parsed = parseLesson(text);
    // Lines are matched by position, so the counts must agree: 12 timed lines against a text of 13
    // return false with nothing altered. The times are never touched.
    if (parsed.empty() || parsed.size() != lines.size()) return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].speaker = parsed[i].speaker;
        lines[i].text = parsed[i].text;
    }
    return true;
}

QString titleFromFileName(const QString& path) {
    QString name = QFileInfo(path).completeBaseName();
    // A name such as ".mp3" has no base name, so the whole file name serves.
    if (name.isEmpty()) name = QFileInfo(path).fileName();
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    name = name.simplified();
    // A leading number goes only with a space or mark after it: "03 - Au marché" and "03-Au
    // marché" become "Au marché", while "2CV" stays whole.
    static const QRegularExpression number(
        QStringLiteral("^\\d+\\s*[-.)]?\\s+|^\\d+\\s*[-.)]\\s*"));
    const QRegularExpressionMatch m = number.match(name);
    // A name that is nothing but number and mark, such as "7)", is kept rather than emptied.
    if (m.hasMatch() && m.capturedLength() < name.size()) name = name.mid(m.capturedLength());
    return name;
}

QString textBeside(const QString& path) {
    const QFileInfo info(path);
    const QDir dir = info.dir();
    const QString base = info.completeBaseName();
    // Compared by hand: a name may hold the wildcards of a name filter.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        // The exact length admits only the base name plus ".txt": "a.mp3" takes "a.txt" or
        // "a.TXT", not "a 2.txt". The base must match in case.
        if (name.size() != base.size() + 4 || !name.startsWith(base)) continue;
        if (!name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) continue;
        const std::optional<QByteArray> bytes =
            content::fs::readSmallFile(QFile::encodeName(dir.filePath(name)), kLargestText);
        // A file that could not be read is passed over and the search goes on.
        if (bytes) return content::decodeSettingsText(*bytes).trimmed();
    }
    return {};
}

QStringList recordingsIn(const QStringList& paths, QStringList* ignored) {
    QStringList found;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            QStringList inside;
            // Only files directly in the folder are seen; subfolders are neither entered nor put
            // in `ignored`.
            const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files, QDir::NoSort);
            for (const QFileInfo& e : entries) {
                if (media::isAudioName(e.fileName()))
                    inside << e.absoluteFilePath();
                else if (ignored &&
                         e.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
                    *ignored << e.fileName();
            }
            // Sorting is within one folder, as the listing comes unsorted; the paths given keep
            // their own order.
            std::sort(inside.begin(), inside.end(), [&](const QString& a, const QString& b) {
                return media::readingOrder(QFileInfo(a).fileName(), QFileInfo(b).fileName());
            });
            found << inside;
        } else if (info.isFile() && media::isAudioName(info.fileName())) {
            // Unlike in a folder, a .txt given directly lands in `ignored`, as does a path that
            // does not exist.
            found << info.absoluteFilePath();
        } else if (ignored) {
            *ignored << info.fileName();
        }
    }
    return found;
}

} // namespace atelier::window
