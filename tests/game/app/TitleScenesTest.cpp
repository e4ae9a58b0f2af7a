// The logo, the opening demo, the opening movie and the title run in the real
// game through the run harness, on the demo data: their frame timings, their
// pictures (each frame compared with the same picture drawn here by the kit's
// own routines from the demo's files), their input, and where they lead.
#include "DemoRunSupport.h"

#include "draw/CFastPlane.h"
#include "effect/quad/ScreenPlane.h"
#include "effect/transition/TransitionBlt.h"
#include "game/scene/CSceneOpMovie.h"
#include "game/scene/CSceneTransiter.h"
#include "sprite/CSprite.h"
#include "sprite/CSpriteLoader.h"
#include "sprite/SpriteDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using apptest::AppHarness;
using apptest::FirstFrameOf;
using apptest::SRun;
using apptest::StartAt;
using apptest::UseDemoData;

constexpr int kEnter = 28, kX = 45, kLeft = 203, kRight = 205;

// A 640 x 480 plane of the screen's format, drawn by `draw`.
struct SPicture
{
    CFastPlane plane;
    explicit SPicture(const std::function<void(CFastPlane&)>& draw)
    {
        EXPECT_EQ(plane.Create(640, 480), 0);
        draw(plane);
    }
};

// Pixels of the rectangle that differ between the game's back plane and a picture.
int Differing(CAppMain& app, CFastPlane& expected, RECT r = {0, 0, 640, 480})
{
    CFastPlane* back = app.GetScreen()->GetSecondary();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += back->GetPixelColor(x, y) != expected.GetPixelColor(x, y);
    return n;
}

// The differing pixels written down for a frame; -1 (a failure) when that
// frame never ran or was not compared.
int DifferingAt(const std::map<int, int>& differing, int frame)
{
    const auto seen = differing.find(frame);
    return seen == differing.end() ? -1 : seen->second;
}

// A plane with a file of the run folder.
void LoadInto(CFastPlane& plane, const char* file)
{
    ASSERT_EQ(plane.Load(file, false), 0) << file;
}

