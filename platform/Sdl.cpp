#include "platform/Sdl.h"

#include <SDL.h>

#include <mutex>
#include <string>

namespace platform {
namespace {
std::mutex g_lock;
int g_video = 0;
int g_audio = 0;
int g_joystick = 0;

bool Acquire(int& count, Uint32 flag)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (count == 0 && SDL_InitSubSystem(flag) != 0) return false;
    ++count;
    return true;
}

void Release(int& count, Uint32 flag)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (count == 0) return;
    if (--count == 0) {
        SDL_QuitSubSystem(flag);
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
}

// SDL's video drivers that show nothing on a screen.
bool ShowsNothing(const char* driver)
{
    for (const char* name : {"offscreen", "dummy", "evdev"})
        if (SDL_strcasecmp(driver, name) == 0) return true;
    return false;
}

// When the environment names no video driver (SDL_VIDEODRIVER), SDL tries
// every driver it has and, where no display can be had, settles on
// "offscreen": the program would then run on with a window nobody can see.
// SDL is told to try only the drivers that show their windows, so that
// without a display the video fails with SDL's reason. A driver the
// environment names (dummy for tests) is used as it is.
void ChooseShowingDrivers()
{
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver == nullptr || ShowsNothing(driver)) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}
} // namespace

bool AcquireVideo()
{
    static std::once_flag chosen;
    std::call_once(chosen, ChooseShowingDrivers);
    return Acquire(g_video, SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
void ReleaseVideo()
{
    Release(g_video, SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
bool AcquireAudio()
{
    return Acquire(g_audio, SDL_INIT_AUDIO);
}
void ReleaseAudio()
{
    Release(g_audio, SDL_INIT_AUDIO);
}
bool AcquireJoystick()
{
    return Acquire(g_joystick, SDL_INIT_JOYSTICK);
}
void ReleaseJoystick()
{
    Release(g_joystick, SDL_INIT_JOYSTICK);
}
const char* SdlError()
{
    return SDL_GetError();
}

} // namespace platform
