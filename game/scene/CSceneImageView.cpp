/*
 * Shows one gallery picture, taken from the background loader by the entry stored in the game
 * state. OnInit counts the picture as shown by lowering GalleryLeft. OnMove either re-enters this
 * same scene for the next entry, while some remain, or returns to the caller. Both paths stop the
 * voice first.
 */
#include "game/scene/CSceneImageView.h"

#include "draw/CFastPlane.h"
#include "file/CPlaneLoaderBase.h"
#include "game/audio/CAudioManager.h"
#include "game/scene/IGameState.h"
#include "game/scene/ISceneOwner.h"
#include "log/CErrorLog.h"
#include "sound/CBGMLoader.h"

void CSceneImageView::OnInit()
{
    SetFrameRate(30);
    picture = nullptr;
    if (IGameState* state = State()) {
        // For a cell of 2, the first view leaves 1, so a decide moves on. The second view leaves
        // 0, so a decide is ignored.
        --state->GalleryLeft();
        CPlaneLoaderBase<CFastPlane>* pictures = GetOutClass()->GetBGLoader();
        const int entry = state->GalleryPicture();
        // The entry is range-checked against the loader's size before GetPlane is called.
        if (pictures && entry >= 0 && entry < pictures->GetSize()) picture = pictures->GetPlane(entry);
        // The view then draws nothing; it still goes on and returns as usual.
        if (!picture || !picture->IsLoaded())
            Err.Out("CSceneImageView::OnInitで背景%dの絵の読み込みに失敗", entry);
    }
    ResetKeys();
}

int CSceneImageView::OnDraw(CPlaneBase* plane)
{
    if (plane && picture && picture->IsLoaded()) plane->CopyBlt(picture, 0, 0);
    return 0;
}

void CSceneImageView::StopVoice()
{
    CAudioManager* audio = Audio();
    smart_ptr<CBGMLoader> voices = audio ? audio->GetVoiceLoader() : smart_ptr<CBGMLoader>();
    // With no audio manager or no voice loader, nothing is stopped.
    if (voices.get()) voices->Stop();
}

int CSceneImageView::OnMove(CPlaneBase* plane)
{
    if (IsGuardTime()) return 0;
    IGameState* state = State();
    if (IsLeftPushed() || IsKeyPushed(5)) {
        // With no state, or no pictures left, the decide is ignored without a sound effect.
        if (!state || state->GalleryLeft() <= 0) return 0;
        ++state->GalleryPicture();
        StopVoice();
        // Jumping to scene 12 itself re-runs OnInit with the next entry and the lowered count.
        LeaveWithTransition(plane, 21, Leave::Jump, 12);
    } else if (IsRightPushed() || IsKeyPushed(6) || IsKeyPushed(7) || IsKeyPushed(8)) {
        StopVoice();
        PlaySE(2);
        LeaveWithTransition(plane, 21, Leave::Return);
    }
    return 0;
}
