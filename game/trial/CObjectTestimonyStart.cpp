/*
 * Fills the shared banner with motions 17 and 18 and caption 16; the halves exit sideways.
 */
#include "game/trial/CObjectTestimonyStart.h"

CObjectTestimonyStart::CObjectTestimonyStart() : CTrialBanner({17, 18, 16, "CObjectTestimonyStart", false}) {}
