// The one picture-load recipe: how far it comes with each failing step, which
// of the target's steps it runs, and that a picture is drawn or copied whole.
#include "ImageTestSupport.h"

#include "draw/CGraphicLoader.h"
#include "draw/PictureLoad.h"
#include "file/TempTree.h"
#include "platform/display/DibSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace imagetest;

namespace {

// A 32-bit section the picture goes into, with a count of each step the
// recipe asked of it.
struct Target
{
    bool makeFails = false;
    bool noContext = false;
    bool copies = false;
    int made = 0, painted = 0, ended = 0, refused = 0;
    std::unique_ptr<platform::DibSection> section;

    PictureLoad Load(const std::string& name)
    {
        return LoadPicture(name, {.makePixels =
                                      [this](int w, int h) {
                                          ++made;
                                          if (makeFails) return false;
                                          section = platform::DibSection::Create(w, h, 32);
                                          return section != nullptr;
                                      },
                                  .beginPaint =
                                      [this] {
                                          ++painted;
                                          return noContext ? nullptr : section->GetDC();
                                      },
                                  .endPaint = [this] { ++ended; },
                                  .copy =
                                      [this](CGraphicLoader& loader) {
                                          return copies &&
                                                 loader.CopyTo32(reinterpret_cast<DWORD*>(section->Bits()),
                                                                 section->Pitch()) == 0;
                                      },
                                  .refused = [this](CFile&) { ++refused; }});
    }
    // The colour of pixel i (blue, green, red in memory).
    Rgb At(int i) const
    {
        const BYTE* p = section->Bits() + (i / kW) * section->Pitch() + (i % kW) * 4;
        return Rgb{p[2], p[1], p[0]};
    }
};

TEST(PictureLoad, EachFailingStepStopsTheRecipe)
{
    TempTree tree{"picture-load"};
    tree.Put(u8"junk.bmp", std::vector<BYTE>(64, 0x5A));
    struct Case
    {
        const char* what;
        std::string file;
        bool makeFails, noContext;
        PictureLoad expected;
        int made, painted, ended, refused;
    };
    const Case cases[] = {
        {"missing", KitFixture("no-such-file.bmp"), false, false, PictureLoad::Unreadable, 0, 0, 0, 0},
        {"no reader", tree.Kit() + "junk.bmp", false, false, PictureLoad::Refused, 0, 0, 0, 1},
        {"no pixels", KitFixture("bgr24.bmp"), true, false, PictureLoad::NoPixels, 1, 0, 0, 0},
        {"no context", KitFixture("bgr24.bmp"), false, true, PictureLoad::NoContext, 1, 1, 0, 0},
        {"drawn", KitFixture("picture.png"), false, false, PictureLoad::Loaded, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        Target t;
        t.makeFails = c.makeFails;
        t.noContext = c.noContext;
        EXPECT_EQ(t.Load(c.file), c.expected) << c.what;
        EXPECT_EQ(t.made, c.made) << c.what;
        EXPECT_EQ(t.painted, c.painted) << c.what;
        EXPECT_EQ(t.ended, c.ended) << c.what;
        EXPECT_EQ(t.refused, c.refused) << c.what;
    }
}

// A target that copies takes a 24-bit bitmap without drawing; one that does
// not copy gets it drawn. Either way every pixel is the fixture's.
TEST(PictureLoad, PicturesAreCopiedOrDrawnWhole)
{
    const auto colours = ExpectedColours("bgr24.bmp");
    for (const bool copies : {true, false}) {
        Target t;
        t.copies = copies;
        ASSERT_EQ(t.Load(KitFixture("bgr24.bmp")), PictureLoad::Loaded) << copies;
        EXPECT_EQ(t.painted, copies ? 0 : 1);
        for (int i = 0; i < kW * kH; ++i) {
            const Rgb got = t.At(i);
            ASSERT_TRUE(got.r == colours[i].r && got.g == colours[i].g && got.b == colours[i].b)
                << (copies ? "copied" : "drawn") << " pixel " << i;
        }
    }
}

} // namespace
