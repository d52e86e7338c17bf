// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The album list, built once at start-up from the content folder.
#include "content/Catalogue.h"

#include "player/PlayerForm.h"
#include "widgets/ListBox.h"

void TPlayerForm::buildCatalogue() {
    ListeD->clear();
    ListeTitres->clear();
    albums_ = content::scanCatalogue(RepBase);
    for (const content::Album& album : albums_) {
        ListeD->addItem(album.folder);
        ListeTitres->addItem(album.title);
    }
}
