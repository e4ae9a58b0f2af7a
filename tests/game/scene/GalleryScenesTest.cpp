// The gallery menu, the picture gallery, the image view and the music
// gallery on the demo data, run through the run harness.
#include "DemoSceneRun.h"

#include "game/scene/CSceneGalleryBGM.h"
#include "game/scene/CSceneGalleryCG.h"
#include "game/scene/CSceneGallerySelect.h"
#include "game/scene/CSceneImageView.h"
#include "file/CLoadCacheListener.h"
#include "game/save/CSaveData.h"
#include "game/save/CSaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace scenerun;
using apptest::SRun;

// Scene numbers as JumpScene and GetSceneNo use them; kTitle is the scene DemoSceneRun pushes as
// the caller when a scene is run as called.
constexpr int kGalleryMenu = 9, kPictures = 10, kMusic = 11, kView = 12, kTitle = 3;

// The cell's top-left corner: rows of five from (100, 96), 94 across, 76 down.
POINT CellPos(int cell)
{
    // Five cells per row, so cell 7 lies in row 1, column 2, at (100 + 188, 96 + 76) = (288, 172).
    return POINT{100 + 94 * (cell % 5), 96 + 76 * (cell / 5)};
}

// Worked through for 128: FixedDiv(128 << 16, 0xFF0000) is 128/255 in 16.16, 0x8080; FixedMul with
// 0x1999 gives 0xCD9; adding 1.0 (0x10000) gives 0x10CD9. A pulse of 0 leaves the zoom at exactly
// 1, and 255 adds the whole tenth, 0x1999.
TEST(GallerySelect, SelectedItemZoomsByATenthOfThePulse)
{
    // 1 + 0.1 x value / 255 in 16.16: FixedMul(0x1999, FixedDiv(value << 16, 0xFF0000)) + 0x10000.
    const struct
    {
        int pulse, zoom;
    } cases[] = {{0, 0x10000}, {8, 0x100CD}, {128, 0x10CD9}, {248, 0x118E5}, {255, 0x11999}};
    for (const auto& c : cases)
        EXPECT_EQ(CSceneGallerySelect::PulseZoom(c.pulse), c.zoom) << c.pulse;
}

TEST(GallerySelect, ItemsKeysHoverMusicAndTheCalledGalleries)
{
    DemoSceneRun run("gallery-menu", kGalleryMenu, true);
    COLORREF item = 0, itemOnScreen = 1, besideItem = 0, besideOnScreen = 1;
    // Frame 1 is the first drawn frame. Item 1's picture is read 20 pixels into the second
    // 120-pixel band of the item sheet, and the menu picture is read one pixel left of the item's
    // left edge at x = 144. The closing EXPECT_NE makes sure these two comparisons can tell the
    // item from the background.
    run.checks[1] = [&](CAppMain& app) {
        // Item 1 (not selected, zoom 1) at (144, 256): its fill 20 pixels in,
        // the menu's picture just left of it.
        item = DemoSceneRun::PicturePixel("data/images/gallery/gallery_items.bmp", 20, 120 + 20);
        itemOnScreen = DemoSceneRun::ScreenPixel(app, 144 + 20, 256 + 20);
        besideItem = DemoSceneRun::PicturePixel("data/images/gallery/gallery_menu.bmp", 143, 276);
        besideOnScreen = DemoSceneRun::ScreenPixel(app, 143, 276);
        EXPECT_EQ(app.GetSceneMemory().galleryItemSize[1].cx, 352);
        EXPECT_EQ(app.GetSceneMemory().galleryItemSize[1].cy, 120);
    };
    std::vector<int> selected(60, -1);
    std::vector<POINT> cursor(60);
    for (int f = 0; f < 60; ++f)
        run.checks[f] = [&, f, first = run.checks[f]](CAppMain& app) {
            if (first) first(app);
            selected[f] = app.GetSceneMemory().gallerySelected;
            cursor[f] = CursorOf(app);
        };
    // Down, up (keys); hover onto each item; decide the music gallery; back;
    // the selection survives the visit.
    const std::string script = Press(3, kDown) + Press(5, kUp) + "7 mouse 150 100\n" + "8 mouse 150 300\n" +
                               Press(10, kEnter) + "20 mouse 5 470\n" + Press(40, kX);
    // Every frame records the selection and the cursor, so the vectors are indexed by frame. Audio
    // slot 3 reads 0 on a move, 1 on deciding and 2 on going back. Slot 0 holds the music entry
    // started on entering.
    const SRun r = run.Run(script, 60);
    ASSERT_EQ(r.framesRun, 60);
    EXPECT_EQ(r.frames[0].scene, kGalleryMenu);
    EXPECT_EQ(r.frames[0].audio[0], 9);
    EXPECT_EQ(itemOnScreen, item);
    EXPECT_EQ(besideOnScreen, besideItem);
    EXPECT_NE(item, besideItem);

    EXPECT_EQ(selected[3], 1);
    EXPECT_EQ(r.frames[3].audio[3], 0);
    // A key moves the cursor to the new item's centre in the next frame: item 1 is 352 by 120 at
    // (144, 256), so (320, 316).
    EXPECT_EQ(cursor[4].x, 144 + 176); // the item's centre
    EXPECT_EQ(cursor[4].y, 256 + 60);
    EXPECT_EQ(selected[5], 0);
    // Item 0's top edge is at y = 80, so its centre row is 140.
    EXPECT_EQ(cursor[6].y, 80 + 60);
    // Hovering at (150, 100) lies inside item 0, and hovering at (150, 300) lies inside item 1 a
    // frame later.
    EXPECT_EQ(selected[7], 0);
    EXPECT_EQ(selected[8], 1);
    EXPECT_EQ(r.frames[10].scene, kMusic);
    EXPECT_EQ(r.frames[10].audio[3], 1);
    EXPECT_EQ(r.frames[40].scene, kGalleryMenu);
    // The cursor left parked at (5, 470) over no item leaves the selection alone. Back from the
    // music gallery at frame 40 finds item 1 still selected.
    EXPECT_EQ(selected[41], 1);
    ExpectNoSceneLog(r);
}

