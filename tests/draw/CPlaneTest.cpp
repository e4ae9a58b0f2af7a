// The DirectDraw plane (kind 1) on the platform's surfaces: result codes and
// log lines, the blend per channel mask, the stretch walk, mosaic, inversion,
// colour keys and fills, loading, and CreatePlane with a DirectDraw screen.
#include "app/CAppManager.h"
#include "log/CErrorLog.h"
#include "dib/CDIB32.h"
#include "draw/CDirectDraw.h"
#include "draw/CPlane.h"
#include "draw/CPlaneBaseFactory.h"
#include "images/ImageTestSupport.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/Surface.h"
#include "fakes/LogCapture.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/Surface.h"
#include "fakes/LogCapture.h"
#include "support/TestPaths.h"
#include "support/BlitGeometry.h"
#include "support/ThreadApp.h"
#include "fakes/PlatformFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::PixelFormat;

class DirectDrawPlane : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_strLog = ScratchPath("ddplane-ErrorLog.txt");
        std::remove(m_strLog.c_str());
        Err.SetFileName(m_strLog);
        m_lpApp = std::make_unique<ThreadApp>();
        m_lpDraw = std::make_unique<CDirectDraw>();
        ASSERT_NE(m_lpDraw->GetDDraw(), nullptr);
        ASSERT_EQ(CAppManager::GetDraw1(), m_lpDraw.get());
        SetFormat(platform::kFormatBgrx32);
    }
    void TearDown() override
    {
        // The display format is the process's: leave the default behind.
        if (m_lpDraw) m_lpDraw->SetDisplayMode(64, 48, platform::kFormatBgrx32);
        m_lpDraw.reset();
        m_lpApp.reset();
        Err.SetFileName(ScratchPath("test-ErrorLog.txt"));
        std::remove(m_strLog.c_str());
    }

    void SetFormat(const PixelFormat& f) { ASSERT_TRUE(m_lpDraw->SetDisplayMode(64, 48, f)); }

    // A plane of w x h in the current format with the given raw pixels (each
    // value stored in the format's bytes per pixel).
    std::unique_ptr<CPlane> Make(int w, int h, const std::vector<DWORD>& px = {})
    {
        auto p = std::make_unique<CPlane>();
        EXPECT_EQ(p->Create(w, h), 0);
        if (!px.empty()) Put(*p, px);
        return p;
    }

    static void Put(CPlane& p, const std::vector<DWORD>& px)
    {
        platform::Surface* s = p.GetSurface();
        PixelFormat f;
        int w, h;
        ASSERT_TRUE(s->GetDesc(&f, &w, &h));
        const int n = platform::BytesPerPixel(f);
        BYTE* bits;
        int pitch;
        ASSERT_EQ(s->Lock(&bits, &pitch), platform::LockResult::Ok);
        for (int i = 0; i < w * h && i < static_cast<int>(px.size()); ++i)
            for (int b = 0; b < n; ++b)
                bits[(i / w) * pitch + (i % w) * n + b] = static_cast<BYTE>(px[i] >> (8 * b));
        s->Unlock();
    }

    static std::vector<DWORD> Get(CPlane& p)
    {
        platform::Surface* s = p.GetSurface();
        PixelFormat f;
        int w, h;
        EXPECT_TRUE(s->GetDesc(&f, &w, &h));
        const int n = platform::BytesPerPixel(f);
        BYTE* bits;
        int pitch;
        std::vector<DWORD> px;
        EXPECT_EQ(s->Lock(&bits, &pitch), platform::LockResult::Ok);
        for (int i = 0; i < w * h; ++i) {
            DWORD v = 0;
            for (int b = 0; b < n; ++b)
                v |= static_cast<DWORD>(bits[(i / w) * pitch + (i % w) * n + b]) << (8 * b);
            px.push_back(v);
        }
        s->Unlock();
        return px;
    }

    std::vector<std::string> LogMessages() { return ErrorLogMessages(m_strLog); }

    std::unique_ptr<ThreadApp> m_lpApp;
    std::unique_ptr<CDirectDraw> m_lpDraw;
    std::string m_strLog;
};

const PixelFormat kFormats[] = {platform::kFormatPalette8, platform::kFormat565, platform::kFormatBgr24,
                                platform::kFormatBgrx32};

