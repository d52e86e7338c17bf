// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/course/CourseFolder.h"
#include "atelier/course/CoursePages.h"
#include "atelier/course/CueFile.h"
#include "atelier/course/FileOps.h"
#include "atelier/course/Names.h"
#include "atelier/course/SettingsFile.h"
#include "check/WindowsNames.h"
#include "content/IniFile.h"
#include "content/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace atelier {
namespace {

using fileops::Outcome;

// A page that yields no bytes under this limit counts as not ours: an export then moves it aside
// instead of overwriting it.
constexpr qint64 kLargestPage = 1024 * 1024;
const QString kPage = QStringLiteral("index.htm");
const QString kSettings = QStringLiteral("lurn.ini");

// Judged by the name alone. The answer decides whether a recording is copied or renamed as it is,
// or goes through the converter.
bool isMp3(const QString& path) {
    return path.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
}

const QStringList& pictureSuffixes() {
    static const QStringList suffixes{QStringLiteral("png"),  QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("gif"),
                                      QStringLiteral("bmp"),  QStringLiteral("webp")};
    return suffixes;
}

// The page of a folder in any letter case, or empty.
QString pageIn(const QString& folder) {
    const QString path = content::resolve(folder + u'/', kPage);
    return content::isFile(path) ? path : QString();
}

// A missing or unreadable page gives empty content with `ours` false, so its folder is left alone
// by clearOldLesson().
pages::PageContent pageContent(const QString& path) {
    if (path.isEmpty()) return {};
    const auto bytes = content::readFile(path, kLargestPage);
    return bytes ? pages::readPage(*bytes) : pages::PageContent{};
}

// Carries out one export. run() checks the inputs, decides the folder names, renames existing
// folders, then writes the lessons, the home page and the settings, and finally clears folders no
// lesson uses. Steps return false after storing an error in `result_`, which ends the run. The
// course is changed as lessons are written: their folder, source and picture then point into the
// course. An object serves for one run, since run() moves the result out.
class Writer {
public:
    Writer(Course& course, const QString& base, const media::Mp3Choice& mp3,
           const TaskControl& control)
        : course_(course), base_(base), mp3_(mp3), control_(control) {}

    ExportResult run() {
        // The order counts: prepare() finds missing inputs before any folder is renamed, and
        // moveFolders() needs the names chosen by plan().
        if (stopped() || !prepare() || !plan() || !moveFolders()) return std::move(result_);
        for (size_t i = 0; i < course_.lessons.size(); ++i) {
            // Taken before writing, because writeSound() replaces the source with the finished
            // MP3. Read afterwards, a converted recording would weigh 1 instead of 20 and the
            // progress would fall behind.
            const double share = weight(course_.lessons[i]);
            if (stopped() || !writeLesson(i)) return std::move(result_);
            done_ += share;
            // With one MP3 and one WAV the total is 1 + 1 + 20 = 22, so the reports after the
            // lessons are 1/22 and 21/22. The extra 1 stands for the steps after the lessons and
            // keeps the total above zero for an empty course.
            control_.report(done_ / total_);
        }
        if (stopped() || !writeHome() || !writeSettings()) return std::move(result_);
        // Comes last because a lesson may take its recording from a folder that is about to be
        // cleared. By now that recording has been copied and the lesson points to the copy. A
        // failure before this point leaves these folders in place.
        removeOldLessons();
        control_.report(1.0);
        return std::move(result_);
    }

private:
    QString rel(const QString& path) const { return QDir(base_).relativeFilePath(path); }
    QString path(const QString& name) const { return base_ + u'/' + name; }

