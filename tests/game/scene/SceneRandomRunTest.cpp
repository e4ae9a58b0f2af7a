// A long run of random scene requests, some with transitions, against a small
// model of what the requests do: the current scene, its number and which
// callers are kept. Under AddressSanitizer it also shows that no scene is
// leaked or touched after it was destroyed.
#include "SceneTestSupport.h"

#include "effect/transition/TransitionBlt.h"
#include "game/scene/CSceneTransiter.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace scenetest;

namespace {

// What the requests do, by scene number and by the serial of each made scene.
struct Model
{
    struct Entry
    {
        int number;
        int serial; // 0: rebuilt from the number on return
    };
    std::set<int> missing;
    bool hasScene = false;
    int number = -1;
    int serial = 0;
    std::vector<Entry> stack;
    int made = 0;

    bool Make(int n)
    {
        if (missing.count(n)) return false;
        hasScene = true;
        number = n;
        serial = ++made;
        return true;
    }
    void Apply(int request, int n)
    {
        switch (request) {
        case CSceneControl::eRequest_Jump:
            Make(n);
            break;
        case CSceneControl::eRequest_Call:
        case CSceneControl::eRequest_CallFast: {
            if (missing.count(n)) break;
            const Entry caller{number, request == CSceneControl::eRequest_CallFast ? serial : 0};
            stack.push_back(caller);
            Make(n);
            break;
        }
        case CSceneControl::eRequest_Return:
            if (stack.empty()) {
                hasScene = false;
            } else if (stack.back().serial != 0) {
                number = stack.back().number;
                serial = stack.back().serial;
                stack.pop_back();
            } else if (Make(stack.back().number)) {
                stack.pop_back();
            }
            break;
        default:
            break;
        }
    }
    // The serials of every scene that must be alive.
    std::set<int> Alive() const
    {
        std::set<int> alive;
        if (hasScene) alive.insert(serial);
        for (const Entry& e : stack)
            if (e.serial) alive.insert(e.serial);
        return alive;
    }
};

TEST(SceneRandomRun, AThousandRandomRequestsFollowTheModel)
{
    DIBPlanes planes;
    SceneLog log;
    CDIB32 screen;
    ASSERT_EQ(screen.Create(16, 12), 0);
    log.screen = &screen;
    const std::set<int> missing{-1, 5};
    auto* factory = new RecordingFactory(log, missing);
    smart_ptr<CSceneControl> control(new CSceneControl(smart_ptr<CSceneFactory>(factory)));
    CSceneTransiter transiter;
    transiter.SetSceneControl(control);
    FakeOwner owner;
    owner.transiter = &transiter;
    factory->owner = &owner;

    // Effect -1 draws nothing; the others are the kit's own routines.
    struct Quiet : IUserTransition
    {
        int Blt(CPlaneBase*, CPlaneBase*, int, int, int, int, int, const RECT*) override { return 0; }
    };
    std::vector<smart_ptr<IUserTransition>> savedUserList;
    savedUserList.swap(TransitionUserList);
    TransitionUserList.push_back(smart_ptr<IUserTransition>(new Quiet));

    Model model;
    model.missing = missing;
    std::mt19937 rng(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    int requests = 0;
    int budget = 0;
    std::vector<std::pair<int, int>> made; // the requests carried out this frame, in order
    // Every move of every scene may ask for one change (at most three a frame).
    log.actions.push_back([&](RecordingScene& s, CPlaneBase* plane) {
        if (budget == 0 || pick(0, 2) != 0) return false;
        const int request = pick(CSceneControl::eRequest_None, CSceneControl::eRequest_Exit);
        if (request == CSceneControl::eRequest_None) return false;
        --budget;
        CSceneControl& c = s.Control();
        const int n = pick(-1, 7);
        // Sometimes a first request that the second replaces.
        if (pick(0, 7) == 0) c.CallSceneFast(pick(-1, 7));
        if (request != CSceneControl::eRequest_Exit && pick(0, 4) == 0) {
            static const int kEffects[] = {-1, 0, 5, 20, 54, 56};
            transiter.BackupScreen(plane, 1);
            transiter.BeginTransit(kEffects[pick(0, 5)], 16, 0, 256);
        }
        switch (request) {
        case CSceneControl::eRequest_Jump:
            c.JumpScene(n);
            break;
        case CSceneControl::eRequest_Call:
            c.CallScene(n);
            break;
        case CSceneControl::eRequest_CallFast:
            c.CallSceneFast(n);
            break;
        case CSceneControl::eRequest_Return:
            s.ReturnScene();
            break;
        default:
            c.ExitScene();
            break;
        }
        made.emplace_back(request, n);
        ++requests;
        return false;
    });

    int frames = 0;
    for (; requests < 1000 && frames < 50000; ++frames) {
        made.clear();
        budget = 3;
        if (control->IsEnd()) {
            const int n = pick(0, 7);
            control->JumpScene(n);
            made.emplace_back(CSceneControl::eRequest_Jump, n);
        }
        const int r = transiter.OnDraw(&screen);
        const bool exited = !made.empty() && made.back().first == CSceneControl::eRequest_Exit;
        ASSERT_EQ(r, exited ? 1 : 0) << "frame " << frames;
        for (const auto& [request, n] : made)
            model.Apply(request, n);

        ASSERT_EQ(control->IsEnd(), !model.hasScene) << "frame " << frames;
        if (model.hasScene) {
            ASSERT_EQ(control->GetSceneNo(), model.number) << "frame " << frames;
            auto* scene = dynamic_cast<RecordingScene*>(control->GetScene());
            ASSERT_NE(scene, nullptr);
            ASSERT_EQ(scene->serial, model.serial) << "frame " << frames;
        }
        std::set<int> alive;
        for (const RecordingScene* s : log.alive)
            alive.insert(s->serial);
        ASSERT_EQ(alive, model.Alive()) << "frame " << frames;
        ASSERT_EQ(factory->made, model.made);
        log.Take();
    }
    EXPECT_GE(requests, 1000);
    control.Release();
    EXPECT_TRUE(log.alive.empty()) << "every scene is released with the control";
    TransitionUserList.clear();
    savedUserList.swap(TransitionUserList);
}

} // namespace
