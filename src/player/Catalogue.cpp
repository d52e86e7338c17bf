// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The album list, built once at start-up from the content folder.
#include "content/Catalogue.h"

#include "player/PlayerForm.h"
#include "player/StationPages.h"
#include "player/ViewerPage.h"
#include "widgets/ListBox.h"

void TPlayerForm::buildCatalogue() {
    ListeD->clear();
    ListeTitres->clear();
    albums_ = content::scanCatalogue(RepBase);
    for (const content::Album& album : albums_) {
        ListeD->addItem(album.folder);
        ListeTitres->addItem(album.title);
    }
    if (!albums_.empty()) return;
    // A folder with no lesson (a stick instead of the course folder on it):
    // the pupil reads so in the page area, or at its foot under a home page.
    if (PageAccueil.isEmpty())
        viewerPage()->setHtml(player::emptyFolderHtml(RepBase));
    else
        Q_EMIT viewerPage()->notice(QString::fromUtf16(player::kEmptyFolderHeading));
}
