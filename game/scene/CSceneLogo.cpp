/*
 * Shows the logo on a white screen through a timed transition. OnInit loads the logo and resets
 * the counters. OnMove advances the frame count and phase, and switches the transition number at
 * the fade-out start. OnDraw passes the transition number and phase to TransitionBlt each frame. A
 * skip input, or the last frame, hands over to the opening demo.
 */
#include "game/scene/CSceneLogo.h"

#include "app/CDebugWindow.h"
#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "effect/transition/TransitionBlt.h"
#include "game/scene/SceneInput.h"

#include <new>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kFadeInEnd = 31;
constexpr int kFadeOutStart = 64;
constexpr int kFadeOutEnd = 95;
constexpr int kLastFrame = 112;
constexpr int kFadeInTransition = 58;
constexpr int kFadeOutTransition = 56;
constexpr int kLeaveTransition = 5;
constexpr int kOpeningDemo = 1;
constexpr int kAlphaBlendMode = 2;

} // namespace

CSceneLogo::CSceneLogo() = default;

CSceneLogo::~CSceneLogo() = default;

void CSceneLogo::OnInit()
{
    ISceneOwner* owner = GetOutClass();
    SetSceneFrameRate(owner, 30);
    if (CFastDraw* screen = CFastDraw::GetCurrent())
        if (CFastPlane* back = screen->GetSecondary()) back->SetFillColor(0xFFFFFF);
    frame = 0;
    phase = 0;
    phaseStep = 8;
    transitionNo = kFadeInTransition;
    logoPlane = smart_ptr<CFastPlane>(new (std::nothrow) CFastPlane);
    // A failed allocation is treated like a failed load, with result 1.
    const int result = logoPlane ? logoPlane->Load(kLogoFile, false) : 1;
    if (result != 0) {
        DebugWindowOut("CSeneLogoで、%sの読み込みに失敗しました。:%d", kLogoFile, result);
        // Without its picture the logo is not drawn: the screen stays white.
        logoPlane.Release();
    }
    ShowSceneCursor(owner, false);
    ResetSceneKeys(owner);
}

int CSceneLogo::OnDraw(CPlaneBase* plane)
{
    if (!plane) return 0;
    plane->Clear();
    if (!logoPlane) return 0;
    int w = 0, h = 0;
    logoPlane->GetSize(&w, &h);
    // The logo is centred; a 320 × 240 picture goes to (160, 120).
    TransitionBlt(transitionNo, plane, logoPlane.get(), (kScreenWidth - w) / 2, (kScreenHeight - h) / 2,
                  phase, kAlphaBlendMode, 255, nullptr);
    return 0;
}

int CSceneLogo::OnMove(CPlaneBase* plane)
{
    ISceneOwner* owner = GetOutClass();
    const SSceneInput in = ReadSceneInput(owner);
    const bool skip = in.left || in.right || IsSceneKeyPushed(owner, 5) || IsSceneKeyPushed(owner, 6);
    if (skip && !in.guard) {
        GoToOpeningDemo(plane);
        return 0;
    }
    const int f = frame;
    // Frames 0 to 31 add 8 each, so the phase reaches 256. Frames 64 to 95 subtract 8 back to 0.
    // On frame 64 the transition switches before the first decrement.
    if (f <= kFadeInEnd) phase += phaseStep;
    if (f == kFadeOutStart) transitionNo = kFadeOutTransition;
    if (f >= kFadeOutStart && f <= kFadeOutEnd) phase -= phaseStep;
    frame = f + 1;
    // The skip test runs before counting. After 112 calls, the scene leaves on its own.
    if (frame >= kLastFrame) GoToOpeningDemo(plane);
    return 0;
}

void CSceneLogo::GoToOpeningDemo(CPlaneBase* plane)
{
    LeaveWithTransition(plane, kLeaveTransition, Leave::Jump, kOpeningDemo);
}
