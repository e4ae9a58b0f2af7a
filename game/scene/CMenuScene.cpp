/*
 * Thin wrappers that reach the owner's keys, mouse, audio, game state, scene memory and sprite
 * loader through one null-checking helper. A missing owner or service makes a call do nothing or
 * answer false or null. Picture loading makes the plane on demand, and a sprite set is handed out
 * only after its motion count is checked.
 */
#include "game/scene/CMenuScene.h"

#include "app/CDebugWindow.h"
#include "draw/CFastPlane.h"
#include "game/audio/CAudioManager.h"
#include "game/input/CMyKey.h"
#include "game/input/CMyMouse.h"
#include "game/scene/ISceneOwner.h"
#include "game/scene/SceneInput.h"
#include "game/scene/SSceneMemory.h"
#include "log/CErrorLog.h"
#include "sprite/CSpriteChara.h"
#include "sprite/CSpriteLoader.h"

#include <new>

namespace {

// Calls the owner's getter through a member-function pointer and gives null when there is no
// owner, so one template serves every service getter.
template <class T> T* Of(ISceneOwner* owner, T* (ISceneOwner::*get)())
{
    return owner ? (owner->*get)() : nullptr;
}

} // namespace

void CMenuScene::SetFrameRate(int fps)
{
    SetSceneFrameRate(GetOutClass(), fps);
}

void CMenuScene::ResetKeys()
{
    ResetSceneKeys(GetOutClass());
}

bool CMenuScene::IsKeyPushed(int key)
{
    return IsSceneKeyPushed(GetOutClass(), key);
}

bool CMenuScene::IsKeyDown(int key)
{
    CMyKey* keys = Of(GetOutClass(), &ISceneOwner::GetKey);
    return keys && keys->IsVKeyDown(key);
}

void CMenuScene::ShowCursor(bool shown)
{
    ShowSceneCursor(GetOutClass(), shown);
}

POINT CMenuScene::CursorPos()
{
    // The answer is (-1, -1) when there is no mouse.
    POINT p{-1, -1};
    if (CMyMouse* mouse = Of(GetOutClass(), &ISceneOwner::GetMouse)) {
        int x = 0, y = 0;
        mouse->GetXY(x, y);
        p = POINT{x, y};
    }
    return p;
}

void CMenuScene::MoveCursor(int x, int y)
{
    if (CMyMouse* mouse = Of(GetOutClass(), &ISceneOwner::GetMouse)) mouse->SetXY(x, y);
}

bool CMenuScene::IsCursorIn(int x, int y, int w, int h)
{
    // This is checked first because CursorPos's (-1, -1) could otherwise fall inside a rectangle
    // that starts left of the screen, for example x = -5.
    if (!Of(GetOutClass(), &ISceneOwner::GetMouse)) return false;
    const POINT p = CursorPos();
    // The edges are excluded: with x = 10 and w = 20, only a cursor x from 11 to 29 counts.
    return p.x > x && p.x < x + w && p.y > y && p.y < y + h;
}

bool CMenuScene::IsLeftPushed()
{
    CMyMouse* mouse = Of(GetOutClass(), &ISceneOwner::GetMouse);
    if (!mouse) return false;
    bool left = false, right = false;
    mouse->GetPushedButtons(left, right);
    return left;
}

bool CMenuScene::IsRightPushed()
{
    CMyMouse* mouse = Of(GetOutClass(), &ISceneOwner::GetMouse);
    if (!mouse) return false;
    bool left = false, right = false;
    mouse->GetPushedButtons(left, right);
    return right;
}

bool CMenuScene::IsLeftPushedOutsideGuard()
{
    // The guard time is tested first, so the buttons are not read at all during the guard.
    return !IsGuardTime() && IsLeftPushed();
}

bool CMenuScene::IsGuardTime()
{
    CMyMouse* mouse = Of(GetOutClass(), &ISceneOwner::GetMouse);
    return mouse && mouse->IsGuardTime();
}

CAudioManager* CMenuScene::Audio()
{
    return Of(GetOutClass(), &ISceneOwner::GetAudioManager);
}

void CMenuScene::PlaySE(int entry)
{
    if (CAudioManager* audio = Audio()) audio->PlaySE(entry);
}

void CMenuScene::PlayBGM(int entry)
{
    if (CAudioManager* audio = Audio()) audio->PlayBGM(entry);
}

IGameState* CMenuScene::State()
{
    return Of(GetOutClass(), &ISceneOwner::GetGameState);
}

SSceneMemory& CMenuScene::Memory()
{
    if (ISceneOwner* owner = GetOutClass()) return owner->GetSceneMemory();
    // The scene's own memory is made on first use without an owner and then kept, so repeated
    // calls return the same memory.
    if (!m_lpOwnMemory) m_lpOwnMemory = std::make_unique<SSceneMemory>();
    return *m_lpOwnMemory;
}

int CMenuScene::LoadPicture(smart_ptr<CFastPlane>& plane, const char* file, const char* scene)
{
    // A failed allocation leaves the plane empty, and the result is 1.
    if (!plane.get()) plane.Add(new (std::nothrow) CFastPlane);
    const int result = plane.get() ? plane->Load(file, false) : 1;
    if (result != 0 && scene) DebugWindowOut("%sで、%sの読み込みに失敗しました。:%d", scene, file, result);
    return result;
}

void CMenuScene::DrawPicture(CPlaneBase* target, CFastPlane* picture)
{
    if (target && picture && picture->IsLoaded()) target->CopyBlt(picture, 0, 0);
}

CSpriteBase* CMenuScene::SpriteSet(int set, int motions, const char* error)
{
    CSpriteLoader* sprites = Of(GetOutClass(), &ISceneOwner::GetSpriteLoader);
    CSpriteBase* base = sprites ? sprites->GetSprite(set) : nullptr;
    // The motion array has no end mark of its own: a set with too few motions is as good as missing.
    const CSpriteChara* chara = base ? sprites->GetChara(set) : nullptr;
    // A set whose chara is missing counts as missing too, as does one with fewer motions than
    // asked for.
    if (chara && chara->GetSpriteMax() >= motions) return base;
    Err.Out("%s", error);
    return nullptr;
}
