// The message window: the bubble frame sized to its text, centred on its
// speaker's point and kept on the screen, its showing two frames after the
// text changed, turns and locks, the tiles with their tails at ratio 204, the
// plain window, auto-close, and the text typed out glyph by glyph and then
// drawn from its cache with the same pixels.
#include "TrialTestSupport.h"
#include "game/trial/CObjectMessageWindow.h"
#include "text/CTextDrawFastPlaneA.h"

using namespace trialtest;

namespace {

// A text drawer whose page is an empty alpha plane of a chosen size.
class SizedText : public CTextDrawBase
{
  public:
    CPlaneBase* GetPlane() override { return plane.get(); }
    void DrawChar(CTextDrawContext&, int, RECT&) override {}
    int CreatePlane(int w, int h) override
    {
        plane = std::make_unique<CFastPlane>();
        return plane->CreateMemoryPlane(w, h, 12);
    }
    std::unique_ptr<CFastPlane> plane;
};

// The colour of fixed-window motion m in these tests.
COLORREF TileColour(int m)
{
    return RGB(5 * m + 5, 40, 100);
}
// A colour keyed-blended over black at the ratio: each channel c becomes
// c * ratio / 255, truncated.
COLORREF OverBlack(COLORREF c, int ratio)
{
    return RGB(GetRValue(c) * ratio / 255, GetGValue(c) * ratio / 255, GetBValue(c) * ratio / 255);
}

// The fixed-window motions: 0 to 27 the plain window and the other trial
// objects' parts, 28 to 36 a bubble's tiles, 37 to 45 a shouting bubble's,
// 46 to 49 the tails.
constexpr int kFixWindowMotions = 50;

// The fixed-window motions, 32 x 32 without pictures.
objecttest::FakeSpriteLoader::Set EmptyTiles()
{
    return objecttest::FakeSpriteLoader::Set(kFixWindowMotions, {objecttest::Frame(32, 32)});
}

class MessageWindow : public TrialTest
{
  protected:
    void SetUp() override
    {
        TrialTest::SetUp();
        // Set 1: one 32 x 32 tile a motion, in the colour of the motion;
        // set 0 and set 2 hold one empty motion.
        std::vector<objecttest::FakeSpriteLoader::Motion> tiles;
        for (int m = 0; m < kFixWindowMotions; ++m) {
            m_aTile.push_back(Solid(32, 32, TileColour(m)));
            tiles.push_back({objecttest::Frame(32, 32, m_aTile.back().get())});
        }
        m_owner.loader.SetSets({{{objecttest::Frame(1, 1)}}, tiles, {{objecttest::Frame(1, 1)}}});
        m_lpText = smart_ptr<SizedText>(new SizedText);
        SetTextSize(100, 40);
    }

    void SetTextSize(int w, int h) { m_lpText->CreatePlane(w, h); }

    // A started window of the style for speaker n, current speaker n.
    CObjectMessageWindow* Window(int style, int n, CTextDrawBase* text = nullptr)
    {
        auto* window = Make<CObjectMessageWindow>(4);
        EXPECT_NE(window, nullptr);
        window->SetScenarioDraw(&m_host);
        window->SetTextDraw(text != nullptr ? smart_ptr<CTextDrawBase>(text, false)
                                            : smart_ptr<CTextDrawBase>(m_lpText.get(), false));
        window->SetStyle(style);
        window->SetWindowNo(n);
        window->SetState(eState_Start);
        m_host.currentWindow = n;
        return window;
    }
    static POINT Pos(CObjectMessageWindow* w)
    {
        POINT p{0, 0};
        w->GetScreenPos(p.x, p.y);
        return p;
    }

    std::vector<std::unique_ptr<CFastPlane>> m_aTile;
    smart_ptr<SizedText> m_lpText;
};

} // namespace

