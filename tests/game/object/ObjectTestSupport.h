#pragma once

// Shared helpers of the game-object tests: sprite sets built in memory behind
// the real sprite loader, a fake owner, and a fixture that starts every test
// with an empty registry and the error log captured.
#include "game/object/CGameObject.h"
#include "game/object/CMyObjectFactory.h"
#include "game/object/GameObjects.h"
#include "game/object/IObjectOwner.h"
#include "sprite/CSpriteLoader.h"
#include "fakes/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace objecttest {

// A frame of w x h at the top-left corner of the plane (none by default).
inline SSpriteFrame Frame(int w, int h, CPlaneBase* plane = nullptr)
{
    SSpriteFrame f;
    f.lpPlane = plane;
    f.rcRect = RECT{0, 0, w, h};
    return f;
}

// The real sprite loader over sets made in memory: set i has one motion per
// element of sets[i], each holding those frames. The sets own no planes.
class FakeSpriteLoader : public CSpriteLoader
{
  public:
    using Motion = std::vector<SSpriteFrame>;
    using Set = std::vector<Motion>;

    explicit FakeSpriteLoader(std::vector<Set> sets = {}) { SetSets(std::move(sets)); }
    ~FakeSpriteLoader() override { InnerReleaseAll(); }

    void SetSets(std::vector<Set> sets)
    {
        m_aSet = std::move(sets);
        m_aName.assign(m_aSet.size(), "set");
        std::vector<SLOAD_CACHE> table;
        for (std::string& name : m_aName)
            table.push_back({name.c_str(), 0});
        table.push_back({nullptr, 0});
        SetTable(table.data());
    }

  protected:
    int InnerLoad(int index) override
    {
        CSpriteChara* chara = GetChara(index);
        const Set& set = m_aSet[static_cast<std::size_t>(index)];
        chara->m_aSpriteBase.Resize(static_cast<int>(set.size()));
        chara->m_nSpriteMax = static_cast<int>(set.size());
        for (std::size_t m = 0; m < set.size(); ++m)
            for (const SSpriteFrame& f : set[m])
                chara->m_aSpriteBase[static_cast<int>(m)].Add(f);
        return 0;
    }

  private:
    std::vector<Set> m_aSet;
    std::vector<std::string> m_aName;
};

// The owner objects see: the fake loader, the pause flag and its exempt
// object, a real factory, sound effects and voices recorded, the DATA bytes, and the
// data loader and mouse a test gives it (none by default).
class FakeObjectOwner : public IObjectOwner
{
  public:
    FakeObjectOwner() : factory(this) {}

    CSpriteLoader& GetSpriteLoader() override { return loader; }
    bool IsObjectPause() const override { return pause; }
    int GetPauseExemptId() const override { return exemptId; }
    CGameObject* CreateObject(int type) override { return factory.CreateObject(type); }
    CAudioManager* GetAudioManager() override { return nullptr; }
    void PlaySE(int no) override { sounds.push_back(no); }
    void PlayVoice(int no) override { voices.push_back(no); }
    CPlaneLoaderBasePre* GetDataLoader() override { return dataLoader; }
    CMouseEx* GetMouse() override { return mouse; }
    void SetDataFlag(int n, int value) override { dataWrites.push_back({n, value}); }
    // The named aim targets in turn, one per pick (the test's "random" order).
    CGameObject* PickTargetObject() override
    {
        ++picks;
        return named.empty() ? nullptr : named[static_cast<std::size_t>(picks - 1) % named.size()];
    }

    FakeSpriteLoader loader;
    // What the objects asked for, in order: sound effects, voices, DATA
    // writes (number, value).
    std::vector<int> sounds;
    std::vector<int> voices;
    std::vector<std::pair<int, int>> dataWrites;
    CPlaneLoaderBasePre* dataLoader = nullptr;
    CMouseEx* mouse = nullptr;
    std::vector<CGameObject*> named;
    int picks = 0;
    bool pause = false;
    int exemptId = 0;
    CMyObjectFactory factory;
};

// Every test starts and ends with no objects and ids counted from 1.
class ObjectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameObjectsReset();
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_lpLog = std::make_unique<LogCapture>(std::string("objects-") + info->name());
    }
    void TearDown() override
    {
        GameObjectsReset();
        m_lpLog.reset();
    }

    // One frame of the adventure scene's move step.
    static void MoveFrame()
    {
        GameObjectStepStates();
        GameObjectStepStates();
        GameObjectMoveAll();
        GameObjectsSweep();
    }

    FakeObjectOwner m_owner;
    std::unique_ptr<LogCapture> m_lpLog;
};

} // namespace objecttest
