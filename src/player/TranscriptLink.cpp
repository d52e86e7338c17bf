// The transcript of the playing album, marked on its page as it is heard.
#include "player/PlayerForm.h"

void TPlayerForm::bindTranscript() {}