TEST(GallerySelect, BackReturnsToTheCaller)
{
    DemoSceneRun run("gallery-menu-back", kGalleryMenu, true);
    int effect = 0;
    // Read in the frame of the right click, while the change back to the caller is under way.
    run.checks[2] = [&](CAppMain& app) { effect = app.GetTransiter()->GetEffect(); };
    const SRun r = run.Run(Click(2, 20, 20, "right"), 4);
    EXPECT_EQ(r.frames[2].scene, kTitle);
    EXPECT_EQ(r.frames[2].audio[3], 2);
    EXPECT_EQ(effect, 19);
}

TEST(MenuScenes, TheBackToTitleRequestClearsItAndLeavesWithTransition25)
{
    // Scenes 14 and 15 are entered uncalled, with no title pushed below them, and they still reach
    // the title.
    for (int scene : {kGalleryMenu, kPictures, kMusic, 14, 15}) {
        SCOPED_TRACE(scene);
        DemoSceneRun run("title-request-" + std::to_string(scene), scene, scene != 14 && scene != 15);
        run.checks[2] = [](CAppMain& app) { app.RequestTitle(); };
        int effect = 0;
        // Starts non-zero so that an untouched value fails unless the check at frame 3 ran and saw
        // the flag cleared.
        unsigned char request = 1;
        run.checks[3] = [&](CAppMain& app) {
            effect = app.GetTransiter()->GetEffect();
            request = app.m_byTitleRequest;
        };
        const SRun r = run.Run("", 4);
        ASSERT_EQ(r.framesRun, 4);
        EXPECT_EQ(r.frames[2].scene, scene);
        EXPECT_EQ(r.frames[3].scene, kTitle);
        EXPECT_EQ(effect, 25);
        EXPECT_EQ(request, 0);
    }
}

