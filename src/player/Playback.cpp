// Listening: choosing a title, play/pause, stop, and the component's
// input-state, player-state and refusal events.
#include "audio/AudioPlayer.h"
#include "content/Paths.h"
#include "player/PlayerForm.h"
#include "widgets/ImageBox.h"
#include "widgets/ListBox.h"
#include "widgets/SpeedButton.h"
#include "widgets/StaticText.h"

#include <QMessageBox>

namespace {
const QString kZeroTime = QStringLiteral("00:00:00");
} // namespace

bool TPlayerForm::hasSelection() const {
    const int i = ListeTitres->currentRow();
    return ListeTitres->count() > 0 && i >= 0 && i < albumSounds_.size();
}

QString TPlayerForm::selectedSound() const {
    // The album's real file: its name may end in ".MP3" on a CD made on Windows.
    return albumSounds_.at(ListeTitres->currentRow());
}

void TPlayerForm::showSelectedAlbumPage() {
    const QString folder = ListeD->item(ListeTitres->currentRow())->text();
    const QString page = content::resolve(RepBase, folder + QStringLiteral("/index.htm"));
    if (!content::isFile(page)) return;
    AfficherPage(page);
    PageSommaire = page;
}

void TPlayerForm::ListeDblClick() {
    if (!hasSelection()) return;
    if (EtatLecture == 0) {
        restartNeeded_ = false;
        XaudioPlayer->InputOpen(selectedSound());
        EtatLecture = 1;
    } else if (EtatLecture == 1 || EtatLecture == 2) {
        restartNeeded_ = false;
        XaudioPlayer->Stop();
        EtatLecture = 0;
        DurationText->setText(kZeroTime);
        XaudioPlayer->InputOpen(selectedSound());
        XaudioPlayer->Play();
        EtatLecture = 1;
    } else {
        return;
    }
    showSelectedAlbumPage();
}

void TPlayerForm::LecturePisteClick() {
    if (!hasSelection()) return;
    // After the end of the stream or a refused open there is nothing to
    // pause: one press plays the selected title from its start.
    if (EtatLecture == 0 || (EtatLecture == 1 && restartNeeded_)) {
        restartNeeded_ = false;
        XaudioPlayer->InputOpen(selectedSound());
        EtatLecture = 1;
    } else if (EtatLecture == 1) {
        XaudioPlayer->Pause();
        EtatLecture = 2;
    } else if (EtatLecture == 2) {
        XaudioPlayer->Play();
        EtatLecture = 1;
    }
}

void TPlayerForm::ArretPisteClick() {
    restartNeeded_ = false;
    XaudioPlayer->Stop();
    EtatLecture = 0;
    DurationText->setText(kZeroTime);
}

void TPlayerForm::XaudioPlayerNotifyInputState(int state) {
    if (state == 0) XaudioPlayer->Play();
}

void TPlayerForm::XaudioPlayerNotifyPlayerState(int state) {
    switch (state) {
    case 3:
        restartNeeded_ = true;
        [[fallthrough]];
    case 0:
        XaudioPlayer->InputSeek(0, 1);
        LecturePiste->setGlyph(Imlecture->picture());
        DurationText->setText(kZeroTime);
        break;
    case 1:
        restartNeeded_ = false;
        LecturePiste->setGlyph(ImPause->picture());
        break;
    case 2:
        LecturePiste->setGlyph(Imlecture->picture());
        break;
    default:
        break;
    }
}

void TPlayerForm::XaudioPlayerNotifyNack(quint8 command, qint16 code) {
    if (command == quint8(audio::Command::Play)) {
        AfficherErreur(QStringLiteral("Cannot Play Stream"), code);
    } else if (command == quint8(audio::Command::InputOpen)) {
        restartNeeded_ = true;
        AfficherErreur(QStringLiteral("Cannot Open Input"), code);
    }
}

void TPlayerForm::AfficherErreur(const QString& message, int code) {
    const QString text =
        message + QStringLiteral(" (") + XaudioPlayer->ErrorString(code) + QLatin1Char(')');
    if (messagePresenter_) {
        messagePresenter_(QStringLiteral("Erreur"), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erreur"), text, QMessageBox::Ok, this);
    box.exec();
}
