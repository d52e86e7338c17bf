// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The dictation: the album's sentences one by one, each played then written
// by the pupil and checked word by word. Offered when the album's cues carry
// text; nothing of it is kept.
#include "learner/DictationSession.h"
#include "player/DictationPanel.h"
#include "player/PlayerForm.h"
#include "player/Transcript.h"
#include "ui/ErrorBox.h"
#include "widgets/Panel.h"
#include "widgets/SpeedButton.h"

#include <QLineEdit>

using player::ListeningController;

namespace {

// Runs a dictation between the session, which holds the sentences and checks, the panel, which
// shows them, and the listening controller, which plays them. toggleDictation leaves a running
// dictation, begins one, or sets dictationWaiting_ until the player reports a position. From then
// on the panel's signals drive the check, next, replay and leave handlers. A non-null dictation_
// means that a dictation is on, its end page included, and leaveDictation drops it and gives
// listening back its place.
QString coloured(const QString& text, const char* style) {
    // Both values go in with one arg call, so a "%1" typed by the pupil is not taken for a
    // placeholder.
    return QStringLiteral("<span style=\"%1\">%2</span>")
        .arg(QLatin1String(style), text.toHtmlEscaped());
}

// Right words in green, wrong ones in red with the right word beside them,
// missing ones as gaps filled in orange, extra ones struck out.
QString checkHtml(const learner::DictationCheck& check) {
    QStringList parts;
    using Mark = learner::CheckedWord::Mark;
    for (const learner::CheckedWord& w : check.words) {
        switch (w.mark) {
        case Mark::Right:
            parts << coloured(w.typed, "color:#006400");
            break;
        case Mark::Wrong:
            parts << coloured(w.typed, "color:#c00000;text-decoration:line-through") +
                         QLatin1Char(' ') + coloured(w.expected, "color:#006400;font-weight:bold");
            break;
        case Mark::Missing:
            parts << coloured(w.expected, "background-color:#ffb347");
            break;
        case Mark::Extra:
            parts << coloured(w.typed, "color:#c00000;text-decoration:line-through");
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// Words in place of the colours: faultless, the words to go over again, or, when there are faults
// but no missed word, words too many.
QString checkSpoken(const learner::DictationCheck& check) {
    if (check.faultless()) return QStringLiteral("Bravo, sans faute !");
    QStringList missed;
    for (const QString& word : check.missed())
        missed << learner::bareWord(word);
    if (missed.isEmpty()) return QStringLiteral("Presque : des mots en trop.");
    return QStringLiteral("À revoir : %1.").arg(missed.join(QStringLiteral(", ")));
}

} // namespace

// transcript_ and listening_ must exist by now, since their signals are connected here.
void TPlayerForm::buildDictation() {
    dictationPanel_ = new player::DictationPanel(Pweb);
    connect(dictationPanel_, &player::DictationPanel::checkAsked, this,
            [this](const QString& typed) { ui::guarded([&] { checkDictation(typed); }); });
    connect(dictationPanel_, &player::DictationPanel::nextAsked, this,
            [this] { ui::guarded([this] { nextDictationSentence(); }); });
    connect(dictationPanel_, &player::DictationPanel::replayAsked, this,
            [this] { ui::guarded([this] { playDictationSentence(); }); });
    connect(dictationPanel_, &player::DictationPanel::leaveAsked, this,
            [this] { ui::guarded([this] { leaveDictation(); }); });
    // Offered once the album's cues are read, and only when they carry text.
    connect(transcript_, &player::Transcript::cuesRead, this, [this] {
        // Counted afresh at each reading, so one cue with more than white space is enough, and
        // none withdraws the offer.
        dictationOffered_ = false;
        for (const sentences::VttCue& cue : transcript_->cues())
            if (!cue.text.trimmed().isEmpty()) dictationOffered_ = true;
        if (Panel2->width() > 0) layoutToolBar();
    });
    connect(this, &TPlayerForm::albumOpened, this, [this] {
        // Called only for a running dictation: leaveDictation also clears dictationWaiting_, which
        // would cancel a start still waiting for the player.
        if (dictation_) leaveDictation();
        dictationOffered_ = false;
        if (Panel2->width() > 0) layoutToolBar();
    });
    // Started before the title played: it begins once the player says where it is.
    connect(listening_.get(), &ListeningController::positionChanged, this, [this] {
        if (!dictationWaiting_) return;
        // Cleared first, so that later position changes do not begin the dictation again.
        dictationWaiting_ = false;
        ui::guarded([this] { beginDictation(); });
    });
}

bool TPlayerForm::dictationOn() const {
    return dictation_ != nullptr;
}

void TPlayerForm::toggleDictation() {
    if (dictation_) return leaveDictation();
    if (!dictationOffered_ || !listening_->toolsEnabled()) return;
    if (listening_->state() == PlayState::Stopped || listening_->sampleRate() <= 0) {
        // The selected album opens first.
        if (listening_->state() == PlayState::Stopped) LecturePisteClick();
        // Waits only if the player has left the stopped state; otherwise the dictation would
        // spring up at some later, unrelated play.
        dictationWaiting_ = listening_->state() != PlayState::Stopped;
        return;
    }
    beginDictation();
}

void TPlayerForm::beginDictation() {
    std::vector<learner::DictationLine> lines;
    // Line breaks inside a cue become spaces, so a sentence shown on two lines is written as one.
    for (const sentences::VttCue& cue : transcript_->cues())
        lines.push_back({cue.startMs, cue.endMs, QString(cue.text).replace(u'\n', u' ')});
    auto session = std::make_unique<learner::DictationSession>(std::move(lines));
    // Left before anything is changed: the button, the panel and the listening position stay as
    // they were.
    if (session->count() == 0) return;
    // Taken before the first sentence plays, as playSpan moves the position that leaveDictation
    // must restore.
    dictationReturn_ = {listening_->heardSample(), listening_->state() == PlayState::Playing};
    dictation_ = std::move(session);
    dictationButton_->setChecked(true);
    dictationPanel_->place();
    dictationPanel_->show();
    dictationPanel_->askSentence(0, dictation_->count());
    playDictationSentence();
}

void TPlayerForm::playDictationSentence() {
    // Past the last sentence there is no current one to play.
    if (!dictation_ || dictation_->done()) return;
    const learner::DictationLine& line = dictation_->current();
    listening_->playSpan(line.startMs, line.endMs);
    // A replay also brings the focus back to the field, so the pupil can go on typing.
    dictationPanel_->field()->setFocus(Qt::OtherFocusReason);
}

void TPlayerForm::checkDictation(const QString& typed) {
    if (!dictation_ || dictation_->done()) return;
    const learner::DictationCheck& check = dictation_->check(typed);
    dictationPanel_->showCheck(checkHtml(check), checkSpoken(check));
}

void TPlayerForm::nextDictationSentence() {
    if (!dictation_) return;
    dictation_->next();
    // The session is kept while the score shows; it goes when the panel asks to leave.
    if (dictation_->done()) {
        // Stops a sentence still playing, so it does not run on under the score.
        listening_->stopSpan();
        return dictationPanel_->showEnd(
            learner::dictationScore(dictation_->faultless(), dictation_->count()),
            dictation_->mostMissed(5));
    }
    dictationPanel_->askSentence(dictation_->index(), dictation_->count());
    playDictationSentence();
}

// Back to listening where the pupil was.
void TPlayerForm::leaveDictation() {
    // Cleared before the test below, so a call with no dictation running still cancels a waiting
    // start.
    dictationWaiting_ = false;
    if (!dictation_) return;
    // Gone before listening resumes, so dictationOn is already false for whatever resumeAt sets
    // off.
    dictation_.reset();
    dictationButton_->setChecked(false);
    dictationPanel_->hide();
    // The pair holds the heard sample and whether it was playing, so a paused pupil comes back to
    // a pause.
    listening_->resumeAt(dictationReturn_.first, dictationReturn_.second);
}
