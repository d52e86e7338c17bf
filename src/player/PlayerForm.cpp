// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's life: start-up sequence, quit, minimise and destruction.
#include "player/PlayerForm.h"

#include "audio/AudioPlayer.h"
#include "audio/AudioRecorder.h"
#include "content/Paths.h"
#include "learner/DictationSession.h"
#include "player/CourseBounds.h"
#include "player/DictationPanel.h"
#include "player/ViewerPage.h"
#include "ui/ErrorBox.h"
#include "ui/PupilMessage.h"
#include "widgets/ListBox.h"
#include "widgets/SpeedButton.h"

#include <QDialog>
#include <QPrinter>
#include <QPropertyAnimation>
#include <QSlider>

namespace {
constexpr int kFadeMilliseconds = 1000;
}

TPlayerForm::TPlayerForm(std::unique_ptr<audio::AudioPlayer> player)
    : player_(std::move(player)),
      listening_(std::make_unique<player::ListeningController>(*player_)) {
    buildDesign();
    buildToolBar();
    prepareViewer();
    bindTranscript();
    bindHandlers();
    bindListening();
    bindLearnerTools();
    bindVoice();
    buildDictation();
    installKeys();
}

// Silences the audio output when the window goes.
TPlayerForm::~TPlayerForm() {
    listening_->silence();
    releaseViewer();
}

template <typename Sender, typename Signal, typename Handler>
void TPlayerForm::bind(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this, [this, handler] {
        ui::guarded([&] { (this->*handler)(); });
        gestureDone();
    });
}

void TPlayerForm::gestureDone() {
    if (player_) player_->TakePendingEvents();
}

template <typename Signal, typename... Args>
void TPlayerForm::bindEvent(Signal signal, void (TPlayerForm::*handler)(Args...)) {
    connect(player_.get(), signal, this,
            [this, handler](Args... args) { ui::guarded([&] { (this->*handler)(args...); }); });
}

void TPlayerForm::bindHandlers() {
    bind(bquitter, &QAbstractButton::clicked, &TPlayerForm::bquitterClick);
    bind(Bmini, &QAbstractButton::clicked, &TPlayerForm::BminiClick);
    bind(Aide, &QAbstractButton::clicked, &TPlayerForm::AideClick);
    bind(BAG, &QAbstractButton::clicked, &TPlayerForm::BAGClick);
    bind(BSA, &QAbstractButton::clicked, &TPlayerForm::BSAClick);
    // The back button is SpeedButton3; its handler is named SpeedButton2Click.
    bind(SpeedButton3, &QAbstractButton::clicked, &TPlayerForm::SpeedButton2Click);
    bind(SpeedButton4, &QAbstractButton::clicked, &TPlayerForm::SpeedButton4Click);
    bind(SpeedButton7, &QAbstractButton::clicked, &TPlayerForm::SpeedButton7Click);
    bind(SpeedButton6, &QAbstractButton::clicked, &TPlayerForm::SpeedButton6Click);
    bind(SpeedButton5, &QAbstractButton::clicked, &TPlayerForm::SpeedButton5Click);
    bind(Bj, &QAbstractButton::clicked, &TPlayerForm::BjClick);
    bind(Binfos, &QAbstractButton::clicked, &TPlayerForm::BinfosClick);

    // A single click on a title runs the double-click handler too.
    bind(ListeTitres, &widgets::ListBox::Click, &TPlayerForm::ListeDblClick);
    bind(ListeTitres, &widgets::ListBox::DblClick, &TPlayerForm::ListeDblClick);
    bind(LecturePiste, &QAbstractButton::clicked, &TPlayerForm::LecturePisteClick);
    bind(ArretPiste, &QAbstractButton::clicked, &TPlayerForm::ArretPisteClick);
    bind(MasterTrackBar, &QSlider::valueChanged, &TPlayerForm::MasterTrackBarChange);

    // The readouts show the player's own reports; the rest goes through the
    // listening controller.
    using audio::AudioPlayer;
    bindEvent(&AudioPlayer::NotifyInputTimecode, &TPlayerForm::XaudioPlayerNotifyInputTimecode);
    bindEvent(&AudioPlayer::NotifyStreamDuration, &TPlayerForm::XaudioPlayerNotifyStreamDuration);
    bindEvent(&AudioPlayer::NotifyOutputState, &TPlayerForm::XaudioPlayerNotifyOutputState);
    bindEvent(&AudioPlayer::NotifyOutputVolume, &TPlayerForm::XaudioPlayerNotifyOutputVolume);
    bindEvent(&AudioPlayer::NotifyOutputMasterLevel,
              &TPlayerForm::XaudioPlayerNotifyOutputMasterLevel);
}

void TPlayerForm::FormCreate() {
    using Step = void (TPlayerForm::*)();
    static constexpr Step kSequence[] = {
        &TPlayerForm::setBaseFolder,        &TPlayerForm::ChargerReglages,
        &TPlayerForm::coverScreen,          &TPlayerForm::layoutTitles,
        &TPlayerForm::layoutAlbumPanel,     &TPlayerForm::layoutViewerPanel,
        &TPlayerForm::showHomePage,         &TPlayerForm::layoutButtonBar,
        &TPlayerForm::buildCatalogue,       &TPlayerForm::prepareAudio,
        &TPlayerForm::createPositionSlider, &TPlayerForm::sendInitialVolume,
    };
    // One guard for the whole sequence: the first failure ends it.
    ui::guarded([this] {
        for (Step step : kSequence)
            (this->*step)();
    });
    describeControls();
    viewerPage()->startRenderer();
}

void TPlayerForm::setBaseFolder() {
    RepBase = content::currentFolder();
    courseBounds_->setFolder(RepBase);
}

// A player that cannot start ends the start-up, told to the pupil in plain
// French, the engine's own words behind "Détails".
void TPlayerForm::prepareAudio() {
    try {
        listening_->start();
    } catch (const audio::AudioError& e) {
        const ui::PupilMessage m =
            ui::pupilMessage(ui::Trouble::SoundStartFailed, QString::fromUtf8(e.what()));
        throw ui::PupilFailure(m.text, m.details);
    }
}

void TPlayerForm::sendInitialVolume() {
    listening_->setStartingVolume(kStartingVolume);
}

void TPlayerForm::bquitterClick() {
    if (quitting_) return;
    quitting_ = true;
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMilliseconds);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // Closing the main window while it is still shown ends the application.
    connect(fade, &QPropertyAnimation::finished, this, &QWidget::close);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void TPlayerForm::BminiClick() {
    showMinimized();
}

// Shows the about box modally; the main window takes no input meanwhile.
void TPlayerForm::AideClick() {
    if (aboutBox_ != nullptr) aboutBox_->exec();
}
