/*
 * Gives a new CMIDIOutput as a CSoundBase; deleting it is the caller's.
 */
#include "sound/CreateMidiSound.h"

#include "sound/CMIDIOutput.h"

CSoundBase* CreateMidiSound()
{
    return new CMIDIOutput();
}