TEST_F(DirectDrawPlane, ResultCodes)
{
    auto dst = Make(8, 8);
    auto src = Make(4, 4);
    CPlane empty;
    CDIB32 dib;
    ASSERT_EQ(dib.Create(4, 4), 0);
    const SIZE zero{0, 3}, wide{8, 8};
    const RECT farAway{100, 100, 200, 200};

    // No surface here: -1; the alpha operations: -1.
    EXPECT_EQ(empty.CopyBlt(src.get(), 0, 0), -1);
    EXPECT_EQ(empty.BlendBltRGB(src.get(), 0, 0, 0x808080, 0x7F7F7F), -1);
    EXPECT_EQ(empty.ColorKeyBlt(src.get(), 0, 0, nullptr, &wide), -1);
    EXPECT_EQ(dst->AlphaBlt(src.get(), 0, 0), -1);
    EXPECT_EQ(dst->AlphaBlendBltRGB(src.get(), 0, 0, 0, 0), -1);
    EXPECT_EQ(dst->RatioBlt(src.get(), 0, 0, 128), -1);
    // The source: missing, another plane kind, or without a surface: 3.
    EXPECT_EQ(dst->CopyBlt(nullptr, 0, 0), 3);
    EXPECT_EQ(dst->CopyBlt(&dib, 0, 0), 3);
    EXPECT_EQ(dst->BlendBltRGB(&empty, 0, 0, 0, 0), 3);
    // Stretches: a zero size or nothing inside the clip: 4.
    EXPECT_EQ(dst->CopyBlt(src.get(), 0, 0, nullptr, &zero), 4);
    EXPECT_EQ(dst->BlendBltRGB(src.get(), 0, 0, 0, 0, nullptr, &wide, &farAway), 4);
    EXPECT_EQ(dst->CopyBlt(src.get(), 50, 0, nullptr, &wide), 4);
    // Unstretched, nothing visible: 0.
    EXPECT_EQ(dst->CopyBlt(src.get(), 50, 0), 0);
    EXPECT_EQ(dst->BlendBltRGB(src.get(), -4, 0, 0, 0), 0);

    // Without the DirectDraw screen: 1.
    CAppManager::ResetDraw1(m_lpDraw.get());
    EXPECT_EQ(dst->CopyBlt(src.get(), 0, 0), 1);
    EXPECT_EQ(dst->BlendBltRGB(src.get(), 0, 0, 0, 0, nullptr, &wide), 1);
    CPlane late;
    EXPECT_EQ(late.Create(4, 4), 1);
    EXPECT_EQ(late.GetSurface(), nullptr);
    CAppManager::SetDraw1(m_lpDraw.get());

    // Create with alpha: -1 and no surface.
    EXPECT_EQ(late.Create(4, 4, true), -1);
    EXPECT_EQ(late.GetSurface(), nullptr);
    EXPECT_EQ(empty.Clear(), -1);
    EXPECT_EQ(empty.MosaicBlt(2), -1);
    EXPECT_EQ(empty.FlushBlt(), -1);
    EXPECT_EQ(empty.SetColorKeyPos(0, 0), -1);
    EXPECT_EQ(empty.SetFillColor(0), -1);
}

TEST_F(DirectDrawPlane, LockFailuresAreLoggedWithTheOperationsMessage)
{
    auto dst = Make(8, 8);
    auto src = Make(4, 4);
    const SIZE wide{8, 8};
    FakeDisplay().SetLockFails(dst->GetSurface(), true);
    EXPECT_EQ(dst->BlendBltRGB(src.get(), 0, 0, 0x808080, 0x7F7F7F), 2);
    EXPECT_EQ(dst->CopyBlt(src.get(), 0, 0, nullptr, &wide), 2);
    EXPECT_EQ(dst->MosaicBlt(2), 1);
    EXPECT_EQ(dst->FlushBlt(), 1);
    FakeDisplay().SetLockFails(dst->GetSurface(), false);
    FakeDisplay().SetLockFails(src->GetSurface(), true);
    EXPECT_EQ(dst->ColorKeyBlendBltRGB(src.get(), 0, 0, 0x808080, 0x7F7F7F), 3);
    EXPECT_FALSE(dst->GetSurface()->IsLocked());
    EXPECT_EQ(dst->ColorKeyBlt(src.get(), 0, 0, nullptr, &wide), 3);
    EXPECT_FALSE(dst->GetSurface()->IsLocked());
    // The surface copy answers the surface's failure instead of logging.
    EXPECT_EQ(dst->CopyBlt(src.get(), 0, 0), CPlane::kDDErrGeneric);
    FakeDisplay().SetLockFails(src->GetSurface(), false);
    FakeDisplay().SetLost(src->GetSurface(), true);
    EXPECT_EQ(dst->ColorKeyBlt(src.get(), 0, 0), CPlane::kDDErrSurfaceLost);
    const std::vector<std::string> expected = {
        "CPlane::BlendBltでSurfaceのLockに失敗",  "CPlane::BltRでSurfaceのLockに失敗",
        "CPlane::MosaicBltでSurfaceのLockに失敗", "CPlane::FlushBltでSurfaceのLockに失敗",
        "CPlane::BlendBltでSurfaceのLockに失敗",  "CPlane::BltRでSurfaceのLockに失敗",
    };
    EXPECT_EQ(LogMessages(), expected);
}

