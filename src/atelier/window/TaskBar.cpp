// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/TaskBar.h"

#include "atelier/window/BackgroundTask.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

namespace atelier::window {

TaskBar::TaskBar(BackgroundTask* task, QWidget* parent)
    : QWidget(parent), task_(task), message_(new QLabel(this)), progress_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Annuler"), this)) {
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAccessibleName(QStringLiteral("Message"));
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
        message_->setText(QStringLiteral("Arrêt en cours…"));
    });
    connect(task_, &BackgroundTask::progressed, this, [this](double share) {
        showRunning(true);
        progress_->setValue(int(std::lround(share * 1000)));
    });
    connect(task_, &BackgroundTask::finished, this, [this] { showRunning(false); });
}

void TaskBar::setWork(const QString& text) {
    message_->setStyleSheet(QString());
    message_->setText(text);
}

void TaskBar::say(const QString& text) {
    message_->setStyleSheet(QString());
    message_->setText(text);
}

void TaskBar::warn(const QString& text) {
    message_->setStyleSheet(QStringLiteral("color: #b00020;"));
    message_->setText(text);
}

QString TaskBar::message() const {
    return message_->text();
}

void TaskBar::showRunning(bool running) {
    progress_->setVisible(running);
    cancel_->setVisible(running);
    cancel_->setEnabled(running);
    if (!running) progress_->setValue(0);
}

} // namespace atelier::window
