// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/TaskBar.h"

#include "atelier/window/BackgroundTask.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

namespace atelier::window {

// Builds a row of message, progress bar and cancel button, and ties it to a BackgroundTask by
// signals. A progress signal brings the bar and button into view, and the finished signal hides
// them again. The button asks the task to cancel, then disables itself and says the stop is under
// way. Texts for the message line pass through show(), which also tells screen readers about them.
TaskBar::TaskBar(BackgroundTask* task, QWidget* parent)
    : QWidget(parent), task_(task), message_(new QLabel(this)), progress_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Annuler"), this)) {
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setMinimumHeight(fontMetrics().height() * 2);
    progress_->setRange(0, 1000);
    progress_->setFixedWidth(200);
    progress_->setTextVisible(false);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(4, 2, 4, 2);
    box->addWidget(message_, 1);
    box->addWidget(progress_);
    box->addWidget(cancel_);
    showRunning(false);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        task_->cancel();
        cancel_->setEnabled(false);
        show(QStringLiteral("Arrêt en cours…"), false);
    });
    connect(task_, &BackgroundTask::progressed, this, [this](double share) {
        showRunning(true);
        // The bar runs from 0 to 1000, so a share of 0.256 becomes 256.
        progress_->setValue(int(std::lround(share * 1000)));
    });
    connect(task_, &BackgroundTask::finished, this, [this] { showRunning(false); });
}

void TaskBar::setWork(const QString& text) {
    show(text, false);
}

void TaskBar::say(const QString& text) {
    show(text, false);
}

void TaskBar::warn(const QString& text) {
    show(text, true);
}

void TaskBar::show(const QString& text, bool warning) {
    // The empty style sheet takes away the red a former warning left.
    message_->setStyleSheet(warning ? QStringLiteral("color: #b00020;") : QString());
    message_->setText(text);
    message_->setAccessibleName(text);
    // Sent after the name is set, so a reader that asks on this event gets the new text.
    QAccessibleEvent named(message_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    if (warning) {
        QAccessibleEvent alert(message_, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

QString TaskBar::message() const {
    return message_->text();
}

void TaskBar::showRunning(bool running) {
    progress_->setVisible(running);
    cancel_->setVisible(running);
    cancel_->setEnabled(running);
    // The next run then starts from an empty bar, not from the last value.
    if (!running) progress_->setValue(0);
}

} // namespace atelier::window