TEST(GalleryCG, KeysMoveOneStepInsideTheGrid)
{
    const struct
    {
        int from, key, to;
    } cases[] = {
        {3, kUp, 3},   {7, kUp, 2},      {14, kDown, 14}, {13, kDown, 18}, {0, kLeft, 0},
        {5, kLeft, 4}, {18, kRight, 18}, {4, kRight, 5},  {2, kDown, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        DemoSceneRun run("cg-keys", kPictures, true);
        // Set before the scene is entered, so the gallery starts on the case's cell. The reference
        // capture is safe because run lives only within this iteration.
        run.prepare = [&](CAppMain& app) { app.GetSceneMemory().cgSelected = c.from; };
        int selected = -1;
        POINT cursor{};
        run.checks[2] = [&](CAppMain& app) { selected = app.GetSceneMemory().cgSelected; };
        run.checks[3] = [&](CAppMain& app) { cursor = CursorOf(app); };
        const SRun r = run.Run(Press(2, c.key), 4);
        EXPECT_EQ(selected, c.to);
        // On a move the cursor goes to the cell's centre, (40, 30) into the 80 by 60 cell.
        if (c.to != c.from) {
            EXPECT_EQ(r.frames[2].audio[3], 0);
            EXPECT_EQ(cursor.x, CellPos(c.to).x + 40);
            EXPECT_EQ(cursor.y, CellPos(c.to).y + 30);
        } else {
            EXPECT_EQ(r.frames[2].audio[3], -1) << "no sound when the key does nothing";
        }
    }
}

TEST(GalleryCG, CellsShowTheirThumbnailsAndLockedCellsThumbnail38)
{
    DemoSceneRun run("cg-cells", kPictures, true);
    run.prepare = [](CAppMain& app) {
        // Mark 125 opens cell 0 and mark 132 opens cell 5.
        app.m_abyCG[125] = 1; // cell 0
        app.m_abyCG[132] = 1; // cell 5
        app.GetSceneMemory().cgSelected = 5;
    };
    run.checks[1] = [](CAppMain& app) {
        const auto sample = [](const char* name, int x, int y) {
            return DemoSceneRun::PicturePixel(std::string("data/images/sample/") + name + ".bmp", x, y);
        };
        const auto screen = [&](int x, int y) { return DemoSceneRun::ScreenPixel(app, x, y); };
        // Cell 0, unlocked and not selected: thumbnail 1 (the plain look).
        const POINT c0 = CellPos(0);
        EXPECT_EQ(screen(c0.x + 40, c0.y + 30), sample("sam_cg01", 40, 30));
        // Cell 5, selected: thumbnail 10, two pixels lower right.
        const POINT c5 = CellPos(5);
        // The selected cell draws its thumbnail offset by (2, 2), so the thumbnail's (0, 0) lands
        // at the cell corner plus 2.
        EXPECT_EQ(screen(c5.x + 2, c5.y + 2), sample("sam_cg10", 0, 0));
        EXPECT_EQ(screen(c5.x + 42, c5.y + 32), sample("sam_cg10", 40, 30));
        // Locked cells, corners and the gallery's picture around them.
        for (int cell : {1, 7, 14, 18}) {
            SCOPED_TRACE(cell);
            const POINT p = CellPos(cell);
            EXPECT_EQ(screen(p.x, p.y), sample("sam_locked", 0, 0));
            EXPECT_EQ(screen(p.x + 40, p.y + 30), sample("sam_locked", 40, 30));
            EXPECT_EQ(screen(p.x + 79, p.y + 59), sample("sam_locked", 79, 59));
            // (80, 60) is just past the 80 by 60 locked thumbnail, where the gallery's own picture
            // shows through.
            EXPECT_EQ(screen(p.x + 80, p.y + 60),
                      DemoSceneRun::PicturePixel("data/images/gallery/gallery_cg.bmp", p.x + 80, p.y + 60));
        }
        // These two inequalities prove that the pixels compared above tell the locked look from an
        // open one, and thumbnail 10 from 11.
        EXPECT_NE(sample("sam_locked", 40, 30), sample("sam_cg01", 40, 30));
        EXPECT_NE(sample("sam_cg10", 40, 30), sample("sam_cg11", 40, 30));
        DemoSceneRun::Snapshot(app, "gallery-cg");
    };
    const SRun r = run.Run("", 2);
    ExpectNoSceneLog(r);
}

TEST(GalleryCG, ACellOfTwoPicturesShowsBothInTheViewThenReturnsToItsCell)
{
    DemoSceneRun run("cg-view", kPictures, true);
    run.prepare = [](CAppMain& app) {
        app.m_abyCG[125] = 1;
        app.GetSceneMemory().cgSelected = 0;
    };
    const auto picture = [](int mark) {
        return DemoSceneRun::PicturePixel("data/images/cg/cg_" + std::to_string(mark) + ".bmp", 100, 100);
    };
    struct SSeen
    {
        int picture = -1, left = -1, effect = -1;
        // pixel and expected start unequal, so a frame whose check never ran cannot pass by
        // accident.
        COLORREF pixel = 0, expected = 1;
    };
    std::map<int, SSeen> seen;
    for (int f : {2, 24, 25, 45, 52, 53}) {
        run.checks[f] = [&, f](CAppMain& app) {
            SSeen s{app.m_nGalleryPicture, app.m_nGalleryLeft, app.GetTransiter()->GetEffect()};
            s.pixel = DemoSceneRun::ScreenPixel(app, 100, 100);
            // The view's picture number is kept at 125 or above, so the file name built always
            // names one of cell 0's two pictures.
            s.expected = picture(std::max(app.m_nGalleryPicture, 125));
            seen[f] = s;
        };
    }
    // Decide opens the view; a left click shows the second picture; another
    // does nothing; a right click returns to the picture gallery.
    const std::string script =
        Press(2, kEnter) + Click(25, 300, 300) + Click(48, 300, 300) + Click(52, 300, 300, "right");
    // Each click sits three frames apart from the next, so every click is a separate press. The
    // frame numbers below are read after each press and after the picture has had time to be
    // drawn.
    const SRun r = run.Run(script, 60);
    ASSERT_EQ(r.framesRun, 60);
    EXPECT_EQ(r.frames[2].scene, kView);
    EXPECT_EQ(seen[2].picture, 125);
    EXPECT_EQ(seen[2].left, 1);
    EXPECT_EQ(seen[2].effect, 21);
    EXPECT_EQ(r.frames[2].audio[3], 1);
    EXPECT_EQ(seen[24].pixel, seen[24].expected);
    EXPECT_EQ(r.frames[25].scene, kView);
    EXPECT_EQ(seen[25].picture, 126);
    EXPECT_EQ(seen[25].left, 0);
    EXPECT_EQ(seen[45].pixel, seen[45].expected);
    // Without this the two pixel checks could pass on either picture.
    EXPECT_NE(seen[24].expected, seen[45].expected) << "the two pictures differ there";
    EXPECT_EQ(r.frames[50].scene, kView);
    EXPECT_EQ(seen[52].picture, 126) << "a click with no picture left does nothing";
    EXPECT_EQ(r.frames[52].scene, kPictures);
    EXPECT_EQ(r.frames[52].audio[3], 2);
    EXPECT_EQ(seen[53].effect, 21);
    ExpectNoSceneLog(r);
}

TEST(GalleryCG, WithNoMarkDecidingDoesNothingAndBackReturns)
{
    DemoSceneRun run("cg-locked", kPictures, true);
    // No mark is set, so the decide key and the left click on the grid do nothing and make no
    // sound. X leaves for the pushed title.
    const SRun r = run.Run(Press(2, kEnter) + Click(4, 200, 200) + Press(6, kX), 8);
    EXPECT_EQ(r.frames[5].scene, kPictures);
    EXPECT_EQ(r.frames[5].audio[3], -1);
    EXPECT_EQ(r.frames[6].scene, kTitle);
}

// Writes down every entry the background loader is asked for.
class RequestedEntries : public CLoadCacheListener
{
  public:
    // Holds a reference, so the vector must outlive the listener. The test's vector lives across
    // the whole Run.
    explicit RequestedEntries(std::vector<int>& entries) : m_entries(entries) {}
    // Records the entry number that the loader passes through the pointer.
    void OnLoad(int* index) override { m_entries.push_back(*index); }

  private:
    std::vector<int>& m_entries;
};

// A cell is open when its mark is set, whether its picture loads or not:
// entering the gallery loads no picture; the image view of a picture that
// is missing draws nothing, logs it once and still returns.
TEST(GalleryCG, ACellWhosePictureIsMissingOpensAnEmptyView)
{
    DemoSceneRun run("cg-missing", kPictures, true);
    // A background list that ends before the gallery's pictures.
    run.harness.WriteFile("short_bg.txt", "data/images/bg/bg_black.bmp\r\n");
    std::vector<int> requested;
    run.prepare = [&](CAppMain& app) {
        app.GetBGLoader()->LoadListFile("short_bg.txt");
        app.GetBGLoader()->SetListener(smart_ptr<CLoadCacheListener>(new RequestedEntries(requested)));
        app.m_abyCG[125] = 1;
        app.GetSceneMemory().cgSelected = 0;
    };
    COLORREF shown = 0, thumbnail = 1;
    // Starts non-empty, so an empty value proves the frame 1 check copied the recorded requests.
    std::vector<int> requestedInGallery{-1};
    run.checks[1] = [&](CAppMain& app) {
        shown = DemoSceneRun::ScreenPixel(app, CellPos(0).x + 42, CellPos(0).y + 32);
        thumbnail = DemoSceneRun::PicturePixel("data/images/sample/sam_cg00.bmp", 40, 30);
        requestedInGallery = requested;
    };
    // A non-null start value, so reading nullptr proves the check ran inside the image view.
    CPlaneBase* viewed = reinterpret_cast<CPlaneBase*>(1);
    run.checks[30] = [&](CAppMain& app) {
        if (auto* view = DemoSceneRun::SceneOf<CSceneImageView>(app)) viewed = view->GetPicture();
    };
    const SRun r = run.Run(Press(2, kEnter) + Click(40, 300, 300, "right"), 60);
    EXPECT_EQ(shown, thumbnail) << "cell 0 selected shows thumbnail 0";
    EXPECT_TRUE(requestedInGallery.empty()) << "no picture is loaded on entering the gallery";
    EXPECT_EQ(r.frames[2].scene, kView);
    EXPECT_EQ(r.frames[30].scene, kView);
    EXPECT_EQ(viewed, nullptr);
    EXPECT_EQ(r.frames[40].scene, kPictures) << "the empty view returns as usual";
    // The failed load is logged once, not on every frame. The second check confirms that nothing
    // else was logged.
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "CSceneImageView::OnInitで背景125の絵の読み込みに失敗"),
              1);
    EXPECT_EQ(r.log.size(), 1u);
}

