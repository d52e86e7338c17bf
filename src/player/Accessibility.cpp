// Names, descriptions and the Tab order of the window's controls.
#include "player/PlayerForm.h"

void TPlayerForm::describeControls() {}
