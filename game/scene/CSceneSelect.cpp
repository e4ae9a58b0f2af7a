/*
 * Runs the scenario select. OnInit loads the background and the card and arrow sprites, then
 * clamps the story number and the chapter so they fit the four cards. OnDraw draws the current
 * card, plus the previous one leaving during a slide, and any arrow that can be used. OnMove turns
 * keys 3 and 4 and arrow clicks into Slide calls and advances a running slide by 64 pixels a step.
 * On a click on the card or key 5 it stores the chapter and jumps to the adventure scene. The
 * shown card and the one sliding out live in the scene memory, which Slide, OnDraw and OnMove all
 * read.
 */
#include "game/scene/CSceneSelect.h"

#include "draw/CFastPlane.h"
#include "game/scene/IGameState.h"
#include "game/scene/SSceneMemory.h"
#include "log/CErrorLog.h"
#include "sprite/SpriteDraw.h"

#include <algorithm>

void CSceneSelect::OnInit()
{
    SetFrameRate(30);
    LoadPicture(bgPlane, "data/images/select/scenario_select_bg.bmp");
    CSpriteBase* set = SpriteSet(4, 6, "CSceneSelect::OnInitでSPRITE_SCENARIOSELECTのロードに失敗");
    for (int i = 0; i < 4; ++i) {
        cards[i].SetSprite(set);
        // Without a sprite set the cards and arrows keep a null sprite and no motion is set on
        // them.
        if (set) cards[i].SetMotion(i);
    }
    for (int i = 0; i < 2; ++i) {
        arrows[i].SetSprite(set);
        if (set) arrows[i].SetMotion(4 + i);
    }
    SSceneMemory& memory = Memory();
    memory.selectChapter = 0;
    if (IGameState* state = State()) {
        // The story number is the count of chapters reached, and clamping it to 1-4 keeps it
        // within the four cards.
        state->StoryNo() = std::clamp(state->StoryNo(), 1, 4);
        int chapter = state->Chapter();
        // A chapter below 0 (a damaged save file) has no card: the first one is shown.
        if (chapter < 0) {
            Err.Out("CSceneSelect::OnInitで章の番号(%d)が範囲外のため、0にする", chapter);
            chapter = 0;
        }
        // Example: a saved chapter 3 with story number 2 gives selectChapter 1, the last card
        // reached.
        memory.selectChapter = std::min(chapter, state->StoryNo() - 1);
        // The highest story reached can only grow here.
        state->HighestStoryNo() = std::max(state->HighestStoryNo(), state->StoryNo());
    }
    memory.selectPrevious = -1;
    slideDir = 0;
    slideOffset = 0;
    ResetKeys();
}

int CSceneSelect::StoryNo()
{
    IGameState* state = State();
    // Without a game state one chapter is reachable, so neither arrow is drawn and no slide can
    // start.
    return state ? state->StoryNo() : 1;
}

int CSceneSelect::OnDraw(CPlaneBase* plane)
{
    DrawPicture(plane, bgPlane.get());
    const SSceneMemory& memory = Memory();
    POINT p{kCardX, kCardY};
    // Hovering over the card nudges it 4 pixels down and right, for both the incoming and the
    // outgoing card.
    if (IsCursorIn(kCardX, kCardY, kCardWidth, kCardHeight)) p = POINT{kCardX + 4, kCardY + 4};
    const auto draw = [](CSpriteEx& sprite, int x, int y) {
        DrawSprite(&sprite, x, y, false, 255, 0, 0x10000, false, nullptr);
        sprite.StepFrame();
    };
    const int shown = std::clamp(memory.selectChapter, 0, 3);
    // The incoming card starts kSlideStart away and ends at offset 0. With dir 1 it comes in from
    // the left (x - 640 up to x), and with dir 2 from the right.
    const int in = slideDir == 1 ? -slideOffset : slideDir == 2 ? slideOffset : 0;
    draw(cards[shown], p.x + in, p.y);
    if (slideDir != 0 && memory.selectPrevious >= 0 && memory.selectPrevious < 4) {
        // The outgoing card always sits exactly 640 beside the incoming one. Example: offset 256
        // with dir 1 puts the new card at -256 and the old one at +384.
        const int out = slideDir == 1 ? kSlideStart - slideOffset : slideOffset - kSlideStart;
        draw(cards[memory.selectPrevious], p.x + out, p.y);
    }
    // Both arrows are hidden while a slide runs.
    if (slideDir == 0 && memory.selectChapter > 0) {
        const int d = IsCursorIn(kLeftArrowX, kArrowY, kArrowWidth, kArrowHeight) ? 4 : 0;
        draw(arrows[0], kLeftArrowX + d, kArrowY + d);
    }
    if (slideDir == 0 && memory.selectChapter < StoryNo() - 1) {
        const int d = IsCursorIn(kRightArrowX, kArrowY, kArrowWidth, kArrowHeight) ? 4 : 0;
        draw(arrows[1], kRightArrowX + d, kArrowY + d);
    }
    return 0;
}