// The transition the change of this frame began, or -1 when none runs.
int Transition(CAppMain& app)
{
    CSceneTransiter* t = app.GetTransiter();
    return t->IsTransiting() ? t->GetEffect() : -1;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& part)
{
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// ---------------------------------------------------------------- logo

TEST(TitleScenes, TheLogoFadesInAndOutAndTheOpeningDemoFollowsAtFrame112WithTransition5)
{
    AppHarness h("logo");
    UseDemoData(h);
    // The logo's draw in frame k follows k moves: the phase rises 8 a move
    // over moves 0-31, the transition becomes 56 in move 64, and the phase
    // falls 8 a move over moves 64-95. On white, centred.
    struct SCase
    {
        int frame, transition, phase;
    };
    const SCase cases[] = {{0, 58, 0},    {1, 58, 8},    {16, 58, 128}, {31, 58, 248},
                           {32, 58, 256}, {63, 58, 256}, {64, 58, 256}, {65, 56, 248},
                           {80, 56, 128}, {95, 56, 8},   {96, 56, 0},   {110, 56, 0}};
    std::map<int, int> differing;
    int transition = -1;
    h.afterFrame = [&](CAppMain& app, int frame) {
        for (const SCase& c : cases) {
            if (c.frame != frame) continue;
            CFastPlane logo;
            LoadInto(logo, "data/images/logo/logo.kzb");
            int w = 0, h = 0;
            logo.GetSize(&w, &h);
            SPicture expected([&](CFastPlane& p) {
                p.SetFillColor(0xFFFFFF);
                p.Clear();
                TransitionBlt(c.transition, &p, &logo, (640 - w) / 2, (480 - h) / 2, c.phase, 2, 255,
                              nullptr);
            });
            differing[frame] = Differing(app, expected.plane);
        }
        // The frame after the change: the white picture with the opening
        // demo's first picture over it through transition 5 at phase 16.
        if (frame == 111) transition = Transition(app);
    };
    const SRun run = h.Run("", 114);
    ASSERT_TRUE(run.setUp);
    for (const SCase& c : cases)
        EXPECT_EQ(DifferingAt(differing, c.frame), 0) << "frame " << c.frame;
    EXPECT_EQ(transition, 5);
    EXPECT_EQ(FirstFrameOf(run, 1), 111);
    EXPECT_EQ(run.frames[110].scene, 0);
    // The logo is really there: the frames at full phase differ from white.
    EXPECT_NE(run.frames[32].picture, run.frames[0].picture);
    EXPECT_EQ(run.frames[0].picture, run.frames[96].picture);
    EXPECT_TRUE(run.log.empty()) << run.log.front();
}

TEST(TitleScenes, TheLogoIsSkippedByAClickOrKey5Or6OutsideTheMouseGuard)
{
    // The mouse starts with a guard of 2 frames: it is 1 in frame 0 and 0
    // from frame 1 on. A push during the guard is lost.
    struct SCase
    {
        const char* script;
        int openingDemoFrom;
    };
    const SCase cases[] = {
        {"0 key 28 down", 111}, // key 5 during the guard
        {"0 left down", 111},   // a click during the guard, held on
        {"1 key 28 down", 1},   {"5 left down", 5},   {"6 right down", 6},
        {"7 key 45 down", 7},   {"3 key 44 down", 3}, // Z is key 5 too
        {"4 key 30 down", 111},                       // A is key 13
    };
    AppHarness h("logo-skip");
    UseDemoData(h);
    for (const SCase& c : cases) {
        const SRun run = h.Run(c.script, 113);
        EXPECT_EQ(FirstFrameOf(run, 1), c.openingDemoFrom) << c.script;
    }
}

TEST(TitleScenes, WithoutItsPictureTheLogoStaysWhiteAndTheDebugWindowSaysSo)
{
    AppHarness h("logo-missing");
    h.PutPointer();
    int differing = -1;
    h.afterFrame = [&](CAppMain& app, int frame) {
        if (frame != 40) return;
        SPicture white([](CFastPlane& p) {
            p.SetFillColor(0xFFFFFF);
            p.Clear();
        });
        differing = Differing(app, white.plane);
    };
    const SRun run = h.Run("", 112);
    ASSERT_TRUE(run.setUp);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(FirstFrameOf(run, 1), 111);
    EXPECT_EQ(
        CountContaining(run.debugLines, "CSeneLogoで、data/images/logo/logo.kzbの読み込みに失敗しました。:"),
        1);
}

// ---------------------------------------------------------------- opening demo

TEST(TitleScenes, TheOpeningDemoScrollsItsTextPlaysItsSoundAndLeavesAfterFrame1216)
{
    AppHarness h("opdemo");
    UseDemoData(h);
    StartAt(h, 1);
    // Started directly, the demo's count stands in frame 0 (the mouse's
    // start-up guard) and its draw in frame k >= 1 shows count k - 1: the
    // text at y = max(480 - count / 2, 97).
    const std::map<int, int> textY = {{1, 480}, {101, 430}, {102, 430}, {103, 429}, {767, 97}, {900, 97}};
    std::map<int, int> differing;
    bool guardAtLeave = true;
    int transition = -1;
    h.afterFrame = [&](CAppMain& app, int frame) {
        if (auto it = textY.find(frame); it != textY.end()) {
            CFastPlane bg, text;
            LoadInto(bg, "data/images/opdemo/opdemo_bg.bmp");
            LoadInto(text, "data/images/opdemo/opdemo_txt.kzb");
            SPicture expected([&](CFastPlane& p) {
                p.CopyBlt(&bg, 0, 0);
                p.TransparentBlt(&text, 0, it->second);
            });
            differing[frame] = Differing(app, expected.plane);
        }
        if (frame == 1232) {
            guardAtLeave = app.GetMouse()->IsGuardTime();
            transition = Transition(app);
        }
    };
    const SRun run = h.Run("", 1234);
    ASSERT_TRUE(run.setUp);
    for (const auto& [frame, y] : textY)
        EXPECT_EQ(DifferingAt(differing, frame), 0) << "frame " << frame << " text at " << y;
    EXPECT_NE(run.frames[102].picture, run.frames[103].picture);
    // Sound entry 0 starts when the count is 30 (frame 31) and lasts as long
    // as the demo runs: no frame is silent from then until the title.
    EXPECT_EQ(run.frames[30].audio[2], -1);
    EXPECT_EQ(run.frames[31].audio[2], 0);
    int silent = 0, firstSilent = -1;
    for (int f = 32; f < 1232; ++f)
        if (run.frames[f].peak == 0) {
            ++silent;
            if (firstSilent < 0) firstSilent = f;
        }
    EXPECT_EQ(silent, 0) << "silent frames, the first at frame " << firstSilent;
    // The count reaches 1216 in frame 1217; 15 frames later the title.
    EXPECT_EQ(run.frames[1231].scene, 1);
    EXPECT_EQ(FirstFrameOf(run, 3), 1232);
    EXPECT_FALSE(guardAtLeave) << "the opening demo leaves without guarding the mouse";
    EXPECT_EQ(transition, 48);
    EXPECT_TRUE(run.log.empty()) << run.log.front();
}

TEST(TitleScenes, ASkipOfTheOpeningDemoWaits15FramesAndGuardsTheMouseFor30)
{
    AppHarness h("opdemo-skip");
    UseDemoData(h);
    StartAt(h, 1);
    std::vector<bool> guard;
    h.afterFrame = [&](CAppMain& app, int) { guard.push_back(app.GetMouse()->IsGuardTime()); };
    // Escape would end the game before the scene sees it; key 5, key 6 and
    // the buttons skip.
    for (const char* script : {"10 key 28 down", "10 key 45 down", "10 left down", "10 right down"}) {
        guard.clear();
        const SRun run = h.Run(script, 42);
        EXPECT_EQ(FirstFrameOf(run, 3), 25) << script;
        // Guarded from the skip on: 30 frames, 15 of them still left when
        // the title comes, and the title's clicks stay lost until then.
        ASSERT_GE(guard.size(), 42u);
        EXPECT_FALSE(guard[9]) << script;
        EXPECT_TRUE(guard[10] && guard[25] && guard[39]) << script;
        EXPECT_FALSE(guard[40]) << script;
    }
}

// ---------------------------------------------------------------- opening movie

TEST(TitleScenes, AnOpeningMovieThatCannotBeOpenedReachesTheTitleAfter31And15FramesAndLogsOnce)
{
    AppHarness h("opmovie-missing");
    UseDemoData(h, false);
    StartAt(h, 17);
    int transition = -2;
    h.afterFrame = [&](CAppMain& app, int frame) {
        if (frame == 45) transition = Transition(app);
    };
    const SRun run = h.Run("", 50);
    ASSERT_TRUE(run.setUp);
    EXPECT_EQ(run.frames[44].scene, 17);
    EXPECT_EQ(FirstFrameOf(run, 3), 45);
    EXPECT_EQ(transition, -1) << "without a transition";
    EXPECT_EQ(
        CountContaining(run.log, "CSceneOpMovieで、movie/dorvmovie_high.mpgの読み込みに失敗しました。:"), 1);
    // The player's own line of the failed open, and nothing more in the
    // frames that follow.
    EXPECT_EQ(CountContaining(run.log, "メディアファイルが開けない"), 1);
    EXPECT_EQ(CountContaining(run.log, "dorvmovie_high.mpg"), 2);
}

TEST(TitleScenes, TheOpeningMovieIsSkippedByKey5Or6OrAClick)
{
    AppHarness h("opmovie-skip");
    UseDemoData(h, false);
    StartAt(h, 17);
    for (const char* script : {"10 key 28 down", "10 key 45 down", "10 left down", "10 right down"}) {
        const SRun run = h.Run(script, 30);
        EXPECT_EQ(FirstFrameOf(run, 3), 25) << script;
    }
}

TEST(TitleScenes, TheOpeningMoviePlaysFromFrame30AtTheMusicVolume)
{
    AppHarness h("opmovie");
    UseDemoData(h);
    // Hundredths of a decibel: (v * 1000 - 10000) / 3, integer division;
    // full volume leaves the movie's own.
    struct SCase
    {
        int volumeOption, expected;
    };
    for (const SCase c : {SCase{0, -3333}, SCase{4, -2000}, SCase{9, -333}, SCase{10, 0}}) {
        StartAt(h, 17, [c](CAppMain& app) {
            SAudioOptions options = app.GetAudioManager()->GetOptions();
            options.nBGMVolume = c.volumeOption;
            app.GetAudioManager()->SetOptions(options);
        });
        std::vector<bool> playing;
        int volume = 1;
        h.afterFrame = [&](CAppMain& app, int) {
            auto* scene = dynamic_cast<CSceneOpMovie*>(app.GetSceneControl()->GetScene());
            playing.push_back(scene && scene->GetMovie().IsPlay());
            if (scene) volume = scene->GetMovie().GetVolume();
        };
        const SRun run = h.Run("", 32);
        ASSERT_EQ(playing.size(), 32u);
        // The count becomes 30 in the move of frame 29.
        EXPECT_FALSE(playing[28]);
        EXPECT_TRUE(playing[29]);
        EXPECT_EQ(volume, c.expected) << "option " << c.volumeOption;
        EXPECT_TRUE(run.log.empty()) << run.log.front();
    }
}

// ---------------------------------------------------------------- title

constexpr POINT kItemPos[4] = {{125, 386}, {275, 386}, {425, 386}, {425, 386}};
constexpr SIZE kItemSize = {130, 36}; // the demo's title items

// The zoom of the selected item for a pulse value: 1 + 0.2 * value / 255 in
// 16.16, as 0x3333 * ((value << 16) * 65536 / 0xFF0000) / 65536 + 0x10000.
int ZoomOf(int pulse)
{
    const std::int64_t ratio = (static_cast<std::int64_t>(pulse) << 32) / 0xFF0000;
    return static_cast<int>((0x3333 * ratio) >> 16) + 0x10000;
}

TEST(TitleScenes, TheTitleDrawsTheSelectedItemPulsingAboutItsCentreAndTheOthersHalfBlended)
{
    EXPECT_EQ(ZoomOf(0), 0x10000);
    EXPECT_EQ(ZoomOf(255), 0x10000 + 0x3333);
    AppHarness h("title-draw");
    UseDemoData(h);
    StartAt(h, 3);
    // The pulse steps 8 a move from 0 and wraps after 248: the draw of frame
    // k shows (8 k) mod 256.
    const std::map<int, int> pulse = {{2, 16}, {16, 128}, {31, 248}, {32, 0}, {33, 8}};
    std::map<int, int> differing;
    h.afterFrame = [&](CAppMain& app, int frame) {
        auto it = pulse.find(frame);
        if (it == pulse.end()) return;
        CFastPlane bg;
        LoadInto(bg, "data/images/title/title_bg.bmp");
        CSpriteBase* set = app.GetSpriteLoader()->GetSprite(0);
        ASSERT_NE(set, nullptr);
        SPicture expected([&](CFastPlane& p) {
            p.CopyBlt(&bg, 0, 0);
            CFastPlane* screen = g_screenPlane;
            g_screenPlane = &p;
            const int z = ZoomOf(it->second);
            const int w = kItemSize.cx, hgt = kItemSize.cy;
            for (int i : {0, 1, 3}) {
                CSprite item;
                item.SetSprite(set);
                item.SetMotion(i);
                if (i == 0)
                    DrawSprite(&item, kItemPos[i].x - ((w * z >> 16) - w) / 2,
                               kItemPos[i].y - ((hgt * z >> 16) - hgt) / 2, false, 255, 0, z, false, nullptr);
                else
                    DrawSprite(&item, kItemPos[i].x, kItemPos[i].y, false, 128, 0, 0x10000, false, nullptr);
            }
            g_screenPlane = screen;
        });
        // The band of the items, away from the cursor at (0, 0).
        differing[frame] = Differing(app, expected.plane, RECT{0, 300, 640, 480});
    };
    const SRun run = h.Run("", 34);
    ASSERT_TRUE(run.setUp);
    for (const auto& [frame, value] : pulse)
        EXPECT_EQ(DifferingAt(differing, frame), 0) << "frame " << frame << " pulse " << value;
    EXPECT_TRUE(run.log.empty()) << run.log.front();
}

// What the title's keys do: the selection before and after, whether the
// move sound plays, and where the cursor is put.
TEST(TitleScenes, TheCursorKeysSkipTheGalleryAndPutTheCursorOnTheSelectedItem)
{
    struct SCase
    {
        int before;
        int key;
        int after;
        bool sound;
    };
    const SCase cases[] = {
        {0, kRight, 1, true}, {1, kRight, 3, true}, {3, kRight, 3, false}, {2, kRight, 3, true},
        {3, kLeft, 1, true},  {1, kLeft, 0, true},  {0, kLeft, 0, false},  {2, kLeft, 1, true},
    };
    AppHarness h("title-keys");
    UseDemoData(h);
    for (const SCase& c : cases) {
        StartAt(h, 3, [&](CAppMain& app) { app.GetSceneMemory().titleSelected = c.before; });
        int selected = -1;
        h.afterFrame = [&](CAppMain& app, int frame) {
            if (frame == 5) selected = app.GetSceneMemory().titleSelected;
        };
        h.cursor.warps.clear();
        const SRun run = h.Run("5 key " + std::to_string(c.key) + " down", 7);
        const std::string what = std::to_string(c.before) + " key " + std::to_string(c.key);
        EXPECT_EQ(selected, c.after) << what;
        EXPECT_EQ(run.frames[5].audio[3], c.sound ? 0 : -1) << what;
        ASSERT_FALSE(h.cursor.warps.empty()) << what;
        const POINT centre = {kItemPos[c.after].x + kItemSize.cx / 2, kItemPos[c.after].y + kItemSize.cy / 2};
        EXPECT_EQ(h.cursor.warps.back().x, centre.x) << what;
        EXPECT_EQ(h.cursor.warps.back().y, centre.y) << what;
        EXPECT_EQ(run.frames[6].scene, 3) << what;
    }
}

TEST(TitleScenes, TheMouseSelectsAnItemStrictlyInsideItAndTheGalleryPlaceSelectsQuit)
{
    struct SCase
    {
        int x, y;
        int selected; // -1: the selection stays 0
    };
    const SCase cases[] = {
        {126, 387, 0}, {254, 421, 0}, {125, 400, -1}, {255, 400, -1}, {200, 386, -1}, {200, 422, -1},
        {276, 387, 1}, {404, 421, 1}, {426, 400, 3},  {554, 420, 3},  {555, 400, -1}, {265, 400, -1},
    };
    AppHarness h("title-hover");
    UseDemoData(h);
    for (const SCase& c : cases) {
        StartAt(h, 3, [](CAppMain& app) { app.GetSceneMemory().titleSelected = 0; });
        int selected = -1;
        h.afterFrame = [&](CAppMain& app, int frame) {
            if (frame == 5) selected = app.GetSceneMemory().titleSelected;
        };
        const SRun run = h.Run("5 mouse " + std::to_string(c.x) + " " + std::to_string(c.y), 6);
        const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(selected, c.selected == -1 ? 0 : c.selected) << at;
        // The move sound only where the selection changes.
        EXPECT_EQ(run.frames[5].audio[3], c.selected > 0 ? 0 : -1) << at;
    }
}

TEST(TitleScenes, NewGameAndLoadLeaveWithTransition21AndQuitEndsTheGame60FramesLater)
{
    AppHarness h("title-decide");
    UseDemoData(h);
    // A click on the item; the scene it leads to, and the story number then.
    struct SCase
    {
        int x, y;
        int scene;
    };
    for (const SCase c : {SCase{190, 400, 14}, SCase{340, 400, 15}}) {
        StartAt(h, 3, [](CAppMain& app) { app.GetSaveData()->highestStory = 4; });
        int story = -1, transition = -1;
        h.afterFrame = [&](CAppMain& app, int frame) {
            if (frame != 6) return;
            story = app.m_nStoryNo;
            transition = Transition(app);
        };
        const std::string script =
            "5 mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n6 left down";
        const SRun run = h.Run(script, 8);
        EXPECT_EQ(FirstFrameOf(run, c.scene), 6) << c.scene;
        EXPECT_EQ(run.frames[6].audio[3], 1) << c.scene;
        EXPECT_EQ(transition, 21) << c.scene;
        // New game takes the highest story reached; load leaves the title's 1.
        EXPECT_EQ(story, c.scene == 14 ? 4 : 1);
    }

    // Quit: no sound, the title goes on for 60 frames (2 x 30), then the end.
    StartAt(h, 3);
    h.afterFrame = nullptr;
    const SRun run = h.Run("5 mouse 500 400\n6 left down", 200);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.framesRun, 6 + 60 + 1);
    EXPECT_EQ(run.frames[66 - 1].scene, 3);
    EXPECT_EQ(run.frames[6].audio[3], 0) << "only the hover's sound";
    EXPECT_NE(run.frames[30].picture, run.frames[31].picture) << "the title keeps pulsing";
    EXPECT_TRUE(run.log.empty()) << run.log.front();
}

