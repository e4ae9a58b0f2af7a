// The plane loader: planes made and loaded on first use, the listener's remap,
// colour keys for later loads, and planes deleted with their table.
#include "ImageTestSupport.h"

#include "draw/DrawTestSupport.h"
#include "file/CPlaneLoaderBase.h"
#include "file/SLOAD_CACHE.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace imagetest;

namespace {

// A fast plane that counts its loads and deletions.
class CountingPlane : public CFastPlane
{
  public:
    // The counters are static, so every CountingPlane shares them. SetUp resets loads and deleted,
    // but lastFlag is not reset.
    ~CountingPlane() override { ++deleted; }
    // Counts the load, then hands the work to CFastPlane::Load, so the file is really decoded and
    // IsLoaded tells the truth.
    int Load(std::string fileName, bool flag) override
    {
        ++loads;
        lastFlag = flag;
        return CFastPlane::Load(fileName, flag);
    }
    static inline int loads = 0;
    static inline int deleted = 0;
    static inline bool lastFlag = false;
};

// Exposes m_anAge so the tests can read the age of each entry.
class Loader : public CPlaneLoaderBase<CountingPlane>
{
  public:
    int Age(int i) const { return m_anAge[i]; }
};

// Sends requests for entry 3 to entry 7 and leaves every other index as it is.
class Remap : public CLoadCacheListener
{
  public:
    void OnLoad(int* index) override
    {
        if (*index == 3) *index = 7;
    }
};

class PlaneLoader : public drawtest::ScreenTest
{
  protected:
    void SetUp() override
    {
        drawtest::ScreenTest::SetUp();
        SetDisplay(7);
        CountingPlane::loads = 0;
        CountingPlane::deleted = 0;
        m_names.clear();
        // m_names is filled completely before any c_str pointer is taken. If the vector grew
        // later, its strings could move and leave the table's pointers dangling.
        for (const char* f : {"bgr24.bmp", "pal8.bmp", "pal4.bmp", "pal1.bmp", "rle8.bmp", "mask565.bmp",
                              "core24.bmp", "picture.png"})
            m_names.push_back(KitFixture(f));
        m_names.push_back(KitFixture("missing.bmp"));
        for (const std::string& n : m_names)
            m_table.push_back(SLOAD_CACHE{n.c_str(), 0});
        // The nullptr entry ends the table. That is why starting the table 2 entries in leaves the
        // 9 names minus 2, which is 7 entries.
        m_table.push_back(SLOAD_CACHE{nullptr, 0});
    }
    std::vector<std::string> m_names;
    std::vector<SLOAD_CACHE> m_table;
};

TEST_F(PlaneLoader, LoadsOnceForTwoGets)
{
    Loader loader;
    loader.SetTable(m_table.data());
    CPlaneBase* first = loader.GetPlane(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_TRUE(CountingPlane::lastFlag); // planes are loaded with the flag set
    // IncAge raises the age to 1, and the next GetPlane sets it back to 0.
    loader.IncAge();
    EXPECT_EQ(loader.Age(0), 1);
    EXPECT_EQ(loader.GetPlane(0), first);
    EXPECT_EQ(loader.Age(0), 0);
    EXPECT_EQ(CountingPlane::loads, 1);

    // ReleaseByLevel(0) deletes the plane here, so the next GetPlane builds and loads a new one:
    // loads goes from 1 to 2.
    loader.ReleaseByLevel(0);
    EXPECT_EQ(CountingPlane::deleted, 1);
    CPlaneBase* again = loader.GetPlane(0);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsLoaded());
    EXPECT_EQ(CountingPlane::loads, 2);
}

TEST_F(PlaneLoader, TheListenerChoosesTheEntry)
{
    Loader loader;
    loader.SetTable(m_table.data());
    loader.SetListener(smart_ptr<CLoadCacheListener>(new Remap, true));
    // Entry 3 is remapped to 7 (picture.png), so the width is kW, and GetPlane(7) returns the same
    // plane without loading again.
    CPlaneBase* p = loader.GetPlane(3);
    ASSERT_NE(p, nullptr);
    int w = 0, h = 0;
    p->GetSize(&w, &h);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(p, loader.GetPlane(7));
    EXPECT_EQ(CountingPlane::loads, 1);
}

TEST_F(PlaneLoader, ColourKeyOnlyForPlanesLoadedAfterwards)
{
    Loader loader;
    loader.SetTable(m_table.data());
    auto* before = static_cast<CFastPlane*>(loader.GetPlane(0));
    const std::vector<Rgb> colours = ExpectedColours("bgr24.bmp");
    // Before any key is set, a plane's colour key is its first pixel, converted by ColorToPixel.
    const DWORD firstPixel = before->ColorToPixel(RGB(colours[0].r, colours[0].g, colours[0].b));
    EXPECT_EQ(before->GetColorKey(), firstPixel);
    loader.SetColorKey(255, 0, 255);
    auto* after = static_cast<CFastPlane*>(loader.GetPlane(1));
    // The new key reaches only planes loaded after SetColorKey. Plane 0 keeps its old key until it
    // is released and loaded again.
    EXPECT_EQ(after->GetColorKey(), 0xFF00FFu);
    EXPECT_EQ(before->GetColorKey(), firstPixel);
    loader.Release(0);
    auto* reloaded = static_cast<CFastPlane*>(loader.GetPlane(0));
    EXPECT_EQ(reloaded->GetColorKey(), 0xFF00FFu);
}

TEST_F(PlaneLoader, AFailedLoadLeavesAnEmptyPlane)
{
    Loader loader;
    loader.SetTable(m_table.data());
    // The missing file is index 8, the last entry before the end marker. Its plane stays cached
    // even though it did not load.
    const int missing = static_cast<int>(m_names.size()) - 1;
    CPlaneBase* p = loader.GetPlane(missing);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->IsLoaded());
    EXPECT_EQ(loader.GetPlane(missing), p);
    EXPECT_EQ(CountingPlane::loads, 1);
    // Both -1 and 9 (the end marker) are out of range and give null.
    EXPECT_EQ(loader.GetPlane(-1), nullptr);
    EXPECT_EQ(loader.GetPlane(missing + 1), nullptr);
}

TEST_F(PlaneLoader, ANewTableDeletesTheOldPlanes)
{
    {
        Loader loader;
        loader.SetTable(m_table.data());
        for (int i = 0; i < 4; ++i)
            loader.GetPlane(i);
        // Swapping the table deletes the 4 cached planes. Entry 0 is then pal4.bmp, and loading it
        // brings loads to 4 + 1 = 5.
        loader.SetTable(m_table.data() + 2);
        EXPECT_EQ(CountingPlane::deleted, 4);
        EXPECT_EQ(loader.GetSize(), static_cast<int>(m_names.size()) - 2);
        CPlaneBase* p = loader.GetPlane(0); // now pal4.bmp
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(CountingPlane::loads, 5);
        EXPECT_EQ(loader.GetPlane(1), loader.GetPlane(1));
    }
    // Here the count is 4 + 2, for the new table's planes 0 and 1.
    EXPECT_EQ(CountingPlane::deleted, 6); // the loader's own planes go with it
}

TEST_F(PlaneLoader, HeldThroughTheBase)
{
    // The loader is held through the base class, and GetPlane still reaches the CFastPlane
    // instantiation.
    smart_ptr<CPlaneLoaderBasePre> loader(new CPlaneLoaderBase<CFastPlane>, true);
    loader->SetTable(m_table.data());
    CPlaneBase* p = loader->GetPlane(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPlaneKind(), 3);
    EXPECT_TRUE(p->IsLoaded());
}

} // namespace
