// The script scenes' host over the game's keys and mouse: the skip needs keys
// 5 and 7 held together, a click counts outside the mouse's guard time only.
#include "draw/DrawTestSupport.h"
#include "game/input/CMyKey.h"
#include "game/input/CMyMouse.h"
#include "game/scene/SceneTestSupport.h"
#include "game/script/CScriptSceneHost.h"

#include <gtest/gtest.h>

namespace {

class KeyOwner : public scenetest::FakeOwner
{
  public:
    CMyKey* GetKey() override { return &key; }
    CMyMouse* GetMouse() override { return &mouse; }
    CMyKey key;
    CMyMouse mouse;
};

class ScriptSceneHostTest : public drawtest::ScreenTest
{
};

TEST_F(ScriptSceneHostTest, SkipNeedsKeys5And7Together)
{
    KeyOwner owner;
    CScriptSceneHost host(&owner);
    owner.key.SetOverride(true);
    const struct
    {
        bool five, seven, skip;
    } kCases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : kCases) {
        owner.key.SetOverrideKey(5, c.five);
        owner.key.SetOverrideKey(7, c.seven);
        EXPECT_EQ(host.IsSkipKeysDown(), c.skip) << c.five << c.seven;
    }
}

TEST_F(ScriptSceneHostTest, AClickCountsOutsideTheGuardTime)
{
    KeyOwner owner;
    CScriptSceneHost host(&owner);
    owner.mouse.SetOverride(true);
    owner.mouse.SetGuardTime(0);
    owner.mouse.SetOverrideButtons(false, false);
    EXPECT_FALSE(host.IsButtonPushed());
    owner.mouse.SetOverrideButtons(false, true);
    EXPECT_TRUE(host.IsButtonPushed());
    host.SetMouseGuard(15);
    EXPECT_TRUE(owner.mouse.IsGuardTime());
    EXPECT_FALSE(host.IsButtonPushed());
}

// Without keys, mouse or audio the host is silent.
TEST_F(ScriptSceneHostTest, AnOwnerWithoutServicesIsSilent)
{
    scenetest::FakeOwner owner;
    CScriptSceneHost host(&owner);
    EXPECT_FALSE(host.IsSkipKeysDown());
    EXPECT_FALSE(host.IsButtonPushed());
    EXPECT_FALSE(host.IsSoundPlaying(0));
    host.SetMouseGuard(15);
    host.ResetKeys();
    host.PlayBGM(0);
}

} // namespace
