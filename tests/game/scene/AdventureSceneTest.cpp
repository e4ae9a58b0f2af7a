// The adventure scene on the demo data with the real trial objects and a fake
// owner: the objects as created, the state a new game, a later part and a
// loaded game start from, the save, the requests and where a part's end
// leads (over tables of the test's own).
#include "SceneTestSupport.h"
#include "fakes/LogCapture.h"
#include "game/input/CMyMouse.h"
#include "game/object/CGameObject.h"
#include "game/object/GameObjects.h"
#include "game/save/CSaveData.h"
#include "game/scenario/CMyScenarioIfListener.h"
#include "game/scene/CSceneAdventure.h"
#include "game/scene/CSceneTransiter.h"
#include "game/scene/IAdventureOwner.h"
#include "game/scene/ScenarioFileTable.h"
#include "game/trial/CObjectMessageWindow.h"
#include "game/trial/CObjectQuest.h"
#include "game/trial/CObjectSelect.h"
#include "game/trial/ICourtRecord.h"
#include "game/trial/IMesWindow.h"
#include "game/trial/INamePlate.h"
#include "game/trial/ISentiment.h"
#include "game/trial/TrialDemoSupport.h"
#include "platform/files/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kTrial = "data/scenario/dorvenka_trial.html";

// The game state, the save data and the services the scene takes from the
// application object; objects come from the game's factory over the demo's
// sprite sets.
class AdventureOwner : public scenetest::FakeOwner, public IAdventureOwner
{
  public:
    explicit AdventureOwner(trialtest::DemoOwner& objects) : m_objects(objects)
    {
        flag.assign(32, 0);
        data.assign(256, 0);
    }
    CSpriteLoader* GetSpriteLoader() override { return &m_objects.sprites; }
    CPlaneLoaderBase<CFastPlane>* GetBGLoader() override { return &bg; }
    CPlaneLoaderBase<CFastPlane>* GetSCLoader() override { return &sc; }
    CPlaneLoaderBase<CFastPlane>* GetFaceLoader() override { return &face; }
    CSaveData* GetSaveData() override { return &save; }
    CGameObject* CreateObject(int type) override { return m_objects.CreateObject(type); }

    SAdventureState GetAdventureState() override
    {
        return SAdventureState{chapter, part,        line,         storyNo,     context,     flag, data,
                               cg,      heardTopics, titleRequest, saveRequest, loadRequest, 0};
    }
    int WriteSaveFile() override
    {
        written.push_back(save);
        return writeResult;
    }
    void RestoreGameState() override
    {
        ++restores;
        chapter = save.Story;
        part = save.Scenario;
        line = save.Line;
        std::fill(std::begin(context), std::end(context), 0);
        std::copy_n(save.CONTEXT.begin(), std::min<std::size_t>(save.CONTEXT.size(), 256), context);
    }

    CPlaneLoaderBase<CFastPlane> bg, sc, face;
    CSaveData save;
    int chapter = 0, part = 0, line = 0, storyNo = 1;
    int context[256] = {};
    std::vector<unsigned char> flag, data;
    unsigned char cg[200] = {};
    std::vector<int> heardTopics;
    unsigned char titleRequest = 0, saveRequest = 0, loadRequest = 0;
    std::vector<CSaveData> written;
    int writeResult = 0;
    int restores = 0;

  private:
    trialtest::DemoOwner& m_objects;
};

// Recording scenes for every number but 5, which is the adventure scene over
// the test's table.
class AdventureFactory : public scenetest::RecordingFactory
{
  public:
    AdventureFactory(scenetest::SceneLog& log, const ScenarioFileTable& table)
        : RecordingFactory(log), m_table(table)
    {
    }
    CScene* CreateScene(int number) override
    {
        if (number != 5) return RecordingFactory::CreateScene(number);
        auto* scene = new CSceneAdventure(m_table);
        scene->SetOutClass(owner);
        ++adventures;
        return scene;
    }
    int adventures = 0;

  private:
    const ScenarioFileTable& m_table;
};

// A table naming the demo trial at each (chapter, part) given.
ScenarioFileTable TrialAt(std::initializer_list<std::pair<int, int>> parts)
{
    ScenarioFileTable::Entries e{};
    for (auto [c, p] : parts)
        e[static_cast<std::size_t>(c * 7 + p)] = kTrial;
    return ScenarioFileTable(e);
}

class AdventureSceneTest : public trialtest::TrialDemo
{
  protected:
    void SetUp() override
    {
        trialtest::TrialDemo::SetUp();
        ASSERT_EQ(m_app.bg.LoadListFile("data/interface/bg_define.txt"), 0);
        ASSERT_EQ(m_app.sc.LoadListFile("data/interface/sc_define.txt"), 0);
        ASSERT_EQ(m_app.face.LoadListFile("data/interface/face_define.txt"), 0);
        // The scene and its objects read one mouse, as in the game.
        m_app.mouse = &m_guardMouse;
        m_demo.mouse = &m_guardMouse;
        m_app.transiter = &m_transiter;
        m_guardMouse.SetGuardTime(0);
    }
    void TearDown() override
    {
        Restart();
        trialtest::TrialDemo::TearDown();
    }

