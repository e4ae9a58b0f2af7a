// The game's scene numbers, the back-and-forth counter and the scenes' memory.
#include "SceneTestSupport.h"

#include "game/scene/CMySceneFactory.h"
#include "game/scene/CReverseCounter.h"
#include "game/scene/CSceneAdventure.h"
#include "game/scene/CSceneDebugMode.h"
#include "game/scene/CSceneEdDemo.h"
#include "game/scene/CSceneEndCredit.h"
#include "game/scene/CSceneGalleryBGM.h"
#include "game/scene/CSceneGalleryCG.h"
#include "game/scene/CSceneGallerySelect.h"
#include "game/scene/CSceneImageView.h"
#include "game/scene/CSceneLoad.h"
#include "game/scene/CSceneLogo.h"
#include "game/scene/CSceneOpDemo.h"
#include "game/scene/CSceneOpMovie.h"
#include "game/scene/CSceneSelect.h"
#include "game/scene/CSceneStaff.h"
#include "game/scene/CSceneStory.h"
#include "game/scene/CSceneTelop.h"
#include "game/scene/CSceneTitle.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <typeindex>
#include <vector>

using namespace scenetest;

namespace {

// Maps each scene number to the exact class the factory must make; 13 has no row, and the null
// test checks it.
const struct
{
    int number;
    std::type_index type;
} kSceneTable[] = {
    {0, typeid(CSceneLogo)},          {1, typeid(CSceneOpDemo)},     {2, typeid(CSceneEdDemo)},
    {3, typeid(CSceneTitle)},         {4, typeid(CSceneStaff)},      {5, typeid(CSceneAdventure)},
    {6, typeid(CSceneDebugMode)},     {7, typeid(CSceneStory)},      {8, typeid(CSceneTelop)},
    {9, typeid(CSceneGallerySelect)}, {10, typeid(CSceneGalleryCG)}, {11, typeid(CSceneGalleryBGM)},
    {12, typeid(CSceneImageView)},    {14, typeid(CSceneSelect)},    {15, typeid(CSceneLoad)},
    {16, typeid(CSceneEndCredit)},    {17, typeid(CSceneOpMovie)},
};

// For every row, CreateScene must return an object of exactly that class, seen as a CBaseScene
// that holds the owner given to SetOutClass and starts with transit-off false.
TEST(MySceneFactory, MakesEachNumbersClassWithTheFactorysOwner)
{
    FakeOwner owner;
    CMySceneFactory factory;
    factory.SetOutClass(&owner);
    for (const auto& row : kSceneTable) {
        SCOPED_TRACE(row.number);
        // The unique_ptr destroys each scene at the end of its row, so only one test scene is
        // alive at a time.
        std::unique_ptr<CScene> scene(factory.CreateScene(row.number));
        ASSERT_NE(scene, nullptr);
        // typeid on the dereferenced pointer gives the object's dynamic class, so a subclass of
        // the expected type would fail here.
        EXPECT_EQ(std::type_index(typeid(*scene)), row.type);
        auto* base = dynamic_cast<CBaseScene*>(scene.get());
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->GetOutClass(), &owner);
        EXPECT_FALSE(scene->IsTransitOff());
    }
}