// Debug mode called from the title, yes; the title's debug grid plays the
// ending demo to its end (its script marks picture 167, cell 11), which leads
// to the end credits, skipped by a click (mark 199, cell 18). The picture
// gallery then opens those two cells and no other, and the save file written
// at the end holds both marks.
TEST(GalleryCG, TheEndingAndTheCreditsFromTheDebugGridUnlockTheirCells)
{
    constexpr int kDebugMode = 6, kEnding = 2, kCredits = 16, kAdventure = 5;
    DemoSceneRun run("cg-from-ending", kDebugMode, true);
    int credits = -1, adventure = -1;
    std::vector<int> scenes;
    std::vector<int> thumbnails;
    COLORREF cell11 = 0, cell11Sample = 1, cell18 = 0, cell18Sample = 1;
    // This replaces the constructor's frame hook, so the checks map is unused here. The hook
    // instead tracks each scene change and drives the run by frame counts.
    run.harness.afterFrame = [&](CAppMain& app, int frame) {
        const int scene = app.GetSceneControl()->GetSceneNo();
        if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
        if (scene == kCredits && credits < 0) credits = frame;
        // Sixty frames into the credits, a click at the screen centre is queued: the button goes
        // down next frame and up the frame after.
        if (credits >= 0 && frame == credits + 60) {
            run.harness.Play(frame + 1, "mouse 320 240");
            run.harness.Play(frame + 1, "left down");
        }
        if (credits >= 0 && frame == credits + 61) run.harness.Play(frame + 1, "left up");
        if (scene == kAdventure && adventure < 0) adventure = frame;
        // Once the change to the adventure has settled, into the gallery.
        if (adventure >= 0 && frame == adventure + 30) {
            app.GetSceneMemory().cgSelected = 0;
            // Thirty frames after the adventure scene starts, the test jumps straight into the
            // picture gallery with cell 0 selected.
            app.GetSceneControl()->JumpScene(kPictures);
        }
        if (adventure >= 0 && frame == adventure + 40) {
            auto* gallery = DemoSceneRun::SceneOf<CSceneGalleryCG>(app);
            // ASSERT_NE returns only from this lambda, so a missing gallery leaves the thumbnails
            // empty and the comparison below fails.
            ASSERT_NE(gallery, nullptr);
            for (int cell = 0; cell < CSceneGalleryCG::kCells; ++cell)
                thumbnails.push_back(gallery->ThumbnailOf(cell));
            // Not selected: the plain look, thumbnail entry t + 1.
            cell11 = DemoSceneRun::ScreenPixel(app, CellPos(11).x + 40, CellPos(11).y + 30);
            cell11Sample = DemoSceneRun::PicturePixel("data/images/sample/sam_cg23.bmp", 40, 30);
            cell18 = DemoSceneRun::ScreenPixel(app, CellPos(18).x + 40, CellPos(18).y + 30);
            cell18Sample = DemoSceneRun::PicturePixel("data/images/sample/sam_cg37.bmp", 40, 30);
            DemoSceneRun::Snapshot(app, "gallery-cg-from-ending");
            app.GetSceneControl()->ExitScene();
        }
    };
    // The first click comes once debug mode is up, and the second in the title's debug grid. The
    // 4000-frame budget covers the whole ending demo.
    const SRun r = run.Run(Click(20, 512, 372) + Click(100, 440, 220), 4000);
    ASSERT_GT(adventure, 0) << "the credits never led on";
    // Scene changes are recorded without repeats, so this is the exact path through the scenes.
    EXPECT_EQ(scenes, (std::vector<int>{kDebugMode, kTitle, kEnding, kCredits, kAdventure, kPictures}));
    std::vector<int> expected(CSceneGalleryCG::kCells, CSceneGalleryCG::kLockedThumbnail);
    expected[11] = 23;
    expected[18] = 37;
    EXPECT_EQ(thumbnails, expected);
    EXPECT_EQ(cell11, cell11Sample);
    EXPECT_EQ(cell18, cell18Sample);
    ExpectNoSceneLog(r);

    CSaveData saved;
    std::string reason;
    ASSERT_TRUE(CSaveFile::Parse(r.saveFile, saved, &reason)) << reason;
    // The save keeps 200 marks. Only the ending's 167 and the credits' 199 may be set.
    ASSERT_EQ(saved.CG.size(), 200u);
    for (int mark = 0; mark < 200; ++mark)
        EXPECT_EQ(saved.CG[static_cast<std::size_t>(mark)], mark == 167 || mark == 199 ? 1 : 0) << mark;
}

