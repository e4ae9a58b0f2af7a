#pragma once

// Shared by the scenario-effect tests: a 640 x 480 screen of the layout a
// test chooses (3 is 565, 7 is 32-bit BGRx) with its back plane, the demo
// data folder (build/<preset>/demo-out, made by demo/make-demo) as the kit's
// current directory so that the effects find their pictures, and pixel
// helpers.
#include "../../draw/DrawTestSupport.h"

#include "app/CErrorLog.h"
#include "draw/CFastPlane.h"
#include "file/FilePath.h"
#include "platform/FileSystem.h"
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

// The colour of every pixel of a plane, row by row (red in the low byte).
inline std::vector<COLORREF> Colours(CFastPlane& plane)
{
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    std::vector<COLORREF> out;
    out.reserve(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(plane.GetPixelColor(x, y));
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
