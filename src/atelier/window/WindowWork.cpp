// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's long work: readings queued and run one at a time, a course
// opened, the export and its check, the station started on the result.
#include "atelier/course/CourseFolder.h"
#include "atelier/window/AtelierWindow.h"
#include "atelier/window/BackgroundTask.h"
#include "atelier/window/CoursePanel.h"
#include "atelier/window/LessonPanel.h"
#include "atelier/window/MarksEditor.h"
#include "atelier/window/Places.h"
#include "atelier/window/TaskBar.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <algorithm>

namespace atelier::window {
namespace {
// Drives the window's background jobs through one task object, each job ending in a callback that
// updates the draft and the widgets. Readings wait in readings_; runNext() starts the first whose
// lesson still exists, and readingDone() stores its result and calls runNext() again. Opening and
// exporting use the same task, but are refused while it is busy or readings wait. A job works on
// copies and fills a shared result that its callback reads. Lessons are found again by id at the
// end, since the draft may have changed meanwhile.
QString quoted(const QString& title) {
    return QStringLiteral("« %1 »").arg(title.isEmpty() ? QStringLiteral("sans titre") : title);
}
// Names at most three files, so the message stays short: five files give three names and "…".
QString names(const QStringList& files) {
    QStringList shown = files.mid(0, 3);
    if (files.size() > 3) shown << QStringLiteral("…");
    return shown.join(QStringLiteral(", "));
}
} // namespace

void AtelierWindow::addRecordings(const QStringList& paths) {
    QStringList ignored;
    const QStringList found = recordingsIn(paths, &ignored);
    quint64 first = 0;
    int added = 0;
    for (const QString& path : found) {
        // The draft is searched afresh for each path, so lessons added earlier in this loop count
        // too. Paths are compared as plain text.
        const bool known =
            std::any_of(draft_.items.begin(), draft_.items.end(),
                        [&](const LessonItem& i) { return i.lesson.source == path; });
        if (known) continue;
        const quint64 id = draft_.add(path);
        // 0 stands for none yet; only the first new lesson is chosen at the end, however many are
        // added.
        if (!first) first = id;
        ++added;
        queue(id, Timing::Lines);
    }
    course_->refresh();
    if (first) course_->choose(first);
    if (added == 0 && found.isEmpty())
        bar_->warn(QStringLiteral("Aucun enregistrement parmi ces fichiers : l'atelier lit les "
                                  "MP3, WAV, FLAC, Ogg, Opus et M4A."));
    else if (added == 0)
        bar_->say(QStringLiteral("Ces enregistrements sont déjà dans le cours."));
    else if (!ignored.isEmpty())
        bar_->say(QStringLiteral("%1 enregistrement(s) ajouté(s). Laissés de côté : %2.")
                      .arg(added)
                      .arg(names(ignored)));
    else
        bar_->say(QStringLiteral("%1 enregistrement(s) ajouté(s).").arg(added));
    runNext();
}

// Keeps one entry per lesson. A second request can raise Keep to Lines but not lower it, and the
// entry holds its place in the queue: a lesson of an opened course waiting with Keep is timed
// after all if the user asks for it.
void AtelierWindow::queue(quint64 id, Timing timing) {
    for (Reading& r : readings_)
        if (r.id == id) {
            if (timing == Timing::Lines) r.timing = timing;
            return;
        }
    readings_.push_back({id, timing});
}

void AtelierWindow::alignLesson(quint64 id) {
    LessonItem* item = draft_.find(id);
    if (!item) return;
    // The reading under way has already left readings_, so queue() would not notice it and would
    // add a second one.
    if (item->stage == LessonItem::Stage::Reading)
        return bar_->say(QStringLiteral("Cette leçon est en cours de lecture."));
    queue(id, Timing::Lines);
    if (task_->busy()) bar_->say(QStringLiteral("Le calage attend la fin du travail en cours."));
    runNext();
}

void AtelierWindow::runNext() {
    if (task_->busy()) return;
    LessonItem* item = nullptr;
    Reading next{};
    // Passes over ids whose lesson was removed while it waited. The loop ends with a lesson found
    // or with the queue empty.
    while (!readings_.empty() && !item) {
        next = readings_.front();
        readings_.pop_front();
        item = draft_.find(next.id);
    }
    if (!item) return;
    item->stage = LessonItem::Stage::Reading;
    course_->refreshLesson(item->id);
    const bool timing = next.timing == Timing::Lines;
    bar_->setWork(
        (item->recording ? QStringLiteral("Calage de %1…") : QStringLiteral("Lecture de %1…"))
            .arg(quoted(item->lesson.title)));
    // Shared by the work and its callback, so it lives until both are done with it.
    auto result = std::make_shared<ReadingResult>();
    const quint64 id = item->id;
    setBusy(true);
    // The work captures the path, recording and text, not the item, because the lesson may be
    // edited or removed while it runs.
    task_->start(
        [result, path = item->lesson.source, known = item->recording, text = item->lesson.text,
         how = timing ? Timing::Lines : Timing::Keep, decoder = options_.decoder](
            const TaskControl& c) { *result = readAndTime(path, known, text, how, c, decoder); },
        [this, id, result] { readingDone(id, *result); });
}

// The lesson may be gone by now, so `item` can be null; the result is then dropped, but the queue
// still goes on. Cancellation is looked at first because it concerns the whole queue, not just
// this lesson.
void AtelierWindow::readingDone(quint64 id, const ReadingResult& r) {
    LessonItem* item = draft_.find(id);
    if (r.cancelled) {
        // Annuler stops the queue too: what is left waits for « Caler le texte ».
        readings_.clear();
        // No lesson may stay marked as being read. One that already has its recording goes back to
        // Ready, the others to Waiting; failed lessons keep their state and problem.
        for (LessonItem& i : draft_.items)
            if (i.stage == LessonItem::Stage::Reading || i.stage == LessonItem::Stage::Waiting)
                i.stage = i.recording ? LessonItem::Stage::Ready : LessonItem::Stage::Waiting;
        course_->refresh();
        bar_->say(QStringLiteral("Travail annulé. Le texte et les repères sont gardés ; « Caler le "
                                 "texte » reprend une leçon."));
    } else if (item && !r.error.isEmpty()) {
        item->stage = LessonItem::Stage::Failed;
        item->problem = r.error;
        bar_->warn(QStringLiteral("%1 : %2").arg(quoted(item->lesson.title), r.error));
    } else if (item) {
        item->stage = LessonItem::Stage::Ready;
        item->recording = r.recording;
        item->problem = r.problem;
        // A title from the file's tags does not replace one the user typed.
        if (!r.tagTitle.isEmpty() && !item->titleTyped) item->lesson.title = r.tagTitle;
        if (r.timed) {
            // These lines were timed against the text as it was at the start, so they must be in
            // place before retext() fits them to the current text.
            item->lesson.lines = r.lines;
            retext(item->lesson.lines, item->lesson.text); // typed meanwhile
        }
        // A problem takes precedence over the count of timed lines, though the result has been
        // stored either way. The general message waits until the queue is empty, so it does not
        // appear between two readings.
        if (!r.problem.isEmpty())
            bar_->warn(QStringLiteral("%1 : %2").arg(quoted(item->lesson.title), r.problem));
        else if (r.timed)
            bar_->say(QStringLiteral("%1 : %2 lignes calées. Vérifiez les repères à l'oreille, "
                                     "onglet « Repères ».")
                          .arg(quoted(item->lesson.title))
                          .arg(item->lesson.lines.size()));
        else if (readings_.empty())
            bar_->say(QStringLiteral("Les enregistrements sont lus. Choisissez une leçon, puis "
                                     "« Repères » pour vérifier ses lignes."));
    }
    if (item) {
        course_->refreshLesson(id);
        if (lesson_->lessonId() == id) lesson_->refresh();
    }
    // Also reached after a failure or for a removed lesson, so one bad recording does not hold up
    // the rest. After a cancel the queue is empty and nothing starts.
    runNext();
}

void AtelierWindow::removeLesson(quint64 id) {
    LessonItem* item = draft_.find(id);
    if (!item) return;
    // Done before the removal, while the lesson being played still exists. An entry left in
    // readings_ needs no clearing, since runNext() passes over it.
    if (lesson_->lessonId() == id) lesson_->marks()->stopPlaying();
    // A reading under way finishes on its own; its result finds no lesson.
    draft_.remove(id);
    course_->refresh();
}

void AtelierWindow::openCourseFolder(const QString& folder) {
    // Checked before the question, so the user is not asked to give up changes for an opening that
    // would then be refused.
    if (refuseWhileBusy()) return;
    if (changedSinceSaved()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Ouvrir un cours"),
            QStringLiteral("Le cours en cours n'a pas été exporté depuis ses derniers changements. "
                           "L'abandonner pour ouvrir l'autre ?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // No is the default, and an answer other than Yes keeps the present course.
        if (answer != QMessageBox::Yes) return;
    }
    auto result = std::make_shared<OpenResult>();
    bar_->setWork(QStringLiteral("Ouverture du cours…"));
    setBusy(true);
    task_->start([result, folder](const TaskControl&) { *result = openCourse(folder); },
                 [this, result, folder] {
                     // The draft is cleared only after this check, so a folder that cannot be
                     // opened leaves the present course as it was.
                     if (!result->ok()) return bar_->warn(result->error);
                     draft_.clear();
                     draft_.settings = result->course;
                     // The lessons become draft items just below; left here as well, they would be
                     // held twice.
                     draft_.settings.lessons.clear();
                     // Moves the lessons out of the result, so they must not be read from it
                     // afterwards. Keep asks for the reading without new line timing, unlike
                     // recordings just added.
                     for (Lesson& l : result->course.lessons)
                         queue(draft_.add(std::move(l)), Timing::Keep);
                     exported_ = QDir(folder).absolutePath();
                     course_->setExported(true);
                     // Taken once the draft is filled, and from draft_.course() as the export
                     // does, so that both fingerprints are made from the same kind of course.
                     saved_ = fingerprint(draft_.course());
                     course_->refresh();
                     bar_->say(
                         QStringLiteral("Cours ouvert : %1 leçon(s).").arg(draft_.items.size()));
                     runNext();
                 });
}

void AtelierWindow::exportTo(const QString& folder) {
    if (refuseWhileBusy()) return;
    if (draft_.items.empty())
        return bar_->warn(QStringLiteral("Le cours n'a pas encore de leçon : ajoutez des "
                                         "enregistrements."));
    // Taken together with the course, before the work starts, so that the ids belong to the
    // lessons being exported even if the draft changes meanwhile.
    const std::vector<quint64> ids = draft_.ids();
    Course course = draft_.course();
    // Must come before the course is moved into the work below. The callback saves this value and
    // not a new fingerprint, so edits made during the export still count as unsaved.
    const QString print = fingerprint(course);
    auto result = std::make_shared<ExportOutcome>();
    bar_->setWork(QStringLiteral("Export du cours…"));
    setBusy(true);
    task_->start(
        [result, course = std::move(course), folder, mp3 = course_->mp3()](const TaskControl& c) {
            *result = exportAndCheck(course, folder, mp3, c);
        },
        [this, result, ids, print, folder] {
            // Runs before the check for success, so a failed export hands its course back to the
            // draft too.
            draft_.takeExported(result->course, ids);
            if (!result->ok()) {
                report_->setPlainText(result->error);
                return bar_->warn(
                    QStringLiteral("L'export n'a pas abouti : %1").arg(result->error));
            }
            // Set even when the check counts errors: the course has been written, and the errors
            // only turn the message into a warning.
            exported_ = QDir(folder).absolutePath();
            saved_ = print;
            course_->setExported(true);
            // The verdict first: the report opens on the settings, and its
            // last line says whether the course is ready.
            const QString verdict = result->report.trimmed().section(QLatin1Char('\n'), -1);
            report_->setPlainText(verdict + QStringLiteral("\n\n") + result->report);
            lesson_->tabs()->setCurrentWidget(report_);
            const QString said =
                QStringLiteral("Cours exporté dans %1 : %2 erreur(s), %3 avertissement(s).")
                    .arg(quoted(QDir(folder).dirName()))
                    .arg(result->errors)
                    .arg(result->warnings);
            if (result->errors > 0)
                bar_->warn(said + QStringLiteral(" Voyez la vérification."));
            else
                bar_->say(said);
        });
}

void AtelierWindow::tryInStation() {
    if (exported_.isEmpty())
        return bar_->warn(QStringLiteral("Exportez d'abord le cours dans un dossier."));
    // A program set in the options takes the place of the search.
    const QString program = options_.station.isEmpty() ? stationProgram() : options_.station;
    if (program.isEmpty())
        return bar_->warn(QStringLiteral("La station (vellacor) est introuvable : installez le "
                                         "paquet de Vellacor."));
    const QStringList arguments{QDir(exported_).absolutePath()};
    // A launcher given in the options replaces the real start. Otherwise the station runs detached
    // and goes on after this window closes.
    const bool started = options_.launch ? options_.launch(program, arguments)
                                         : QProcess::startDetached(program, arguments);
    if (started)
        bar_->say(QStringLiteral("La station démarre sur le cours exporté."));
    else
        bar_->warn(QStringLiteral("La station n'a pas pu démarrer."));
}

void AtelierWindow::setBusy(bool busy) {
    course_->setBusy(busy);
}

bool AtelierWindow::refuseWhileBusy() {
    // The queue counts as well as the task: readings may still be waiting when the task itself is
    // idle. True means the caller must give up; the user has already been told why.
    if (!task_->busy() && readings_.empty()) return false;
    bar_->warn(QStringLiteral("Attendez la fin du travail en cours, ou cliquez « Annuler »."));
    return true;
}

} // namespace atelier::window
