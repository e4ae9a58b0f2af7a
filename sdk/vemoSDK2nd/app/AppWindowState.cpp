/*
 * Keeps the full-screen flag and the input method state in file globals and forwards the desktop
 * size to the platform.
 */
#include "app/AppWindowState.h"

#include "platform/window/Window.h"

namespace {
bool g_bFullScreen = false;
int g_nImeState = 0; // 0 not set yet, 1 enabled, 2 disabled
} // namespace

bool IsFullScreen()
{
    return g_bFullScreen;
}
void SetFullScreenFlag(bool fullScreen)
{
    g_bFullScreen = fullScreen;
}

void GetScreenSize(int& width, int& height)
{
    platform::GetScreenSize(&width, &height);
}

void EnableIME()
{
    // Because the state starts at 0, the first call of either function always reaches the
    // platform.
    if (g_nImeState != 1) platform::EnableTextInput(true);
    g_nImeState = 1;
}

void DisableIME()
{
    if (g_nImeState != 2) platform::EnableTextInput(false);
    g_nImeState = 2;
}
