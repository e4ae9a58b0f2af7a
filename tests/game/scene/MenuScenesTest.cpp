// The scenario select, the load, staff, story and debug-mode scenes on the
// demo data, run through the run harness; and every menu scene of the game
// for 300 frames of scripted input.
#include "DemoSceneRun.h"

#include "game/scene/CSceneSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace scenerun;
using apptest::SRun;

// Scene numbers for the run harness and for each frame record's scene field. The 300-frame and
// no-data tests below also use bare numbers for the other menu scenes.
constexpr int kTitle = 3, kStaff = 4, kAdventure = 5, kDebugMode = 6, kStory = 7, kSelect = 14, kLoad = 15;

// The card sheet stacks the cards 138 pixels apart, so card n's pixel (x, y) is read at row 138·n
// + y. For example, card 2 at (20, 20) reads row 296.
COLORREF CardPixel(int card, int x, int y)
{
    return DemoSceneRun::PicturePixel("data/images/select/select_cards.bmp", x, 138 * card + y);
}

TEST(ScenarioSelect, TheStoryNumberDecidesTheCardsAndArrowsOffered)
{
    const struct
    {
        int story, chapter;
        int card;         // the card shown
        bool left, right; // the arrows drawn
        int storyAfter;   // clamped to 1..4
        const char* log;  // a line the select logs, or null
    } cases[] = {
        {1, 0, 0, false, false, 1, nullptr},
        {3, 3, 2, true, false, 3, nullptr},
        {4, 1, 1, true, true, 4, nullptr},
        {7, 2, 2, true, true, 4, nullptr},
        {0, 0, 0, false, false, 1, nullptr},
        {2, -3, 0, false, true, 2, "CSceneSelect::OnInitで章の番号(-3)が範囲外のため、0にする"},
    };
    // The cases expect story n to offer cards 0 to n−1, with the chapter held to that range. Story
    // 3 with chapter 3 shows card 2 and no right arrow; story 7 is clamped to 4; story 0 is raised
    // to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE("story " + std::to_string(c.story) + " chapter " + std::to_string(c.chapter));
        DemoSceneRun run("select-offer", kSelect, false);
        run.prepare = [&](CAppMain& app) {
            app.m_nStoryNo = c.story;
            app.m_nChapter = c.chapter;
            // highestStory starts at 2, so the check shows it rises to the clamped story but never
            // drops. Story 7 gives max(2, 4) = 4; story 1 leaves it at 2.
            app.GetSaveData()->highestStory = 2;
        };
        // Runs after frame 1, once the select has set itself up from the prepared state.
        run.checks[1] = [&](CAppMain& app) {
            EXPECT_EQ(app.GetSceneMemory().selectChapter, c.card);
            EXPECT_EQ(app.m_nStoryNo, c.storyAfter);
            EXPECT_EQ(app.GetSaveData()->highestStory, std::max(2, c.storyAfter));
            // The card at (136, 168); the arrows at (87, 214) and (527, 214).
            EXPECT_EQ(DemoSceneRun::ScreenPixel(app, 136 + 20, 168 + 20), CardPixel(c.card, 20, 20));
            // Compares one pixel of the screen arrow at x with the same offset into the arrow
            // sheet. There the left arrow begins at column 0 and the right at column 27, so a
            // match means that arrow was drawn.
            const auto arrow = [&](int x, int ax) {
                const COLORREF arrowPixel =
                    DemoSceneRun::PicturePixel("data/images/select/select_arrows.bmp", ax + 12, 26);
                return DemoSceneRun::ScreenPixel(app, x + 12, 214 + 26) == arrowPixel;
            };
            EXPECT_EQ(arrow(87, 0), c.left);
            EXPECT_EQ(arrow(527, 27), c.right);
        };
        const SRun r = run.Run("", 2);
        // Only the out-of-range chapter expects a log line; every other case must log nothing.
        if (c.log) {
            EXPECT_TRUE(Logged(r, c.log));
        } else {
            ExpectNoSceneLog(r);
        }
    }
}