    // Returns false so that a step can store its error and stop in one statement.
    bool fail(const QString& error) {
        result_.error = error;
        return false;
    }
    // Also stores the cancellation message, so callers simply return when this is true.
    bool stopped() {
        if (!control_.cancelled()) return false;
        fail(QStringLiteral("L'export a été annulé. Les fichiers déjà écrits sont complets ; "
                            "exportez de nouveau pour finir le cours."));
        return true;
    }
    // The conditional selects one of the two lists itself, and the file is appended to that list.
    // An outcome other than Failed or Written counts as unchanged.
    bool note(const fileops::Done& done, const QString& file) {
        if (done.outcome == Outcome::Failed) return fail(done.error);
        (done.outcome == Outcome::Written ? result_.written : result_.unchanged) += rel(file);
        return true;
    }
    // Never a file a lesson is still to be made from.
    void removeFile(const QString& file) {
        for (const Lesson& lesson : course_.lessons)
            if (fileops::sameFile(remap(lesson.source), file) ||
                (!lesson.picture.isEmpty() && fileops::sameFile(remap(lesson.picture), file)))
                return;
        // Listed only when the removal succeeded. A file that cannot be removed does not stop the
        // export.
        if (QFile::remove(file)) result_.removed += rel(file);
    }
    // A file that is not the workshop's, moved aside before ours takes its name.
    bool setAside(const QString& file) {
        const QString aside = fileops::asideName(file);
        if (!QFile::rename(file, aside))
            return fail(QStringLiteral("Impossible de mettre de côté « %1 ».").arg(rel(file)));
        // Reported as written because a file of this name is new in the folder.
        result_.written += rel(aside);
        return true;
    }

    static double weight(const Lesson& lesson) { return isMp3(lesson.source) ? 1.0 : 20.0; }

    // Every lesson's files there to be read, before anything is changed.
    bool prepare() {
        const QFileInfo info(base_);
        if (info.exists() && !info.isDir())
            return fail(QStringLiteral("« %1 » n'est pas un dossier.").arg(info.fileName()));
        // Also succeeds when the folder already exists, so a new course and an extended one take
        // the same path.
        if (!QDir().mkpath(base_))
            return fail(
                QStringLiteral("Impossible de créer le dossier « %1 ».").arg(info.fileName()));
        total_ = 1.0;
        for (const Lesson& lesson : course_.lessons) {
            const QString name = QStringLiteral("« %1 »").arg(lesson.title);
            if (lesson.source.isEmpty())
                return fail(QStringLiteral("La leçon %1 n'a pas d'enregistrement.").arg(name));
            const QFileInfo source(lesson.source);
            if (!content::isFile(lesson.source))
                return fail(
                    QStringLiteral("L'enregistrement de la leçon %1 est introuvable : « %2 ».")
                        .arg(name, source.fileName()));
            if (!isMp3(lesson.source) && !media::isAudioName(lesson.source))
                return fail(QStringLiteral("« %1 » (leçon %2) n'est pas un enregistrement que "
                                           "l'atelier sait lire.")
                                .arg(source.fileName(), name));
            if (!lesson.picture.isEmpty()) {
                const QFileInfo picture(lesson.picture);
                // The suffix alone is checked, in lower case. It matters beyond this test, since
                // writeLesson() builds the exported name from it.
                if (!pictureSuffixes().contains(picture.suffix().toLower()))
                    return fail(QStringLiteral("L'image « %1 » (leçon %2) n'est pas une image PNG, "
                                               "JPEG, GIF, BMP ou WebP.")
                                    .arg(picture.fileName(), name));
                if (!content::isFile(lesson.picture))
                    return fail(QStringLiteral("L'image de la leçon %1 est introuvable : « %2 ».")
                                    .arg(name, picture.fileName()));
            }
            total_ += weight(lesson);
        }
        return true;
    }

