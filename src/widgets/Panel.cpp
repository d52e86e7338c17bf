// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/Panel.h"

#include "widgets/Accessible.h"
#include "widgets/Classic.h"

#include <QPainter>

namespace widgets {

namespace {

// Shared by clientRect() and paintEvent(), so the reported area matches the bevels drawn.
int widthOf(Panel::BevelCut cut) {
    return cut == Panel::BevelCut::None ? 0 : 1;
}

void drawBevel(QPainter& p, const QRect& r, Panel::BevelCut cut) {
    if (cut == Panel::BevelCut::Raised)
        classic::drawEdge(p, r, classic::highlight, classic::shadow);
    else if (cut == Panel::BevelCut::Lowered)
        classic::drawEdge(p, r, classic::shadow, classic::highlight);
}

} // namespace

Panel::Panel(QWidget* parent) : QWidget(parent) {
    // Qt erases nothing beneath an opaque widget, so paintEvent() must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setColor(classic::face);
    installAccessibleInterfaces();
}

void Panel::setBevelOuter(BevelCut cut) {
    if (outer_ == cut) return;
    outer_ = cut;
    update();
}

void Panel::setBevelInner(BevelCut cut) {
    if (inner_ == cut) return;
    inner_ = cut;
    update();
}

// Keeps two copies in step: color_ is what paintEvent() fills with, the palette entry is what
// children inherit.
void Panel::setColor(const QColor& color) {
    color_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    update();
}

QRect Panel::clientRect() const {
    // With a raised outer and a lowered inner bevel m is 2, so a 100 by 40 panel leaves 96 by 36
    // at (2, 2).
    const int m = widthOf(outer_) + widthOf(inner_);
    return rect().adjusted(m, m, -m, -m);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
    drawBevel(p, rect(), outer_);
    // Without an outer bevel this is 0 and the inner one lies on the panel's edge.
    const int o = widthOf(outer_);
    drawBevel(p, rect().adjusted(o, o, -o, -o), inner_);
}

} // namespace widgets
