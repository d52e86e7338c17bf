// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file: titles, list heading, sizes, button bar colour,
// background picture, page names and the page buttons shown.
#include "content/IniFile.h"
#include "content/Paths.h"
#include "content/Picture.h"
#include "content/SettingsKeys.h"
#include "player/PlayerForm.h"
#include "ui/ErrorBox.h"
#include "ui/PupilMessage.h"
#include "widgets/Classic.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/SpeedButton.h"

#include <QFont>
#include <optional>

namespace {

// Sizes in points become character heights at 96 pixels per inch, rounded
// to the nearest pixel: 20 points give 27 pixels, 16 give 21.
constexpr qint64 kPixelsPerInch = 96;
// A size beyond this is a typing error; the font stops growing there.
constexpr qint64 kLargestPixelHeight = 2000;

void setPointSize(widgets::Label* label, qint32 points) {
    QFont font = label->font();
    const qint64 magnitude = points < 0 ? -qint64(points) : qint64(points);
    const qint64 pixels = (magnitude * kPixelsPerInch + 36) / 72;
    if (pixels == 0)
        font.setPointSizeF(QFont().pointSizeF()); // the font's default height
    else
        font.setPixelSize(int(qMin(pixels, kLargestPixelHeight)));
    label->setFont(font);
}

} // namespace

void TPlayerForm::ChargerReglages() {
    const QString path = content::resolve(RepBase, QStringLiteral("lurn.ini"));
    if (!content::isFile(path)) return;
    settings_ = content::settings::readValues(content::IniFile::load(path));
    const content::settings::Values& v = settings_;

    BSA->setVisible(v.sommaireArticle);

    PageInfos = v.pageInfos;
    Binfos->setVisible(!PageInfos.isEmpty());

    Label1->setText(v.titrePrincipal);
    Label2->setText(Label1->text());
    setWindowTitle(Label2->text());

    Label6->setText(v.titreListe);

    setPointSize(Label1, v.taillePrincipal);
    setPointSize(Label2, v.taillePrincipal);
    setPointSize(Label6, v.tailleListe);

    // The picture is decoration: one that cannot be loaded is reported once
    // the keys after it have been applied, and the start-up goes on without.
    std::optional<ui::Failure> pictureFailure;
    ImageFond.reset();
    if (!v.imageFond.isEmpty()) {
        content::PictureLoad load = content::loadPicture(content::resolve(RepBase, v.imageFond));
        if (load.ok())
            ImageFond = std::move(load.picture); // a file with no bytes: an empty picture
        else
            pictureFailure = ui::Failure(load.failure);
    }

    PageAccueil = v.pageAccueil;

    Panel2->setColor(v.panneauIcones.silver ? widgets::classic::silver
                                            : QColor(v.panneauIcones.red, v.panneauIcones.green,
                                                     v.panneauIcones.blue));

    PageJaquette = v.pageJaquette;
    Bj->setVisible(!PageJaquette.isEmpty());

    setToolsEnabled(v.outilsEleve);

    // The authors' address of the mail button: a plain address or nothing.
    AdresseAuteurs = v.adresseAuteurs.address;

    if (pictureFailure)
        ui::showPupilMessage(ui::pupilMessage(ui::Trouble::PictureUnreadable,
                                              QString::fromUtf8(pictureFailure->what())));
}
