// The registry and the state machine: what each pass does with an object in
// each state, walks in creation order with objects made during a walk, kill
// and sweep, ids and their limit, the pause rule.
#include "ObjectTestSupport.h"
#include "game/object/CGameObjectRegistry.h"

#include <climits>
#include <functional>

using namespace objecttest;

namespace {

// Writes each handler it runs into a shared journal as "<name> <handler>".
class RecordingObject : public CGameObject
{
  public:
    // Only a reference to the journal is kept, so the journal must outlive every object written
    // into it; the fixture's m_journal does.
    RecordingObject(std::vector<std::string>& journal, std::string name)
        : m_journal(journal), m_name(std::move(name))
    {
    }

    void OnDraw() override { Note("draw"); }
    // The note comes before the hook, so anything the hook makes or changes appears in the journal
    // after this handler's line.
    void OnMove() override
    {
        Note("move");
        if (onMove) onMove();
    }
    void OnStart() override
    {
        Note("start");
        if (onStart) onStart();
    }
    void OnActive() override
    {
        Note("active");
        if (onActive) onActive();
    }
    void OnState4() override { Note("state4"); }
    void OnEnding() override { Note("ending"); }
    void OnEnded() override { Note("ended"); }
    void OnDestroy() override { Note("destroy"); }

    // Empty by default; tests set these to make objects or change states in the middle of a walk.
    std::function<void()> onStart;
    std::function<void()> onActive;
    std::function<void()> onMove;

  private:
    void Note(const char* what) { m_journal.push_back(m_name + " " + what); }

    std::vector<std::string>& m_journal;
    std::string m_name;
};

using Journal = std::vector<std::string>;

class Registry : public ObjectTest
{
  protected:
    // The object is found by id right after construction with no add call, so constructing it
    // enters it in the registry; the state is set directly, with no handler run.
    RecordingObject* Make(const std::string& name, int state)
    {
        auto* object = new RecordingObject(m_journal, name);
        object->SetOutClass(&m_owner);
        object->SetState(state);
        return object;
    }

    Journal m_journal;
};

} // namespace