TEST_F(DirectDrawPlane, SurfaceCreationFailureIsLogged)
{
    FakeDisplay().SetCreateFails(m_lpDraw->GetDDraw(), true);
    CPlane p;
    EXPECT_EQ(p.Create(4, 4), 2);
    FakeDisplay().SetCreateFails(m_lpDraw->GetDDraw(), false);
    EXPECT_EQ(LogMessages(), std::vector<std::string>{"CPlane::CreateSurfaceのCreateSurfaceに失敗"});
}

// Each channel of the format: M AND ((ws (s AND M) + wd (d AND M)) >> 8).
TEST_F(DirectDrawPlane, BlendPerChannelMask)
{
    struct Case
    {
        const char* what;
        PixelFormat format;
        DWORD s, d, dstRGB, srcRGB, expected;
    };
    const Case cases[] = {
        // 565, Wd = 127, Ws = 128: red (128 x 16 + 127 x 31) >> 8 = 23, green
        // (128 x 32 + 127 x 63) >> 8 = 47, blue 23.
        {"565 half", platform::kFormat565, 0x8410, 0xFFFF, 0x7F7F7F, 0x808080, 0xBDF7},
        // Weights 255 + 255: the carry out of each channel is lost: red and
        // blue (2 x 255 x 31) >> 8 = 61 -> 29, green 125 -> 61.
        {"565 carries", platform::kFormat565, 0xFFFF, 0xFFFF, 0xFFFFFF, 0xFFFFFF, 0xEFBD},
        // 555: red 16 and 31 -> (128 x 16 + 127 x 31) >> 8 = 23; bit 15 is
        // outside the masks and becomes 0.
        {"555", platform::kFormat555, 0xC000, 0xFC00, 0x7F7F7F, 0x808080, 0x5C00},
        // 32-bit: red (64 x 255 + 192 x 32) >> 8 = 87, green (64 x 128 + 192 x
        // 64) >> 8 = 80, blue (64 x 64 + 192 x 128) >> 8 = 112; the top byte
        // is outside the masks.
        {"32", platform::kFormatBgrx32, 0xAAFF8040, 0x55204080, 0xC0C0C0, 0x404040, 0x00575070},
        // 24-bit: bytes 0, 1, 2 take the red, green and blue weights.
        {"24", platform::kFormatBgr24, 0x808080, 0x000000, 0x000000, 0x102030, 0x181008},
    };
    for (const Case& c : cases) {
        SetFormat(c.format);
        auto src = Make(2, 1, {c.s, c.s});
        auto dst = Make(2, 1, {c.d, c.d});
        const SIZE same{2, 1};
        EXPECT_EQ(dst->BlendBltRGB(src.get(), 0, 0, c.dstRGB, c.srcRGB), 0) << c.what;
        EXPECT_EQ(Get(*dst)[0], c.expected) << c.what << std::hex << " got " << Get(*dst)[0];
        // The stretched form (one pixel widened to two) gives the same pixel.
        auto dst2 = Make(2, 1, {c.d, c.d});
        const RECT one{0, 0, 1, 1};
        EXPECT_EQ(dst2->BlendBltRGB(src.get(), 0, 0, c.dstRGB, c.srcRGB, &one, &same), 0);
        EXPECT_EQ(Get(*dst2), (std::vector<DWORD>{c.expected, c.expected})) << c.what;
    }
    // 8 bits: nothing drawn.
    SetFormat(platform::kFormatPalette8);
    auto src = Make(2, 1, {9, 9});
    auto dst = Make(2, 1, {3, 3});
    EXPECT_EQ(dst->BlendBltRGB(src.get(), 0, 0, 0x808080, 0x808080), 0);
    EXPECT_EQ(Get(*dst), (std::vector<DWORD>{3, 3}));
}

