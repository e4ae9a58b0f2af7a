/*
 * Leaves between chapters on the first move step. NextScene picks the target from kJumpTable by
 * the current chapter, then the counters and the chapter move on and the scene jumps with
 * transition 48. The left flag keeps later steps from leaving again.
 */
#include "game/scene/CSceneStory.h"

#include "game/audio/CAudioManager.h"
#include "game/scene/IGameState.h"
#include "log/CErrorLog.h"

#include <algorithm>
#include <iterator>

void CSceneStory::OnInit()
{
    SetFrameRate(30);
    ShowCursor(false);
    if (CAudioManager* audio = Audio()) audio->ResetBGMVolume();
    ResetKeys();
    left = false;
}

int CSceneStory::NextScene(int chapter)
{
    // The last index is 5. Example: chapter 7 is logged and takes entry 5, the title (3).
    constexpr int last = static_cast<int>(std::size(kJumpTable)) - 1;
    if (chapter < 0 || chapter > last)
        Err.Out("CSceneStory::OnMoveで章の番号(%d)が表の外のため、%dの行き先を使う", chapter,
                std::clamp(chapter, 0, last));
    return kJumpTable[std::clamp(chapter, 0, last)];
}

int CSceneStory::OnMove(CPlaneBase* plane)
{
    // Without a game state nothing says which chapter ends: the screen stays.
    IGameState* state = State();
    if (left || !state) return 0;
    left = true;
    // The target is read before the chapter is raised, so it belongs to the chapter being left.
    const int next = NextScene(state->Chapter());
    state->Part() = state->StoryCounter(1) + 5;
    state->StoryCounter(1) = state->StoryCounter(0);
    ++state->Chapter();
    LeaveWithTransition(plane, 48, Leave::Jump, next);
    return 0;
}
