// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/window/CourseDraft.h"
#include "atelier/window/Jobs.h"
#include "audio/AudioOutput.h"

#include <QMainWindow>
#include <deque>
#include <functional>
#include <memory>

class QPlainTextEdit;

namespace atelier::window {

class BackgroundTask;
class CoursePanel;
class LessonPanel;
class SpanPlayer;
class TaskBar;

struct WindowOptions {
    // The sound output of the player; empty: the system's.
    audio::OutputFactory output;
    // How recordings are read; empty: the media library's decoder.
    Decoder decoder;
    // The station's program; empty: found beside this program or on PATH.
    QString station;
    // How the station is started on a folder; empty: a detached process.
    std::function<bool(const QString& program, const QStringList& arguments)> launch;
};

// The teacher's workshop window: the course on the left, the chosen lesson on
// the right, the running work at the foot. Long work (reading, aligning,
// exporting and checking) runs on a worker thread, one piece at a time, the
// readings queued; the window stays usable meanwhile and keeps what the
// teacher types.
class AtelierWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit AtelierWindow(WindowOptions options = {}, QWidget* parent = nullptr);
    ~AtelierWindow() override;

    // The program's arguments or dropped files: a course folder (it holds a
    // lurn.ini) is opened, recordings and folders of recordings are added.
    void openPaths(const QStringList& paths);
    void addRecordings(const QStringList& paths);
    void openCourseFolder(const QString& folder);
    // Times the lesson's text (or cuts at the pauses) after reading its
    // recording when it has not been read.
    void alignLesson(quint64 id);
    void exportTo(const QString& folder);
    void tryInStation();
    void removeLesson(quint64 id);

    CourseDraft& draft() { return draft_; }
    CoursePanel* coursePanel() const { return course_; }
    LessonPanel* lessonPanel() const { return lesson_; }
    TaskBar* taskBar() const { return bar_; }
    BackgroundTask* task() const { return task_; }
    QPlainTextEdit* report() const { return report_; }
    QString exportedFolder() const { return exported_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Reading {
        quint64 id;
        Timing timing;
    };
    void makeMenus();
    void chooseRecordings();
    void chooseCourse();
    void chooseExportFolder();
    void openGuide();
    void about();
    void lessonChosen(quint64 id);
    void queue(quint64 id, Timing timing);
    void runNext();
    void readingDone(quint64 id, const ReadingResult& result);
    void setBusy(bool busy);
    bool refuseWhileBusy();
    bool changedSinceSaved() const;

    WindowOptions options_;
    CourseDraft draft_;
    std::unique_ptr<SpanPlayer> player_;
    BackgroundTask* task_;
    CoursePanel* course_;
    LessonPanel* lesson_;
    TaskBar* bar_;
    QPlainTextEdit* report_;
    std::deque<Reading> readings_;
    QString exported_;
    QString saved_; // the course's fingerprint when last opened or exported
};

} // namespace atelier::window
