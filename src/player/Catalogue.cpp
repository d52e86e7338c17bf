// The album list, built once at start-up from the content folder.
#include "content/Catalogue.h"

#include "player/PlayerForm.h"
#include "widgets/ListBox.h"

void TPlayerForm::buildCatalogue() {
    ListeD->clear();
    ListeTitres->clear();
    albumSounds_.clear();
    for (const content::Album& album : content::scanCatalogue(RepBase)) {
        ListeD->addItem(album.folder);
        ListeTitres->addItem(album.title);
        albumSounds_.push_back(album.soundPath);
    }
}
