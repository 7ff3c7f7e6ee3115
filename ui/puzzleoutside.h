#pragma once

class TForm1;

// Makes window the one whose tiles and message box the puzzle uses; nullptr when it goes.
void ServePuzzle(TForm1* window);
