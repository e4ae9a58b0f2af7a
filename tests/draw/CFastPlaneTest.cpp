// The fast plane: creation on every display type, locking and its failures,
// drawing contexts, colour keys, fill and clear, and restoring after a
// display change.
#include "DrawTestSupport.h"

#include "platform/display/Surface.h"
#include "fakes/PlatformFakes.h"

using namespace drawtest;

namespace {

// One display setting and the surface types its plain and alpha planes are expected to get.
struct CreateCase
{
    // Display setting handed to SetDisplay.
    int display;
    int plainType;
    // Type that Create(…, true) must give on that display.
    int alphaType;
};

class CreateOnDisplay : public ScreenTest, public ::testing::WithParamInterface<CreateCase>
{
};

// Both planes are made 6 by 4 on the same display, so only the alpha flag separates their types;
// the back plane of the screen is checked against the plain type too.
TEST_P(CreateOnDisplay, PlainAndAlphaPlanesTakeTheDisplaysLayouts)
{
    const CreateCase& c = GetParam();
    SetDisplay(c.display);
    CFastPlane plain, alpha;
    ASSERT_EQ(plain.Create(6, 4, false), 0);
    ASSERT_EQ(alpha.Create(6, 4, true), 0);
    EXPECT_EQ(plain.GetSurfaceType(), c.plainType);
    EXPECT_FALSE(plain.IsAlpha());
    EXPECT_EQ(alpha.GetSurfaceType(), c.alphaType);
    EXPECT_TRUE(alpha.IsAlpha());
    // Every plane made here reports plane kind 3; a source of any other kind is refused (see
    // SourcesOfAnotherPlaneKindCountAsMissing).
    EXPECT_EQ(plain.GetPlaneKind(), 3);
    int w = 0, h = 0;
    alpha.GetSize(&w, &h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    // The back plane of the display has the display's type (on an 8-bit
    // display a 16-bit 555 plane that GDI can draw on).
    EXPECT_EQ(m_lpScreen->GetSecondary()->GetSurfaceType(), c.plainType);
}

// Displays 2 and 4 give the same pair (4, 11), and so do 5 and 7 for alpha (12) and 6 and 8 (13);
// display 3 alone gives plain type 3.
INSTANTIATE_TEST_SUITE_P(Displays, CreateOnDisplay,
                         ::testing::Values(CreateCase{2, 4, 11}, CreateCase{3, 3, 10}, CreateCase{4, 4, 11},
                                           CreateCase{5, 5, 12}, CreateCase{6, 6, 13}, CreateCase{7, 7, 12},
                                           CreateCase{8, 8, 13}));

// On display 5 a 31-wide plane gets a 32-wide surface, yet GetSize and rcRect still report 31, so
// blits never reach the padding column; on display 7 the same request needs no padding.
TEST_F(ScreenTest, OddWidthsOnA24BitDisplayGetAWiderSurface)
{
    SetDisplay(5);
    CFastPlane p;
    ASSERT_EQ(p.Create(31, 2), 0);
    int w = 0, h = 0;
    p.GetSize(&w, &h);
    EXPECT_EQ(w, 31);
    EXPECT_EQ(p.GetSurface()->Width(), 32);
    EXPECT_EQ(p.GetSurfaceInfo()->rcRect, (RECT{0, 0, 31, 2}));
    // Creating again on the same object replaces the earlier surface with one for the new display.
    SetDisplay(7);
    ASSERT_EQ(p.Create(31, 2), 0);
    EXPECT_EQ(p.GetSurface()->Width(), 31);
}

TEST_F(ScreenTest, CreationFailures)
{
    SetDisplay(3);
    CFastPlane p;
    ASSERT_EQ(p.Create(4, 4), 0);
    // A zero width fails with 1 and leaves the plane empty (type 0, no surface), even though it
    // held a valid 4 by 4 surface just before.
    EXPECT_EQ(p.InnerCreateSurface(0, 10, false, false), 1);
    EXPECT_EQ(p.GetSurfaceType(), 0);
    EXPECT_EQ(p.GetSurface(), nullptr);

    // The fake display refuses surface creation, which Create reports as 2, not 1, and logs.
    FakeDisplay().SetCreateFails(m_lpScreen->GetDirectDraw(), true);
    EXPECT_EQ(p.Create(4, 4), 2);
    EXPECT_EQ(LogMessages().back(), "CFastPlane::InnerCreateSurfaceのCreateSurfaceに失敗");
    FakeDisplay().SetCreateFails(m_lpScreen->GetDirectDraw(), false);

    // Type 7 is refused as a memory plane type, as are a negative width and a 2^20 by 2^20
    // request.
    EXPECT_EQ(p.CreateMemoryPlane(4, 4, 7), 1);
    EXPECT_EQ(p.CreateMemoryPlane(-4, 4, 12), 1);
    EXPECT_EQ(p.CreateMemoryPlane(1 << 20, 1 << 20, 12), 1);

    // Without a screen nothing can be made, plain or alpha.
    m_lpScreen.reset();
    CFastPlane q;
    EXPECT_EQ(q.Create(4, 4, false), 1);
    EXPECT_EQ(q.Create(4, 4, true), 1);
    EXPECT_EQ(q.GetSurfaceType(), 0);
}

TEST_F(ScreenTest, AlphaPlanesNeedADisplayWithAnAlphaLayout)
{
    // No display mode yet: the primary has no type, so there is no alpha
    // layout to make.
    CFastPlane p;
    // The screen exists but no display mode has been set, so the alpha request fails with 1 and
    // the plane stays untyped.
    EXPECT_EQ(p.Create(4, 4, true), 1);
    EXPECT_EQ(p.GetSurfaceType(), 0);
}

TEST_F(ScreenTest, LockFailuresAreResultOneAndLeaveNothingLocked)
{
    SetDisplay(3);
    // SetSystemMemory(false) before Create lets the fake display's lock, lost and still-drawing
    // switches act on these surfaces.
    auto make = [&] {
        auto p = std::make_unique<CFastPlane>();
        p->SetSystemMemory(false);
        EXPECT_EQ(p->Create(4, 4), 0);
        return p;
    };
    auto a = make();
    auto b = make();
    FakeDisplay().SetLockFails(a->GetSurface(), true);
    // A blit whose destination or source cannot be locked returns 1 in either role, plain or
    // keyed.
    EXPECT_EQ(a->CopyBlt(b.get(), 0, 0), 1);
    EXPECT_EQ(b->CopyBlt(a.get(), 0, 0), 1);
    EXPECT_EQ(b->ColorKeyBlt(a.get(), 0, 0), 1);
    EXPECT_EQ(a->ColorKeyBlt(b.get(), 0, 0), 1);
    EXPECT_EQ(a->Clear(), 1);
    // GetAlphaAt on an unlockable plane answers 0 rather than failing.
    EXPECT_EQ(a->GetAlphaAt(0, 0), 0);
    // After each failed blit b, which did lock, must have been unlocked again.
    EXPECT_FALSE(b->GetSurface()->IsLocked());
    // A null source also gives 1 without leaving the destination locked.
    EXPECT_EQ(b->CopyBlt(nullptr, 0, 0), 1);
    EXPECT_EQ(b->ColorKeyBlt(nullptr, 0, 0), 1);
    EXPECT_FALSE(b->GetSurface()->IsLocked());
    // A lost surface cannot be locked either.
    FakeDisplay().SetLockFails(a->GetSurface(), false);
    FakeDisplay().SetLost(a->GetSurface(), true);
    EXPECT_EQ(b->CopyBlt(a.get(), 0, 0), 1);
    // A surface that is still being drawn is asked again until it answers.
    FakeDisplay().SetStillDrawing(b->GetSurface(), 3);
    EXPECT_EQ(b->Lock(), 0);
    EXPECT_EQ(FakeDisplay().StillDrawingAnswersLeft(b->GetSurface()), 0);
    EXPECT_TRUE(b->GetSurface()->IsLocked());
    b->Unlock();
    EXPECT_FALSE(b->GetSurface()->IsLocked());
}

// A plane drawn onto itself (a scroll within one picture) is locked once and
// left unlocked, so that its drawing context can still be taken afterwards.
TEST_F(ScreenTest, BlitsOntoItselfLeaveThePlaneUnlocked)
{
    SetDisplay(3);
    auto p = std::make_unique<CFastPlane>();
    p->SetSystemMemory(false);
    ASSERT_EQ(p->Create(4, 4), 0);
    // Source and destination are the same plane, shifted by one column here and one row below;
    // both blits succeed and leave no lock behind, which BeginPaint afterwards depends on.
    EXPECT_EQ(p->CopyBlt(p.get(), 1, 0), 0);
    EXPECT_FALSE(p->GetSurface()->IsLocked()) << "CopyBlt";
    EXPECT_EQ(p->ColorKeyBlt(p.get(), 0, 1), 0);
    EXPECT_FALSE(p->GetSurface()->IsLocked()) << "ColorKeyBlt";
    EXPECT_NE(p->BeginPaint(), nullptr);
    p->EndPaint();
}

TEST_F(ScreenTest, SourcesOfAnotherPlaneKindCountAsMissing)
{
    SetDisplay(3);
    // A plane type that derives from CPlaneBase but is not a CFastPlane; its overrides do nothing
    // so that only the kind check decides the result.
    struct OtherPlane : CPlaneBase
    {
        int ColorKeyBlt(CPlaneBase*, int, int, const RECT*, const SIZE*, const RECT*) override { return 0; }
        int CopyBlt(CPlaneBase*, int, int, const RECT*, const SIZE*, const RECT*) override { return 0; }
        int ColorKeyBlendBltRGB(CPlaneBase*, int, int, DWORD, DWORD, const RECT*, const SIZE*,
                                const RECT*) override
        {
            return 0;
        }
        int BlendBltRGB(CPlaneBase*, int, int, DWORD, DWORD, const RECT*, const SIZE*, const RECT*) override
        {
            return 0;
        }
        int RatioBlt(CPlaneBase*, int, int, int) override { return 0; }
        int MosaicBlt(int, const RECT*) override { return 0; }
        int FlushBlt(const RECT*) override { return 0; }
        void GetSize(int* w, int* h) override { *w = *h = 2; }
        bool IsLoaded() override { return false; }
        int Clear(const RECT*) override { return 0; }
        int Load(std::string, bool) override { return 0; }
        int LoadByDepth(std::string, std::string, bool) override { return 0; }
        int Release() override { return 0; }
        int SetColorKeyRGB(int, int, int) override { return 0; }
        int SetColorKeyPos(int, int) override { return 0; }
    } other;
    CFastPlane p;
    ASSERT_EQ(p.Create(4, 4), 0);
    // Both blits refuse the foreign source with 1.
    EXPECT_EQ(p.CopyBlt(&other, 0, 0), 1);
    EXPECT_EQ(p.ColorKeyBlt(&other, 0, 0), 1);
}

TEST_F(ScreenTest, DrawingContexts)
{
    SetDisplay(7);
    CFastPlane p;
    ASSERT_EQ(p.Create(5, 3), 0);
    // Display 7 gives a 32-bit context of the plane's own width (5).
    HDC dc = p.BeginPaint();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->Width(), 5);
    EXPECT_EQ(dc->Format(), platform::kFormatBgrx32);
    // A second BeginPaint before EndPaint returns null and logs once.
    EXPECT_EQ(p.BeginPaint(), nullptr);
    EXPECT_EQ(LogMessages(), std::vector<std::string>{
                                 "CFastPlane::EndPaintが呼び出されていないのにBeginPaintが呼び出された"});
    // What is drawn through the context is in the plane.
    dc->Bits()[dc->Pitch() + 4] = 0x7F;
    p.EndPaint();
    EXPECT_EQ(GetPixel(p, 1, 1)[0], 0x7F);
    // A second EndPaint is only logged.
    p.EndPaint();
    EXPECT_EQ(LogMessages().back(), "CFastPlane::BeginPaintが呼び出されていないのにEndPaintが呼び出された");

    // Memory planes have no drawing context; the 8-bit display's back plane
    // hands out its DIB section's context every time.
    CFastPlane alpha;
    ASSERT_EQ(alpha.Create(2, 2, true), 0);
    // Alpha planes are memory planes and so give no context.
    EXPECT_EQ(alpha.BeginPaint(), nullptr);
    SetDisplay(2);
    CFastPlane* back = m_lpScreen->GetSecondary();
    HDC first = back->BeginPaint();
    ASSERT_NE(first, nullptr);
    // Unlike an ordinary plane, the back plane of display 2 answers a second BeginPaint with the
    // same context instead of null.
    EXPECT_EQ(back->BeginPaint(), first);
    EXPECT_EQ(first->Format(), platform::kFormat555);
    back->EndPaint();
    back->EndPaint();
}

TEST_F(ScreenTest, ColourKeys)
{
    SetDisplay(3);
    CFastPlane p;
    ASSERT_EQ(p.Create(4, 4), 0);
    // Pixels are given as little-endian bytes, so {0x00, 0xF8} is read back as key 0xF800.
    PutPixel(p, 0, 0, {0x1F, 0x00});
    PutPixel(p, 2, 1, {0x00, 0xF8});
    // By position: the colour of the pixel, read again when asked to apply.
    EXPECT_EQ(p.SetColorKeyPos(2, 1), 0);
    EXPECT_EQ(p.GetColorKey(), 0xF800u);
    // Changing the key pixel after SetColorKeyPos does not change the key until ApplyColorKey
    // reads the pixel again: 0xF800 becomes 0x07E0.
    PutPixel(p, 2, 1, {0xE0, 0x07});
    EXPECT_EQ(p.ApplyColorKey(), 0);
    EXPECT_EQ(p.GetColorKey(), 0x07E0u);
    // Outside the plane: -1, the key pixel stays, and applying it fails.
    EXPECT_EQ(p.SetColorKeyPos(-1, 0), -1);
    EXPECT_EQ(p.GetColorKey(), 0x07E0u);
    EXPECT_EQ(p.ApplyColorKey(), 0);
    EXPECT_EQ(LogMessages().back(), "CFastPlane::位置指定型透過キーの設定に失敗");
    // By colour.
    EXPECT_EQ(p.SetColorKeyRGB(255, 255, 255), 0);
    EXPECT_EQ(p.GetColorKey(), 0xFFFFu);
    // 0xFFFFFFFF is refused with -1 and the key stays 0xFFFF.
    EXPECT_EQ(p.SetColorKey(0xFFFFFFFF), -1);
    EXPECT_EQ(p.GetColorKey(), 0xFFFFu);
    // Create resets the key to the pixel at (0, 0) of the new (black) plane.
    ASSERT_EQ(p.Create(4, 4), 0);
    EXPECT_EQ(p.GetColorKey(), 0u);
    // A plane that cannot be locked reads black there.
    CFastPlane q;
    q.SetSystemMemory(false);
    ASSERT_EQ(q.Create(2, 2), 0);
    PutPixel(q, 0, 0, {0xFF, 0xFF});
    FakeDisplay().SetLockFails(q.GetSurface(), true);
    // Lock fails, so SetColorKeyPos still returns 0 but reads the key as 0 instead of the white
    // pixel written before.
    EXPECT_EQ(q.SetColorKeyPos(0, 0), 0);
    EXPECT_EQ(q.GetColorKey(), 0u);
}

// A surface type, the bytes written at (1, 1), and the alpha GetAlphaAt must report there.
struct AlphaAtCase
{
    int type;
    std::vector<BYTE> pixel;
    int alpha;
};

class AlphaAt : public ScreenTest, public ::testing::WithParamInterface<AlphaAtCase>
{
};

TEST_P(AlphaAt, PerType)
{
    const AlphaAtCase& c = GetParam();
    auto p = MakePlane(c.type, 2, 2);
    // The key is the colour of (0, 0), which stays black.
    p->ResetColorKey();
    PutPixel(*p, 1, 1, c.pixel);
    EXPECT_EQ(p->GetAlphaAt(1, 1), c.alpha);
    // Coordinates outside the 2 by 2 plane, in x or in y, report 0.
    EXPECT_EQ(p->GetAlphaAt(2, 1), 0);
    EXPECT_EQ(p->GetAlphaAt(1, -1), 0);
}

// For types 10 and 11 the expected alpha is 16 times the third byte (15 gives 240, 7 gives 112);
// type 12 reports its fourth byte; type 2 reports 255 even for a zero pixel.
INSTANTIATE_TEST_SUITE_P(Types, AlphaAt,
                         ::testing::Values(AlphaAtCase{10, {1, 2, 15, 9}, 240},
                                           AlphaAtCase{11, {1, 2, 7, 0}, 112},
                                           AlphaAtCase{12, {1, 2, 3, 200}, 200},
                                           AlphaAtCase{13, {0, 0, 0, 0}, 0}, AlphaAtCase{3, {0, 0}, 0},
                                           AlphaAtCase{3, {1, 0}, 255}, AlphaAtCase{5, {0, 0, 0}, 0},
                                           AlphaAtCase{7, {0, 0, 0, 0}, 0}, AlphaAtCase{7, {0, 0, 0, 1}, 255},
                                           AlphaAtCase{2, {0}, 255}));

TEST_F(ScreenTest, FillColourAndClear)
{
    SetDisplay(5);
    CFastPlane p;
    ASSERT_EQ(p.Create(3, 2), 0);
    // GetFillColor answers 0x010203, the reverse byte order of the 0x030201 that RGB(1, 2, 3)
    // builds, and pixels receive it as bytes 3, 2, 1.
    EXPECT_EQ(p.SetFillColor(RGB(1, 2, 3)), 0);
    EXPECT_EQ(p.GetFillColor(), 0x010203u);
    // The rectangle reaches to x = 9 on a 3-wide plane; it is cut to columns 1 and 2 of row 0,
    // leaving column 0 and row 1 black.
    const RECT rc{1, 0, 9, 1};
    EXPECT_EQ(p.Clear(&rc), 0);
    EXPECT_EQ(GetPixel(p, 0, 0), (std::vector<BYTE>{0, 0, 0}));
    EXPECT_EQ(GetPixel(p, 1, 0), (std::vector<BYTE>{3, 2, 1}));
    EXPECT_EQ(GetPixel(p, 2, 0), (std::vector<BYTE>{3, 2, 1}));
    EXPECT_EQ(GetPixel(p, 2, 1), (std::vector<BYTE>{0, 0, 0}));
    const RECT outside{5, 5, 9, 9};
    // A rectangle wholly outside the plane still returns 0.
    EXPECT_EQ(p.Clear(&outside), 0);

    // Memory planes take no fill colour and are cleared to black, alpha 0;
    // the fourth byte of an alpha-16 pixel is left alone.
    auto a = MakePlane(10, 2, 1);
    PutPixel(*a, 0, 0, {0xFF, 0xFF, 0x0F, 0x5A});
    // Type 10 refuses a fill colour with -1; Clear zeroes the first three bytes and keeps 0x5A in
    // the fourth, while type 12 has all four bytes zeroed.
    EXPECT_EQ(a->SetFillColor(RGB(255, 255, 255)), -1);
    EXPECT_EQ(a->Clear(), 0);
    EXPECT_EQ(GetPixel(*a, 0, 0), (std::vector<BYTE>{0, 0, 0, 0x5A}));
    auto b = MakePlane(12, 2, 1);
    PutPixel(*b, 1, 0, {9, 9, 9, 9});
    EXPECT_EQ(b->Clear(), 0);
    EXPECT_EQ(GetPixel(*b, 1, 0), (std::vector<BYTE>{0, 0, 0, 0}));
}

TEST_F(ScreenTest, PlaneOperationsWithFixedAnswers)
{
    SetDisplay(3);
    CFastPlane a, b;
    ASSERT_EQ(a.Create(2, 2), 0);
    ASSERT_EQ(b.Create(2, 2), 0);
    PutPixel(b, 0, 0, {1, 2});
    // Both blend blits return 1 and leave the destination pixel at zero.
    EXPECT_EQ(a.BlendBltRGB(&b, 0, 0, 0, 0xFFFFFF), 1);
    EXPECT_EQ(a.ColorKeyBlendBltRGB(&b, 0, 0, 0, 0xFFFFFF), 1);
    EXPECT_EQ(GetPixel(a, 0, 0), (std::vector<BYTE>{0, 0}));
    EXPECT_EQ(a.LoadByDepth("a.bmp", "b.bmp", false), 1);
    EXPECT_EQ(a.NullEffect(&b, 0, 0, 128), 0);
    // "#notdefined#" loads nothing, keeps the pixels and counts as loaded.
    EXPECT_FALSE(a.IsLoaded());
    // Loading "#notdefined#" returns 0 and sets IsLoaded without changing the surface type.
    EXPECT_EQ(a.Load("#notdefined#", false), 0);
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_EQ(a.GetSurfaceType(), 3);
}

TEST_F(ScreenTest, TransparentBlendAtFullRatioIsTheTransparentBlit)
{
    SetDisplay(3);
    // Overrides KeyBlendBlt to record its arguments and return 7, so the test sees whether
    // TransparentBlendBlt forwards to it.
    struct Recording : CFastPlane
    {
        std::string calls;
        int KeyBlendBlt(CFastPlane*, int x, int y, int ratio, const RECT*, const SIZE*, const RECT*) override
        {
            calls += "KeyBlendBlt(" + std::to_string(x) + "," + std::to_string(y) + "," +
                     std::to_string(ratio) + ")";
            return 7;
        }
    } dst;
    CFastPlane src;
    ASSERT_EQ(dst.Create(4, 4), 0);
    ASSERT_EQ(src.Create(2, 2), 0);
    PutPixel(src, 1, 1, {0x34, 0x12});
    // Ratio 254 goes through KeyBlendBlt; ratio 300 does not, returns 0, and copies src (1, 1) to
    // dst (2, 2) through the offset (1, 1).
    EXPECT_EQ(dst.TransparentBlendBlt(&src, 1, 1, 254), 7);
    EXPECT_EQ(dst.calls, "KeyBlendBlt(1,1,254)");
    EXPECT_EQ(dst.TransparentBlendBlt(&src, 1, 1, 300), 0);
    EXPECT_EQ(GetPixel(dst, 2, 2), (std::vector<BYTE>{0x34, 0x12}));
    EXPECT_EQ(dst.calls, "KeyBlendBlt(1,1,254)");
}

// ---------------------------------------------------------------- restoring

TEST_F(ScreenTest, DisplayChangeFrom565To32Bits)
{
    SetDisplay(3, 8, 6);
    CFastPlane* back = m_lpScreen->GetSecondary();
    PutPixel(*back, 1, 1, {0xFF, 0xFF}); // 565 white
    PutPixel(*back, 2, 1, {0x1F, 0xF8}); // red 31, blue 31
    CFastPlane made;
    ASSERT_EQ(made.Create(3, 2), 0);
    ASSERT_EQ(made.SetFillColor(RGB(0x80, 0x40, 0x20)), 0);
    // RGB(0xF8, 0, 0) is 0x0000F8; after restoring, GetColorKey answers it as 0xF80000.
    made.SetColorKey(RGB(0xF8, 0, 0));
    PutPixel(made, 0, 0, {0x12, 0x34});
    CFastPlane alpha;
    ASSERT_EQ(alpha.Create(2, 2, true), 0);
    ASSERT_EQ(alpha.GetSurfaceType(), 10);

    // The display now runs at 32 bits: a new primary, then every plane is
    // restored.
    m_lpScreen->GetDirectDraw()->SetDisplayMode(8, 6, platform::kFormatBgrx32);
    ASSERT_EQ(m_lpScreen->GetPrimary()->CreatePrimary(8, 6), 0);
    // RestoreAll is called only after the primary has been made for the new mode, so the planes
    // see the 32-bit layout.
    ASSERT_EQ(CFastPlane::RestoreAll(), 0);

    // The back plane keeps its picture, converted.
    ASSERT_EQ(back->GetSurfaceType(), 7);
    // Each 565 channel is widened by shifting left with no low bits filled: 31 becomes 248 and 63
    // becomes 252; the fourth byte is 0.
    EXPECT_EQ(GetPixel(*back, 1, 1), (std::vector<BYTE>{248, 252, 248, 0}));
    EXPECT_EQ(GetPixel(*back, 2, 1), (std::vector<BYTE>{248, 0, 248, 0}));
    EXPECT_EQ(GetPixel(*back, 0, 0), (std::vector<BYTE>{0, 0, 0, 0}));
    // The created plane comes back blank in its fill colour, with its key.
    ASSERT_EQ(made.GetSurfaceType(), 7);
    EXPECT_EQ(made.GetFillColor(), 0x804020u);
    EXPECT_EQ(made.GetColorKey(), 0xF80000u);
    // The created plane loses its pixel {0x12, 0x34}; every pixel is the fill colour 0x804020
    // stored as 0x20, 0x40, 0x80.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetPixel(made, x, y), (std::vector<BYTE>{0x20, 0x40, 0x80, 0}));
    // The alpha plane takes the display's new alpha layout.
    EXPECT_EQ(alpha.GetSurfaceType(), 12);
    EXPECT_TRUE(alpha.IsAlpha());
}

TEST_F(ScreenTest, DisplayChangeFrom565To555ReappliesTheKeyByPosition)
{
    SetDisplay(3);
    CFastPlane made;
    ASSERT_EQ(made.Create(2, 2), 0);
    // The key is taken by position; after the change it is read again from the blank plane at (1,
    // 1) and so becomes 0.
    EXPECT_EQ(made.SetColorKeyPos(1, 1), 0);
    m_lpScreen->GetDirectDraw()->SetDisplayMode(64, 48, platform::kFormat555);
    ASSERT_EQ(m_lpScreen->GetPrimary()->CreatePrimary(64, 48), 0);
    CFastPlane::RestoreAll();
    EXPECT_EQ(made.GetSurfaceType(), 4);
    EXPECT_EQ(made.GetColorKey(), 0u);
    EXPECT_EQ(GetPixel(made, 1, 1), (std::vector<BYTE>{0, 0}));
}

TEST_F(ScreenTest, PlanesThatSuitTheDisplayAreLeftAlone)
{
    SetDisplay(6);
    auto alpha = MakePlane(13, 2, 2);
    PutPixel(*alpha, 1, 0, {1, 2, 3, 4});
    CFastPlane plain;
    ASSERT_EQ(plain.Create(2, 2), 0);
    PutPixel(plain, 1, 1, {5, 6, 7});
    // On display 6, types 13 and the plain type need no change, so Restore keeps their pixels; a
    // plane never created also returns 0.
    EXPECT_EQ(alpha->Restore(), 0);
    EXPECT_EQ(plain.Restore(), 0);
    EXPECT_EQ(GetPixel(*alpha, 1, 0), (std::vector<BYTE>{1, 2, 3, 4}));
    EXPECT_EQ(GetPixel(plain, 1, 1), (std::vector<BYTE>{5, 6, 7}));
    CFastPlane empty;
    EXPECT_EQ(empty.Restore(), 0);
}

TEST_F(ScreenTest, LostSurfacesAreMadeAgain)
{
    SetDisplay(7);
    CFastPlane p;
    ASSERT_EQ(p.Create(3, 3), 0);
    // SetSystemMemory(false) is set after Create here, yet the lost switch still makes CopyBlt
    // fail with 1.
    p.SetSystemMemory(false);
    PutPixel(p, 1, 1, {1, 2, 3, 0});
    FakeDisplay().SetLost(p.GetSurface(), true);
    CFastPlane q;
    ASSERT_EQ(q.Create(3, 3), 0);
    EXPECT_EQ(q.CopyBlt(&p, 0, 0), 1);
    // Restore makes the surface again at the same size, but the picture is not kept: pixel (1, 1)
    // comes back all zero.
    EXPECT_EQ(p.Restore(), 0);
    EXPECT_FALSE(p.GetSurface()->IsLost());
    EXPECT_EQ(q.CopyBlt(&p, 0, 0), 0);
    int w = 0, h = 0;
    p.GetSize(&w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(GetPixel(p, 1, 1), (std::vector<BYTE>{0, 0, 0, 0}));
}

TEST_F(ScreenTest, EightBitDisplay)
{
    SetDisplay(2, 8, 4);
    // On display 2, Create gives type 4 without a surface, and Restore leaves it so;
    // InnerCreateSurface with its last argument true gives type 2, whose pixel 9 survives Restore.
    EXPECT_TRUE(m_lpScreen->GetPrimary()->IsDisplayFormat());
    CFastPlane made;
    ASSERT_EQ(made.Create(3, 3), 0);
    EXPECT_EQ(made.GetSurfaceType(), 4);
    EXPECT_EQ(made.GetSurface(), nullptr);
    // Planes of the display's own format stay; others of type 4 or 11 too.
    EXPECT_EQ(made.Restore(), 0);
    CFastPlane own;
    ASSERT_EQ(own.InnerCreateSurface(2, 2, false, true), 0);
    EXPECT_EQ(own.GetSurfaceType(), 2);
    PutPixel(own, 0, 0, {9});
    EXPECT_EQ(own.Restore(), 0);
    EXPECT_EQ(GetPixel(own, 0, 0), (std::vector<BYTE>{9}));
}

} // namespace
