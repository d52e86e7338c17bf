// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window shows of the learner tools: the speed, the loop's marks,
// the pause after each sentence; and the album list following the page shown.
#include "learner/Speed.h"
#include "player/PlayerForm.h"
#include "ui/ErrorBox.h"
#include "widgets/FillMark.h"
#include "widgets/Label.h"
#include "widgets/ListBox.h"
#include "widgets/SpeedButton.h"
#include "widgets/TrackMarks.h"

#include <QDir>
#include <QUrl>
#include <QWebEngineView>

using player::ListeningController;

void TPlayerForm::bindLearnerTools() {
    ListeningController* l = listening_.get();
    connect(l, &ListeningController::speedChanged, this, [this] { showSpeed(); });
    connect(l, &ListeningController::loopChanged, this, &TPlayerForm::showLoopMarks);
    connect(l, &ListeningController::repeatPauseChanged, this,
            [this](bool on) { repeatButton->setChecked(on); });
    connect(l, &ListeningController::waitingChanged, this, &TPlayerForm::showWaiting);
    connect(WB, &QWebEngineView::urlChanged, this,
            [this](const QUrl& url) { ui::guarded([&] { selectAlbumOfPage(url); }); });
}

bool TPlayerForm::toolsEnabled() const {
    return listening_->toolsEnabled();
}

void TPlayerForm::showSpeed() {
    const int speed = listening_->speedPercent();
    speedText->setText(learner::speedLabel(speed));
    slowerButton->setEnabled(speed > audio::kSlowestPercent);
    fasterButton->setEnabled(speed < audio::kFastestPercent);
}

void TPlayerForm::showLoopMarks(std::optional<double> a, std::optional<double> b, bool on) {
    loopButton->setChecked(on);
    if (loopMarks) loopMarks->setMarks(a, b);
}

void TPlayerForm::showWaiting(bool waiting, double fraction) {
    repeatMark->setFraction(fraction);
    repeatMark->setVisible(waiting);
}

// An album's own page shown another way than by its line (a link, back,
// forward): its line is selected, so that play plays what the page shows.
void TPlayerForm::selectAlbumOfPage(const QUrl& url) {
    if (!url.isLocalFile()) return;
    // Both are absolute paths of the real file: compared as written.
    const QString shown = QDir::cleanPath(url.toLocalFile());
    for (std::size_t i = 0; i < albums_.size(); ++i) {
        const QString& page = albums_[i].page;
        if (page.isEmpty() || QDir::cleanPath(page) != shown) continue;
        if (ListeTitres->currentRow() != int(i)) ListeTitres->setCurrentRow(int(i));
        return;
    }
}