    // The scene control over `table`, the adventure made current and run once.
    CSceneAdventure* Start(const ScenarioFileTable& table)
    {
        m_factory = new AdventureFactory(m_log, table);
        m_factory->owner = &m_app;
        m_control.Add(new CSceneControl(smart_ptr<CSceneFactory>(m_factory)));
        m_transiter.SetSceneControl(m_control);
        m_control->JumpScene(5);
        m_transiter.OnDraw(m_lpBack.get());
        return Current();
    }
    // No scene control and no objects: ready for the next Start.
    void Restart()
    {
        m_transiter.SetSceneControl(smart_ptr<CSceneControl>());
        m_control.Add(nullptr);
        GameObjectsReset();
    }
    CSceneAdventure* Current() { return dynamic_cast<CSceneAdventure*>(m_control->GetScene()); }
    // The number of the recording scene now current, 5 for the adventure, -1 for none.
    int SceneNow()
    {
        if (Current()) return 5;
        auto* s = dynamic_cast<scenetest::RecordingScene*>(m_control->GetScene());
        return s ? s->number : -1;
    }
    void Frame() { m_transiter.OnDraw(m_lpBack.get()); }
    // Saves the game the scene shows and loads it into a new adventure
    // scene: that scene, or null when no save was written or no new scene
    // came.
    CSceneAdventure* SaveAndLoad(CSceneAdventure* scene)
    {
        scene->SaveState();
        if (m_app.written.size() != 1u) return nullptr;
        m_app.save = m_app.written[0];
        m_app.loadRequest = 1;
        Frame();
        CSceneAdventure* loaded = Current();
        return loaded != scene ? loaded : nullptr;
    }

    template <class T> T* Object(int id) { return dynamic_cast<T*>(GameObjectFindLive(id)); }
    // The live message window of number n (0 to 2); null when there is none.
    CObjectMessageWindow* MessageWindow(int n)
    {
        for (int id = 1; id < 40; ++id)
            if (auto* w = Object<CObjectMessageWindow>(id); w && w->GetWindowNo() == n) return w;
        return nullptr;
    }

    // The game's mouse, driven by the test (Click); its guard count in view.
    class GuardMouse : public trialtest::GameMouse
    {
      public:
        int Guard() const { return m_nGuard; }
    };
    // A click at the middle of r: pushed in one frame, let go in the next.
    void Click(const RECT& r)
    {
        m_guardMouse.Set((r.left + r.right) / 2, (r.top + r.bottom) / 2, 2);
        m_guardMouse.Update();
        Frame();
        m_guardMouse.SetButtons(0);
        m_guardMouse.Update();
        Frame();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            m_guardMouse.Update();
            Frame();
        }
    }
    // A scenario of the test's own as the only part.
    ScenarioFileTable OwnScenario(const std::string& name, const std::string& text)
    {
        WriteFile(name, text);
        m_ownFile = platform::SystemToKitPath((m_root / name).string());
        ScenarioFileTable::Entries e{};
        e[0] = m_ownFile.c_str();
        return ScenarioFileTable(e);
    }
    std::string m_ownFile;

    scenetest::SceneLog m_log;
    AdventureOwner m_app{m_demo};
    GuardMouse m_guardMouse;
    CSceneTransiter m_transiter;
    AdventureFactory* m_factory = nullptr;
    smart_ptr<CSceneControl> m_control;
};

