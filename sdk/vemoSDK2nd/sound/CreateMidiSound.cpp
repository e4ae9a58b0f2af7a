#include "sound/CreateMidiSound.h"

#include "sound/CSoundNullDevice.h"

// MIDI entries play silently until the MIDI player is part of the kit.
CSoundBase* CreateMidiSound()
{
    return new CSoundNullDevice();
}