TEST_F(DirectDrawPlane, KeyedBlendAndCopyLeaveOutTheKey)
{
    SetFormat(platform::kFormat565);
    auto src = Make(4, 1, {0xF800, 0x001F, 0xF800, 0x07E0});
    ASSERT_EQ(src->SetColorKeyRGB(255, 0, 0), 0); // 565 red: 0xF800
    for (int form = 0; form < 3; ++form) {
        auto dst = Make(4, 1, {0, 0, 0, 0});
        const SIZE same{4, 1};
        const int r = form == 0   ? dst->ColorKeyBlt(src.get(), 0, 0)
                      : form == 1 ? dst->ColorKeyBlt(src.get(), 0, 0, nullptr, &same)
                                  : dst->ColorKeyBlendBltRGB(src.get(), 0, 0, 0, 0xFFFFFF);
        EXPECT_EQ(r, 0) << form;
        const std::vector<DWORD> got = Get(*dst);
        EXPECT_EQ(got[0], 0u) << form;
        EXPECT_EQ(got[2], 0u) << form;
        EXPECT_NE(got[1], 0u) << form;
        EXPECT_NE(got[3], 0u) << form;
    }
    // A key taken from a position outside is 0xFFFFFFFF; masked to the
    // colour bits it is white, which this source does not have.
    ASSERT_EQ(src->SetColorKeyPos(10, 10), 0);
    DWORD key = 0;
    ASSERT_TRUE(src->GetSurface()->GetSrcColorKey(&key));
    EXPECT_EQ(key, 0xFFFFFFFFu);
    auto dst = Make(4, 1, {0, 0, 0, 0});
    EXPECT_EQ(dst->ColorKeyBlt(src.get(), 0, 0), 0);
    EXPECT_EQ(Get(*dst), (std::vector<DWORD>{0xF800, 0x001F, 0xF800, 0x07E0}));
}

TEST_F(DirectDrawPlane, StretchSamplesInEveryDepth)
{
    struct Case
    {
        int from, to;
        int clipLeft;
        std::vector<int> columns; // -1: not drawn
    };
    const Case cases[] = {
        {2, 4, 0, {0, 0, 0, 1}}, // the error starts one below -W
        {10, 4, 0, {0, 2, 4, 7}},
        {2, 4, 3, {-1, -1, -1, 1}},
        // A cut of 2 columns of 6 -> 4: e = -4 + 12 = 8 > 0 moves 8 / 4 + 1 = 3
        // columns, then -5: columns 3, then 4.
        {6, 4, 2, {-1, -1, 3, 4}},
    };
    for (const PixelFormat& f : kFormats) {
        SetFormat(f);
        for (const Case& c : cases) {
            std::vector<DWORD> px;
            for (int i = 0; i < c.from; ++i)
                px.push_back(static_cast<DWORD>(i + 1) * 0x010101u & (f.bitCount == 8    ? 0xFFu
                                                                      : f.bitCount == 16 ? 0xFFFFu
                                                                                         : 0xFFFFFFu));
            auto src = Make(c.from, 1, px);
            auto dst = Make(c.to, 1, std::vector<DWORD>(c.to, 0));
            const SIZE size{c.to, 1};
            const RECT clip{c.clipLeft, 0, c.to, 1};
            EXPECT_EQ(dst->CopyBlt(src.get(), 0, 0, nullptr, &size, &clip), 0);
            std::vector<DWORD> expected;
            for (int col : c.columns)
                expected.push_back(col < 0 ? 0u : px[col]);
            EXPECT_EQ(Get(*dst), expected) << f.bitCount << " bits, " << c.from << " -> " << c.to;
        }
    }
}

TEST_F(DirectDrawPlane, MosaicOfStepFourOnTenByTen)
{
    for (const PixelFormat& f : kFormats) {
        SetFormat(f);
        std::vector<DWORD> px;
        for (int i = 0; i < 144; ++i)
            px.push_back(static_cast<DWORD>(i * 7 + 1) & (f.bitCount == 8 ? 0xFF : 0xFFFF));
        auto p = Make(12, 12, px);
        const RECT r{1, 1, 11, 11};
        EXPECT_EQ(p->MosaicBlt(4, &r), 0);
        // Blocks 1..4, 5..8, 9..10 in both directions.
        auto blockStart = [](int i) { return i < 5 ? 1 : i < 9 ? 5 : 9; };
        const std::vector<DWORD> got = Get(*p);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= 1 && x < 11 && y >= 1 && y < 11;
                const DWORD expected = inside ? px[blockStart(y) * 12 + blockStart(x)] : px[y * 12 + x];
                EXPECT_EQ(got[y * 12 + x], expected) << f.bitCount << ": " << x << "," << y;
            }
        EXPECT_EQ(p->MosaicBlt(0), -2);
        EXPECT_EQ(p->MosaicBlt(-4), -2);
        const RECT outside{20, 20, 30, 30};
        EXPECT_EQ(p->MosaicBlt(4, &outside), 1);
    }
}

