/*
 * Runs the title menu. OnInit resets the story progress in CAppMain, loads the sounds, the
 * pictures and the four item sprites, stores the item sizes in the scene memory and starts the
 * title BGM. OnDraw draws the three shown items, with the selected one zoomed by the pulse. OnMove
 * handles the quit countdown, the debug grid, selection by key and mouse, deciding and any pending
 * load request. Selected() ties the selection to the owner's scene memory and repairs bad values.
 * The draw code, the hover test and PointAtSelected all read the sizes OnInit stored.
 */
#include "game/scene/CSceneTitle.h"

#include "app/CDebugWindow.h"
#include "draw/CFastPlane.h"
#include "game/app/CAppMain.h"
#include "game/object/FixedPoint.h"
#include "game/scene/ISceneOwner.h"
#include "game/scene/SSceneMemory.h"
#include "game/scene/ScenarioFileTable.h"
#include "game/scene/SceneInput.h"
#include "log/CErrorLog.h"
#include "sprite/CSpriteLoader.h"
#include "sprite/SpriteDraw.h"

#include <new>

namespace {

enum Item { kNewGame = 0, kLoad = 1, kGallery = 2, kQuit = 3 };
// The items drawn, hovered and chosen by the keys.
constexpr int kShownItems[] = {kNewGame, kLoad, kQuit};

constexpr int kTitleMenuSprites = 0;
constexpr int kTitleBGM = 0;
constexpr int kMoveSE = 0;
constexpr int kDecideSE = 1;
constexpr int kLeaveTransition = 21;
constexpr int kAdventure = 5;
constexpr int kEndingDemo = 2;
constexpr int kGallerySelect = 9;
constexpr int kScenarioSelect = 14;
constexpr int kLoadScene = 15;
constexpr int kKeyLeft = 3, kKeyRight = 4, kKeyDecide = 5;
// The debug grid's cell of the ending demo.
constexpr int kEndingChapter = 4, kEndingPart = 2;

} // namespace

CSceneTitle::CSceneTitle() = default;

CSceneTitle::~CSceneTitle() = default;

CAppMain* CSceneTitle::App()
{
    // This is null without an owner or when the owner is not a CAppMain, and every caller here
    // checks for that.
    return dynamic_cast<CAppMain*>(GetOutClass());
}

int& CSceneTitle::Selected()
{
    ISceneOwner* owner = GetOutClass();
    // Without an owner the selection lives in m_nUnownedSelected, so callers still get a writable
    // reference.
    if (!owner) return m_nUnownedSelected;
    // This is a reference into the scene memory, so the writes OnMove makes stay there after the
    // scene is left.
    int& selected = owner->GetSceneMemory().titleSelected;
    // A value from outside 0-3 would index past the items.
    if (selected < 0 || selected >= kItems) selected = 0;
    return selected;
}

bool CSceneTitle::IsDebug()
{
    CAppMain* app = App();
    return app && app->m_byDebugFlag != 0;
}

void CSceneTitle::PlaySE(int n)
{
    ISceneOwner* owner = GetOutClass();
    if (CAudioManager* audio = owner ? owner->GetAudioManager() : nullptr) audio->PlaySE(n);
}