    // The folder each lesson gets, and the one it is in now (when it is in
    // this course): claimed folders, by name.
    bool plan() {
        // Links are left out, so no step takes one for a lesson's folder to rename or clear.
        // Hidden folders are included because their names are occupied too.
        const QStringList existing = QDir(base_).entryList(QDir::Dirs | QDir::NoDotAndDotDot |
                                                           QDir::Hidden | QDir::NoSymLinks);
        const qsizetype n = qsizetype(course_.lessons.size());
        current_ = QStringList(n);
        for (qsizetype i = 0; i < n; ++i) {
            const Lesson& lesson = course_.lessons[size_t(i)];
            const QFileInfo folder(lesson.folder);
            // A lesson keeps its folder only if that is a real directory directly inside this
            // course and no earlier lesson has claimed it. Of two lessons sharing a folder, the
            // second is treated as new; so is a lesson brought from another course.
            if (lesson.folder.isEmpty() || !folder.isDir() || folder.isSymLink() ||
                QDir::cleanPath(folder.absolutePath()) != base_ ||
                current_.contains(folder.fileName()))
                continue;
            current_[i] = folder.fileName();
        }
        QStringList taken;
        planned_ = QStringList(n);
        for (qsizetype i = 0; i < n; ++i) {
            QString name = names::unique(
                names::lessonFolder(int(i) + 1, int(n), course_.lessons[size_t(i)].title), taken);
            // Taken by a folder no lesson is in: a lesson removed, or one
            // replaced by a new lesson of the same title.
            while (existing.contains(name) && !current_.contains(name) && !current_[i].isEmpty()) {
                // Only a lesson that already has a folder needs the name free, because its folder
                // will be renamed and a rename cannot land on an existing one. A new lesson writes
                // straight into the folder found. If files other than ours keep the old folder
                // alive, another name is tried.
                clearOldLesson(path(name));
                if (!QFileInfo::exists(path(name))) break;
                name = names::unique(name, taken);
            }
            // The same name in other letters: that folder is renamed.
            if (current_[i].isEmpty() && !existing.contains(name))
                for (const QString& e : existing)
                    if (check::windowsCaseKey(e) == check::windowsCaseKey(name) &&
                        !current_.contains(e)) {
                        // Recording the folder as the lesson's own lets moveFolders() rename it:
                        // for a new lesson "Les animaux", an unclaimed folder "Les Animaux" is
                        // reused. On Windows the two names mean the same folder.
                        current_[i] = e;
                        break;
                    }
            planned_[i] = name;
        }
        return true;
    }

    // Lessons whose number or title changed: their folders renamed, through
    // hidden names so that two lessons may swap places.
    bool moveFolders() {
        std::vector<qsizetype> moving;
        // Lessons without a folder, and those whose name stays the same, need no move.
        for (qsizetype i = 0; i < planned_.size(); ++i)
            if (!current_[i].isEmpty() && current_[i] != planned_[i]) moving.push_back(i);
        QStringList hidden(planned_.size());
        // All folders leave their old names before any takes its new one. To swap A and B, they
        // first become ".atelier-0" and ".atelier-1", then B and A; renaming A to B directly would
        // fail while B exists.
        for (qsizetype i : moving) {
            hidden[i] = QStringLiteral(".atelier-%1").arg(i);
            if (!QDir(base_).rename(current_[i], hidden[i]))
                return fail(
                    QStringLiteral("Impossible de renommer le dossier « %1 ».").arg(current_[i]));
        }
        for (qsizetype i : moving) {
            if (!QDir(base_).rename(hidden[i], planned_[i])) {
                QDir(base_).rename(hidden[i], current_[i]);
                return fail(QStringLiteral("Impossible de renommer le dossier « %1 » en « %2 ».")
                                .arg(current_[i], planned_[i]));
            }
            // Sources and pictures in the course still give the old location, and remap() uses
            // these pairs to translate them.
            moves_.push_back({path(current_[i]), path(planned_[i])});
        }
        return true;
    }

    // Returns at the first match, so a path is translated once: after a swap of A and B, "A/x.mp3"
    // becomes "B/x.mp3" and is not sent back to A. The added slash keeps folder "A" from matching
    // "A bis".
    QString remap(const QString& file) const {
        for (const auto& [from, to] : moves_)
            if (file.startsWith(from + u'/')) return to + file.mid(from.size());
        return file;
    }

    bool writeLesson(size_t index) {
        Lesson& lesson = course_.lessons[index];
        const QString folder = path(planned_[qsizetype(index)]);
        // Writing through a link would put the lesson's files outside the course folder, so the
        // export stops and asks the teacher to deal with it.
        if (QFileInfo(folder).isSymLink())
            return fail(QStringLiteral("« %1 » est un lien vers un autre dossier : renommez-le ou "
                                       "retirez-le.")
                            .arg(planned_[qsizetype(index)]));
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("Impossible de créer le dossier « %1 ».")
                            .arg(planned_[qsizetype(index)]));
        const QString page = pageIn(folder);
        // Read now because the page is replaced further down, and its list of files is what tells
        // which ones the last export left here.
        const pages::PageContent before = pageContent(page);