TEST_F(DirectDrawPlane, InversionPerDepth)
{
    struct Case
    {
        PixelFormat format;
        DWORD in, out;
    };
    const Case cases[] = {
        {platform::kFormatPalette8, 0x12, 0xED},
        {platform::kFormat565, 0x1234, 0xEDCB},
        {platform::kFormat555, 0x9234, 0x6DCB}, // all 16 bits
        {platform::kFormatBgr24, 0x123456, 0xEDCBA9},
        {platform::kFormatBgrx32, 0xAB123456, 0xABEDCBA9}, // the top byte stays
    };
    for (const Case& c : cases) {
        SetFormat(c.format);
        auto p = Make(2, 2, {c.in, c.in, c.in, c.in});
        const RECT r{1, 0, 2, 2};
        EXPECT_EQ(p->FlushBlt(&r), 0);
        EXPECT_EQ(Get(*p), (std::vector<DWORD>{c.in, c.out, c.in, c.out})) << c.format.bitCount;
        EXPECT_EQ(p->FlushBlt(&r), 0);
        EXPECT_EQ(Get(*p), std::vector<DWORD>(4, c.in));
        const RECT empty{1, 1, 1, 2};
        EXPECT_EQ(p->FlushBlt(&empty), 1);
    }
}

TEST_F(DirectDrawPlane, ColourMatchAndPixelReads)
{
    struct Case
    {
        PixelFormat format;
        DWORD expected;
    };
    const COLORREF colour = RGB(255, 128, 64);
    const Case cases[] = {
        {platform::kFormat565, 0xFC08}, // 31, 32, 8
        {platform::kFormat555, 0x7E08}, // 31, 16, 8
        {platform::kFormatBgr24, 0xFF8040},    {platform::kFormatRgb24, 0x4080FF},
        {platform::kFormatBgrx32, 0x00FF8040}, {platform::kFormatRgbx32, 0x004080FF},
    };
    for (const Case& c : cases) {
        SetFormat(c.format);
        auto p = Make(3, 2);
        EXPECT_EQ(DDColorMatch(p->GetSurface(), colour), c.expected) << c.format.bitCount;
        // The fill colour fills in the surface's format; a rectangle reaching
        // out of the plane is cut to it.
        EXPECT_EQ(p->SetFillColor(colour), 0);
        const RECT r{2, -5, 10, 1};
        EXPECT_EQ(p->Clear(&r), 0);
        EXPECT_EQ(Get(*p), (std::vector<DWORD>{0, 0, c.expected, 0, 0, 0}));
        EXPECT_EQ(DDGetPixel(p->GetSurface(), 2, 0), c.expected);
        EXPECT_EQ(DDGetPixel(p->GetSurface(), 3, 0), 0xFFFFFFFFu);
        EXPECT_EQ(DDGetPixel(p->GetSurface(), -1, 0), 0xFFFFFFFFu);
        // CLR_INVALID answers pixel (0, 0).
        EXPECT_EQ(DDColorMatch(p->GetSurface(), 0xFFFFFFFF), 0u);
    }
    // 32-bit pixels are read without their top byte.
    SetFormat(platform::kFormatBgrx32);
    auto p = Make(1, 1, {0xAB123456});
    EXPECT_EQ(DDGetPixel(p->GetSurface(), 0, 0), 0x123456u);
    EXPECT_EQ(DDColorMatch(p->GetSurface(), 0xFFFFFFFF), 0x123456u);
    // A surface still drawing is waited for.
    FakeDisplay().SetStillDrawing(p->GetSurface(), 3);
    EXPECT_EQ(DDGetPixel(p->GetSurface(), 0, 0), 0x123456u);
    EXPECT_EQ(FakeDisplay().StillDrawingAnswersLeft(p->GetSurface()), 0);
    FakeDisplay().SetLockFails(p->GetSurface(), true);
    EXPECT_EQ(DDColorMatch(p->GetSurface(), 0), 0xFFFFFFFFu);
    EXPECT_EQ(DDGetPixel(p->GetSurface(), 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(p->SetFillColor(RGB(1, 2, 3)), 1);
    EXPECT_EQ(p->Clear(), CPlane::kDDErrGeneric);
    FakeDisplay().SetLockFails(p->GetSurface(), false);
    const std::vector<std::string> expected = {"DDColorMatch::Surfaceのロックに失敗...",
                                               "CPlane::DDGetPixelでSurfaceのLockに失敗",
                                               "DDColorMatch::Surfaceのロックに失敗..."};
    EXPECT_EQ(LogMessages(), expected);
}

TEST_F(DirectDrawPlane, PaintingComesInPairs)
{
    auto p = Make(2, 2);
    HDC dc = p->BeginPaint();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(p->BeginPaint(), nullptr);
    EXPECT_EQ(p->EndPaint(), 0);
    EXPECT_EQ(p->EndPaint(), 1);
    const std::vector<std::string> expected = {
        "CPlane::EndPaintが呼び出されていないのにBeginPaintが呼び出された",
        "CPlane::BeginPaintが呼び出されていないのにEndPaintが呼び出された"};
    EXPECT_EQ(LogMessages(), expected);
}

TEST_F(DirectDrawPlane, LoadingAPictureKeysItsTopLeftPixel)
{
    using imagetest::ExpectedColours;
    using imagetest::KitFixture;
    CPlane p;
    EXPECT_EQ(p.Load(KitFixture("no-such-file.bmp"), false), 1);
    ASSERT_EQ(p.Load(KitFixture("bgr24.bmp"), true), 0);
    EXPECT_TRUE(p.IsLoaded());
    int w = 0, h = 0;
    p.GetSize(&w, &h);
    EXPECT_EQ(w, imagetest::kW);
    EXPECT_EQ(h, imagetest::kH);
    const auto colours = ExpectedColours("bgr24.bmp");
    const std::vector<DWORD> got = Get(p);
    for (int i = 0; i < w * h; ++i) {
        const DWORD expected = colours[i].b | colours[i].g << 8 | colours[i].r << 16;
        ASSERT_EQ(got[i], expected) << i; // the top byte cleared on a 32-bit display
    }
    DWORD key = 0;
    ASSERT_TRUE(p.GetSurface()->GetSrcColorKey(&key));
    EXPECT_EQ(key, got[0]);
    // A colour key survives Release and is set again on the next load.
    ASSERT_EQ(p.SetColorKeyRGB(colours[5].r, colours[5].g, colours[5].b), 0);
    EXPECT_EQ(p.Release(), 0);
    p.GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(p.IsLoaded());
    EXPECT_EQ(p.InnerLoad(KitFixture("bgr24.bmp"), false), 0);
    ASSERT_TRUE(p.GetSurface()->GetSrcColorKey(&key));
    EXPECT_EQ(key, got[5]);
    // LoadByDepth: the second file on a display that is not 8 bits.
    EXPECT_EQ(p.LoadByDepth(KitFixture("no-such-file.bmp"), KitFixture("bgr24.bmp"), false), 0);
    EXPECT_TRUE(p.IsLoaded());
}

// ---------------------------------------------------------------- the blits against a naive model

// The bits of a raw pixel that carry colour: the masks, all of an 8-bit index,
// the three bytes of a 24-bit pixel.
DWORD ColourBits(const PixelFormat& f)
{
    if (f.bitCount == 8) return 0xFF;
    if (f.bitCount == 24) return 0xFFFFFF;
    return f.redMask | f.greenMask | f.blueMask;
}

// The source offsets that the positions of one stretched axis read (w source
// pixels over n positions, -1 where nothing is drawn) when the first cut
// positions are clipped away. Unclipped, the error starts one below -n and each
// position takes the current source offset before moving on: after k
// positions the offset is k (w / n) plus one for each carry of k (w mod n)
// added to the error. A clip cut of c positions starts the error at e = -n + c
// w; when e > 0 the start moves e / n + 1 offsets and e drops by n for each,
// and the walk goes on from there with the error e - 1. Offsets never pass
// the source's last one.
std::vector<long long> SampledOffsets(long long w, long long n, long long cut)
{
    std::vector<long long> out(static_cast<std::size_t>(n), -1);
    long long start = 0;
    long long e = -n + cut * w;
    if (e > 0) {
        start = e / n + 1;
        e -= n * start;
    }
    if (start >= w) return out;
    const long long a0 = cut > 0 ? e - 1 : -n - 1;
    for (long long k = 0; cut + k < n; ++k) {
        const long long t = a0 + k * (w % n);
        const long long carries = t >= 0 ? t / n + 1 : 0;
        out[static_cast<std::size_t>(cut + k)] = std::min(start + k * (w / n) + carries, w - 1);
    }
    return out;
}

// One pixel of the blend: per colour mask M, M AND ((ws (s AND M) + wd (d AND
// M)) >> 8); 24-bit pixels byte by byte, bytes 0, 1, 2 weighted by the red,
// green and blue weights.
DWORD BlendModel(const PixelFormat& f, DWORD s, DWORD d, DWORD dstRGB, DWORD srcRGB)
{
    const unsigned ws[3] = {srcRGB >> 16 & 0xFF, srcRGB >> 8 & 0xFF, srcRGB & 0xFF};
    const unsigned wd[3] = {dstRGB >> 16 & 0xFF, dstRGB >> 8 & 0xFF, dstRGB & 0xFF};
    std::uint64_t out = 0;
    for (int c = 0; c < 3; ++c) {
        const std::uint64_t m = f.bitCount == 24 ? 0xFFull << (8 * c)
                                                 : (c == 0   ? f.redMask
                                                    : c == 1 ? f.greenMask
                                                             : f.blueMask);
        out |= m & ((ws[c] * (s & m) + wd[c] * (d & m)) >> 8);
    }
    return static_cast<DWORD>(out);
}

enum class Op { Copy, Key, Blend, KeyBlend };

// The destination after one blit, worked out pixel by pixel: which source
// pixel each destination pixel reads (nothing outside the clip or the source
// plane), then the operation's rule. Returns the blit's result code.
int BlitModel(Op op, const PixelFormat& f, const Geometry& g, const std::vector<DWORD>& src, int sw, int sh,
              DWORD key, std::vector<DWORD>* dst, int dw, int dh, DWORD dstRGB, DWORD srcRGB)
{
    const RECT S = g.hasSrcRect ? g.srcRect : RECT{0, 0, sw, sh};
    RECT C{0, 0, dw, dh};
    if (g.hasClip)
        C = RECT{std::max<LONG>(g.clip.left, 0), std::max<LONG>(g.clip.top, 0),
                 std::min<LONG>(g.clip.right, dw), std::min<LONG>(g.clip.bottom, dh)};
    const long long w = S.right - S.left, h = S.bottom - S.top;
    const bool stretched = g.hasSize && (g.size.cx != w || g.size.cy != h);
    const long long n = stretched ? g.size.cx : w;
    const long long m = stretched ? g.size.cy : h;
    if (stretched) {
        if (n <= 0 || m <= 0 || w <= 0 || h <= 0) return 4;
        if (std::max<long long>(g.x, C.left) >= std::min<long long>(g.x + n, C.right) ||
            std::max<long long>(g.y, C.top) >= std::min<long long>(g.y + m, C.bottom))
            return 4;
    }
    std::vector<long long> cols, rows;
    if (stretched) {
        cols = SampledOffsets(w, n, std::max<long long>(0, C.left - g.x));
        rows = SampledOffsets(h, m, std::max<long long>(0, C.top - g.y));
        if (std::count(cols.begin(), cols.end(), -1) == n || std::count(rows.begin(), rows.end(), -1) == m)
            return 4;
    }
    const DWORD bits = ColourBits(f);
    const bool keyed = op == Op::Key || op == Op::KeyBlend;
    const bool blend = op == Op::Blend || op == Op::KeyBlend;
    const std::vector<DWORD> before = *dst;
    for (long long j = 0; j < m; ++j)
        for (long long i = 0; i < n; ++i) {
            const long long dx = g.x + i, dy = g.y + j;
            if (dx < C.left || dx >= C.right || dy < C.top || dy >= C.bottom) continue;
            if (stretched && (cols[i] < 0 || rows[j] < 0)) continue;
            const long long sx = S.left + (stretched ? cols[i] : i);
            const long long sy = S.top + (stretched ? rows[j] : j);
            if (sx < 0 || sx >= sw || sy < 0 || sy >= sh) continue;
            const DWORD s = src[sy * sw + sx];
            if (keyed && (s & bits) == (key & bits)) continue;
            DWORD& d = (*dst)[dy * dw + dx];
            if (blend)
                d = f.bitCount == 8 ? d : BlendModel(f, s, before[dy * dw + dx], dstRGB, srcRGB);
            else
                d = s;
        }
    return 0;
}

// Random planes in every display format, random geometry (rectangles reaching
// out of the source, stretches, clips), random keys and weights: every blit
// gives the model's pixels and result. Raw pixels carry bits outside the
// colour masks (bit 15 of 555 words, the top byte of 32-bit pixels), which the
// key test ignores and the blend drops.
TEST_F(DirectDrawPlane, BlitsMatchTheModel)
{
    const PixelFormat formats[] = {platform::kFormatPalette8, platform::kFormat565,   platform::kFormat555,
                                   platform::kFormatBgr24,    platform::kFormatRgb24, platform::kFormatBgrx32,
                                   platform::kFormatRgbx32};
    std::mt19937 rng(4101);
    for (const PixelFormat& f : formats) {
        SetFormat(f);
        const DWORD raw = f.bitCount == 32 ? 0xFFFFFFFFu : (1u << f.bitCount) - 1;
        for (int round = 0; round < 160; ++round) {
            const int sw = 1 + static_cast<int>(rng() % 7), sh = 1 + static_cast<int>(rng() % 7);
            const int dw = 1 + static_cast<int>(rng() % 9), dh = 1 + static_cast<int>(rng() % 9);
            std::vector<DWORD> srcPx(static_cast<std::size_t>(sw) * sh),
                dstPx(static_cast<std::size_t>(dw) * dh);
            // Few distinct colours so that the key meets several pixels.
            for (DWORD& v : srcPx)
                v = rng() % 3 == 0 ? 0x5A5A5A5Au & raw : rng() & raw;
            for (DWORD& v : dstPx)
                v = rng() & raw;
            auto src = Make(sw, sh, srcPx);
            auto dst = Make(dw, dh, dstPx);
            const DWORD key =
                rng() % 2 == 0 ? srcPx[rng() % srcPx.size()] : (0x5A5A5A5Au & raw) ^ 0xFF000000u;
            src->GetSurface()->SetSrcColorKey(key);
            const Op op = static_cast<Op>(round % 4);
            const DWORD dstRGB = rng() & 0xFFFFFF, srcRGB = rng() & 0xFFFFFF;
            const Geometry g = RandomGeometry(rng, sw, sh, dw, dh);
            const int expected = BlitModel(op, f, g, srcPx, sw, sh, key, &dstPx, dw, dh, dstRGB, srcRGB);
            int got = 0;
            switch (op) {
            case Op::Copy:
                got = dst->CopyBlt(src.get(), g.x, g.y, g.SrcRect(), g.Size(), g.Clip());
                break;
            case Op::Key:
                got = dst->ColorKeyBlt(src.get(), g.x, g.y, g.SrcRect(), g.Size(), g.Clip());
                break;
            case Op::Blend:
                got = dst->BlendBltRGB(src.get(), g.x, g.y, dstRGB, srcRGB, g.SrcRect(), g.Size(), g.Clip());
                break;
            case Op::KeyBlend:
                got = dst->ColorKeyBlendBltRGB(src.get(), g.x, g.y, dstRGB, srcRGB, g.SrcRect(), g.Size(),
                                               g.Clip());
                break;
            }
            const std::string what = std::to_string(f.bitCount) + " bits, op " +
                                     std::to_string(static_cast<int>(op)) + ", " + g.Describe();
            EXPECT_EQ(got, expected) << what;
            const std::vector<DWORD> after = Get(*dst);
            const auto diff = std::mismatch(after.begin(), after.end(), dstPx.begin());
            ASSERT_TRUE(diff.first == after.end()) << what << ": pixel " << (diff.first - after.begin()) % dw
                                                   << "," << (diff.first - after.begin()) / dw << " is "
                                                   << *diff.first << ", the model's " << *diff.second;
        }
    }
}

TEST_F(DirectDrawPlane, CreatePlaneMakesDirectDrawPlanesForThisScreen)
{
    std::unique_ptr<CPlaneBase> plane(CreatePlane());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetPlaneKind(), 1);
    EXPECT_EQ(plane->Create(3, 3), 0);
    EXPECT_FALSE(plane->IsAlpha());
    m_lpDraw.reset();
    EXPECT_EQ(CAppManager::GetDraw1(), nullptr);
}

} // namespace
