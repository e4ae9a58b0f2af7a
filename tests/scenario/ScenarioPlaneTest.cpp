// The engine with the kit's real text object (CTextDrawFastPlane), a real
// plane loader reading a bitmap, and a 32-bit back plane of a screen: the
// background's pixels are the bitmap's (as ImageMagick reads it) and the page
// text appears glyph by glyph at the message origin.
#include "../draw/DrawTestSupport.h"
#include "../images/ImageTestSupport.h"

#include "file/CPlaneLoaderBase.h"
#include "platform/files/FileSystem.h"
#include "platform/font/FakeFontBackend.h"
#include "scenario/CScenarioDraw.h"
#include "text/CTextDrawFastPlane.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

// Installs the fake font backend after the screen fixture is set up, so the text object's layout
// measures glyphs with it, and detaches it before that fixture is torn down.
class EngineOnPlanes : public drawtest::ScreenTest
{
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        platform::SetFontBackend(&m_font);
    }
    void TearDown() override
    {
        platform::SetFontBackend(nullptr);
        ScreenTest::TearDown();
    }
    platform::FakeFontBackend m_font;
};

// Packs the first three bytes of the pixel as the low, middle and high bytes and drops the fourth,
// so the fill bytes 56 34 12 00 read back as 0x00123456.
std::uint32_t Pixel32(CFastPlane& plane, int x, int y)
{
    const std::vector<BYTE> px = drawtest::GetPixel(plane, x, y);
    return px[0] | px[1] << 8 | px[2] << 16;
}

} // namespace

TEST_F(EngineOnPlanes, BackgroundAndRevealedTextOnA32BitBackPlane)
{
    SetDisplay(7, 640, 480);
    std::unique_ptr<CFastPlane> back = MakePlane(7, 640, 480);
    // Every back-plane pixel starts as this value; any pixel the engine leaves untouched still
    // reads as it.
    constexpr std::uint32_t kMarker = 0x00123456;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            drawtest::PutPixel(*back, x, y, {0x56, 0x34, 0x12, 0x00});

    const std::string bitmap = imagetest::KitFixture("bgr24.bmp");
    // Entry 0 is the bitmap, which the scenario's "BGCG 0" asks for; the null entry ends the
    // table.
    SLOAD_CACHE table[] = {{bitmap.c_str(), 0}, {nullptr, 0}};
    auto* bg = new CPlaneLoaderBase<CFastPlane>;
    bg->SetTable(table);
    auto* text = new CTextDrawFastPlane;

    const std::string path = ScratchPath("plane-scenario.txt");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "<BGCG 0>あい<HR>\r\n";

    CScenarioDraw engine;
    engine.SetTextDraw(smart_ptr<CTextDrawBase>(text));
    engine.SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(bg));
    engine.SetMessagePos(100, 100);
    ASSERT_EQ(engine.Open(platform::SystemToKitPath(path)), 0);
    ASSERT_EQ(text->GetGlyphCount(), 2);
    CFastPlane* page = text->GetPlane();
    ASSERT_NE(page, nullptr);
    // Masked to 24 bits to match Pixel32, which ignores the fourth byte.
    const std::uint32_t key = page->GetColorKey() & 0xFFFFFF;

    // Each glyph's rectangle on the back plane: the page's ink where the
    // glyph is revealed, else what the back plane held.
    auto checkGlyph = [&](int i, bool revealed) {
        const RECT r = text->GetGlyphList()[static_cast<std::size_t>(i)];
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const std::uint32_t p = Pixel32(*page, x, y);
                // A glyph pixel shows only once revealed and only where the page is not the colour
                // key; key pixels are transparent and keep the marker.
                const bool shows = revealed && p != key;
                ink += shows;
                ASSERT_EQ(Pixel32(*back, 100 + x, 100 + y), shows ? p : kMarker)
                    << "glyph " << i << " at " << x << "," << y;
            }
        }
        if (revealed) {
            EXPECT_GT(ink, 0) << "glyph " << i << " has ink";
        }
    };

    // After one move the type-writer has revealed the first glyph only, so the draw shows glyph 0
    // and not glyph 1.
    engine.OnMove(back.get());
    engine.OnDraw(back.get());
    const std::vector<imagetest::Rgb> colours = imagetest::ExpectedColours("bgr24.bmp");
    for (int y = 0; y < imagetest::kH; ++y)
        for (int x = 0; x < imagetest::kW; ++x) {
            const imagetest::Rgb c = colours[static_cast<std::size_t>(y * imagetest::kW + x)];
            // The expected colour is packed red high and blue low, which matches Pixel32 when the
            // plane stores blue, green, red.
            ASSERT_EQ(Pixel32(*back, x, y), static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b))
                << x << "," << y;
        }
    EXPECT_EQ(Pixel32(*back, imagetest::kW, 0), kMarker) << "the background covers its own size only";
    checkGlyph(0, true);
    checkGlyph(1, false);

    // Further moves reveal the second glyph; the first must still show.
    engine.OnMove(back.get());
    engine.OnMove(back.get());
    engine.OnDraw(back.get());
    checkGlyph(0, true);
    checkGlyph(1, true);
}
