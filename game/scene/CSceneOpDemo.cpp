/*
 * Plays the opening demo. A background is shown, with a text picture that scrolls up and stops.
 * Sound 0 starts at frame 30. When the last frame is reached, or on a skip input, a 15-frame
 * countdown starts; at its end the sound stops and the scene jumps to the title. The frame counter
 * and the countdown share OnMove, which checks the countdown first.
 */
#include "game/scene/CSceneOpDemo.h"

#include "draw/CFastPlane.h"
#include "game/audio/CAudioManager.h"
#include "game/scene/ISceneOwner.h"
#include "game/scene/SceneInput.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kSoundEntry = 0;
constexpr int kSoundFrame = 30;
constexpr int kLastFrame = 1216;
constexpr int kEndFrames = 15;
constexpr int kSkipGuard = 30;
constexpr int kTextStartY = 480;
constexpr int kTextTopY = 97;
constexpr int kLeaveTransition = 48;
constexpr int kTitle = 3;

// A plane with the file, or null when it does not load.
smart_ptr<CFastPlane> LoadPlane(const char* file)
{
    // A failed allocation and a failed load both give null, and OnDraw then skips that plane.
    smart_ptr<CFastPlane> plane(new (std::nothrow) CFastPlane);
    if (plane && plane->Load(file, false) != 0) plane.Release();
    return plane;
}

} // namespace

CSceneOpDemo::CSceneOpDemo() = default;

CSceneOpDemo::~CSceneOpDemo() = default;

void CSceneOpDemo::OnInit()
{
    ISceneOwner* owner = GetOutClass();
    SetSceneFrameRate(owner, 30);
    bgPlane = LoadPlane(kBackgroundFile);
    textPlane = LoadPlane(kTextFile);
    frame = 0;
    endCount = 0;
    ShowSceneCursor(owner, false);
    if (CAudioManager* audio = owner ? owner->GetAudioManager() : nullptr) {
        // The music keeps playing only when nBGMMode is 1. The volume is reset either way, and
        // sound 0 is loaded ahead of its cue.
        if (audio->GetOptions().nBGMMode != 1) audio->StopBGM();
        audio->ResetBGMVolume();
        audio->SoundLoad(kSoundEntry);
    }
    ResetSceneKeys(owner);
}

int CSceneOpDemo::OnDraw(CPlaneBase* plane)
{
    if (!plane) return 0;
    if (bgPlane) plane->CopyBlt(bgPlane.get(), 0, 0);
    // The text rises one pixel every two frames: y is 480 at frame 0 and 380 at frame 200. It
    // stops at 97 from frame 766.
    if (textPlane) plane->TransparentBlt(textPlane.get(), 0, std::max(kTextStartY - frame / 2, kTextTopY));
    return 0;
}

int CSceneOpDemo::OnMove(CPlaneBase* plane)
{
    ISceneOwner* owner = GetOutClass();
    CAudioManager* audio = owner ? owner->GetAudioManager() : nullptr;
    // The frame stops counting during the countdown. On its last frame, the title is entered with
    // no mouse guard.
    if (endCount > 0) {
        if (--endCount == 0) {
            if (audio) audio->StopSound(kSoundEntry);
            LeaveWithTransition(plane, kLeaveTransition, Leave::Jump, kTitle, kNoGuard);
        }
        return 0;
    }
    if (frame == kSoundFrame && audio) audio->PlaySound(kSoundEntry);
    // Reaching the last frame starts the countdown. Input is still read on that frame.
    if (frame >= kLastFrame) endCount = kEndFrames;
    const SSceneInput in = ReadSceneInput(owner);
    // The text stands still while the mouse is guarded.
    if (in.guard) return 0;
    // A skip starts the same 15-frame countdown and guards the mouse for 30 frames.
    if (IsSceneKeyPushed(owner, 0) || IsSceneKeyPushed(owner, 5) || IsSceneKeyPushed(owner, 6) || in.left ||
        in.right) {
        endCount = kEndFrames;
        SetSceneMouseGuard(owner, kSkipGuard);
    }
    ++frame;
    return 0;
}
