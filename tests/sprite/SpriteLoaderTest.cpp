// The sprite loader: sets read on the first request, once; cleared on
// release and read again; failed reads; the definition list.
#include "SpriteTestSupport.h"

#include "sprite/CSpriteLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace spritetest;

namespace {

class SpriteLoader : public SpriteTest
{
  protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        WriteSolidBmp("p.bmp", 8, 4, RGB(9, 8, 7));
        WriteLines("a.txt", {"#SpriteMax 2", "#Plane 0 \"p.bmp\"", "#SpritePlane 0 0 1"});
        WriteLines("b.txt", {"#SpriteMax 3"});
        WriteLines("sprite_define.txt", {"// sprites", "a.txt", "b.txt 2", "", "c.txt -1"});
        ASSERT_EQ(m_loader.LoadListFile("sprite_define.txt"), 0);
        ASSERT_EQ(m_loader.GetSize(), 3);
    }

    CSpriteLoader m_loader;
};

} // namespace

TEST_F(SpriteLoader, TwoRequestsReadTheFileOnce)
{
    CSpriteBase* first = m_loader.GetSprite(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_loader.GetChara(0)->m_nSpriteMax, 2);
    // A changed file is not read again while the entry stays loaded.
    WriteLines("a.txt", {"#SpriteMax 5"});
    EXPECT_EQ(m_loader.GetSprite(0), first);
    EXPECT_EQ(m_loader.GetChara(0)->m_nSpriteMax, 2);
    EXPECT_EQ(first[0].GetFrameCount(), 1);
    EXPECT_EQ(first[0].GetFrame(0)->lpPlane, m_loader.GetChara(0)->GetPlane(0));
}

TEST_F(SpriteLoader, ReleaseClearsTheSetAndTheNextRequestReadsAgain)
{
    ASSERT_NE(m_loader.GetSprite(0), nullptr);
    WriteLines("a.txt", {"#SpriteMax 5"});
    EXPECT_EQ(m_loader.Release(0), 0);
    CSpriteChara* set = m_loader.GetChara(0);
    EXPECT_EQ(set->GetSpriteBase(), nullptr);
    EXPECT_EQ(set->GetPlaneCount(), 0);
    CSpriteBase* again = m_loader.GetSprite(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(set->m_nSpriteMax, 5);
    EXPECT_EQ(again[4].GetFrameCount(), 0);
    // Releasing by level: entry 1 has level 2.
    ASSERT_NE(m_loader.GetSprite(1), nullptr);
    m_loader.ReleaseByLevel(1);
    EXPECT_EQ(set->GetSpriteBase(), nullptr);
    EXPECT_NE(m_loader.GetChara(1)->GetSpriteBase(), nullptr);
}

TEST_F(SpriteLoader, NeverLoadedEntryHasNoMotions)
{
    CSpriteChara* set = m_loader.GetChara(1);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetSpriteBase(), nullptr);
    EXPECT_EQ(set->m_nSpriteMax, 0);
}

TEST_F(SpriteLoader, IndexOutsideTheTable)
{
    EXPECT_EQ(m_loader.GetSprite(-1), nullptr);
    EXPECT_EQ(m_loader.GetSprite(3), nullptr);
    EXPECT_EQ(m_loader.GetChara(-1), nullptr);
    EXPECT_EQ(m_loader.GetChara(3), nullptr);
}

// A set whose reading failed keeps what the lines before the failing one
// built. The request that read it gets null; the entry stays loaded, so the
// file is not read again until the entry is released, and the requests in
// between get the motions as the failed read left them.
TEST_F(SpriteLoader, FailedReadKeepsWhatWasBuiltUntilReleased)
{
    const struct
    {
        const char* what;
        std::vector<std::string> lines;
        int motions; // the motions the failed read left; 0: none (no "#SpriteMax" read)
        int planes;
    } cases[] = {
        {"unknown keyword on the first line", {"#Bogus", "#SpriteMax 2"}, 0, 0},
        {"unknown keyword after motions and planes",
         {"#SpriteMax 2", "#Plane 0 \"p.bmp\"", "#SpritePlane 0 0 1", "#Bogus", "#SpriteMax 6"},
         2,
         1},
        {"motion count without a number",
         {"#SpriteMax 2", "#Plane 0 \"p.bmp\"", "#SpritePlane 0 0 1", "#SpriteMax"},
         2,
         1},
        {"missing file", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lines.empty())
            std::filesystem::remove(m_root / "c.txt");
        else
            WriteLines("c.txt", c.lines);
        EXPECT_EQ(m_loader.GetSprite(2), nullptr);
        CSpriteChara* set = m_loader.GetChara(2);
        EXPECT_EQ(set->GetPlaneCount(), c.planes);
        // Not read again after the file is mended: the next request gets the
        // set as the failed read left it.
        WriteLines("c.txt", {"#SpriteMax 4"});
        CSpriteBase* left = m_loader.GetSprite(2);
        EXPECT_EQ(left, set->GetSpriteBase());
        if (c.motions == 0) {
            EXPECT_EQ(left, nullptr);
        } else {
            EXPECT_EQ(set->m_nSpriteMax, c.motions);
            ASSERT_NE(left, nullptr);
            // The sprite built before the failing line is there, on its plane.
            ASSERT_EQ(left[0].GetFrameCount(), 1);
            EXPECT_EQ(left[0].GetFrame(0)->lpPlane, set->GetPlane(0));
            EXPECT_EQ(left[1].GetFrameCount(), 0);
        }
        m_loader.Release(2);
        EXPECT_EQ(set->GetSpriteBase(), nullptr);
        EXPECT_EQ(set->GetPlaneCount(), 0);
        CSpriteBase* mended = m_loader.GetSprite(2);
        EXPECT_NE(mended, nullptr);
        EXPECT_EQ(set->m_nSpriteMax, 4);
        m_loader.Release(2);
    }
}

TEST_F(SpriteLoader, SetWithoutMotionCountGivesNull)
{
    WriteLines("c.txt", {"#Plane 0 \"p.bmp\""});
    EXPECT_EQ(m_loader.GetSprite(2), nullptr);
    EXPECT_EQ(m_loader.GetChara(2)->GetPlaneCount(), 1);
}

TEST_F(SpriteLoader, NewListDestroysEverySet)
{
    ASSERT_NE(m_loader.GetSprite(0), nullptr);
    WriteLines("other_define.txt", {"b.txt"});
    ASSERT_EQ(m_loader.LoadListFile("other_define.txt"), 0);
    ASSERT_EQ(m_loader.GetSize(), 1);
    EXPECT_EQ(m_loader.GetChara(0)->GetSpriteBase(), nullptr);
    CSpriteBase* b = m_loader.GetSprite(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m_loader.GetChara(0)->m_nSpriteMax, 3);
}