TEST(ScenarioSelect, KeysAndArrowsSlideTheCardsOverTenFramesAndDecideStartsTheChapter)
{
    DemoSceneRun run("select-slide", kSelect, false);
    run.prepare = [](CAppMain& app) {
        app.m_nStoryNo = 3;
        app.m_nChapter = 0;
        app.m_FLAG[3] = 1;
        app.m_nPart = 4;
        app.m_nLine = 99;
    };
    // Per-frame records written by the checks. dir stays −1 on frames where no select scene is
    // current.
    std::vector<int> dir(60, -1), card(60, -1);
    std::vector<POINT> cursor(60);
    int effect = 0, chapter = -1, part = -1, line = -1, flag = -1;
    for (int f = 0; f < 60; ++f)
        run.checks[f] = [&, f](CAppMain& app) {
            if (auto* scene = DemoSceneRun::SceneOf<CSceneSelect>(app)) dir[f] = scene->GetSlideDir();
            card[f] = app.GetSceneMemory().selectChapter;
            cursor[f] = CursorOf(app);
            // Frame 50 is the Enter frame, and by its check the adventure is already current.
            // These reads capture what the decision left behind.
            if (f == 50) {
                effect = app.GetTransiter()->GetEffect();
                chapter = app.m_nChapter;
                part = app.m_nPart;
                line = app.m_nLine;
                flag = app.m_FLAG[3];
            }
        };
    // Key 4: the next card slides in from the right; the right arrow does the
    // same and leaves the cursor on it; the left arrow acts as key 3: the
    // previous card comes back and the cursor goes to the card, and that
    // click does not also decide the card; key 5 decides.
    const std::string script =
        Press(2, kRight) + Click(15, 540, 240) + Click(30, 100, 240) + Press(50, kEnter);
    // 52 frames cover the decision at frame 50 and one frame after it.
    const SRun r = run.Run(script, 52);
    ASSERT_EQ(r.framesRun, 52);
    EXPECT_EQ(card[2], 1);
    EXPECT_EQ(r.frames[2].audio[3], 0);
    // The key at frame 2 starts the slide. Direction 2 holds through frame 10 and is back to 0 at
    // frame 11.
    for (int f = 2; f <= 10; ++f)
        EXPECT_EQ(dir[f], 2) << f;
    EXPECT_EQ(dir[11], 0) << "a slide takes 10 frames";
    // After a key, the cursor sits on the card's spot: the card's corner (136, 168) plus (184,
    // 69).
    EXPECT_EQ(cursor[3].x, 136 + 184);
    EXPECT_EQ(cursor[3].y, 168 + 69);
    // The right-arrow click at frame 15 slides on from card 1 to card 2 in the same direction. The
    // left-arrow click at frame 30 brings back card 1 with direction 1.
    EXPECT_EQ(card[15], 2);
    EXPECT_EQ(dir[15], 2);
    EXPECT_EQ(card[30], 1);
    EXPECT_EQ(dir[30], 1);
    EXPECT_EQ(cursor[15].x, 540) << "the right arrow's click leaves the cursor on the arrow";
    EXPECT_EQ(cursor[30].x, 136 + 184) << "the left arrow's click moves the cursor to the card";
    EXPECT_EQ(cursor[30].y, 168 + 69);
    // The frames after the left-arrow click stay in the select, so that click did not also decide.
    for (int f = 30; f < 50; ++f)
        EXPECT_EQ(r.frames[f].scene, kSelect) << f;
    EXPECT_EQ(r.frames[50].scene, kAdventure);
    EXPECT_EQ(effect, 21);
    // The card shown when Enter is pressed, 1, becomes the chapter.
    EXPECT_EQ(chapter, 1);
    EXPECT_EQ(part, 0);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(flag, 0) << "a new game clears the flags";
    ExpectNoSceneLog(r);
}

TEST(ScenarioSelect, KeysDuringASlideActOnTheCardComingIn)
{
    DemoSceneRun run("select-during-slide", kSelect, false);
    // Story 4 offers four cards, so two right presses can reach card 2.
    run.prepare = [](CAppMain& app) {
        app.m_nStoryNo = 4;
        app.m_nChapter = 0;
    };
    int cardAt4 = -1, chapter = -1;
    // At frame 4 the slide begun at frame 2 is still running. The second press counts from card 1,
    // giving 2.
    run.checks[4] = [&](CAppMain& app) { cardAt4 = app.GetSceneMemory().selectChapter; };
    run.checks[6] = [&](CAppMain& app) { chapter = app.m_nChapter; };
    const SRun r = run.Run(Press(2, kRight) + Press(4, kRight) + Press(6, kEnter), 8);
    EXPECT_EQ(cardAt4, 2) << "a new slide from the card then shown";
    // Enter at frame 6, mid-slide, decides card 2, the card coming in.
    EXPECT_EQ(r.frames[6].scene, kAdventure);
    EXPECT_EQ(chapter, 2);
}