TEST(TitleScenes, Key5DecidesTheSelectedItemAfterTheMouseGuard)
{
    AppHarness h("title-key5");
    UseDemoData(h);
    StartAt(h, 3, [](CAppMain& app) { app.GetSceneMemory().titleSelected = 1; });
    EXPECT_EQ(FirstFrameOf(h.Run("5 key 28 down", 8), 15), 5);
    // In frame 0 the mouse is still guarded: the key is lost.
    EXPECT_EQ(FirstFrameOf(h.Run("0 key 28 down", 8), 15), -1);
}

TEST(TitleScenes, TheDebugGridStartsThePartsThatHaveAScenarioAndTheEndingDemo)
{
    struct SCase
    {
        int x, y;
        int scene; // 3: stays on the title
        int chapter, part, story;
    };
    const SCase cases[] = {
        {171, 121, 5, 0, 0, 1},                           // chapter 0 part 0: the trial
        {170 + 4 * 60 + 1, 120 + 2 * 40 + 1, 2, 4, 1, 5}, // column 4, row 2: the ending demo with part 1
        {469, 359, 3, 4, 5, 5},                           // the last cell: no file
        {231, 121, 3, 1, 0, 2},                           // chapter 1 part 0: no file
        {170, 200, 3, 0, 9, 1},                           // on the grid's edge: nothing
        {300, 360, 3, 0, 9, 1},
    };
    AppHarness h("title-debug");
    UseDemoData(h);
    for (const SCase& c : cases) {
        StartAt(h, 3, [](CAppMain& app) {
            app.m_byDebugFlag = 1;
            app.m_nPart = 9;
            app.m_nLine = 7;
            app.m_FLAG[3] = 1;
        });
        int chapter = -1, part = -1, story = -1, line = -1, flag = -1, bgm = -2, transition = -2;
        h.afterFrame = [&](CAppMain& app, int frame) {
            if (frame == 4) bgm = app.GetAudioManager()->GetCurrentBGM();
            if (frame != 6) return;
            transition = Transition(app);
            chapter = app.m_nChapter;
            part = app.m_nPart;
            story = app.m_nStoryNo;
            line = app.m_nLine;
            flag = app.m_FLAG[3];
        };
        const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
        const SRun run =
            h.Run("5 mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n6 left down", 8);
        const bool inside = c.x > 170 && c.x < 470 && c.y > 120 && c.y < 360;
        EXPECT_EQ(run.frames[6].scene, c.scene) << at;
        EXPECT_EQ(chapter, c.chapter) << at;
        EXPECT_EQ(part, c.part) << at;
        EXPECT_EQ(story, c.story) << at;
        EXPECT_EQ(line, inside ? 0 : 7) << at;
        EXPECT_EQ(flag, inside ? 0 : 1) << "the game state is cleared by a click on the grid, at " << at;
        EXPECT_EQ(run.frames[6].audio[3], c.scene != 3 ? 1 : -1) << at;
        EXPECT_EQ(transition, c.scene != 3 ? 21 : -1) << at;
        EXPECT_EQ(bgm, 0) << "the title's music";
    }
}

