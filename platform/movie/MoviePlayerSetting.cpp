/*
 * Decides whether the streaming movie player may be used. A test override is checked first, then
 * the VMO_MOVIE_PLAYER environment variable.
 */
#include "platform/movie/MoviePlayerSetting.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
std::atomic<bool> g_disabled{false};
}

bool MoviePlayerAvailable()
{
    if (g_disabled.load()) return false;
    const char* setting = std::getenv("VMO_MOVIE_PLAYER");
    // The player is allowed when the variable is unset or holds anything other than exactly "avi".
    return setting == nullptr || std::strcmp(setting, "avi") != 0;
}

void SetMoviePlayerDisabled(bool disabled)
{
    g_disabled = disabled;
}

} // namespace platform
