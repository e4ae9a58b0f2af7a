#pragma once

// Shared helpers of the drawing tests: a screen whose display type each test
// chooses, planes of any surface type, raw pixel access and the error log's
// lines.
#include "log/CErrorLog.h"
#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/PixelFormat.h"
#include "fakes/LogCapture.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/PixelFormat.h"
#include "fakes/LogCapture.h"
#include "support/TestPaths.h"
#include "support/ThreadApp.h"
#include "fakes/PlatformFakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace drawtest {

// The display format that the classifier turns into the given display type
// (1 is a 16-bit format with masks the kit does not know).
inline platform::PixelFormat FormatOfType(int type)
{
    switch (type) {
    case 1:
        return platform::PixelFormat{16, 0x0F00, 0x00F0, 0x000F};
    case 2:
        return platform::kFormatPalette8;
    case 3:
        return platform::kFormat565;
    case 4:
        return platform::kFormat555;
    case 5:
        return platform::kFormatBgr24;
    case 6:
        return platform::kFormatRgb24;
    case 7:
        return platform::kFormatBgrx32;
    case 8:
        return platform::kFormatRgbx32;
    default:
        ADD_FAILURE() << "no display format for type " << type;
        return platform::kFormat565;
    }
}

inline int BytesOfType(int type)
{
    static const int bytes[14] = {0, 0, 1, 2, 2, 3, 3, 4, 4, 0, 4, 4, 4, 4};
    return type >= 0 && type < 14 ? bytes[type] : 0;
}

// A screen of the test's thread, in a chosen display mode.
class ScreenTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_strLog = ScratchPath("draw-test-ErrorLog.txt");
        std::remove(m_strLog.c_str());
        Err.SetFileName(m_strLog);
        m_lpApp = std::make_unique<ThreadApp>();
        m_lpScreen = std::make_unique<CFastDraw>();
        ASSERT_NE(m_lpScreen->GetDirectDraw(), nullptr);
    }
    void TearDown() override
    {
        m_lpScreen.reset();
        m_lpApp.reset();
        Err.SetFileName(ScratchPath("test-ErrorLog.txt"));
        std::remove(m_strLog.c_str());
    }

    // Sets the display mode (primary, back plane, palette plane, restore).
    void SetDisplay(int type, int width = 64, int height = 48)
    {
        ASSERT_EQ(m_lpScreen->SetDisplayMode(width, height, FormatOfType(type)), 0);
        ASSERT_EQ(m_lpScreen->GetPrimarySurfaceType(), type);
    }

    // A plane of the given surface type: 0 never made; 1-8 a surface made in
    // that display format (the device's format changes, the planes made
    // before keep theirs); 10-13 a memory plane.
    std::unique_ptr<CFastPlane> MakePlane(int type, int width, int height, int pitchPadding = 0)
    {
        auto plane = std::make_unique<CFastPlane>();
        if (type == 0) return plane;
        if (type >= 10) {
            EXPECT_EQ(plane->CreateMemoryPlane(width, height, type), 0);
        } else {
            platform::DisplayDevice* dd = m_lpScreen->GetDirectDraw();
            dd->SetDisplayMode(64, 48, FormatOfType(type));
            FakeDisplay().SetPitchPadding(dd, pitchPadding);
            EXPECT_EQ(plane->InnerCreateSurface(width, height, false, true), 0);
            FakeDisplay().SetPitchPadding(dd, 0);
        }
        EXPECT_EQ(plane->GetSurfaceType(), type);
        return plane;
    }

    // The lines written to the error log during the test (messages only).
    std::vector<std::string> LogMessages() { return ErrorLogMessages(m_strLog); }

    std::unique_ptr<ThreadApp> m_lpApp;
    std::unique_ptr<CFastDraw> m_lpScreen;
    std::string m_strLog;
};

// Every byte of a plane's pixel memory (all rows of the full pitch).
inline std::vector<BYTE> PlaneBytes(CFastPlane& plane)
{
    if (plane.Lock() != 0) return {};
    const SSurfaceInfo* info = plane.GetSurfaceInfo();
    std::vector<BYTE> bytes(info->lpBits,
                            info->lpBits + static_cast<std::size_t>(info->lPitch) * info->rcRect.bottom);
    plane.Unlock();
    return bytes;
}

inline void SetPlaneBytes(CFastPlane& plane, const std::vector<BYTE>& bytes)
{
    ASSERT_EQ(plane.Lock(), 0);
    SSurfaceInfo* info = plane.GetSurfaceInfo();
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(info->lPitch) * info->rcRect.bottom);
    std::memcpy(info->lpBits, bytes.data(), bytes.size());
    plane.Unlock();
}

// Writes one pixel's bytes at (x, y).
inline void PutPixel(CFastPlane& plane, int x, int y, std::vector<BYTE> px)
{
    ASSERT_EQ(plane.Lock(), 0);
    SSurfaceInfo* info = plane.GetSurfaceInfo();
    std::memcpy(info->lpBits + y * info->lPitch + x * static_cast<int>(px.size()), px.data(), px.size());
    plane.Unlock();
}

// Fills rectangle r of a 15-bit plane (the back plane of an 8-bit display,
// a memory plane whose fill colour cannot be set) with a colour.
inline void Fill555(CFastPlane& plane, const RECT& r, COLORREF c)
{
    ASSERT_EQ(plane.GetSurfaceType(), 4);
    const WORD v =
        static_cast<WORD>((GetRValue(c) >> 3) << 10 | (GetGValue(c) >> 3) << 5 | GetBValue(c) >> 3);
    ASSERT_EQ(plane.Lock(), 0);
    SSurfaceInfo* info = plane.GetSurfaceInfo();
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            std::memcpy(info->lpBits + y * info->lPitch + x * 2, &v, 2);
    plane.Unlock();
}

inline std::vector<BYTE> GetPixel(CFastPlane& plane, int x, int y)
{
    const int n = BytesOfType(plane.GetSurfaceType());
    EXPECT_EQ(plane.Lock(), 0);
    SSurfaceInfo* info = plane.GetSurfaceInfo();
    const BYTE* p = info->lpBits + y * info->lPitch + x * n;
    std::vector<BYTE> px(p, p + n);
    plane.Unlock();
    return px;
}

} // namespace drawtest