TEST_F(MessageWindow, BubbleFrameFitsTheTextAndShowsTwoFramesAfterItChanged)
{
    struct Case
    {
        int style;
        int cols;
        int rows;
    };
    // 100 x 40 of text: a 164 x 104 frame; style 1 keeps ceil(164 / 32) x
    // ceil(104 / 32) tiles, styles 0 and 2 one fewer each way.
    for (const Case c : {Case{0, 5, 3}, Case{1, 6, 4}, Case{2, 5, 3}}) {
        CObjectMessageWindow* window = Window(c.style, 0);
        Frame();
        EXPECT_FALSE(window->IsVisible());
        Frame();
        EXPECT_FALSE(window->IsVisible());
        Frame();
        EXPECT_TRUE(window->IsVisible()) << c.style;
        int w = 0, h = 0, cols = 0, rows = 0;
        window->GetFrameSize(w, h);
        window->GetTileCounts(cols, rows);
        EXPECT_EQ(w, 164);
        EXPECT_EQ(h, 104);
        EXPECT_EQ(cols, c.cols) << c.style;
        EXPECT_EQ(rows, c.rows) << c.style;
        // Window 0's point is (160, 32); the offset -82 centres the frame.
        EXPECT_EQ(Pos(window).x, 78);
        EXPECT_EQ(Pos(window).y, 32);
        GameObjectsReset();
    }
}

TEST_F(MessageWindow, AWindowNearTheRightEdgeIsPushedLeftToEndAt608)
{
    SetTextSize(300, 40);
    CObjectMessageWindow* window = Window(0, 2);
    Frames(3);
    int w = 0, h = 0;
    window->GetFrameSize(w, h);
    EXPECT_EQ(w, 364);
    EXPECT_EQ(Pos(window).x, 608 - 364);
}

TEST_F(MessageWindow, WindowNumbersOutsideZeroToTwoChangeNothing)
{
    CObjectMessageWindow* window = Window(0, 1);
    window->SetWindowNo(3);
    EXPECT_EQ(window->GetWindowNo(), 1);
    window->SetWindowNo(-1);
    EXPECT_EQ(window->GetWindowNo(), 1);
}