TEST_F(AdventureSceneTest, TheObjectsAsCreated)
{
    LogCapture log("created");
    // Initialised only: no frame has run yet.
    auto scene = std::make_unique<CSceneAdventure>();
    scene->SetOutClass(&m_app);
    scene->OnInit();

    struct Expected
    {
        int type, x, y;
        bool visible;
        int count;
    };
    // Types, positions and visibility of what the scene creates.
    const Expected expected[] = {{4, 0, 0, false, 3},      {5, 0, 0, true, 1},      {14, 655, 316, false, 1},
                                 {15, 4, -76, true, 1},    {16, 466, -76, true, 1}, {17, 396, -76, true, 1},
                                 {19, 120, 100, false, 1}, {20, 4, -76, true, 1}};
    int total = 0;
    for (const Expected& e : expected) {
        int found = 0;
        for (int id = 1; id < 40; ++id) {
            CGameObject* o = GameObjectFindLive(id);
            if (!o || o->GetType() != e.type) continue;
            ++found;
            int x = 0, y = 0;
            o->GetPos(x, y);
            EXPECT_EQ(x, e.x) << "type " << e.type;
            EXPECT_EQ(y, e.y) << "type " << e.type;
            EXPECT_EQ(o->IsVisible(), e.visible) << "type " << e.type;
        }
        EXPECT_EQ(found, e.count) << "type " << e.type;
        total += found;
    }
    EXPECT_EQ(total, 10);
    EXPECT_EQ(GameObjectFindLive(scene->GetCourtRecordObj())->GetType(), 14);
    EXPECT_EQ(GameObjectFindLive(scene->GetSentimentObj())->GetType(), 17);
    EXPECT_EQ(GameObjectFindLive(scene->GetQuestObj())->GetType(), 20);

    // "result" first, then the 32 flag variables.
    smart_ptr<CTextDrawBase> text = scene->GetDraw().GetTextDraw();
    ASSERT_TRUE(text);
    const std::vector<std::string>& names = text->GetNamedIntNames();
    ASSERT_EQ(names.size(), 33u);
    EXPECT_EQ(names[0], "result");
    EXPECT_EQ(names[1], "flag_00");
    EXPECT_EQ(names[32], "flag_31");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(AdventureSceneTest, TheNamePlatesComeWithTheGreenKey)
{
    CSceneAdventure* scene = Start(ScenarioFileTable::Game());
    ASSERT_NE(scene, nullptr);
    // The window layout gives the scene's own name-plate loader its list.
    ASSERT_EQ(scene->GetDraw().SetConfigFile("data/interface/layout/layout_define_window.txt"), 0);
    smart_ptr<CPlaneLoaderBasePre> names = scene->GetDraw().GetNamePlateLoader();
    ASSERT_TRUE(names);
    ASSERT_GT(names->GetSize(), 0);
    CPlaneBase* plate = names->GetPlane(0);
    ASSERT_NE(plate, nullptr);
    auto* fast = dynamic_cast<CFastPlane*>(plate);
    ASSERT_NE(fast, nullptr);
    // The key a plane of the same layout gets from (0, 255, 0).
    auto green = MakePlane(7, 4, 4);
    green->SetColorKeyRGB(0, 255, 0);
    EXPECT_EQ(fast->GetColorKey(), green->GetColorKey());
}

TEST_F(AdventureSceneTest, ANewGameStartsClearedALaterPartCarriesTheRecordOver)
{
    struct Case
    {
        const char* what;
        int part;
        bool carried;
    };
    const ScenarioFileTable table = TrialAt({{0, 0}, {0, 1}});
    for (const Case c : {Case{"new game", 0, false}, Case{"later part", 1, true}}) {
        Restart();
        m_app.part = c.part;
        m_app.line = 0;
        m_app.data.assign(256, 0);
        m_app.data[1] = m_app.data[3] = 1;
        m_app.heardTopics = {77, -5};
        CSceneAdventure* scene = Start(table);
        ASSERT_NE(scene, nullptr) << c.what;
        CCourtRecordTable& records = scene->GetDraw().GetCourtRecordTable();
        ASSERT_GE(records.GetCount(), 4);
        EXPECT_EQ(records.Get(1)->held, c.carried ? 1 : 0) << c.what;
        EXPECT_EQ(records.Get(3)->held, c.carried ? 1 : 0) << c.what;
        EXPECT_EQ(records.Get(0)->held, 0) << c.what;
        EXPECT_EQ(scene->GetDraw().GetHeardTopics(),
                  c.carried ? std::vector<int>({77, -5}) : std::vector<int>())
            << c.what;
        EXPECT_EQ(scene->GetDraw().GetChapter(), 0);
        EXPECT_EQ(scene->GetDraw().GetPart(), c.part);
    }
}

TEST_F(AdventureSceneTest, APartWithoutAFileOrOutsideTheTableGoesToTheTitle)
{
    const std::pair<int, int> positions[] = {{0, 1}, {6, 0}, {0, 7}, {-1, 0}};
    for (auto [chapter, part] : positions) {
        Restart();
        LogCapture log("position");
        m_app.chapter = chapter;
        m_app.part = part;
        Start(ScenarioFileTable::Game());
        EXPECT_EQ(SceneNow(), 3) << chapter << " " << part;
        const bool outside = chapter < 0 || chapter > 5 || part > 6;
        EXPECT_EQ(log.Lines().empty(), !outside) << chapter << " " << part;
    }
}

TEST_F(AdventureSceneTest, SaveWritesTheSnapshotAndTheGameGoesOnOnItsPage)
{
    CSceneAdventure* scene = Start(ScenarioFileTable::Game());
    ASSERT_NE(scene, nullptr);
    CMyScenarioDraw& draw = scene->GetDraw();
    // Some state of the kinds the snapshot holds.
    draw.GetCourtRecordTable().Get(2)->held = 1;
    draw.GetHeardTopics() = {123};
    draw.SetSceneName("ロビー");
    draw.SetMaskNo(10);
    draw.SetDestination(0, "法廷へ");
    draw.SetSpeaking(1, "森さん");
    draw.SetShow(0, 1, "メモ");
    draw.SetInspectArmed(true);
    draw.SetSelectMode(2);
    Object<ISentiment>(scene->GetSentimentObj())->Set(3);
    Object<ICourtRecord>(scene->GetCourtRecordObj())->Show();
    m_app.flag[4] = 1;
    m_app.storyNo = 2;
    m_app.save.highestStory = 1;
    m_app.saveRequest = 1;

    scene->SaveState();
    EXPECT_EQ(m_app.saveRequest, 0);
    ASSERT_EQ(m_app.written.size(), 1u);
    const CSaveData& s = m_app.written[0];
    EXPECT_EQ(s.highestStory, 2);
    EXPECT_EQ(s.Story, 0);
    EXPECT_EQ(s.Scenario, 0);
    EXPECT_EQ(s.Line, draw.GetTextDraw()->GetPageContext().GetReadOffset());
    EXPECT_EQ(m_app.line, s.Line);
    EXPECT_EQ(s.CONTEXT.size(), 256u);
    EXPECT_EQ(s.FLAG[4], 1);
    EXPECT_EQ(s.DATA[2], 1);
    EXPECT_EQ(s.heardTopics, std::vector<int>({123}));
    EXPECT_EQ(m_app.heardTopics, std::vector<int>({123}));
    EXPECT_EQ(s.courtRecordShown, 1);
    EXPECT_EQ(s.sceneName, "ロビー");
    EXPECT_EQ(s.maskNo, 10);
    EXPECT_EQ(s.sentimentGauge, 3);
    EXPECT_EQ(s.destination, std::vector<std::string>({"法廷へ"}));
    EXPECT_EQ(s.speaking, std::vector<std::string>({"", "森さん"}));
    EXPECT_EQ(s.showNo, std::vector<int>({1}));
    EXPECT_EQ(s.showLabel, std::vector<std::string>({"メモ"}));
    EXPECT_EQ(s.inspectArmed, 1);
    EXPECT_EQ(s.selectMode, 2);
    Frame();
    EXPECT_EQ(Current(), scene) << "the scene stays";
}

TEST_F(AdventureSceneTest, AFailedSaveIsLoggedAndTheGameGoesOn)
{
    CSceneAdventure* scene = Start(ScenarioFileTable::Game());
    ASSERT_NE(scene, nullptr);
    m_app.writeResult = 1;
    LogCapture log("save");
    m_app.saveRequest = 1;
    Frame();
    EXPECT_EQ(m_app.saveRequest, 0);
    EXPECT_EQ(m_app.written.size(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
    Frame();
    EXPECT_EQ(Current(), scene);
    EXPECT_EQ(m_app.written.size(), 1u) << "the request was taken once";
}

TEST_F(AdventureSceneTest, ALoadedGameRestoresThePositionAndTheSnapshot)
{
    CSceneAdventure* scene = Start(ScenarioFileTable::Game());
    ASSERT_NE(scene, nullptr);
    // Save on a later page, with state of each kind.
    for (int i = 0; i < 3; ++i)
        scene->GetDraw().NextPage();
    scene->GetDraw().SetSceneName("ロビー");
    scene->GetDraw().SetDestination(0, "法廷へ");
    Object<ISentiment>(scene->GetSentimentObj())->Set(2);
    scene->GetDraw().GetCourtRecordTable().Get(1)->held = 1;
    m_app.flag[7] = 1;
    scene->SaveState();
    ASSERT_EQ(m_app.written.size(), 1u);
    m_app.save = m_app.written[0];
    const int line = m_app.save.Line;
    ASSERT_GT(line, 0);
    // Lists longer than the player holds are cut, each cut logged.
    m_app.save.kuraeItems = {1, 2, 0, 4};
    m_app.save.destination = {"法廷へ", "a", "b", "c", "d", "e"};

    LogCapture log("load");
    m_app.loadRequest = 1;
    Frame();
    EXPECT_EQ(m_app.loadRequest, 0);
    EXPECT_EQ(m_app.restores, 1);
    EXPECT_EQ(m_factory->adventures, 2) << "a new adventure scene";
    EXPECT_TRUE(m_transiter.IsTransiting());
    EXPECT_EQ(m_transiter.GetEffect(), 21);
    CSceneAdventure* loaded = Current();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
    CMyScenarioDraw& draw = loaded->GetDraw();
    EXPECT_EQ(draw.GetSceneName(), "ロビー");
    EXPECT_EQ(draw.GetDestinationCount(), 5);
    EXPECT_EQ(Object<ISentiment>(loaded->GetSentimentObj())->Get(), 2);
    EXPECT_EQ(draw.GetCourtRecordTable().Get(1)->held, 1);
    auto* listener = dynamic_cast<CMyScenarioIfListener*>(draw.GetIfListener().get());
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->kuraeCount, 3);
    int flag = -1;
    ASSERT_TRUE(draw.GetTextDraw()->GetNamedInt("flag_07", &flag));
    EXPECT_EQ(flag, 1);
    // The saved page is the page shown.
    EXPECT_EQ(draw.GetTextDraw()->GetPageContext().GetReadOffset(), line);
}

// A game saved on a page of the window interface comes back on that page and
// in that interface: laid out at once (not the part's first page), the
// window layout read, the message window shown in the plain style, the
// speaker, the background, the foreground, the standing character, the name
// plate and the face marks as they were. The scenario is the test's own.
TEST_F(AdventureSceneTest, ALoadedGameShowsTheSavedPageInItsInterface)
{
    const ScenarioFileTable table =
        OwnScenario("load.html", "<ChangeInterface 0><BGCG 3>title page<HR>"
                                 "<MesWindowType 0 0><ChangeInterface 1><MesWindowOpen>"
                                 "<BGCG 0><FGCG 5><StandCharaIn 0 1><NamePlate 2>"
                                 "<FaceMark 1 0>court one<HR>"
                                 "<FaceMark 2 3>court two<HR>"
                                 "court three, said there<HR>end<HR>");
    CSceneAdventure* scene = Start(table);
    ASSERT_NE(scene, nullptr);
    for (int i = 0; i < 3; ++i)
        scene->GetDraw().NextPage();
    for (int i = 0; i < 30; ++i)
        Frame();
    const int savedGlyphs = scene->GetDraw().GetTextDraw()->GetGlyphCount();
    ASSERT_EQ(scene->GetDraw().GetInterfaceNo(), 1);
    CSceneAdventure* loaded = SaveAndLoad(scene);
    ASSERT_NE(loaded, nullptr);
    CMyScenarioDraw& draw = loaded->GetDraw();
    EXPECT_EQ(draw.GetTextDraw()->GetPageContext().GetReadOffset(), m_app.save.Line);
    EXPECT_EQ(draw.GetTextDraw()->GetGlyphCount(), savedGlyphs) << "the saved page is laid out";
    EXPECT_EQ(draw.GetInterfaceNo(), 1);
    int mx = 0, my = 0;
    draw.GetMessagePos(&mx, &my);
    EXPECT_EQ(mx, 48) << "the demo's window layout (#mes_xy 48 350)";
    EXPECT_EQ(my, 350);
    EXPECT_EQ(draw.GetCurrentWindow(), 0);
    CObjectMessageWindow* window0 = MessageWindow(0);
    ASSERT_NE(window0, nullptr);
    EXPECT_TRUE(window0->IsVisible());
    EXPECT_EQ(window0->GetStyle(), 3);
    EXPECT_EQ(draw.GetBG(), 0);
    EXPECT_EQ(draw.GetFG(), 5);
    EXPECT_EQ(draw.GetStandChara(1), 0);
    EXPECT_EQ(draw.GetNamePlate(), 2);
    EXPECT_EQ(draw.GetFaceMark(1), 0);
    EXPECT_EQ(draw.GetFaceMark(2), 3);
}

// A loaded game whose trial words are spoiled where the load can tell it:
// a flags word with a bit that means nothing, a game-over mark in a save
// whose gauge is not empty (the empty gauge opens the game-over script, and
// nothing fills it again), a record window's kind outside 0..1 or an entry
// the record table does not hold. Each is logged once and the game loads
// on the trial's page it was saved on. A save in the game-over script with
// its gauge empty loads there silently, and so does one of the version
// before the trial's words (all of them 0) on its page.
struct SSpoiledTrialWord
{
    const char* what;
    int word; // counted from the trial's mark: flags 1, the record window's kind 12 and entry 13
    int (*spoil)(int saved);
    int gauge;
    const char* logged; // nullptr: nothing is logged
    bool gameOver;
};

TEST_F(AdventureSceneTest, SpoiledTrialWordsAreLoggedAndTheSaveLoadsOnItsPage)
{
    constexpr int kFlags = 1, kKind = 12, kIndex = 13;
    constexpr int kGameOverMark = 128; // of the flags
    const SSpoiledTrialWord rows[] = {
        {"as saved", kFlags, [](int w) { return w; }, 3, nullptr, false},
        {"the previous version's", 0, [](int) { return 0; }, 3, nullptr, false},
        {"in the game-over script", kFlags, [](int w) { return w | kGameOverMark; }, 0, nullptr, true},
        {"game-over mark, gauge not empty", kFlags, [](int w) { return w | kGameOverMark; }, 3,
         "CheckSavedFlags 心証ゲージが3の保存にゲームオーバーの印は使えません", false},
        {"a flag that means nothing", kFlags, [](int w) { return w | 1 << 12; }, 3,
         "CheckSavedFlags フラグの値", false},
        {"every flag, the game-over mark too", kFlags, [](int) { return -1; }, 3,
         "CheckSavedFlags フラグの値-1は使えません", false},
        {"record kind 2", kKind, [](int) { return 2; }, 3, "SetTrialMarks 法廷記録の種類の値2は使えません",
         false},
        {"record kind -1", kKind, [](int) { return -1; }, 3, "SetTrialMarks 法廷記録の種類の値-1は使えません",
         false},
        {"record entry past the table", kIndex, [](int) { return 9999; }, 3,
         "SetTrialMarks 法廷記録の番号の値9999は使えません", false},
        {"record entry -5", kIndex, [](int) { return -5; }, 3,
         "SetTrialMarks 法廷記録の番号の値-5は使えません", false},
    };

    // Saved on a later page of the trial, the record window on the people's
    // entry 2 (the words' places checked by it).
    CSceneAdventure* scene = Start(ScenarioFileTable::Game());
    ASSERT_NE(scene, nullptr);
    for (int i = 0; i < 3; ++i)
        scene->GetDraw().NextPage();
    Object<ICourtRecord>(scene->GetCourtRecordObj())->RequestWindowEntry(1, 2);
    Frame();
    scene->SaveState();
    ASSERT_EQ(m_app.written.size(), 1u);
    const CSaveData saved = m_app.written[0];
    ASSERT_GT(saved.Line, 0);
    const auto mark = std::find(saved.CONTEXT.begin(), saved.CONTEXT.end(), CMyScenarioDraw::kTrialMark);
    ASSERT_NE(mark, saved.CONTEXT.end());
    const std::size_t trial = static_cast<std::size_t>(mark - saved.CONTEXT.begin());
    ASSERT_EQ(saved.CONTEXT[trial + kKind], 1);
    ASSERT_EQ(saved.CONTEXT[trial + kIndex], 2);
    ASSERT_EQ(saved.CONTEXT[trial + kFlags] & kGameOverMark, 0);

    for (const SSpoiledTrialWord& row : rows) {
        SCOPED_TRACE(row.what);
        m_app.save = saved;
        m_app.save.sentimentGauge = row.gauge;
        int& word = m_app.save.CONTEXT[trial + static_cast<std::size_t>(row.word)];
        word = row.spoil(word);
        if (row.word == 0)
            std::fill(m_app.save.CONTEXT.begin() + static_cast<long>(trial), m_app.save.CONTEXT.end(), 0);

        LogCapture log("spoiled trial words");
        const int made = m_factory->adventures;
        m_app.loadRequest = 1;
        Frame();
        ASSERT_EQ(m_factory->adventures, made + 1) << "the load did not start a new adventure scene";
        CSceneAdventure* loaded = Current();
        ASSERT_NE(loaded, nullptr);
        CMyScenarioDraw& draw = loaded->GetDraw();
        const std::vector<std::string> lines = log.Lines();
        if (row.logged) {
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_TRUE(!lines.empty() && lines[0].find(row.logged) != std::string::npos)
                << (lines.empty() ? "nothing logged" : lines[0]);
        } else {
            EXPECT_EQ(lines, std::vector<std::string>());
        }
        EXPECT_EQ(draw.IsGameOverPending(), row.gameOver);
        if (!row.gameOver) {
            EXPECT_EQ(draw.GetTextDraw()->GetPageContext().GetReadOffset(), saved.Line);
        }
        // The next load is taken once the transition and the mouse guard are over.
        while (m_transiter.IsTransiting() || m_guardMouse.Guard() > 0)
            Frames(1);
    }
}

// What the trial's words cannot keep (here the statements' back label,
// longer than the words hold) is logged by a save that leaves it out, once a
// save: skip turning the pages round and round over it without a save logs
// nothing, though the scene keeps each page drawn as a save would keep it.
TEST_F(AdventureSceneTest, WhatASaveLeavesOutIsLoggedOnceASaveAndNotWhileSkipping)
{
    const std::string label(100, 'L');
    const ScenarioFileTable table = OwnScenario(
        "long-label.html", "<ChangeInterface 1><MesWindowOpen><OrderCursorBackLabel \"" + label +
                               "\">first<JUMPLABEL \"round\"><HR>second<HR>third<HR><Goto \"round\"><HR>");
    CSceneAdventure* scene = Start(table);
    ASSERT_NE(scene, nullptr);
    Frames(5);
    CMyScenarioDraw& draw = scene->GetDraw();
    ASSERT_TRUE(draw.SetSkipMode(true));
    const int firstLine = draw.GetTextDraw()->GetPageContext().GetReadOffset();
    {
        LogCapture log("skipping");
        std::set<int> lines;
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            lines.insert(draw.GetTextDraw()->GetPageContext().GetReadOffset());
        }
        EXPECT_TRUE(draw.IsSkipMode());
        EXPECT_GE(lines.size(), 2u) << "skip did not turn the pages round";
        EXPECT_EQ(lines.count(firstLine), 0u) << "skip did not turn the first page";
        const std::vector<std::string> logged = log.Lines();
        EXPECT_TRUE(logged.empty()) << logged.size() << " lines, the first: " << logged.front();
        EXPECT_TRUE(m_app.written.empty());
    }
    for (std::size_t save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        LogCapture log("saving");
        m_app.saveRequest = 1;
        for (int i = 0; i < 5 && m_app.written.size() < save; ++i)
            Frames(1);
        ASSERT_EQ(m_app.written.size(), save);
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("GetTrialState"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(label), std::string::npos) << lines[0];
    }
}

// A game saved on a page of the bubble interface speaks in the bubble it was
// saved with, and the other bubbles stay hidden. Giving the engine's state
// back tells the game of each standing character coming in (or going),
// which in this interface makes that character's bubble the current one
// (or hides it): the interface and its windows are given back after it.
TEST_F(AdventureSceneTest, ALoadedBubblePageSpeaksInItsSavedBubble)
{
    const ScenarioFileTable table = OwnScenario(
        "bubble-load.html", "<ChangeInterface 2><BGCG 3><MesWindowType 1 0>a few words in the bubble<HR>"
                            "more words in the same bubble<HR>end<HR>");
    CSceneAdventure* scene = Start(table);
    ASSERT_NE(scene, nullptr);
    scene->GetDraw().NextPage();
    Frames(20);
    ASSERT_EQ(scene->GetDraw().GetCurrentWindow(), 1);
    ASSERT_TRUE(MessageWindow(1)->IsVisible());
    CSceneAdventure* loaded = SaveAndLoad(scene);
    ASSERT_NE(loaded, nullptr);
    Frames(20);
    CMyScenarioDraw& draw = loaded->GetDraw();
    EXPECT_EQ(draw.GetTextDraw()->GetPageContext().GetReadOffset(), m_app.save.Line);
    EXPECT_EQ(draw.GetCurrentWindow(), 1);
    for (int n = 0; n < 3; ++n) {
        CObjectMessageWindow* window = MessageWindow(n);
        ASSERT_NE(window, nullptr) << n;
        EXPECT_EQ(window->IsVisible(), n == 1) << n;
    }
}

// A lobby after a first page: the quest menu with one destination, "court",
// whose page (after its label) marks record entry 0 held.
const std::string kLobby = "<ChangeInterface 1><MesWindowOpen>start<JUMPLABEL \"lobby\"><HR>"
                           "<StartQuest><AddDestination 1 \"court\"><SetScene \"hall\">the lobby<HR>"
                           "<Goto \"lobby\"><JUMPLABEL \"court\"><HR>"
                           "<SetItem 0>the court again<HR>";

// The quest menu's move, clicked once the lobby's text is shown: the menu
// leaves, the list of destinations comes, and a destination clicked there
// shows its page with the menu gone. The push on the menu turns no page (its
// next page would go back to the lobby, whose StartQuest shows the menu
// again), and the push on the list does not turn the destination's page.
TEST_F(AdventureSceneTest, TheQuestMenuLeavesWithTheMoveItChose)
{
    const ScenarioFileTable table = OwnScenario("lobby.html", kLobby + "<SetItem 1>later<HR>");
    CSceneAdventure* scene = Start(table);
    ASSERT_NE(scene, nullptr);
    auto* quest = Object<CObjectQuest>(scene->GetQuestObj());
    auto* select = Object<CObjectSelect>(scene->GetSelectObj());
    ASSERT_NE(quest, nullptr);
    ASSERT_NE(select, nullptr);
    Frames(20);
    Click(RECT{300, 200, 300, 200}); // to the lobby
    Frames(40);                      // its text shown, the menu slid in
    ASSERT_TRUE(quest->IsShown());
    ASSERT_EQ(quest->GetSlideIn(), 0);
    Click(quest->GetButtonRect(1)); // move
    EXPECT_FALSE(quest->IsShown());
    Frames(25);
    ASSERT_TRUE(select->IsVisible());
    ASSERT_EQ(select->GetCount(), 1);
    Click(select->GetItemRect(0)); // "court"
    Frames(5);
    EXPECT_FALSE(quest->IsShown()) << "the quest menu came back";
    CCourtRecordTable& records = scene->GetDraw().GetCourtRecordTable();
    EXPECT_EQ(records.Get(0)->held, 1) << "the destination's page was not shown";
    EXPECT_EQ(records.Get(1)->held, 0) << "the destination's page was turned by the same push";
}

// A page of the bubble interface shows its text in the speaker's bubble: on
// a black picture with no standing character, everything drawn in the
// picture's middle is the bubble of window 1 (its frame and its text), once
// it has measured its text and shown itself.
TEST_F(AdventureSceneTest, TheBubbleInterfaceShowsTheSpeakersBubble)
{
    const ScenarioFileTable table = OwnScenario(
        "bubble.html", "<ChangeInterface 2><BGCG 3><MesWindowType 1 0>a few words in the bubble<HR>end<HR>");
    CSceneAdventure* scene = Start(table);
    ASSERT_NE(scene, nullptr);
    Frames(20);
    CObjectMessageWindow* bubble = MessageWindow(1);
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(bubble->IsVisible());
    ASSERT_EQ(bubble->GetStyle(), 0);
    int drawn = 0;
    for (int y = 32; y < 430; ++y)
        for (int x = 32; x < 590; ++x)
            drawn += Pixel(x, y) != RGB(0, 0, 0);
    EXPECT_GT(drawn, 5000) << "a frame of at least 3 x 2 tiles of 32 with its text";
}

// A hand holds a click for some frames. On a page that a click turned, a
// held button turns the next pages (following the page-end mark); a click on
// the quest menu held as long chose the move and is no hold of the page: the
// lobby's page stays, and the menu does not come back with it.
TEST_F(AdventureSceneTest, AHeldClickOnTheQuestMenuTurnsNoPage)
{
    const ScenarioFileTable table = OwnScenario("held.html", kLobby);
    CSceneAdventure* scene = Start(table);
    ASSERT_NE(scene, nullptr);
    auto* quest = Object<CObjectQuest>(scene->GetQuestObj());
    ASSERT_NE(quest, nullptr);
    Frames(20);
    Click(RECT{300, 200, 300, 200}); // to the lobby, by a click
    Frames(40);
    ASSERT_TRUE(quest->IsShown());
    const RECT move = quest->GetButtonRect(1);
    m_guardMouse.Set((move.left + move.right) / 2, (move.top + move.bottom) / 2, 2);
    for (int i = 0; i < 30; ++i) { // held a second
        m_guardMouse.Update();
        Frame();
    }
    m_guardMouse.SetButtons(0);
    Frames(30);
    EXPECT_FALSE(quest->IsShown()) << "the held click turned the lobby's page, which shows the menu again";
    EXPECT_EQ(scene->GetDraw().GetCourtRecordTable().Get(0)->held, 0);
}

TEST_F(AdventureSceneTest, TheTitleRequestLeavesWithItsTransition)
{
    CSceneAdventure* scene = Start(ScenarioFileTable::Game());
    ASSERT_NE(scene, nullptr);
    m_app.titleRequest = 1;
    m_app.saveRequest = 1; // the first request only
    Frame();
    EXPECT_EQ(SceneNow(), 3);
    EXPECT_EQ(m_app.titleRequest, 0);
    EXPECT_EQ(m_app.saveRequest, 1);
    EXPECT_TRUE(m_transiter.IsTransiting());
    EXPECT_EQ(m_transiter.GetEffect(), 25);
    EXPECT_EQ(m_guardMouse.Guard(), 15);
    EXPECT_EQ(GameObjectFindLive(1), nullptr) << "every object is gone";
}

struct EndCase
{
    const char* what;
    std::vector<std::pair<int, int>> files;
    int chapter, part;
    int gauge;
    int scene;
    bool transition;
    int newChapter, newPart;
};

TEST_F(AdventureSceneTest, WhereTheEndOfAPartLeads)
{
    const EndCase cases[] = {
        {"the demo's only part", {{0, 0}}, 0, 0, 5, 3, false, 0, 0},
        {"game over", {{0, 0}, {0, 1}}, 0, 0, 0, 3, true, 0, 0},
        {"next part", {{0, 0}, {0, 1}}, 0, 0, 5, 5, false, 0, 1},
        {"next chapter", {{0, 0}, {1, 0}}, 0, 0, 5, 14, true, 1, 0},
        {"next part of chapter 4", {{4, 0}, {4, 1}}, 4, 0, 5, 2, false, 4, 1},
        // The empty gauge leads to the title, whatever the table holds, also in
        // chapter 4, which has no game-over script.
        {"empty gauge in chapter 4", {{4, 0}, {4, 1}}, 4, 0, 0, 3, true, 4, 0},
        {"empty gauge before the next chapter", {{0, 0}, {1, 0}}, 0, 0, 0, 3, true, 0, 0},
        {"part 6", {{0, 6}, {1, 0}}, 0, 6, 5, 14, true, 1, 0},
    };
    for (const EndCase& c : cases) {
        Restart();
        m_app.chapter = c.chapter;
        m_app.part = c.part;
        m_app.line = 0;
        m_app.storyNo = 1;
        m_app.flag.assign(32, 1);
        ScenarioFileTable::Entries e{};
        for (auto [ch, p] : c.files)
            e[static_cast<std::size_t>(ch * 7 + p)] = kTrial;
        const ScenarioFileTable table(e);
        CSceneAdventure* scene = Start(table);
        ASSERT_NE(scene, nullptr) << c.what;
        const int made = m_factory->adventures;
        Object<ISentiment>(scene->GetSentimentObj())->Set(c.gauge);
        scene->GetDraw().GetCourtRecordTable().Get(2)->held = 1;
        m_app.titleRequest = 1;
        scene->EndPart(m_lpBack.get());
        Frame();
        EXPECT_EQ(SceneNow(), c.scene) << c.what;
        EXPECT_EQ(m_factory->adventures, made + (c.scene == 5 ? 1 : 0)) << c.what;
        EXPECT_EQ(m_transiter.IsTransiting(), c.transition) << c.what;
        if (c.transition) {
            EXPECT_EQ(m_transiter.GetEffect(), 25) << c.what;
        }
        EXPECT_EQ(m_app.chapter, c.newChapter) << c.what;
        EXPECT_EQ(m_app.part, c.newPart) << c.what;
        EXPECT_EQ(m_app.line, 0) << c.what;
        EXPECT_EQ(m_app.data[2], 1) << c.what;
        EXPECT_EQ(std::count(m_app.flag.begin(), m_app.flag.end(), 0), 32) << c.what;
        EXPECT_EQ(m_guardMouse.Guard(), 15) << c.what;
        EXPECT_EQ(m_app.titleRequest, 0) << c.what;
        while (m_transiter.IsTransiting())
            Frame();
    }
}

} // namespace
