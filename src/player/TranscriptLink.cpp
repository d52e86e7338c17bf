// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The transcript of the playing album, marked on its page as it is heard.
#include "player/PlayerForm.h"
#include "player/Transcript.h"
#include "player/ViewerPage.h"
#include "ui/ErrorBox.h"

#include <QWebEngineView>

// Feeds the transcript from three sources: the album opened, the position heard, and the viewer's
// loads, address changes and clicks. One path comes back: a cue clicked in the page emits
// seekRequested, and the form seeks to that time.
void TPlayerForm::bindTranscript() {
    transcript_ = new player::Transcript(WB->page(), this);
    player::Transcript* transcript = transcript_;
    connect(this, &TPlayerForm::albumOpened, transcript, &player::Transcript::albumOpened);
    connect(listening_.get(), &player::ListeningController::positionChanged, transcript,
            [transcript](qint64 sample, qint64, int rate) {
                // Multiplying before the integer division keeps the part under a second: 66150
                // samples at 44100 Hz give 1500 ms. A rate of 0 is dropped, as it would divide by
                // zero.
                if (rate > 0) transcript->heard(sample * 1000 / rate);
            });
    connect(WB, &QWebEngineView::loadStarted, transcript, &player::Transcript::pageLoading);
    connect(WB, &QWebEngineView::urlChanged, transcript, &player::Transcript::urlChanged);
    connect(WB, &QWebEngineView::loadFinished, transcript, &player::Transcript::pageLoaded);
    if (auto* page = qobject_cast<ViewerPage*>(WB->page()))
        connect(page, &ViewerPage::transcriptClicked, transcript, &player::Transcript::cueClicked);
    connect(transcript, &player::Transcript::seekRequested, this, [this](qint64 ms) {
        ui::guarded([&] { seekToMs(ms); });
        gestureDone();
    });
}
