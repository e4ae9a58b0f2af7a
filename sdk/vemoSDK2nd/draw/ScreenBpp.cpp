/*
 * Caches the desktop's bit depth in one process-wide value. It is filled on first read and
 * refreshed on demand, with one retry after a second when the screen answers 0.
 */
#include "draw/ScreenBpp.h"

#include "platform/Clock.h"
#include "platform/display/Screen.h"

namespace {
// -1 marks never asked. When both asks fail, a refresh stores 0, and 0 is then returned without
// asking again.
int g_nScreenBpp = -1;

int AskScreen()
{
    int planes = 0;
    int bits = 0;
    if (!platform::GetScreenDeviceCaps(&planes, &bits)) return 0;
    return planes * bits;
}
} // namespace

int GetScreenBppCached()
{
    if (g_nScreenBpp == -1) RefreshScreenBpp();
    return g_nScreenBpp;
}

void RefreshScreenBpp()
{
    int depth = AskScreen();
    if (depth == 0) {
        platform::SleepMs(1000);
        depth = AskScreen();
    }
    g_nScreenBpp = depth;
}
