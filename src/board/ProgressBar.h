// The progress bar of the game screen: the stitched share of the open picture. Its scene object
// is shown for levels and hidden during the tutorial, which the catalogue reads to tell the two
// apart. The bar's drawing and its "PIXELS_LEFT_CHANGED" handler come with the board.
#pragma once

#include "engine/Component.h"

class ProgressBar : public Component {};