        // The sound and the cue file share this stem, as the cue file is looked up from the
        // sound's name when the course is read.
        const QString stem = names::soundStem(lesson.title);
        pages::LessonFiles files;
        files.sound = stem + QStringLiteral(".mp3");
        if (!writeSound(lesson, folder + u'/' + files.sound)) return false;

        // The same sorted list feeds the cue file and the page, so "l3" means the same line in
        // both. The lesson's own list keeps its order.
        const std::vector<CueLine> lines = cuefile::ordered(lesson.lines);
        if (!lines.empty()) {
            files.cues = stem + QStringLiteral(".vtt");
            const QString cues = folder + u'/' + files.cues;
            if (!note(fileops::writeIfChanged(cues, cuefile::bytesFor(lines)), cues)) return false;
        }
        if (!lesson.picture.isEmpty()) {
            // The picture gets a fixed name and keeps just its suffix: "Chat.JPG" is exported as
            // "image.jpg".
            files.picture = QStringLiteral("image.") + QFileInfo(lesson.picture).suffix().toLower();
            const QString picture = folder + u'/' + files.picture;
            if (!note(fileops::copyIfChanged(remap(lesson.picture), picture), picture))
                return false;
            lesson.picture = picture;
        }

        // Our own page is set aside too when its name differs in case, such as "Index.HTM", so
        // that the new page can be created under the exact name.
        if (!page.isEmpty() && (!before.ours || QFileInfo(page).fileName() != kPage) &&
            !setAside(page))
            return false;
        const QString target = folder + u'/' + kPage;
        const QByteArray bytes =
            pages::lessonPage(lesson.title, lines, files.picture, lesson.vocabulary, files);
        if (!note(fileops::writeIfChanged(target, bytes), target)) return false;

        // Files an earlier export wrote that this one did not (another title).
        for (const QString& old : before.files)
            if (old != files.sound && old != files.cues && old != files.picture &&
                !old.contains(u'/') && !old.contains(u'\\') && content::isFile(folder + u'/' + old))
                removeFile(folder + u'/' + old);
        // Set once everything above has succeeded. A lesson that fails part way keeps its former
        // folder value.
        lesson.folder = folder;
        return true;
    }

    // The lesson's MP3: the course's own left alone, another MP3 copied (or
    // renamed, when it is already in the folder under another name), any
    // other recording converted.
    bool writeSound(Lesson& lesson, const QString& target) {
        // The folder may have been renamed a moment ago, while the lesson still gives the path
        // from before.
        const QString source = remap(lesson.source);
        if (isMp3(source)) {
            if (fileops::sameFile(source, target)) {
                result_.unchanged += rel(target);
            } else if (QFileInfo(source).absolutePath() == QFileInfo(target).absolutePath()) {
                // QFile::rename() does not overwrite, so a file already under the target name has
                // to go first.
                if (QFileInfo::exists(target) && !QFile::remove(target))
                    return fail(QStringLiteral("Impossible de remplacer « %1 ».").arg(rel(target)));
                if (!QFile::rename(source, target))
                    return fail(QStringLiteral("Impossible de renommer « %1 ».").arg(rel(source)));
                // A rename shows up in the result as one file removed and one written.
                result_.removed += rel(source);
                result_.written += rel(target);
            } else if (!note(fileops::copyIfChanged(source, target), target)) {
                return false;
            }
        } else {
            // Of a conversion's weight of 20, 19 parts follow the converter and the last is added
            // by run() when the lesson is complete. In the example of a total of 22, a WAV after
            // one MP3 moves from 1/22 to 20/22.
            const double from = done_ / total_;
            const double share = (weight(lesson) - 1.0) / total_;
            TaskControl control;
            control.cancel = control_.cancel;
            // Captures local variables by reference, so it is valid only during this call.
            control.progress = [&](double part) { control_.report(from + part * share); };
            const QString error = media::convertToMp3(source, target, mp3_, control);
            // Tested before the converter's error, so that a cancelled conversion is reported as a
            // cancellation.
            if (stopped()) return false;
            if (!error.isEmpty())
                return fail(QStringLiteral("La leçon « %1 » : %2").arg(lesson.title, error));
            result_.written += rel(target);
        }
        // From here on the lesson uses the course's MP3, so a later export of the same course has
        // nothing to convert for it.
        lesson.source = target;
        return true;
    }