void CSceneTitle::OnInit()
{
    ISceneOwner* owner = GetOutClass();
    CAppMain* app = App();
    // The frame rate also sets the quit delay in Decide.
    frameRate = app ? app->m_nFrameRate : 30;
    SetSceneFrameRate(owner, frameRate);
    if (app) {
        // Entering the title resets the progress: story 1, chapter 0, both step counters and the
        // object pause.
        app->m_nStoryNo = 1;
        app->m_nChapter = 0;
        app->m_nStoryCounter[0] = app->m_nStoryCounter[1] = 0;
        app->m_byObjectPause = 0;
        app->m_nPauseExemptId = 0;
    }
    CAudioManager* audio = owner ? owner->GetAudioManager() : nullptr;
    if (audio)
        for (int se = 0; se <= 3; ++se)
            audio->SELoad(se);
    quitCount = 0;

    bgPlane = smart_ptr<CFastPlane>(new (std::nothrow) CFastPlane);
    // A failed allocation counts as result 1 and is logged like a failed load.
    const int result = bgPlane ? bgPlane->Load(kBackgroundFile, false) : 1;
    if (result != 0) {
        DebugWindowOut("CSceneTitleで、%sの読み込みに失敗しました。:%d", kBackgroundFile, result);
        // With bgPlane empty, OnDraw skips the background.
        bgPlane.Release();
    }
    if (IsDebug()) {
        debugPlane = smart_ptr<CFastPlane>(new (std::nothrow) CFastPlane);
        // A debug picture that fails to load is dropped without a log entry.
        if (debugPlane && debugPlane->Load(kDebugFile, false) != 0) debugPlane.Release();
        debugPos = kDebugPos;
    }

    CSpriteLoader* loader = owner ? owner->GetSpriteLoader() : nullptr;
    CSpriteBase* set = loader ? loader->GetSprite(kTitleMenuSprites) : nullptr;
    if (!set) Err.Out("CSceneTitle::OnInitでSPRITE_TITLEMENUのロードに失敗");
    for (int i = 0; i < kItems; ++i) {
        int w = 0, h = 0;
        if (set) {
            items[i].SetSprite(set);
            items[i].SetMotion(i);
            GetSpriteFrameSize(&items[i], &w, &h);
        }
        // Size {0, 0} is stored when the sprite set is missing. Then the hover test never hits,
        // and the zoom offset in OnDraw is 0.
        if (owner) owner->GetSceneMemory().titleItemSize[i] = SIZE{w, h};
    }
    pulse.Set(0, 255, 8);
    pulse.Reset();
    ShowSceneCursor(owner, true);
    if (audio) {
        if (audio->GetOptions().nBGMMode != 1) audio->StopBGM();
        audio->ResetBGMVolume();
        audio->PlayBGM(kTitleBGM);
    }
    ResetSceneKeys(owner);
}

int CSceneTitle::OnDraw(CPlaneBase* plane)
{
    if (!plane) return 0;
    if (bgPlane) plane->CopyBlt(bgPlane.get(), 0, 0);
    if (IsDebug() && debugPlane) plane->CopyBlt(debugPlane.get(), debugPos.x, debugPos.y);
    ISceneOwner* owner = GetOutClass();
    const int selected = Selected();
    // 1 + 0.2 * pulse / 255 in 16.16.
    const int zoom = FixedMul(0x3333, FixedDiv(pulse.Get() << 16, 0xFF0000)) + 0x10000;
    for (const int i : kShownItems) {
        POINT pos = titleItemPos[i];
        if (i == selected) {
            const SIZE size = owner ? owner->GetSceneMemory().titleItemSize[i] : SIZE{0, 0};
            // Grows about its centre.
            pos.x -= (((size.cx * zoom) >> 16) - size.cx) / 2;
            pos.y -= (((size.cy * zoom) >> 16) - size.cy) / 2;
            DrawSprite(&items[i], pos.x, pos.y, false, 255, 0, zoom, false, nullptr);
        } else {
            // The other items are drawn unzoomed, with 128 where the selected item passes 255.
            DrawSprite(&items[i], pos.x, pos.y, false, 128, 0, 0x10000, false, nullptr);
        }
        items[i].StepFrame();
    }
    return 0;
}

bool CSceneTitle::ClickDebugGrid(CPlaneBase* plane, int x, int y)
{
    CAppMain* app = App();
    if (!app) return false;
    // Cells are 60 by 40, giving 5 columns and 6 rows. Example: a click at (300, 210) gives
    // chapter (300 - 170) / 60 = 2 and part (210 - 120) / 40 = 2.
    const int chapter = (x - kDebugPos.x) / kDebugCellWidth;
    int part = (y - kDebugPos.y) / kDebugCellHeight;
    // These are written before the scenario check, so a cell without a file still leaves chapter,
    // part, line and story number changed.
    app->m_nChapter = chapter;
    app->m_nPart = part;
    app->m_nLine = 0;
    app->m_nStoryNo = chapter + 1;
    app->ClearGameState();
    int target = kAdventure;
    // Cell (4, 2) plays the ending demo with part 1 and stops the BGM. It leaves even when no
    // scenario file is found.
    if (chapter == kEndingChapter && part == kEndingPart) {
        part = 1;
        app->m_nPart = part;
        target = kEndingDemo;
        app->GetAudioManager()->StopBGM();
    }
    // Returning false lets OnMove go on to the menu handling in the same step.
    if (!ScenarioFileTable::Game().Find(chapter, part) && target != kEndingDemo) return false;
    PlaySE(kDecideSE);
    LeaveWithTransition(plane, kLeaveTransition, Leave::Jump, target);
    return true;
}

