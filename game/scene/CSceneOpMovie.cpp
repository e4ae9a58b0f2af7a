/*
 * Runs the opening movie scene. OnInit opens the movie and places it over the whole screen. It
 * stops the BGM unless the BGM mode is 1, and sets the movie volume from the BGM volume. OnMove
 * counts frames, starts playback at frame 30 and starts a 15-frame countdown when playback stops
 * or a skip arrives. When that countdown reaches 0 it jumps to the title.
 */
#include "game/scene/CSceneOpMovie.h"

#include "game/audio/CAudioManager.h"
#include "game/scene/ISceneOwner.h"
#include "game/scene/SceneInput.h"
#include "log/CErrorLog.h"

namespace {

constexpr int kPlayFrame = 30;
constexpr int kEndFrames = 15;
constexpr int kSkipGuard = 30;
constexpr int kTitle = 3;
constexpr int kFullVolume = 10;

} // namespace

CSceneOpMovie::CSceneOpMovie() = default;

CSceneOpMovie::~CSceneOpMovie() = default;

void CSceneOpMovie::OnInit()
{
    ISceneOwner* owner = GetOutClass();
    SetSceneFrameRate(owner, 30);
    if (const int result = movie.Open(kMovieFile); result != 0)
        Err.Out("CSceneOpMovieで、%sの読み込みに失敗しました。:%d", kMovieFile, result);
    movie.SetSize(640, 480, true);
    movie.SetPos(0, 0);
    movie.GetAspectFlag() = true;
    movie.GetCenterFlag() = true;
    movie.GetDrawFlag() = true;
    frame = 0;
    endCount = 0;
    ShowSceneCursor(owner, false);
    if (CAudioManager* audio = owner ? owner->GetAudioManager() : nullptr) {
        if (audio->GetOptions().nBGMMode != 1) audio->StopBGM();
        audio->ResetBGMVolume();
        // Hundredths of a decibel below full volume.
        const int v = audio->GetOptions().nBGMVolume;
        // Example: BGM volume 7 gives (7000 - 10000) / 3 = -1000, and volume 0 gives -3333. Full
        // volume 10 leaves the movie's own volume untouched.
        if (v != kFullVolume) movie.SetVolume((v * 1000 - 10000) / 3);
    }
    ResetSceneKeys(owner);
}

int CSceneOpMovie::OnMove(CPlaneBase*)
{
    // While the countdown runs, frames and input are no longer read. The jump happens on the move
    // step where it reaches 0.
    if (endCount > 0) {
        if (--endCount == 0) LeaveWithoutTransition(Leave::Jump, kTitle);
        return 0;
    }
    ++frame;
    if (frame == kPlayFrame)
        movie.Play();
    else if (frame > kPlayFrame && !movie.IsPlay())
        endCount = kEndFrames;
    ISceneOwner* owner = GetOutClass();
    const SSceneInput in = ReadSceneInput(owner);
    // A skip pushed on the same step that playback ended sets the countdown to 15 again, so the
    // delay is the same either way.
    if (IsSceneKeyPushed(owner, 0) || IsSceneKeyPushed(owner, 5) || IsSceneKeyPushed(owner, 6) || in.left ||
        in.right) {
        endCount = kEndFrames;
        SetSceneMouseGuard(owner, kSkipGuard);
    }
    return 0;
}