    bool writeHome() {
        const QString home = path(QLatin1String(settingsfile::kHomePage));
        const QString found =
            content::resolve(base_ + u'/', QLatin1String(settingsfile::kHomePage));
        if (content::isFile(found)) {
            const auto bytes = content::readFile(found, kLargestPage);
            // The page found is moved aside when it cannot be read, is not ours, or has the name
            // in other letter case. Otherwise it is simply updated in place.
            if ((!bytes || !pages::isOurs(*bytes) || found != home) && !setAside(found))
                return false;
        }
        // `planned_` holds the folder names in lesson order, as homePage() expects.
        return note(fileops::writeIfChanged(home, pages::homePage(course_, planned_)), home);
    }

    bool writeSettings() {
        // An existing settings file keeps its name, whatever its letter case. The standard name is
        // used when there is none.
        QString file = content::resolve(base_ + u'/', kSettings);
        if (!content::isFile(file)) file = path(kSettings);
        // Loaded before the file is rewritten, because bytesFor() needs the earlier settings to
        // build the new contents.
        const content::IniFile previous = content::IniFile::load(file);
        const auto bytes = content::readFile(file, content::IniFile::kMaxFileSize);
        if (bytes && !bytes->contains("Vellacor Atelier")) {
            // Another's settings: their keys are kept, their file too, aside.
            const QString aside = fileops::asideName(file);
            // Copied rather than renamed, so the settings stay in place until the new ones are
            // written.
            if (!QFile::copy(file, aside))
                return fail(QStringLiteral("Impossible de mettre de côté « %1 ».").arg(rel(file)));
            result_.written += rel(aside);
        }
        return note(fileops::writeIfChanged(file, settingsfile::bytesFor(course_, previous)), file);
    }

    // A folder no lesson is in any more: the files the workshop wrote there
    // are removed, and the folder when nothing else is left in it.
    void clearOldLesson(const QString& folder) {
        const QString page = pageIn(folder);
        const pages::PageContent content = pageContent(page);
        if (!content.ours) return;
        // Names containing a separator are passed over, so the list on the page can only point to
        // files directly in this folder.
        for (const QString& name : content.files)
            if (!name.contains(u'/') && !name.contains(u'\\') &&
                content::isFile(folder + u'/' + name))
                removeFile(folder + u'/' + name);
        removeFile(page);
        // rmdir() succeeds only on an empty directory, so a file the teacher added keeps the
        // folder. The slash at the end marks a folder in the result.
        if (QDir(base_).rmdir(QFileInfo(folder).fileName())) result_.removed += rel(folder) + u'/';
    }

    void removeOldLessons() {
        const QStringList existing =
            QDir(base_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        // Folders whose name starts with an underscore are left alone, as are hidden ones, which
        // the listing above omits.
        for (const QString& name : existing)
            if (!planned_.contains(name) && !name.startsWith(u'_')) clearOldLesson(path(name));
    }

    Course& course_;
    // Absolute and cleaned, without a slash at the end: path() adds one, and plan() compares it as
    // text with the parent of each lesson's folder.
    const QString base_;
    const media::Mp3Choice mp3_;
    const TaskControl& control_;
    ExportResult result_;
    QStringList current_; // by lesson: its folder in this course now; empty: none
    QStringList planned_; // by lesson: the folder it gets
    // Old and new absolute paths of the renamed folders, filled by moveFolders().
    std::vector<std::pair<QString, QString>> moves_;
    double total_ = 1.0;
    double done_ = 0.0;
};

} // namespace

ExportResult exportCourse(Course& course, const QString& folder, const media::Mp3Choice& mp3,
                          const TaskControl& control) {
    // Refused here because QDir takes an empty path for the current directory, and the course
    // would be written there.
    if (folder.trimmed().isEmpty())
        return {QStringLiteral("Aucun dossier n'est choisi."), {}, {}, {}};
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    return Writer(course, base, mp3, control).run();
}

} // namespace atelier
