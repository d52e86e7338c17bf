// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/window/CourseDraft.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace atelier::window {

class MarksEditor;
class SpanPlayer;

// The lesson chosen in the list: its title, its text, its marks, its
// picture and vocabulary. What the teacher types goes straight into the
// draft, so that nothing typed is lost whatever runs meanwhile.
class LessonPanel : public QWidget {
    Q_OBJECT
public:
    LessonPanel(CourseDraft* draft, SpanPlayer* player, QWidget* parent = nullptr);

    // Shows the lesson `id` (0: none).
    void showLesson(quint64 id);
    quint64 lessonId() const { return id_; }
    // Shows again what a job changed in the lesson (its recording, lines,
    // title, problem); what is being typed stays as it is.
    void refresh();

    QTabWidget* tabs() const { return tabs_; }
    QPlainTextEdit* textBox() const { return text_; }
    QLineEdit* titleBox() const { return title_; }
    MarksEditor* marks() const { return marks_; }
    QTableWidget* vocabulary() const { return words_; }
    QLabel* problem() const { return problem_; }

Q_SIGNALS:
    void alignRequested(quint64 id);
    void titleChanged(quint64 id);

private:
    QWidget* makeTextTab();
    QWidget* makePictureTab();
    LessonItem* item() const;
    void textEdited();
    void linesEdited();
    void choosePicture();
    void showPicture();
    void vocabularyEdited();
    void fillVocabulary();
    void showProblem();

    CourseDraft* draft_;
    quint64 id_ = 0;
    bool filling_ = false;
    QLineEdit* title_;
    QLabel* source_;
    QTabWidget* tabs_;
    QPlainTextEdit* text_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* stale_ = nullptr;
    QPushButton* align_ = nullptr;
    MarksEditor* marks_;
    QLabel* picture_ = nullptr;
    QLabel* pictureName_ = nullptr;
    QPushButton* dropPicture_ = nullptr;
    QTableWidget* words_ = nullptr;
};

} // namespace atelier::window