TEST(MySceneFactory, NumbersWithoutASceneGiveNull)
{
    CMySceneFactory factory;
    // These cover the gap at 13, the first number past the table, negative numbers and both int
    // extremes; each must give null.
    for (int number : {13, 18, -1, -2, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(factory.CreateScene(number), nullptr);
    }
}

// Through the control: the scene has its owner and its control before OnInit
// (the control sets its own part before it initialises the scene).
TEST(MySceneFactory, ScenesMadeForTheControlHaveBothOwners)
{
    FakeOwner owner;
    // The factory is handed to the control inside a smart_ptr and is not deleted here.
    auto* factory = new CMySceneFactory;
    factory->SetOutClass(&owner);
    CSceneControl control{smart_ptr<CSceneFactory>(factory)};
    for (const auto& row : kSceneTable) {
        SCOPED_TRACE(row.number);
        // JumpScene only asks for the change; the new scene exists once OnFrame has run, so the
        // checks come after it.
        control.JumpScene(row.number);
        EXPECT_EQ(control.OnFrame(nullptr), 0);
        ASSERT_NE(control.GetScene(), nullptr);
        EXPECT_EQ(std::type_index(typeid(*control.GetScene())), row.type);
        EXPECT_EQ(control.GetSceneNo(), row.number);
        EXPECT_EQ(control.GetScene()->GetSceneControl(), &control);
        EXPECT_EQ(dynamic_cast<CBaseScene*>(control.GetScene())->GetOutClass(), &owner);
    }
}

// 0 to 255 by 8: up to 248, held at 255, down by 8 to 7, held at 0, up again.
TEST(ReverseCounter, TurnsAtBothEnds)
{
    // Trace with step 8: 31 increments reach 248, and the 32nd (256) would pass 255, so it stops
    // at 255. The 33rd goes down to 247, and so on to 7 after 63. The 64th (-1) stops at 0.
    CReverseCounter counter(0, 255, 8);
    // seen[i] is the value after i increments; seen[0] is the start value.
    std::vector<int> seen{counter.Get()};
    for (int i = 0; i < 130; ++i) {
        counter.Inc();
        seen.push_back(counter.Get());
    }
    const struct
    {
        int incs;
        int value;
    } marks[] = {{0, 0},  {1, 8},  {31, 248}, {32, 255}, {33, 247}, {34, 239}, {63, 7},
                 {64, 0}, {65, 8}, {95, 248}, {96, 255}, {97, 247}, {128, 0},  {129, 8}};
    for (const auto& m : marks)
        EXPECT_EQ(seen[m.incs], m.value) << "after " << m.incs << " steps";
    // Every step moves by exactly 8 except the steps that land on 255 or 0.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const int diff = seen[i] - seen[i - 1];
        const bool turn = seen[i] == 255 || seen[i] == 0;
        EXPECT_TRUE(turn || diff == 8 || diff == -8) << i;
    }
}

TEST(ReverseCounter, DefaultIsBackAndForthOverTheRootCountersRange)
{
    // Only the reverse flag is checked before Set; the values come from the range given by Set and
    // Reset.
    CReverseCounter counter;
    EXPECT_TRUE(counter.IsReverse());
    counter.Set(0, 2, 1);
    counter.Reset();
    int values[6];
    for (int& v : values) {
        counter.Inc();
        v = counter.Get();
    }
    // With range 0 to 2 and step 1 the ends are hit exactly, so the values bounce 1, 2, 1, 0 with
    // no clamping.
    EXPECT_EQ(std::vector<int>(values, values + 6), (std::vector<int>{1, 2, 1, 0, 1, 2}));
}

TEST(SceneMemory, ResetBringsBackTheStartValues)
{
    SSceneMemory memory;
    memory.titleSelected = 3;
    memory.titleItemSize[2] = {40, 20};
    memory.gallerySelected = 1;
    memory.galleryItemSize[1] = {7, 8};
    memory.cgSelected = 18;
    memory.cgCellPos[18] = {5, 6};
    memory.selectChapter = 2;
    memory.selectPrevious = 1;
    memory.Reset();
    const SSceneMemory fresh;
    // The whole object is compared byte for byte with a default-built one; the two named fields
    // below give readable failures.
    EXPECT_EQ(std::memcmp(&memory, &fresh, sizeof memory), 0);
    EXPECT_EQ(memory.titleSelected, 0);
    // Index 18 was set above, so cgCellPos must hold at least 19 cells.
    EXPECT_EQ(memory.cgCellPos[18], (POINT{0, 0}));
}

} // namespace
