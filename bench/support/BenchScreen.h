#pragma once

// The screen a drawing benchmark needs: planes take their pixel layout from
// the screen of their thread's application record.
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "draw/CFastDraw.h"
#include "platform/display/PixelFormat.h"
#include "platform/Types.h"

#include <random>

struct BenchScreen
{
    CAppBase app; // the screen registers in its thread's application record
    bool registered = (CAppManager::Add(&app), true);
    CFastDraw draw;
    explicit BenchScreen(const platform::PixelFormat& f, int w = 640, int h = 480)
    {
        draw.SetDisplayMode(w, h, f);
    }
    ~BenchScreen() { CAppManager::Delete(&app); }
    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;
};

// Fills rows of pixels with reproducible random bytes (each masked).
inline void FillRandom(BYTE* bits, int pitch, int rows, unsigned seed, BYTE mask = 0xFF)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < pitch * rows; ++i)
        bits[i] = static_cast<BYTE>(rng() & mask);
}
