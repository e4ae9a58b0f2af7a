#include "platform/Sdl.h"

#include <SDL.h>

#include <mutex>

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
} // namespace

bool AcquireVideo()
{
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