void CSceneSelect::Slide(int dir)
{
    SSceneMemory& memory = Memory();
    memory.selectPrevious = memory.selectChapter;
    slideDir = dir;
    slideOffset = kSlideStart;
    // Slide itself does no bounds check. Its callers next and previous only call it when the
    // chapter stays within 0 and StoryNo() - 1.
    memory.selectChapter += dir == 2 ? 1 : -1;
    PlaySE(0);
}

int CSceneSelect::OnMove(CPlaneBase* plane)
{
    SSceneMemory& memory = Memory();
    const int storyNo = StoryNo();
    // This is the centre of the card area: 136 + 184 = 320 and 168 + 69 = 237.
    const POINT centre{kCardX + 184, kCardY + 69};
    // The pointer is read once per move step: a left arrow clicked moves the
    // cursor to the card, and that same click must not decide the card.
    const bool onCard = IsCursorIn(kCardX, kCardY, kCardWidth, kCardHeight);
    const bool onLeftArrow = IsCursorIn(kLeftArrowX, kArrowY, kArrowWidth, kArrowHeight);
    const bool onRightArrow = IsCursorIn(kRightArrowX, kArrowY, kArrowWidth, kArrowHeight);
    const bool leftPushed = IsLeftPushed();
    // next does not move the cursor itself; only the key 4 path moves it afterwards, so a
    // right-arrow click leaves the cursor on the arrow.
    const auto next = [&] {
        if (memory.selectChapter < storyNo - 1) Slide(2);
    };
    const auto previous = [&] {
        if (memory.selectChapter > 0) Slide(1);
        MoveCursor(centre.x, centre.y);
    };
    if (IsKeyPushed(4)) {
        next();
        MoveCursor(centre.x, centre.y);
    }
    if (IsKeyPushed(3)) previous();
    // The left arrow acts as key 3 (the cursor goes to the card); the right
    // arrow as key 4 without moving the cursor.
    if (slideDir == 0 && leftPushed) {
        if (onLeftArrow && memory.selectChapter > 0)
            previous();
        else if (onRightArrow && memory.selectChapter < storyNo - 1)
            next();
    }
    if (slideDir != 0) {
        // 640 / 64 = 10 steps: on the tenth move step the offset reaches 0, the slide ends and the
        // previous card is forgotten.
        slideOffset -= kSlideStep;
        if (slideOffset <= 0) {
            slideOffset = 0;
            slideDir = 0;
            memory.selectPrevious = -1;
        }
    }
    // During the guard time the slide still advances, but deciding and the title request are
    // ignored.
    if (IsGuardTime()) return 0;
    if ((onCard && leftPushed) || IsKeyPushed(5)) {
        PlaySE(1);
        if (IGameState* state = State()) {
            // Part and line are set to 0 so the chosen chapter starts from its beginning.
            state->Chapter() = memory.selectChapter;
            state->Part() = 0;
            state->Line() = 0;
            state->ClearGameState();
        }
        LeaveWithTransition(plane, 21, Leave::Jump, 5);
    } else if (IsTitleRequested()) {
        BackToTitle(plane);
    }
    return 0;
}