TEST(TitleScenes, TheMenusLoadRequestRestoresTheSavedGameAndStartsTheAdventure)
{
    AppHarness h("title-load");
    UseDemoData(h);
    h.makeApp = [] { return std::make_unique<apptest::CAppWithStayingScenes>(); };
    StartAt(h, 3, [](CAppMain& app) {
        app.GetSaveData()->Story = 2;
        app.GetSaveData()->Scenario = 3;
        app.GetSaveData()->Line = 120;
    });
    int chapter = -1, part = -1, line = -1, request = -1, transition = -1;
    h.afterFrame = [&](CAppMain& app, int frame) {
        if (frame == 4) app.RequestLoad();
        if (frame == 5) {
            transition = Transition(app);
            chapter = app.m_nChapter;
            part = app.m_nPart;
            line = app.m_nLine;
            request = app.m_byLoadRequest;
        }
    };
    const SRun run = h.Run("", 7);
    EXPECT_EQ(FirstFrameOf(run, 5), 5);
    EXPECT_EQ(run.frames[5].audio[3], 1);
    EXPECT_EQ(chapter, 2);
    EXPECT_EQ(part, 3);
    EXPECT_EQ(line, 120);
    EXPECT_EQ(request, 0);
    EXPECT_EQ(transition, 21);
}

