// The operations the puzzle needs from outside, as the game's window serves them.
#pragma once

#include "game/outside.h"

class TForm1;

puzzle::TOutside WindowOutside(TForm1* window);
