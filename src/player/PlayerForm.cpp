// The window's life: start-up sequence, quit, minimise and destruction.
#include "player/PlayerForm.h"

#include "app/ErrorBox.h"
#include "audio/AudioPlayer.h"
#include "widgets/SpeedButton.h"

#include <QDialog>
#include <QDir>
#include <QPropertyAnimation>

namespace {
constexpr int kFadeMilliseconds = 1000;
}

TPlayerForm::TPlayerForm(std::unique_ptr<audio::AudioPlayer> player) : player_(std::move(player)) {
    XaudioPlayer = player_.get();
    buildDesign();
    bindHandlers();
}

// Silences the audio output when the window goes.
TPlayerForm::~TPlayerForm() {
    app::guarded([this] { XaudioPlayer->OutputReset(); });
}

template <typename Sender, typename Signal, typename Handler>
void TPlayerForm::bind(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this, [this, handler] { app::guarded([&] { (this->*handler)(); }); });
}

void TPlayerForm::bindHandlers() {
    bind(bquitter, &QAbstractButton::clicked, &TPlayerForm::bquitterClick);
    bind(Bmini, &QAbstractButton::clicked, &TPlayerForm::BminiClick);
    bind(Aide, &QAbstractButton::clicked, &TPlayerForm::AideClick);
}

void TPlayerForm::FormCreate() {
    using Step = void (TPlayerForm::*)();
    static constexpr Step kSequence[] = {
        &TPlayerForm::setBaseFolder,     &TPlayerForm::coverScreen,
        &TPlayerForm::layoutTitles,      &TPlayerForm::layoutAlbumPanel,
        &TPlayerForm::layoutViewerPanel, &TPlayerForm::layoutButtonBar,
        &TPlayerForm::prepareAudio,      &TPlayerForm::sendInitialVolume,
    };
    // One guard for the whole sequence: the first failure ends it.
    app::guarded([this] {
        for (Step step : kSequence)
            (this->*step)();
    });
}

void TPlayerForm::setBaseFolder() {
    RepBase = QDir::currentPath();
    if (!RepBase.endsWith(QLatin1Char('/'))) RepBase += QLatin1Char('/');
}

void TPlayerForm::prepareAudio() {
    EtatLecture = 0;
    XaudioPlayer->Init();
}

void TPlayerForm::sendInitialVolume() {
    XaudioPlayer->SetOutputVolume(50, 100, 80);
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