TEST(TitleScenes, TheSelectedItemOutlivesTheTitle)
{
    AppHarness h("title-memory");
    UseDemoData(h);
    StartAt(h, 3);
    int selected = -1;
    h.afterFrame = [&](CAppMain& app, int frame) {
        // A fresh title in frame 8.
        if (frame == 7) app.GetSceneControl()->JumpScene(3);
        if (frame == 10) selected = app.GetSceneMemory().titleSelected;
    };
    h.Run("5 key 205 down\n6 key 205 up\n7 key 205 down", 11);
    EXPECT_EQ(selected, 3);
}

TEST(TitleScenes, WithoutItsPictureAndSpritesTheTitleRunsAndLogs)
{
    AppHarness h("title-missing");
    h.PutPointer();
    StartAt(h, 3);
    const SRun run = h.Run("5 mouse 190 400\n6 left down\n10 key 205 down", 12);
    ASSERT_TRUE(run.setUp);
    EXPECT_EQ(run.frames.back().scene, 3) << "no item to click";
    EXPECT_EQ(CountContaining(run.log, "CSceneTitle::OnInitでSPRITE_TITLEMENUのロードに失敗"), 1);
    EXPECT_EQ(CountContaining(run.debugLines,
                              "CSceneTitleで、data/images/title/title_bg.bmpの読み込みに失敗しました。:"),
              1);
}

// ---------------------------------------------------------------- the whole start

TEST(TitleScenes, TheGameRunsFromTheLogoThroughTheOpeningDemoToTheTitleAndANewGame)
{
    AppHarness h("start");
    UseDemoData(h);
    const SRun run = h.Run("1400 key 28 down", 1402);
    ASSERT_TRUE(run.setUp);
    const int demo = FirstFrameOf(run, 1), title = FirstFrameOf(run, 3), select = FirstFrameOf(run, 14);
    EXPECT_EQ(demo, 111);
    // The opening demo stands still while the mouse guard of the logo's
    // change runs out and while the transition plays; it leaves 1216 counted
    // frames and 15 more after that.
    EXPECT_GT(title, demo + 1216 + 15);
    EXPECT_LT(title, demo + 1216 + 15 + 40);
    EXPECT_EQ(select, 1400);
    EXPECT_TRUE(run.log.empty()) << run.log.front();
    EXPECT_EQ(run.frames[title + 20].audio[0], 0) << "the title's music";
}

} // namespace