TEST(Load, KeysMoveTheCursorOverTheFiveItemsAndDecideLoadsTheSnapshot)
{
    DemoSceneRun run("load", kLoad, false);
    run.prepare = [](CAppMain& app) {
        CSaveData& save = *app.GetSaveData();
        save.Story = 2;
        save.Scenario = 3;
        save.Line = 77;
        save.highestStory = 3;
        save.FLAG.assign(32, 0);
        save.FLAG[5] = 1;
        app.m_nChapter = 0;
        app.m_nPart = 0;
        app.m_nLine = 0;
        app.m_nStoryNo = 1;
        app.m_FLAG.assign(32, 0);
    };
    std::vector<POINT> cursor(30);
    for (int f = 0; f < 30; ++f)
        run.checks[f] = [&, f](CAppMain& app) { cursor[f] = CursorOf(app); };
    int chapter = -1, part = -1, line = -1, story = -1, flag = -1;
    run.checks[20] = [&](CAppMain& app) {
        chapter = app.m_nChapter;
        part = app.m_nPart;
        line = app.m_nLine;
        story = app.m_nStoryNo;
        flag = app.m_FLAG[5];
    };
    // Up at the top moves only the cursor; then down five times (the last at
    // the bottom); decide on item 4.
    std::string script = Press(2, kUp);
    // Downs at frames 4, 6, 8, 10 and 12: the first four walk items 1 to 4, and the fifth presses
    // at the bottom.
    for (int i = 0; i < 5; ++i)
        script += Press(4 + 2 * i, kDown);
    script += Press(20, kEnter);
    const SRun r = run.Run(script, 22);
    ASSERT_EQ(r.framesRun, 22);
    // The item positions plus (180, 26).
    const int ys[] = {140, 144, 212, 280, 348, 348};
    EXPECT_EQ(cursor[2].x, 140 + 180);
    EXPECT_EQ(cursor[2].y, ys[0] + 26);
    // The Up at the top leaves audio slot 3 at −1, while the first Down that moves sets it to 0.
    EXPECT_EQ(r.frames[2].audio[3], -1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cursor[4 + 2 * i].y, ys[i + 1] + 26) << i;
    }
    EXPECT_EQ(r.frames[4].audio[3], 0);
    EXPECT_EQ(r.frames[20].scene, kAdventure);
    EXPECT_EQ(chapter, 2);
    EXPECT_EQ(part, 3);
    EXPECT_EQ(line, 77);
    EXPECT_EQ(story, 3);
    EXPECT_EQ(flag, 1);
    ExpectNoSceneLog(r);
}

TEST(Load, ClickingTheFirstItemLoads)
{
    DemoSceneRun run("load-click", kLoad, false);
    // No prepare: the demo's own save data is loaded. (100, 100) lies beside the first item; (300,
    // 160) falls on it.
    const SRun r = run.Run(Click(2, 100, 100) + Click(4, 300, 160), 6);
    EXPECT_EQ(r.frames[3].scene, kLoad) << "a click beside the item does nothing";
    EXPECT_EQ(r.frames[4].scene, kAdventure);
    EXPECT_EQ(r.frames[4].audio[3], 1);
}

