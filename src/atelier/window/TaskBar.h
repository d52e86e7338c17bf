// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace atelier::window {

class BackgroundTask;

// The foot of the window: what runs (with its progress and Annuler), else
// the last thing said: a result, or a refusal in red.
class TaskBar : public QWidget {
    Q_OBJECT
public:
    TaskBar(BackgroundTask* task, QWidget* parent = nullptr);

    // What the running work is doing ("Lecture de « Leçon 1 »…").
    void setWork(const QString& text);
    void say(const QString& text);
    void warn(const QString& text);
    QString message() const;

    QProgressBar* progress() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void showRunning(bool running);
    // Shows `text` and gives it to screen readers as the line's name; a
    // warning is also announced at once.
    void show(const QString& text, bool warning);

    BackgroundTask* task_;
    QLabel* message_;
    QProgressBar* progress_;
    QPushButton* cancel_;
};

} // namespace atelier::window
