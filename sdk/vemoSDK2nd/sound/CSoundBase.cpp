/*
 * Conversions between a millisecond count and hours, minutes, seconds and milliseconds.
 */
#include "sound/CSoundBase.h"

#include <climits>
#include <cstdint>

int CSoundBase::MsToHMS(int ms, int& hours, int& minutes, int& seconds, int& milliseconds)
{
    // For example 3,723,004 ms gives 1 h, 2 min, 3 s, 4 ms.
    if (ms < 0) return -1;
    milliseconds = ms % 1000;
    seconds = (ms / 1000) % 60;
    minutes = (ms / 60000) % 60;
    hours = ms / 3600000;
    return 0;
}

int CSoundBase::HMSToMs(int& ms, int hours, int minutes, int seconds, int milliseconds)
{
    if (hours < 0 || minutes < 0 || seconds < 0 || milliseconds < 0) return -1;
    // Fields are not limited to 59, so 90 minutes gives 5,400,000 ms.
    const std::int64_t total = static_cast<std::int64_t>(hours) * 3600000 +
                               static_cast<std::int64_t>(minutes) * 60000 +
                               static_cast<std::int64_t>(seconds) * 1000 + milliseconds;
    // 597 hours already exceed INT_MAX.
    if (total > INT_MAX) return -1;
    ms = static_cast<int>(total);
    return 0;
}