TEST(Story, TheJumpTableAndThePartCounter)
{
    const struct
    {
        int chapter, next;
        bool logged; // outside the table: its nearest entry, logged
    } cases[] = {
        {0, kAdventure, false}, {3, kAdventure, false}, {4, kAdventure, false},
        {5, kTitle, false},     {6, kTitle, true},      {-1, kAdventure, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        DemoSceneRun run("story", kStory, false);
        // The title and the adventure stay empty: the state the story left is kept.
        run.harness.makeApp = [] {
            return std::make_unique<apptest::CAppWithStayingScenes>(std::vector<int>{kTitle, kAdventure});
        };
        run.prepare = [&](CAppMain& app) {
            app.m_nChapter = c.chapter;
            // Counters 2 and 7 differ so the expectations can tell them apart. The part becomes
            // counter 1 plus 5 = 12, and counter 1 then takes counter 0's value 2.
            app.m_nStoryCounter[0] = 2;
            app.m_nStoryCounter[1] = 7;
            app.m_nPart = 0;
        };
        int effect = 0, chapter = 0, part = 0, counter0 = 0, counter1 = 0;
        run.checks[0] = [&](CAppMain& app) {
            effect = app.GetTransiter()->GetEffect();
            chapter = app.m_nChapter;
            part = app.m_nPart;
            counter0 = app.m_nStoryCounter[0];
            counter1 = app.m_nStoryCounter[1];
        };
        const SRun r = run.Run("", 2);
        EXPECT_EQ(r.frames[0].scene, c.next) << "the story screen leaves in its first frame";
        EXPECT_EQ(effect, 48);
        // Every case advances the chapter by one, even those outside the table: −1 becomes 0 and 6
        // becomes 7.
        EXPECT_EQ(chapter, c.chapter + 1);
        EXPECT_EQ(part, 7 + 5);
        EXPECT_EQ(counter0, 2);
        EXPECT_EQ(counter1, 2);
        EXPECT_EQ(!r.log.empty(), c.logged);
    }
}

TEST(DebugMode, TheBoxesSetAndClearTheDebugFlag)
{
    const struct
    {
        const char* name;
        std::string script;
        int flagBefore;
        int scene; // at frame 4
        int flag;
        int guard = 0; // frames of mouse guard at the start
    } cases[] = {
        {"yes-click", Click(2, 512, 372), 0, kTitle, 1},
        {"no-key", "2 mouse 512 436\n" + Press(2, kEnter), 1, kTitle, 0},
        {"outside", "2 mouse 100 100\n" + Press(2, kEnter), 0, kDebugMode, 0},
        {"key1-held", "2 key 200 down\n" + Press(3, kEnter), 0, kTitle, 1},
        // A click during the mouse's guard time decides nothing; key 5 does.
        {"yes-click-in-guard", Click(2, 512, 372), 0, kDebugMode, 0, 15},
        {"yes-key-in-guard", "2 mouse 512 372\n" + Press(2, kEnter), 0, kTitle, 1, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemoSceneRun run(std::string("debug-") + c.name, kDebugMode, true);
        run.prepare = [&](CAppMain& app) {
            app.m_byDebugFlag = static_cast<unsigned char>(c.flagBefore);
            // Set before the first frame. Cases without a guard get 0, so their first click
            // counts.
            app.GetMouse()->SetGuardTime(c.guard);
        };
        int flag = -1, effect = 0;
        run.checks[4] = [&](CAppMain& app) {
            flag = app.m_byDebugFlag;
            effect = app.GetTransiter()->GetEffect();
        };
        const SRun r = run.Run(c.script, 5);
        EXPECT_EQ(r.frames[4].scene, c.scene);
        EXPECT_EQ(flag, c.flag);
        // The effect is only compared where the scene has left for the title.
        if (c.scene == kTitle) {
            EXPECT_EQ(effect, 25);
        }
        ExpectNoSceneLog(r);
    }
}

TEST(Staff, AClickReturnsToTheTitle)
{
    DemoSceneRun run("staff", kStaff, false);
    int effect = 0;
    run.checks[2] = [&](CAppMain& app) { effect = app.GetTransiter()->GetEffect(); };
    // A right click at frame 2 leaves the staff scene in that same frame; frame 1 shows it still
    // current.
    const SRun r = run.Run(Click(2, 320, 240, "right"), 3);
    EXPECT_EQ(r.frames[1].scene, kStaff);
    EXPECT_EQ(r.frames[2].scene, kTitle);
    EXPECT_EQ(r.frames[2].audio[3], 2);
    EXPECT_EQ(effect, 21);
}

// Each scene for 300 frames: the cursor wanders, keys and buttons go down
// and up, the scene leaves and comes back or moves on; nothing is logged.
TEST(MenuScenes, EachRunsThreeHundredFramesOfInputOnTheDemoData)
{
    // The cursor visits four points before frame 100, with arrow keys between them, then ends near
    // the corner at (5, 5). Each case appends its own decisions and exits from frame 150 on.
    const std::string wander = "0 mouse 320 240\n"
                               "20 mouse 150 100\n"
                               "40 mouse 300 170\n" +
                               Press(50, kDown) + Press(60, kRight) + Press(70, kUp) + Press(80, kLeft) +
                               "90 mouse 560 240\n" + Press(100, kDown) + "120 mouse 5 5\n";
    const struct
    {
        const char* name;
        int scene;
        bool called;
        // The frame whose check saves a snapshot named after the case.
        int shotFrame;
        std::string script;
    } cases[] = {
        {"gallery-menu", 9, true, 120, wander + Press(150, kEnter) + Press(200, kX) + Press(250, kX)},
        {"gallery-cg", 10, true, 120, wander + Press(150, kEnter) + Click(200, 300, 300, "right")},
        {"gallery-music", 11, true, 120, wander + Press(150, kEnter) + Press(200, kX)},
        {"image-view", 12, true, 60, wander + Click(150, 300, 300) + Press(200, kX)},
        {"scenario-select", 14, false, 120, wander + Press(200, kEnter)},
        {"load", 15, false, 120, wander + Press(250, kEnter)},
        {"staff", 4, false, 40, Click(150, 300, 300)},
        {"story", 7, false, 40, wander},
        {"debug-mode", 6, true, 120, wander + "200 mouse 512 372\n" + Click(220, 512, 372)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemoSceneRun run(std::string("run-") + c.name, c.scene, c.called);
        // Every case gets the same state. m_nGalleryPicture 125 is one of the m_abyCG entries set
        // to 1.
        run.prepare = [](CAppMain& app) {
            app.m_nStoryNo = 4;
            app.m_abyCG[125] = 1;
            app.m_abyCG[160] = 1;
            app.m_abyCG[199] = 1;
            app.m_nGalleryPicture = 125;
            app.m_nGalleryLeft = 2;
        };
        run.checks[c.shotFrame] = [&](CAppMain& app) { DemoSceneRun::Snapshot(app, c.name); };
        const SRun r = run.Run(c.script, 300);
        // All 300 frames run: no exit ended the loop early, even after the scenes leave and
        // return.
        EXPECT_EQ(r.framesRun, 300);
        // The story screen leaves in its first frame.
        EXPECT_EQ(r.frames[0].scene, c.scene == kStory ? kAdventure : c.scene);
        ExpectNoSceneLog(r);
    }
}

} // namespace

namespace {

// Without any data (only the cursor picture) every menu scene runs: the
// pictures it lacks go to the debug window or nowhere, the sprite sets to the
// error log, as each scene does it.
TEST(MenuScenes, WithoutDataTheyRunAndReportWhatIsMissing)
{
    const struct
    {
        int scene;
        const char* debugLine; // prefix of the debug window's line, or null
        const char* logLine;   // the error log's line, or null
    } cases[] = {
        {9, "CSceneGallerySelectで、data/images/gallery/gallery_menu.bmpの読み込みに失敗しました。:",
         "CSceneGallerySelect::OnInitでSPRITE_GALLERYのロードに失敗"},
        {10, "CSceneGalleryCGで、data/images/gallery/gallery_cg.bmpの読み込みに失敗しました。:", nullptr},
        {11, nullptr, "CSceneGalleryBGM::OnInitでSPRITE_MUSICTITLEのロードに失敗"},
        {12, nullptr, nullptr},
        {14, nullptr, "CSceneSelect::OnInitでSPRITE_SCENARIOSELECTのロードに失敗"},
        {15, nullptr, "CSceneLoad::OnInitでSPRITE_SCENARIOSELECTのロードに失敗"},
        {4, "CSceneStaffで、data/images/staff/credit.bmpの読み込みに失敗しました。:", nullptr},
        {6, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // A harness with no demo data; PutPointer gives it the cursor picture only.
        apptest::AppHarness h("menu-no-data");
        h.PutPointer();
        h.afterSetUp = [&](CAppMain& app) {
            app.m_nGalleryPicture = 125;
            app.m_nGalleryLeft = 1;
            // Jumps only if a scene control exists, and before the first frame, so frame 1 already
            // runs the case's scene.
            if (app.GetSceneControl()) app.GetSceneControl()->JumpScene(c.scene);
        };
        // Keys and a click on frames 2 to 4 drive each scene while its pictures are missing.
        const SRun r = h.Run(Press(2, kDown) + Press(3, kRight) + Click(4, 300, 300), 6);
        EXPECT_EQ(r.framesRun, 6);
        // Frame 1 is still the case's scene: a missing picture does not make it leave.
        EXPECT_EQ(r.frames[1].scene, c.scene);
        // rfind(prefix, 0) == 0 matches only lines that start with the prefix, since the debug
        // lines carry more text after the colon.
        const auto hasPrefix = [](const std::vector<std::string>& lines, const std::string& prefix) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        };
        // A null field skips that check; absence of a line is not asserted.
        if (c.debugLine) {
            EXPECT_TRUE(hasPrefix(r.debugLines, c.debugLine));
        }
        if (c.logLine) {
            EXPECT_TRUE(Logged(r, c.logLine));
        }
    }
}

} // namespace