TEST_F(MessageWindow, AWindowOutOfTurnHidesUnlessLocked)
{
    CObjectMessageWindow* window = Window(0, 0);
    Frames(3);
    ASSERT_TRUE(window->IsVisible());
    m_host.currentWindow = 1;
    window->SetLock(true);
    Frames(3);
    EXPECT_TRUE(window->IsVisible());
    window->SetLock(false);
    Frame();
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(MessageWindow, TilesAreBlendedAt204WithTheTailBySpeakerSide)
{
    struct Case
    {
        int style;
        int window;
        int topLeft;    // motion of the top-left tile
        int tailColumn; // bottom-row column holding the tail, -1 none
        int tailMotion;
    };
    // 5 x 3 tiles for styles 0 and 2 (window 0 tails near the left end,
    // window 2 near the right end), 6 x 4 for style 1 (no tail). The
    // bubbles' tiles lie after the motions the plain window, the name plate
    // and the court record take (0 to 27).
    const Case cases[] = {
        {0, 0, 28, 1, 47}, {0, 2, 28, 3, 46}, {2, 0, 28, 1, 49}, {2, 2, 28, 3, 48}, {1, 0, 37, -1, 0}};
    for (const Case& c : cases) {
        ClearBack();
        CObjectMessageWindow* window = Window(c.style, c.window);
        Frames(3);
        DrawLayers();
        const POINT p = Pos(window);
        int cols = 0, rows = 0;
        window->GetTileCounts(cols, rows);
        auto cell = [&](int col, int row) { return Pixel(p.x + 32 * col + 16, p.y + 32 * row + 16); };
        EXPECT_EQ(cell(0, 0), OverBlack(TileColour(c.topLeft), 204)) << c.style << "/" << c.window;
        EXPECT_EQ(cell(cols - 1, rows - 1), OverBlack(TileColour(c.topLeft + 8), 204));
        for (int col = 1; col < cols - 1; ++col) {
            const int motion = col == c.tailColumn ? c.tailMotion : c.topLeft + 7;
            EXPECT_EQ(cell(col, rows - 1), OverBlack(TileColour(motion), 204))
                << c.style << "/" << c.window << " column " << col;
        }
        GameObjectsReset();
    }
}

TEST_F(MessageWindow, NothingIsDrawnWhileTheShowFlagIsClear)
{
    Window(1, 0);
    Frames(3);
    m_host.showFlag = false;
    DrawLayers();
    for (int px : {80, 150, 230})
        EXPECT_EQ(Pixel(px, 48), RGB(0, 0, 0));
}

TEST_F(MessageWindow, PlainWindowDrawsItsBackAt190AndItsFrameKeyed)
{
    CObjectMessageWindow* window = Window(3, 0);
    window->SetPos(100, 300);
    window->SetVisible(true);
    Frame();
    DrawLayers();
    // The back (motion 1) at (84, 284), the frame (motion 0) at (76, 274).
    EXPECT_EQ(Pixel(112, 312), OverBlack(TileColour(1), 190));
    EXPECT_EQ(Pixel(78, 276), TileColour(0));
    EXPECT_EQ(Pixel(83, 283), TileColour(0));
    EXPECT_EQ(Pixel(116, 316), RGB(0, 0, 0));
    // The plain window keeps its place.
    EXPECT_EQ(Pos(window).x, 100);
    EXPECT_EQ(Pos(window).y, 300);
}

TEST_F(MessageWindow, AutoClosedPlainWindowReopensForATextAtLeast32Wide)
{
    CObjectMessageWindow* window = Window(3, 0);
    window->SetVisible(true);
    Frame();
    window->SetAutoClose(true);
    window->SetVisible(false);
    SetTextSize(31, 20);
    Frames(2);
    EXPECT_FALSE(window->IsVisible());
    SetTextSize(32, 20);
    Frame();
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(MessageWindow, TypeWriterDrawsRevealedGlyphsAndTheCacheRepeatsTheLastDraw)
{
    // Tiles without planes: only the text reaches the screen.
    m_owner.loader.SetSets({{{objecttest::Frame(1, 1)}}, EmptyTiles(), {{objecttest::Frame(1, 1)}}});
    CTextDrawFastPlaneA text;
    // The last glyph is a blank: once it is revealed nothing new shows, so
    // the cached draw must equal the draw of all glyphs before it.
    static const char page[] = "WMAB　<HR>";
    text.GetPageContext().SetText(page);
    ASSERT_EQ(text.LayoutPage(true), 0);
    const std::vector<RECT> glyphs = text.GetGlyphList();
    ASSERT_EQ(glyphs.size(), 5u);
    ASSERT_TRUE(text.GetPlane()->IsAlpha());

    CObjectMessageWindow* window = Window(0, 0, &text);
    Frames(3);
    int tw = 0, th = 0, tx = 0, ty = 0;
    text.GetPlane()->GetSize(&tw, &th);
    window->GetTextPos(tw, th, tx, ty);

    auto drawn = [&](int count) {
        ClearBack();
        m_host.messageCount = count;
        DrawLayers();
        return drawtest::PlaneBytes(*m_lpBack);
    };
    auto inGlyphs = [&](int px, int py, int count) {
        for (int i = 0; i < count; ++i) {
            const RECT& r = glyphs[static_cast<std::size_t>(i)];
            if (px >= tx + r.left && px < tx + r.right && py >= ty + r.top && py < ty + r.bottom) return true;
        }
        return false;
    };
    for (int k = 0; k <= 4; ++k) {
        drawn(k);
        EXPECT_FALSE(window->IsCached());
        // Ink only inside the first k glyphs, and some in each of them.
        std::vector<int> ink(glyphs.size(), 0);
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 640; ++px) {
                if (Pixel(px, py) == RGB(0, 0, 0)) continue;
                EXPECT_TRUE(inGlyphs(px, py, k)) << k << " at " << px << "," << py;
                for (int i = 0; i < k; ++i)
                    if (inGlyphs(px, py, i + 1) && !inGlyphs(px, py, i)) ++ink[static_cast<std::size_t>(i)];
            }
        for (int i = 0; i < k; ++i)
            EXPECT_GT(ink[static_cast<std::size_t>(i)], 0) << "glyph " << i << " of " << k;
        Frame();
    }
    const std::vector<BYTE> typed = drawn(4);
    const std::vector<BYTE> cached = drawn(5);
    EXPECT_TRUE(window->IsCached());
    EXPECT_TRUE(typed == cached);
    // Drawn again from the cache, the same pixels.
    EXPECT_TRUE(drawn(5) == cached);
}

// Two pages in a row in one window whose text planes have the same size
// (the same glyphs in another order): the second page is typed out from
// nothing and then shown, not the first page's cached text.
TEST_F(MessageWindow, ANewPageOfTheSameSizeIsTypedAndShownNotTheLastPagesCache)
{
    m_owner.loader.SetSets({{{objecttest::Frame(1, 1)}}, EmptyTiles(), {{objecttest::Frame(1, 1)}}});
    CTextDrawFastPlaneA text;
    const auto layout = [&](const char* page) {
        text.GetPageContext().SetText(page);
        EXPECT_EQ(text.LayoutPage(true), 0) << page;
        int w = 0, h = 0;
        text.GetPlane()->GetSize(&w, &h);
        return std::pair<int, int>(w, h);
    };
    // The last glyph is a blank, so the whole page draws like its first four glyphs.
    static const char first[] = "WMAB　<HR>";
    static const char second[] = "BAWM　<HR>";
    const std::pair<int, int> firstSize = layout(first);
    CObjectMessageWindow* window = Window(0, 0, &text);
    Frames(3);
    auto drawn = [&](int count) {
        ClearBack();
        m_host.messageCount = count;
        DrawLayers();
        return drawtest::PlaneBytes(*m_lpBack);
    };
    const std::vector<BYTE> firstPage = drawn(5);
    ASSERT_TRUE(window->IsCached());
    ClearBack();
    const std::vector<BYTE> nothing = drawtest::PlaneBytes(*m_lpBack);
    ASSERT_TRUE(firstPage != nothing);

    ASSERT_EQ(layout(second), firstSize) << "the test needs two pages of one size";
    Frame();
    EXPECT_TRUE(drawn(0) == nothing) << "no glyph of the new page is revealed yet";
    EXPECT_FALSE(window->IsCached());
    const std::vector<BYTE> typed = drawn(4);
    EXPECT_TRUE(typed != firstPage) << "the second page's words";
    EXPECT_TRUE(drawn(5) == typed);
    EXPECT_TRUE(window->IsCached());
}

TEST_F(MessageWindow, TheCachedTextComesBackAfterTheDisplayChangesItsLayout)
{
    // Once typed out, the bubble draws its text from its cache; a switch
    // between window and full screen re-makes the planes in the new layout
    // and the text must still show.
    m_owner.loader.SetSets({{{objecttest::Frame(1, 1)}}, EmptyTiles(), {{objecttest::Frame(1, 1)}}});
    CTextDrawFastPlaneA text;
    text.GetPageContext().SetText("WMAB<HR>");
    ASSERT_EQ(text.LayoutPage(true), 0);
    CObjectMessageWindow* window = Window(0, 0, &text);
    Frames(3);
    m_host.messageCount = 4;
    auto inkPixels = [&] {
        ClearBack();
        DrawLayers();
        int n = 0;
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 640; ++px)
                if (Pixel(px, py) != RGB(0, 0, 0)) ++n;
        return n;
    };
    const int before = inkPixels();
    ASSERT_TRUE(window->IsCached());
    ASSERT_GT(before, 50);
    for (const int display : {3, 7}) {
        SetDisplay(display, 640, 480);
        EXPECT_EQ(inkPixels(), before) << "display " << display;
    }
}
