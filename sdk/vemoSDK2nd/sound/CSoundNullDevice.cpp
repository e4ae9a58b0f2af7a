/*
 * The out-of-line members of the null sound: Open succeeds, the loop flag is stored, and setting a
 * position or a volume answers -1.
 */
#include "sound/CSoundNullDevice.h"

int CSoundNullDevice::Open(const char*)
{
    return 0;
}

int CSoundNullDevice::SetLoopPlay(bool loop)
{
    m_bLoop = loop;
    return 0;
}

int CSoundNullDevice::SetCurrentPos(int)
{
    return -1;
}

int CSoundNullDevice::SetVolume(int)
{
    return -1;
}
