#pragma once

#include "sound/CSoundBase.h"

// The sound object that plays a MIDI entry of a music list. The caller owns it.
CSoundBase* CreateMidiSound();
