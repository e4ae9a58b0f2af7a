// Loading files into fast planes: the alpha image path on every display, the
// "#notdefined#" name, the results of each failing step, reloading after a
// display change, and pictures of the other formats.
#include "ImageTestSupport.h"
#include "PictureFiles.h"

#include "draw/DrawTestSupport.h"
#include "file/TempTree.h"
#include "tools/KzbWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace imagetest;

namespace {

class FastPlaneLoad : public drawtest::ScreenTest
{
  protected:
    std::string Put(const std::string& name, const std::vector<BYTE>& bytes)
    {
        // Writes the file into the temporary tree; the returned path is Kit() followed by the
        // name, which is the form Load is given.
        m_tree.Put(std::u8string(name.begin(), name.end()), bytes);
        return m_tree.Kit() + name;
    }
    TempTree m_tree{"fast-plane-load"};
};

// 3 x 2 pixels (blue, green, red, alpha), alpha 0, 128, 255, 15, 16, 240.
const std::vector<BYTE> kKzbPixels = {
    0x10, 0x20, 0x30, 0,  0xF8, 0xFC, 0xF8, 128, 0x07, 0x03, 0x07, 255,
    0x88, 0x44, 0x22, 15, 0x01, 0x02, 0x03, 16,  0xFF, 0x00, 0x80, 240,
};

TEST_F(FastPlaneLoad, KzbTakesTheAlphaLayoutOfEachDisplay)
{
    const std::string name = Put("alpha.KZB", vmo_tools::BuildKzb(3, 2, kKzbPixels, true));
    struct Case
    {
        int display;
        int layout;
    };
    // Each display number is paired with the surface type the loaded plane must report.
    const Case cases[] = {{2, 11}, {3, 10}, {4, 11}, {5, 12}, {6, 13}, {7, 12}, {8, 13}};
    for (const Case& k : cases) {
        SetDisplay(k.display);
        CFastPlane plane;
        // Each case loads a fresh plane after SetDisplay, so the layout comes from the display
        // active at load time.
        ASSERT_EQ(plane.Load(name, false), 0) << k.display;
        EXPECT_TRUE(plane.IsAlpha());
        EXPECT_TRUE(plane.IsLoaded());
        ASSERT_EQ(plane.GetSurfaceType(), k.layout);
        for (int i = 0; i < 6; ++i) {
            const BYTE* p = &kKzbPixels[i * 4];
            // File pixels are stored blue, green, red, alpha, so the Rgb takes them in reverse and
            // the alpha is passed on; px is then cut to the bytes the layout defines.
            const std::vector<BYTE> expected = PixelBytes(k.layout, Rgb{p[2], p[1], p[0]}, p[3]);
            // Pixels are stored top row first, three to a row, so i = 4 is (1, 1).
            std::vector<BYTE> px = drawtest::GetPixel(plane, i % 3, i / 3);
            px.resize(expected.size());
            EXPECT_EQ(px, expected) << "display " << k.display << " pixel " << i;
        }
        // keyed on pixel (0, 0)
        EXPECT_EQ(plane.GetColorKey(), plane.ColorToPixel(RGB(0x30, 0x20, 0x10)));
    }
}

TEST_F(FastPlaneLoad, NotDefinedLoadsNothingButCountsAsLoaded)
{
    SetDisplay(3);
    CFastPlane plane;
    ASSERT_EQ(plane.Create(2, 2), 0);
    drawtest::PutPixel(plane, 1, 1, {0x34, 0x12});
    // This name loads nothing: the pixel written at (1, 1) survives, yet the plane counts as
    // loaded.
    EXPECT_EQ(plane.Load("#notdefined#", true), 0);
    EXPECT_TRUE(plane.IsLoaded());
    EXPECT_EQ(drawtest::GetPixel(plane, 1, 1), (std::vector<BYTE>{0x34, 0x12}));
    CFastPlane empty;
    EXPECT_EQ(empty.Load("#notdefined#", false), 0);
    EXPECT_TRUE(empty.IsLoaded());
    // On a plane that was never created, the surface type stays 0.
    EXPECT_EQ(empty.GetSurfaceType(), 0);
}

TEST_F(FastPlaneLoad, ResultOfEachFailingStep)
{
    const std::string kzbAsBmp = Put("kzb.bmp", vmo_tools::BuildKzb(3, 2, kKzbPixels, false));
    const std::string noDot = Put("nodot", vmo_tools::BuildKzb(3, 2, kKzbPixels, false));
    const std::string badKzb = Put("bad.kzb", std::vector<BYTE>(10, 0));
    struct Case
    {
        int display;
        std::string name;
        int expected;
    };
    const Case cases[] = {
        {3, m_tree.Kit() + "missing.bmp", 1}, // the file cannot be read
        {3, kzbAsBmp, 2},                     // no reader takes it
        {3, noDot, 2},                        // a name without a dot is not a kzb
        {3, badKzb, 1},                       // the DIB's result: shorter than its header
        {3, m_tree.Kit() + "missing.kzb", 1},
        {2, m_tree.Kit() + "missing.bmp", 1}, // 8-bit display: the DIB's result
        {2, kzbAsBmp, 1},
    };
    for (const Case& k : cases) {
        SetDisplay(k.display);
        CFastPlane plane;
        EXPECT_EQ(plane.Load(k.name, false), k.expected) << k.name << " on display " << k.display;
        // A failed load never leaves the plane marked as loaded, whichever step failed.
        EXPECT_FALSE(plane.IsLoaded());
    }
}

TEST_F(FastPlaneLoad, KeysOnTheFirstPixelAndReloadsAfterADisplayChange)
{
    SetDisplay(3);
    CFastPlane plane;
    ASSERT_EQ(plane.Load(KitFixture("bgr24.bmp"), true), 0);
    const std::vector<Rgb> colours = ExpectedColours("bgr24.bmp");
    const Rgb first = colours[0];
    // The key is the colour of the first pixel in the file's order, colours[0].
    EXPECT_EQ(plane.GetColorKey(), plane.ColorToPixel(RGB(first.r, first.g, first.b)));
    SetDisplay(6); // every plane is restored for the new format
    // The plane reports the new display's layout without Load being called again.
    ASSERT_EQ(plane.GetSurfaceType(), 6);
    EXPECT_TRUE(plane.IsLoaded());
    for (int i : {0, 33, 119}) {
        const Rgb& c = colours[i];
        // Layout 6 keeps red, green, blue in that order; i % kW and i / kW turn the index into a
        // position, top row first.
        EXPECT_EQ(drawtest::GetPixel(plane, i % kW, i / kW), (std::vector<BYTE>{c.r, c.g, c.b}));
    }
    // After the change, the key is the new format's pixel value for the same first colour.
    EXPECT_EQ(plane.GetColorKey(), plane.ColorToPixel(RGB(first.r, first.g, first.b)));
}

TEST_F(FastPlaneLoad, PicturesLoadLikeBitmaps)
{
    SetDisplay(7);
    for (const char* name :
         {"picture.png", "alpha.png", "picture.gif", "picture.jpg", "pal8.ico", "alpha.ico"}) {
        CFastPlane plane;
        ASSERT_EQ(plane.Load(KitFixture(name), false), 0) << name;
        // Even the pictures that carry alpha load without it.
        EXPECT_FALSE(plane.IsAlpha());
        const std::vector<Rgb> colours = ExpectedColours(name);
        for (int i = 0; i < kW * kH; ++i)
            ASSERT_EQ(drawtest::GetPixel(plane, i % kW, i / kW), PixelBytes(7, colours[i]))
                << name << " " << i;
    }
}

// A placeable metafile of 600 x 300 twips (40 x 20 pixels) whose red
// rectangle covers pixels (10, 4) to (30, 16) on a white page.
TEST_F(FastPlaneLoad, AMetafileLoadsAtItsSize)
{
    SetDisplay(7);
    // At 1440 twips an inch, 600 twips are 600 / 1440 * 96 = 40 pixels and 300 are 20; the
    // rectangle from 150 to 450 by 60 to 240 maps to pixels 10 to 30 by 4 to 16.
    const std::string name = Put("drawing.wmf", MetafileWriter()
                                                    .WindowOrigin(0, 0)
                                                    .WindowExtent(600, 300)
                                                    .SolidBrushNoPen({0xFF, 0, 0})
                                                    .Rectangle(150, 60, 450, 240)
                                                    .Placeable(0, 0, 600, 300, 1440));
    CFastPlane plane;
    ASSERT_EQ(plane.Load(name, true), 0);
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
    // The checked points lie away from the rectangle's edges, which may round either way.
    for (const POINT p : {POINT{15, 8}, POINT{11, 5}, POINT{28, 14}})
        EXPECT_EQ(drawtest::GetPixel(plane, p.x, p.y), PixelBytes(7, Rgb{0xFF, 0, 0})) << p.x << ", " << p.y;
    for (const POINT p : {POINT{0, 0}, POINT{8, 8}, POINT{32, 8}, POINT{15, 18}, POINT{39, 19}})
        EXPECT_EQ(drawtest::GetPixel(plane, p.x, p.y), PixelBytes(7, Rgb{0xFF, 0xFF, 0xFF}))
            << p.x << ", " << p.y;
    EXPECT_EQ(plane.GetColorKey(), plane.ColorToPixel(RGB(0xFF, 0xFF, 0xFF))); // keyed on the page
}

} // namespace
