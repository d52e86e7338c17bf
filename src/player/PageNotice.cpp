// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/PageNotice.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>

namespace player {

// Keeps one label over the foot of the page area: say() fills and shows it, the timer hides it,
// and the event filter places it again when the area is resized.
PageNotice::PageNotice(QWidget* pageArea) : QLabel(pageArea), hide_(new QTimer(this)) {
    setObjectName(QStringLiteral("pageNotice"));
    setWordWrap(true);
    setMargin(6);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("background-color: #fff3b0; color: black; "
                                 "border-top: 1px solid #808080;"));
    hide_->setSingleShot(true);
    hide_->setInterval(kShownMs);
    connect(hide_, &QTimer::timeout, this, &QWidget::hide);
    pageArea->installEventFilter(this);
    hide();
}

void PageNotice::say(const QString& text) {
    setText(text);
    // Comes after setText, since the height depends on the new text.
    place();
    raise();
    show();
    // Restarts a timer already running, so a second text also stays its full 6000 ms.
    hide_->start();
}

bool PageNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) place();
    return QLabel::eventFilter(watched, event);
}

void PageNotice::place() {
    const QWidget* area = parentWidget();
    const int height = heightForWidth(area->width());
    // heightForWidth can return -1; sizeHint then gives the height.
    const int h = std::max(height, sizeHint().height());
    setGeometry(0, area->height() - h, area->width(), h);
}

} // namespace player
