/*
 * Wraps the owner's sprite loader, data loader and mouse for the trial objects. Each use is
 * guarded against a null owner, an out-of-range number or a missing entry. MotionArray is the
 * shared lookup behind HasSpriteSet, CheckSpriteSet and BindMotion. A set counts only when both
 * its sprite and its chara exist and it holds at least one motion.
 */
#include "game/trial/TrialDraw.h"

#include "log/CErrorLog.h"
#include "draw/CPlaneBase.h"
#include "sprite/SpriteDraw.h"
#include "file/CPlaneLoaderBasePre.h"
#include "game/input/CMyMouse.h"
#include "game/object/IObjectOwner.h"
#include "input/CMouseEx.h"
#include "sprite/CSprite.h"
#include "sprite/CSpriteChara.h"
#include "sprite/CSpriteLoader.h"

namespace trial {

namespace {
// The set's motion array and its motion count (0 when it has none).
CSpriteBase* MotionArray(IObjectOwner* owner, int set, int& count)
{
    // The count is cleared first so every failed lookup reports zero motions. BindMotion relies on
    // this to reject any motion number.
    count = 0;
    if (owner == nullptr) return nullptr;
    CSpriteLoader& loader = owner->GetSpriteLoader();
    if (set < 0 || set >= loader.GetSize()) return nullptr;
    CSpriteBase* base = loader.GetSprite(set);
    CSpriteChara* chara = loader.GetChara(set);
    if (base == nullptr || chara == nullptr) return nullptr;
    count = chara->GetSpriteMax();
    return base;
}
} // namespace

bool HasSpriteSet(IObjectOwner* owner, int set)
{
    int count = 0;
    return MotionArray(owner, set, count) != nullptr && count > 0;
}

bool CheckSpriteSet(IObjectOwner* owner, int set, const char* cls, const char* setName)
{
    if (HasSpriteSet(owner, set)) return true;
    Err.Out("%s::OnInitで%sのロードに失敗", cls, setName);
    return false;
}

void BindMotion(CSprite& sprite, IObjectOwner* owner, int set, int m)
{
    int count = 0;
    CSpriteBase* base = MotionArray(owner, set, count);
    // On failure the sprite is unbound, so a previously bound motion is dropped. With count 0,
    // every value of m fails.
    if (base == nullptr || m < 0 || m >= count) {
        sprite.SetSprite(nullptr);
        return;
    }
    sprite.SetSprite(base);
    sprite.SetMotion(m);
}

void FrameSize(CSprite& sprite, int& w, int& h)
{
    w = 0;
    h = 0;
    GetSpriteFrameSize(&sprite, &w, &h);
}

void DrawBody(CSprite& sprite, int x, int y)
{
    DrawSpriteKeyed(&sprite, x, y);
    // Each draw advances the sprite by one frame, so drawing one sprite twice in a frame runs its
    // animation twice as fast.
    sprite.StepFrame();
}

void DrawShadow(CSprite& sprite, int x, int y)
{
    // The shadow steps its frame too, through DrawKeyBlend.
    DrawKeyBlend(sprite, x, y, 128);
}

void DrawLabel(CSprite& sprite, int x, int y)
{
    DrawSpriteAlphaRatio(&sprite, x, y, 255, 0);
    sprite.StepFrame();
}

void DrawKeyBlend(CSprite& sprite, int x, int y, int ratio)
{
    DrawSpriteKeyBlend(&sprite, x, y, ratio);
    sprite.StepFrame();
}

CPlaneBase* DataPicture(IObjectOwner* owner, int n)
{
    CPlaneLoaderBasePre* loader = owner != nullptr ? owner->GetDataLoader() : nullptr;
    if (loader == nullptr || n < 0 || n >= loader->GetSize()) return nullptr;
    CPlaneBase* plane = loader->GetPlane(n);
    // A plane that exists but is not loaded counts as missing.
    return plane != nullptr && plane->IsLoaded() ? plane : nullptr;
}

MouseState ReadMouse(IObjectOwner* owner)
{
    MouseState state;
    CMouseEx* mouse = owner != nullptr ? owner->GetMouse() : nullptr;
    if (mouse == nullptr) return state;
    mouse->GetXY(state.x, state.y);
    state.push = mouse->IsLPush();
    return state;
}

void TakePush(IObjectOwner* owner)
{
    if (auto* mouse = dynamic_cast<CMyMouse*>(owner != nullptr ? owner->GetMouse() : nullptr))
        mouse->TakePush();
}

} // namespace trial
