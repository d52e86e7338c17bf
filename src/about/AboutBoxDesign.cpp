// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The about box's design: place, size, colours and fonts of the window and its controls.
#include "about/AboutBox.h"
#include "widgets/Panel.h"
#include "widgets/Place.h"
#include "widgets/SpeedButton.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

const QColor clTeal{0, 128, 128};
const QColor clYellow{255, 255, 0};
const QColor clMaroon{128, 0, 0};
const QColor clBlack{0, 0, 0};
const QColor clWhite{255, 255, 255};
const QString kSansSerif = QStringLiteral("MS Sans Serif");

// A font given by its faces, the first present one taken, and its character height in pixels.
QFont typeface(const QStringList& families, int pixelHeight) {
    QFont f;
    f.setFamilies(families);
    // A height in pixels, unlike a size in points, does not vary with the screen's resolution, so
    // the text stays in proportion to the pixel coordinates used below.
    f.setPixelSize(pixelHeight);
    return f;
}

using widgets::place;

widgets::SpeedButton* captionButton(QWidget* parent, const QString& name, int left, int top,
                                    int width, int height, const QString& caption) {
    auto* button = place<widgets::SpeedButton>(parent, name, left, top, width, height);
    button->setText(caption);
    button->setFont(typeface({kSansSerif}, 11));
    button->setTextColor(clWhite);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

void TFap::buildDesign() {
    setObjectName(QStringLiteral("Fap"));
    // No layout manages the controls: their coordinates are absolute and hold only for this size.
    // The frame spans x from 8 to 8 + 289 = 297, where SpeedButton1 also ends (224 + 73), which
    // leaves 8 pixels on the right.
    setFixedSize(305, 208);
    QPalette window = palette();
    window.setColor(QPalette::Window, clTeal);
    setPalette(window);
    setAutoFillBackground(true);
    setFont(typeface({kSansSerif}, 11));

    SpeedButton1 = captionButton(this, QStringLiteral("SpeedButton1"), 224, 176, 73, 25,
                                 QStringLiteral("FERMER"));
    SpeedButton2 = captionButton(this, QStringLiteral("SpeedButton2"), 8, 184, 97, 17,
                                 QString::fromUtf8("Ecrire à l'auteur"));

    // The frame clips the credits to its area.
    P1 = place<widgets::Panel>(this, QStringLiteral("P1"), 8, 8, 289, 161);
    P1->setBevelOuter(widgets::Panel::BevelCut::None);
    P1->setColor(clMaroon);

    // As a child of P1, Gen has coordinates relative to the frame. MoveTimer::DeplacerTexte
    // scrolls by moving this whole widget, not its contents: with a frame 161 high, y = -160 would
    // become -162, which is below -161, so Gen jumps to y = 161.
    Gen = place<QTextEdit>(P1, QStringLiteral("Gen"), 0, 0, 289, 161);
    Gen->setReadOnly(true);
    Gen->setFrameShape(QFrame::NoFrame);
    Gen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Gen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Gen->setLineWrapMode(QTextEdit::WidgetWidth);
    Gen->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Gen->setFocusPolicy(Qt::ClickFocus);
    Gen->setFont(typeface({QStringLiteral("Gen"), QStringLiteral("Liberation Sans")}, 16));
    // Qt's default margin would push the first line down and narrow the width available for
    // wrapping.
    Gen->document()->setDocumentMargin(0);
    QPalette memo = Gen->palette();
    // A text edit paints its background with Base, so the Window colour set on the dialog would
    // not show here.
    memo.setColor(QPalette::Base, clBlack);
    memo.setColor(QPalette::Text, clYellow);
    Gen->setPalette(memo);
    setCreditLines({QStringLiteral("Vellacor"), QString(), QStringLiteral("Logiciel"),
                    QStringLiteral("Utilisation"), QStringLiteral("Utilisation"),
                    QStringLiteral(" "), QStringLiteral("Date"), QStringLiteral("Auteur")});
}

// Replaces the lines of Gen, each centred.
void TFap::setCreditLines(const QStringList& lines) {
    // Each line becomes a block of its own, empty ones included. The new blocks carry no
    // alignment, so centring has to come after this call.
    Gen->setPlainText(lines.join(QLatin1Char('\n')));
    QTextCursor all(Gen->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Merging sets the alignment alone and leaves the other block properties as they are.
    all.mergeBlockFormat(centred);
}