void CSceneTitle::PointAtSelected()
{
    ISceneOwner* owner = GetOutClass();
    CMyMouse* mouse = owner ? owner->GetMouse() : nullptr;
    if (!mouse) return;
    const int i = Selected();
    const SIZE size = owner->GetSceneMemory().titleItemSize[i];
    // Example: new game at x 125 with width 100 puts the mouse at x 175.
    mouse->SetXY(titleItemPos[i].x + size.cx / 2, titleItemPos[i].y + size.cy / 2);
}

void CSceneTitle::Decide(CPlaneBase* plane)
{
    switch (Selected()) {
    case kNewGame:
        // New game starts the select at the highest story reached in the save data.
        if (CAppMain* app = App()) app->m_nStoryNo = app->GetSaveData()->highestStory;
        PlaySE(kDecideSE);
        LeaveWithTransition(plane, kLeaveTransition, Leave::Jump, kScenarioSelect);
        break;
    case kLoad:
        PlaySE(kDecideSE);
        LeaveWithTransition(plane, kLeaveTransition, Leave::Jump, kLoadScene);
        break;
    case kGallery:
        PlaySE(kDecideSE);
        // The gallery uses Leave::Call, where the other items use Leave::Jump.
        LeaveWithTransition(plane, kLeaveTransition, Leave::Call, kGallerySelect);
        break;
    case kQuit:
        // Two seconds of the title without a sound, then the end.
        quitCount = 2 * frameRate;
        break;
    }
}

int CSceneTitle::OnMove(CPlaneBase* plane)
{
    ISceneOwner* owner = GetOutClass();
    const SSceneInput in = ReadSceneInput(owner);
    // The quit countdown is checked first; while it runs only the pulse moves.
    if (quitCount > 0 && --quitCount == 0) {
        LeaveWithoutTransition(Leave::Exit);
        return 0;
    }
    pulse.Inc();
    if (quitCount > 0) return 0;

    // The bounds are strict, so a click exactly on the grid's edge is ignored.
    if (IsDebug() && in.left && in.x > kDebugPos.x && in.x < kDebugPos.x + kDebugWidth &&
        in.y > kDebugPos.y && in.y < kDebugPos.y + kDebugHeight) {
        if (ClickDebugGrid(plane, in.x, in.y)) return 0;
    }

    int& selected = Selected();
    if (IsSceneKeyPushed(owner, kKeyRight)) {
        if (selected < kQuit) {
            // Right skips the gallery: load (1) goes to quit (3). At quit nothing changes, but the
            // cursor is still moved to the item.
            selected = selected == kLoad ? kQuit : selected + 1;
            PlaySE(kMoveSE);
        }
        PointAtSelected();
    }
    if (IsSceneKeyPushed(owner, kKeyLeft)) {
        if (selected > kNewGame) {
            // Left mirrors this: quit (3) goes back to load (1), skipping the gallery.
            selected = selected == kQuit ? kLoad : selected - 1;
            PlaySE(kMoveSE);
        }
        PointAtSelected();
    }
    bool overItem = false;
    if (owner) {
        // Hovering selects the shown item under the mouse and overrides a key choice made in the
        // same step. The move sound plays only when the selection changes.
        for (const int i : kShownItems) {
            const SIZE size = owner->GetSceneMemory().titleItemSize[i];
            const POINT pos = titleItemPos[i];
            if (in.x > pos.x && in.x < pos.x + size.cx && in.y > pos.y && in.y < pos.y + size.cy) {
                if (selected != i) PlaySE(kMoveSE);
                selected = i;
                overItem = true;
            }
        }
    }
    // in.guard blocks deciding and loading, but not selection.
    if (in.guard) return 0;
    if ((overItem && in.left) || IsSceneKeyPushed(owner, kKeyDecide)) {
        Decide(plane);
        return 0;
    }
    // A load request is only checked on steps where nothing was decided.
    if (CAppMain* app = App(); app && app->m_byLoadRequest) LoadGame(plane);
    return 0;
}

void CSceneTitle::LoadGame(CPlaneBase* plane)
{
    CAppMain* app = App();
    // The request is cleared first so it is handled once.
    if (app) app->m_byLoadRequest = 0;
    PlaySE(kDecideSE);
    // The saved state is back before the adventure scene starts (in this frame).
    if (app) app->RestoreGameState();
    LeaveWithTransition(plane, kLeaveTransition, Leave::Jump, kAdventure);
}
