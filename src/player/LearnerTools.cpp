// The learner tools: sentence steps, pause after each sentence, A-B loop.
#include "audio/AudioPlayer.h"
#include "player/PlayerForm.h"
#include "player/StationKeys.h"

void TPlayerForm::learnerKey(player::KeyAction) {}

void TPlayerForm::seekToMs(qint64) {}
