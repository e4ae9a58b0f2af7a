#pragma once

// Shared by the scenario-effect tests: a 640 x 480 screen of the layout a
// test chooses (3 is 565, 7 is 32-bit BGRx) with its back plane, the demo
// data folder (build/<preset>/demo-out, made by demo/make-demo) as the kit's
// current directory so that the effects find their pictures, and pixel
// helpers.
#include "../../draw/DrawTestSupport.h"

#include "log/CErrorLog.h"
#include "draw/CFastPlane.h"
#include "file/FilePath.h"
#include "platform/files/FileSystem.h"
#include "platform/Rand.h"
#include "scenario/CScenarioEffect.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace effecttest {

inline std::string DemoOut()
{
    return BuildPath("demo-out");
}

class EffectTest : public drawtest::ScreenTest
{
  protected:
    void SetUp() override
    {
        drawtest::ScreenTest::SetUp();
        m_strSavedDir = GetCurrentDir();
        SetCurrentDir(platform::SystemToKitPath(DemoOut()) + "\\");
        platform::SRand(1);
    }
    void TearDown() override
    {
        SetCurrentDir(m_strSavedDir);
        drawtest::ScreenTest::TearDown();
    }

    // The screen in the layout, and a back plane of it filled with a colour
    // (black fill colour).
    std::unique_ptr<CFastPlane> Screen(int type, COLORREF colour = RGB(0, 0, 0), int width = 640,
                                       int height = 480)
    {
        SetDisplay(type, width, height);
        auto plane = std::make_unique<CFastPlane>();
        EXPECT_EQ(plane->InnerCreateSurface(width, height, false, true), 0);
        EXPECT_EQ(plane->GetSurfaceType(), type);
        Fill(*plane, colour);
        return plane;
    }

    static void Fill(CFastPlane& plane, COLORREF colour)
    {
        plane.SetFillColor(colour);
        plane.Clear();
        plane.SetFillColor(RGB(0, 0, 0));
    }

    std::string m_strSavedDir;
};

// The colour of every pixel of a plane of type 3 or 7, row by row (red in the
// low byte; 565 channels with their bits on top, as GetPixelColor gives
// them), read in one lock.
inline std::vector<COLORREF> Colours(CFastPlane& plane)
{
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    std::vector<COLORREF> out;
    out.reserve(static_cast<std::size_t>(w) * h);
    if (plane.Lock() != 0) return out;
    const SSurfaceInfo* info = plane.GetSurfaceInfo();
    const int type = plane.GetSurfaceType();
    EXPECT_TRUE(type == 3 || type == 7) << type;
    for (int y = 0; y < h; ++y) {
        const BYTE* row = info->lpBits + static_cast<std::ptrdiff_t>(y) * info->lPitch;
        for (int x = 0; x < w; ++x) {
            if (type == 3) {
                const unsigned v = row[2 * x] | row[2 * x + 1] << 8;
                out.push_back(RGB(static_cast<BYTE>((v >> 11) << 3), static_cast<BYTE>(((v >> 5) & 63) << 2),
                                  static_cast<BYTE>((v & 31) << 3)));
            } else {
                out.push_back(RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]));
            }
        }
    }
    plane.Unlock();
    return out;
}

// How many pixels of the plane differ from the colour.
inline int CountOtherThan(CFastPlane& plane, COLORREF colour)
{
    int n = 0;
    for (COLORREF c : Colours(plane))
        n += c != colour;
    return n;
}

// The colour as a plane of the type keeps it (565: channel bits on top).
inline COLORREF InLayout(int type, COLORREF c)
{
    if (type != 3) return c;
    return RGB(GetRValue(c) & 0xF8, GetGValue(c) & 0xFC, GetBValue(c) & 0xF8);
}

} // namespace effecttest
