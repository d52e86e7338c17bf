// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Laying the window out for the screen, and its background.
#include "player/PlayerForm.h"
#include "player/Tiling.h"
#include "widgets/Label.h"
#include "widgets/ListBox.h"
#include "widgets/Panel.h"
#include "widgets/SpeedButton.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

// Fits the design to the screen and paints the window's background. coverScreen() takes its size
// from screenSize(), and the layout methods then work from the window's new width and height.
// layoutViewerPanel() must run before layoutButtonBar(), which copies the width of Pweb.
QSize TPlayerForm::screenSize() const {
    if (screenSizeOverride_) return *screenSizeOverride_;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void TPlayerForm::coverScreen() {
    const QSize screen = screenSize();
    resize(screen);
    move(0, 0);
}

// Each rule reads the geometry as the rules before it left it.
void TPlayerForm::layoutTitles() {
    const int w = width();
    Label1->resize(w - Label1->x() - 48, Label1->height());
    Label1->setAlignment(Qt::AlignHCenter);
    Label2->resize(w - Label2->x() - 48, Label2->height());
    Label2->setAlignment(Qt::AlignHCenter);
}

void TPlayerForm::layoutAlbumPanel() {
    // In a window 768 high the panel becomes 768 - 138 - 24 = 606 high and the list 606 - 32 - 8 =
    // 566.
    Panel3->resize(Panel3->width(), height() - Panel3->y() - 24);
    ListeTitres->resize(ListeTitres->width(), Panel3->height() - ListeTitres->y() - 8);
}

void TPlayerForm::layoutViewerPanel() {
    Pweb->resize(width() - Pweb->x() - 24, height() - Pweb->y() - 24);
}

void TPlayerForm::layoutButtonBar() {
    Panel2->resize(Pweb->width(), Panel2->height());
    // Each button is placed from the one to its right, so this order must stay. With a bar 696
    // wide, the 25-pixel buttons land at 671, 638, 605 and 572.
    bquitter->move(Panel2->width() - bquitter->width(), bquitter->y());
    Bmini->move(bquitter->x() - Bmini->width() - 8, Bmini->y());
    Aide->move(Bmini->x() - Aide->width() - 8, Aide->y());
    Binfos->move(Aide->x() - Binfos->width() - 8, Binfos->y());
    layoutToolBar();
}

void TPlayerForm::PeindreFond(QPainter& painter) const {
    if (!ImageFond) return;
    for (const QPoint& origin : tileOrigins(ImageFond->size(), size()))
        painter.drawImage(origin, *ImageFond);
}

void TPlayerForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    PeindreFond(painter);
}
