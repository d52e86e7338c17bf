// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The about box's life: credits restored at creation, a scroller thread per showing, the
// mail link to the author.
#include "about/AboutBox.h"

#include "about/Credits.h"
#include "about/Descrambler.h"
#include "about/MailLink.h"
#include "about/MoveTimer.h"
#include "content/Text.h"
#include "ui/ErrorBox.h"
#include "widgets/Panel.h"
#include "widgets/SpeedButton.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <algorithm>

namespace {

QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Restores one stored text with the box's key.
QString restored(std::string_view scrambled) {
    return content::fromWindows1252(about::DecoderTexte(bytes(about::CleCodage), bytes(scrambled)));
}

} // namespace

TFap::TFap(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    buildDesign();
    bindHandlers();
    ui::guarded([this] { FormCreate(); });
}

TFap::~TFap() {
    // Ask every scroller to end first, so that their endings overlap, then join them.
    for (const auto& scroller : scrollers_) {
        disconnect(scroller.get(), nullptr, this, nullptr);
        scroller->Terminate();
    }
    scrollers_.clear();
}

void TFap::bindHandlers() {
    // The close button, SpeedButton1, runs GenClick (named after the credits
    // text, Gen, in the original binding).
    connect(SpeedButton1, &QAbstractButton::clicked, this,
            [this] { ui::guarded([this] { GenClick(); }); });
    connect(SpeedButton2, &QAbstractButton::clicked, this,
            [this] { ui::guarded([this] { SpeedButton2Click(); }); });
}

void TFap::FormCreate() {
    P1->setColor(Qt::black);
    QStringList lines = creditLines();
    lines.resize(static_cast<qsizetype>(about::TextesCredits.size()));
    for (std::size_t i = 0; i < about::TextesCredits.size(); ++i)
        lines[static_cast<qsizetype>(i)] = restored(about::TextesCredits[i]);
    lines[7] += QLatin1Char(' ');
    setCreditLines(lines);
}

void TFap::setVisible(bool visible) {
    // Centred on the screen the first time; having no title bar, it then keeps its place.
    if (visible && !placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.x() + (area.width() - width()) / 2,
                 area.y() + (area.height() - height()) / 2);
        }
    }
    QDialog::setVisible(visible);
}

void TFap::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) ui::guarded([this] { FormShow(); });
}

void TFap::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) ui::guarded([this] { FormClose(); });
}

void TFap::FormShow() {
    Gen->move(Gen->x(), P1->height());
    if (Defileur != nullptr) Defileur->Terminate();
    auto scroller = std::make_unique<MoveTimer>(*this);
    // Queued: the scroller is released after its own handler has returned.
    connect(scroller.get(), &MoveTimer::ended, this, &TFap::releaseEnded, Qt::QueuedConnection);
    Defileur = scroller.get();
    scrollers_.push_back(std::move(scroller));
    Defileur->start();
}

// Returns at once: the thread ends by itself within one step and one pause.
void TFap::FormClose() {
    if (Defileur != nullptr) Defileur->Terminate();
}

void TFap::releaseEnded() {
    std::erase_if(scrollers_, [this](const std::unique_ptr<MoveTimer>& scroller) {
        if (!scroller->bodyEnded()) return false;
        scroller->wait(); // at most the thread's last instructions
        if (scroller.get() == Defileur) Defileur = nullptr;
        return true;
    });
}

void TFap::GenClick() {
    close();
}

void TFap::SpeedButton2Click() {
    if (const auto link = about::mailtoLink(restored(about::AdresseAuteurCodee)))
        QDesktopServices::openUrl(*link);
}

QStringList TFap::creditLines() const {
    QStringList lines;
    for (QTextBlock block = Gen->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}
