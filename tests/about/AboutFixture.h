// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "about/AboutBox.h"
#include "about/MoveTimer.h"

#include <QDir>
#include <QEvent>
#include <QMoveEvent>
#include <QTextEdit>
#include <QThread>
#include <QWidget>
#include <memory>

// Records the top of a control at each of its moves (not the pending move a widget gets
// when first shown).
class MoveRecorder : public QObject {
public:
    explicit MoveRecorder(QWidget* watched) : watched_(watched) {
        watched->installEventFilter(this);
    }
    QList<int> tops;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == watched_ && event->type() == QEvent::Move) {
            const auto* move = static_cast<QMoveEvent*>(event);
            if (move->pos() != move->oldPos()) tops << move->pos().y();
        }
        return false;
    }

private:
    QWidget* watched_;
};

// Threads of this process, from the kernel's own list.
inline int processThreadCount() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

// Blocks the UI thread, without running its events, until the scroller has handed a step
// over and waits for it; false if that does not happen within a few seconds.
inline bool waitForPendingStep(const MoveTimer* scroller) {
    for (int i = 0; i < 1000; ++i) {
        if (scroller->stepWaiting()) return true;
        QThread::msleep(5);
    }
    return false;
}