TEST_F(Registry, EachStateInEachPass)
{
    struct Row
    {
        int state;
        const char* step; // the handler the step pass runs ("" none)
        int after;        // the state after the step pass
        bool alive;       // after the step pass
        bool moves;
        bool draws; // once it has moved
        bool found;
    };
    // Reading the rows: state 2 runs start and becomes 3, state 5 runs ending and becomes 6, and
    // state 7 runs destroy and stops being alive; only state 3 moves, and GameObjectFindLive
    // misses states 5, 6 and 7.
    const Row rows[] = {
        {0, "", 0, true, false, false, true},      {1, "", 1, true, false, false, true},
        {2, "start", 3, true, false, true, true},  {3, "active", 3, true, true, true, true},
        {4, "state4", 4, true, false, true, true}, {5, "ending", 6, true, false, false, false},
        {6, "ended", 6, true, false, true, false}, {7, "destroy", 7, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("state " + std::to_string(row.state));
        RecordingObject* object = Make("o", row.state);
        const int id = object->GetID();
        EXPECT_EQ(GameObjectFindLive(id) == object, row.found);

        m_journal.clear();
        GameObjectMoveAll();
        EXPECT_EQ(m_journal, row.moves ? Journal{"o move"} : Journal{});
        EXPECT_EQ(object->HasMoved(), row.moves);

        m_journal.clear();
        // Moved is forced here, so the draw column depends on the state alone: states 0, 1, 5 and
        // 7 do not draw even after moving.
        object->SetMoved();
        GameObjectDrawLayer(2);
        EXPECT_EQ(m_journal, row.draws ? Journal{"o draw"} : Journal{});

        m_journal.clear();
        GameObjectStepStates();
        EXPECT_EQ(m_journal, *row.step ? Journal{std::string("o ") + row.step} : Journal{});
        EXPECT_EQ(object->GetState(), row.after);
        EXPECT_EQ(object->IsAlive(), row.alive);

        // Each row kills and sweeps its object, so the next row starts with nothing left over, and
        // FindByID returns null once the object is swept.
        object->Kill();
        GameObjectsSweep();
        EXPECT_EQ(CGameObject::FindByID(id), nullptr);
    }
}

// Drawing needs all of these: moved, a matching layer key and visible; a draw clears the flash,
// and a killed object is skipped even though it has not been swept.
TEST_F(Registry, DrawPassNeedsVisibleMovedObjectOfTheKeyAndEndsTheFlash)
{
    RecordingObject* object = Make("o", eState_Active);
    object->SetLayerKey(3);
    GameObjectDrawLayer(3);
    EXPECT_EQ(m_journal, Journal{}) << "not moved yet";
    object->SetMoved();
    GameObjectDrawLayer(2);
    EXPECT_EQ(m_journal, Journal{}) << "another key";
    object->SetVisible(false);
    GameObjectDrawLayer(3);
    EXPECT_EQ(m_journal, Journal{}) << "hidden";
    object->SetVisible(true);
    object->SetFlash(true);
    GameObjectDrawLayer(3);
    EXPECT_EQ(m_journal, Journal{"o draw"});
    EXPECT_FALSE(object->IsFlash());
    object->Kill();
    GameObjectDrawLayer(3);
    EXPECT_EQ(m_journal, Journal{"o draw"}) << "killed";
}

// The first draw finds an object that has not moved; one MoveFrame runs start, then active and
// move, so the second draw runs.
TEST_F(Registry, StartedObjectMovesInItsFirstFrameAndDrawsFromTheNext)
{
    RecordingObject* object = Make("o", eState_Start);
    GameObjectDrawLayer(2);
    MoveFrame();
    GameObjectDrawLayer(2);
    EXPECT_EQ(m_journal, (Journal{"o start", "o active", "o move", "o draw"}));
    EXPECT_EQ(object->GetState(), eState_Active);
}

// The object is put into Ending before it ever moves, so it never moves; ending runs once, then
// ended on each later step, and nothing draws.
TEST_F(Registry, ObjectEndedBeforeItsFirstMoveIsNeverDrawn)
{
    RecordingObject* object = Make("o", eState_Start);
    GameObjectStepStates();
    object->SetState(eState_Ending);
    GameObjectMoveAll();
    for (int frame = 0; frame < 3; ++frame) {
        GameObjectStepStates();
        GameObjectDrawLayer(2);
    }
    EXPECT_EQ(object->GetState(), eState_Ended);
    EXPECT_EQ(m_journal, (Journal{"o start", "o ending", "o ended", "o ended"}));
}

// c, made during a's active handler, is reached in the same step walk (start), and d, made during
// b's move, is moved in the same move walk; serials follow creation order.
TEST_F(Registry, WalksInCreationOrderAndVisitsObjectsMadeDuringTheWalk)
{
    // Made in this order, whatever their addresses.
    RecordingObject* a = Make("a", eState_Active);
    RecordingObject* b = Make("b", eState_Active);
    RecordingObject* made = nullptr;
    a->onActive = [&] {
        if (made == nullptr) made = Make("c", eState_Start);
    };
    RecordingObject* moved = nullptr;
    b->onMove = [&] {
        if (moved == nullptr) moved = Make("d", eState_Active);
    };
    GameObjectStepStates();
    GameObjectMoveAll();
    EXPECT_EQ(m_journal,
              (Journal{"a active", "b active", "c start", "a move", "b move", "c move", "d move"}));
    EXPECT_LT(a->GetSerial(), b->GetSerial());
    EXPECT_LT(b->GetSerial(), made->GetSerial());
}

// A hundred objects in state 0 are added during a's handler; they record nothing, a's handler runs
// only once, and the walk still ends on b.
TEST_F(Registry, ObjectsMadeDuringAWalkDoNotInvalidateIt)
{
    // Many insertions during one walk (a vector or set iterator would be
    // invalidated; AddressSanitizer watches).
    RecordingObject* a = Make("a", eState_Active);
    int made = 0;
    a->onActive = [&] {
        for (int i = 0; i < 100; ++i)
            Make("n", eState_Created);
        ++made;
    };
    Make("b", eState_Active);
    GameObjectStepStates();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(m_journal.back(), "b active");
}

// The removed id 1 is not handed out again; the next object takes 3, and id 0 never finds an
// object.
TEST_F(Registry, IdsStartAtOneAndAreNeverReused)
{
    RecordingObject* a = Make("a", 0);
    RecordingObject* b = Make("b", 0);
    EXPECT_EQ(a->GetID(), 1);
    EXPECT_EQ(b->GetID(), 2);
    a->Kill();
    GameObjectsSweep();
    EXPECT_EQ(CGameObject::FindByID(1), nullptr);
    EXPECT_EQ(CGameObject::FindByID(2), b);
    EXPECT_EQ(Make("c", 0)->GetID(), 3);
    EXPECT_EQ(GameObjectFindLive(0), nullptr);
}

// GameObjectsKillUpTo(0) kills all eight objects here; no walk runs a handler for them, but
// FindByID keeps finding them until the sweep.
TEST_F(Registry, KillingEverythingThenSweepingEmptiesBothContainers)
{
    std::vector<int> ids;
    for (int state = 0; state <= 7; ++state)
        ids.push_back(Make("o", state)->GetID());
    GameObjectsKillUpTo(0);
    GameObjectStepStates();
    GameObjectMoveAll();
    GameObjectDrawLayer(2);
    EXPECT_EQ(m_journal, Journal{}) << "killed objects are skipped by every walk";
    for (int id : ids)
        EXPECT_NE(CGameObject::FindByID(id), nullptr) << "kept until the sweep";
    GameObjectsSweep();
    EXPECT_TRUE(CGameObjectRegistry::IsEmpty());
    for (int id : ids)
        EXPECT_EQ(CGameObject::FindByID(id), nullptr);
    EXPECT_EQ(Make("next", 0)->GetID(), ids.back() + 1) << "the counter goes on";
}

// Unlike a sweep, a reset also restarts the id counter, so the next object takes id 1.
TEST_F(Registry, ResetStartsANewRun)
{
    Make("a", 3);
    Make("b", 3);
    GameObjectsReset();
    EXPECT_TRUE(CGameObjectRegistry::IsEmpty());
    EXPECT_EQ(Make("c", 0)->GetID(), 1);
}

// Starting the counter at INT_MAX - 1 makes the next id INT_MAX; that object still gets INT_MAX
// and one log line is written, the next gets 0 with no second line, and the counter stays at
// INT_MAX.
TEST_F(Registry, IdCounterStopsAtItsLimitWithoutOverflow)
{
    CGameObject::ResetIDCount(INT_MAX - 1);
    RecordingObject* last = Make("last", 0);
    EXPECT_EQ(last->GetID(), INT_MAX);
    EXPECT_EQ(GameObjectFindLive(INT_MAX), last);
    EXPECT_EQ(m_lpLog->Lines(),
              std::vector<std::string>{"CGameObject::CGameObjectで、IDCountがINT_MAXをオーバー"});
    RecordingObject* beyond = Make("beyond", 0);
    EXPECT_EQ(beyond->GetID(), 0) << "no id past the limit";
    EXPECT_EQ(CGameObject::GetIDCount(), INT_MAX);
    EXPECT_EQ(GameObjectFindLive(INT_MAX), last);
    EXPECT_EQ(m_lpLog->Lines().size(), 1u);
}

// A start handler that asks for Destroy still ends the step in Active; the log line carries the
// object's type, 11.
TEST_F(Registry, StartThatAsksForDestroyIsLoggedAndStillActive)
{
    RecordingObject* object = Make("o", eState_Start);
    object->SetType(11);
    object->onStart = [object] { object->SetState(eState_Destroy); };
    GameObjectStepStates();
    EXPECT_EQ(object->GetState(), eState_Active);
    EXPECT_EQ(m_lpLog->Last(),
              "CGameObject::SetObjectStateでeState_DestroyなのにeState_Activeが設定された(11)");
}

// These objects are built without an owner or a state, and only the alive one counts a frame.
TEST_F(Registry, OnFrameRunsOnAliveObjectsOnly)
{
    struct Counting : CGameObject
    {
        int frames = 0;
        void OnFrame() override { ++frames; }
    };
    auto* a = new Counting;
    auto* b = new Counting;
    b->Kill();
    GameObjectsRunAll();
    EXPECT_EQ(a->frames, 1);
    EXPECT_EQ(b->frames, 0);
}

// The table proves the rule: paused only when the object is pausable, the owner's pause is set,
// and the exempt id is neither the object's own id nor its target's.
TEST_F(Registry, PauseRule)
{
    enum Exempt { None, Self, Target, Other };
    struct Case
    {
        bool pausable;
        bool pause;
        Exempt exempt;
        bool paused;
    };
    const Case cases[] = {
        {true, false, None, false}, {true, false, Self, false},  {false, true, None, false},
        {true, true, None, true},   {true, true, Self, false},   {true, true, Target, false},
        {true, true, Other, true},  {false, true, Other, false},
    };
    RecordingObject* object = Make("o", 3);
    RecordingObject* target = Make("t", 3);
    RecordingObject* other = Make("x", 3);
    object->SetTarget(target);
    for (const Case& c : cases) {
        object->SetPausable(c.pausable);
        m_owner.pause = c.pause;
        // Index 0 (None) gives id 0, which no object has, so nothing is exempt.
        const int ids[] = {0, object->GetID(), target->GetID(), other->GetID()};
        m_owner.exemptId = ids[c.exempt];
        EXPECT_EQ(object->IsPaused(), c.paused) << c.pausable << c.pause << c.exempt;
    }
    object->SetOutClass(nullptr);
    EXPECT_FALSE(object->IsPaused()) << "no owner, no pause";
}

// A null target gives target id 0, and once the target reaches Ended, GetTarget no longer finds
// it.
TEST_F(Registry, TargetIsFoundOnlyWhileLive)
{
    RecordingObject* object = Make("o", 3);
    RecordingObject* target = Make("t", 3);
    object->SetTarget(nullptr);
    EXPECT_EQ(object->GetTargetID(), 0);
    object->SetTarget(target);
    EXPECT_EQ(object->GetTarget(), target);
    target->SetState(eState_Ended);
    EXPECT_EQ(object->GetTarget(), nullptr);
    EXPECT_EQ(object->GetAudioManager(), nullptr);
}
