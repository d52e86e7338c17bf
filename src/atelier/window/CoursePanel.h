// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/media/AudioFile.h"
#include "atelier/window/CourseDraft.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace atelier::window {

// The course as a whole: its settings, the MP3 choice, its lessons in order
// with the buttons that add, remove and move them, and the way out (export,
// trying it in the station).
class CoursePanel : public QWidget {
    Q_OBJECT
public:
    CoursePanel(CourseDraft* draft, QWidget* parent = nullptr);

    // Shows the draft again (after a course was opened, lessons added...),
    // keeping the lesson chosen when it is still there.
    void refresh();
    // The lesson's line in the list again (its title, its state).
    void refreshLesson(quint64 id);
    quint64 currentLesson() const;
    void choose(quint64 id);
    media::Mp3Choice mp3() const;
    void setBusy(bool busy);
    void setExported(bool exported);

    QListWidget* lessons() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* tryButton() const { return try_; }
    QLineEdit* courseTitle() const { return title_; }

Q_SIGNALS:
    void lessonChosen(quint64 id); // 0: none
    void addRequested();
    void openRequested();
    void exportRequested();
    void tryRequested();
    void removeRequested(quint64 id);

private:
    // Remove, up and down, usable only where they can act.
    void showListButtons();
    QString lineOf(const LessonItem& item) const;
    void showSettings();
    void moveCurrent(int delta);

    CourseDraft* draft_;
    QLineEdit* title_;
    QLineEdit* heading_;
    QLineEdit* authors_;
    QCheckBox* tools_;
    QComboBox* bitrate_;
    QComboBox* channels_;
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* open_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* export_;
    QPushButton* try_;
};

} // namespace atelier::window