TEST(GalleryBGM, RowsPlayTheirMusicFromTheTable)
{
    DemoSceneRun run("music-rows", kMusic, true);
    std::vector<int> selected(40, -1);
    for (int f = 0; f < 40; ++f)
        run.checks[f] = [&, f](CAppMain& app) {
            if (auto* scene = DemoSceneRun::SceneOf<CSceneGalleryBGM>(app))
                selected[f] = scene->GetSelected();
        };
    std::string script;
    for (int i = 0; i < 5; ++i)
        script += Press(2 + 2 * i, kDown);
    script += Press(12, kEnter); // row 5
    script += Press(14, kUp);    // row 4
    // The selection wraps: up from row 0 gives row 9, and down from row 9 (frame 28) gives row 0.
    for (int i = 0; i < 5; ++i)
        script += Press(16 + 2 * i, kUp);           // 3, 2, 1, 0, then 9
    // A left click away from every row still decides the selected row.
    script += Click(26, 20, 20);                    // outside every row: row 9 plays
    script += Press(28, kDown) + Press(30, kEnter); // row 0
    const SRun r = run.Run(script, 32);
    ASSERT_EQ(r.framesRun, 32);
    EXPECT_EQ(selected[11], 5);
    // Rows map to music entries through the scene's table, not by row number: row 5 plays 10, row
    // 9 plays 8 and row 0 plays 0.
    EXPECT_EQ(r.frames[12].audio[0], 10);
    EXPECT_EQ(selected[24], 9);
    EXPECT_EQ(r.frames[26].audio[0], 8);
    EXPECT_EQ(selected[28], 0);
    EXPECT_EQ(r.frames[30].audio[0], 0);
    ExpectNoSceneLog(r);
}

TEST(GalleryBGM, TheSelectedRowIsItsAlphaFrameOverTheBackground)
{
    DemoSceneRun run("music-alpha", kMusic, true);
    run.checks[1] = [](CAppMain& app) {
        // x = 560 lies right of every title: only the selected frame's band is there.
        const auto bg = [](int y) {
            return DemoSceneRun::PicturePixel("data/images/gallery/gallery_music.bmp", 560, y);
        };
        EXPECT_NE(DemoSceneRun::ScreenPixel(app, 560, 100), bg(100)) << "row 0 (selected) shows its band";
        // The selected band differs from both the background and this solid colour, so it is drawn
        // blended, not copied.
        EXPECT_NE(DemoSceneRun::ScreenPixel(app, 560, 100), RGB(0xF8, 0xD0, 0x40)) << "blended, not copied";
        // Row 1 is not selected, so its frame adds nothing at x = 560.
        EXPECT_EQ(DemoSceneRun::ScreenPixel(app, 560, 130), bg(130)) << "row 1's frame is clear there";
        DemoSceneRun::Snapshot(app, "gallery-music");
    };
    const SRun r = run.Run("", 2);
    ExpectNoSceneLog(r);
}

} // namespace
