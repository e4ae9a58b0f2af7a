/*
 * Gives each game object an id from one static counter and enters it in a map for lookup by id. It
 * also keeps x and y as the sum of three position pairs and builds rectangles and hit tests from
 * them. Every rectangle is written into the object's single rect member, so the next GetRect or
 * GetCenteredRect call overwrites a pointer handed out earlier. Sprite binding, the pause rule and
 * sound reach the game through the owner from GetOutClass, and each of them handles a null owner.
 */
#include "game/object/CGameObject.h"

#include "log/CErrorLog.h"
#include "game/object/GameObjects.h"
#include "sprite/CSpriteChara.h"
#include "sprite/CSpriteLoader.h"

#include <climits>
#include <map>

int CGameObject::IDCount = 0;

namespace {
// The map is built on first use, so registration works whatever order static objects are
// constructed in.
std::map<int, CGameObject*>& IDMap()
{
    static std::map<int, CGameObject*> map;
    return map;
}
} // namespace

CGameObject::CGameObject()
    : param(0), statusParam1(0), angleRepeat(0), statusParam2(0), layerKey(2), state(eState_Created),
      hitSource(false), hitEnabled(false), pos{0, 0}, offset{0, 0}, subOffset{0, 0}, type(0), blendMode(0),
      pausable(true), rect{0, 0, 0, 0}, targetId(0), moved(false)
{
    // The counter stops at its limit instead of overflowing: the object that
    // reaches it logs, later ones get no id.
    if (IDCount == INT_MAX) return;
    // The counter is incremented before use, so the first object after a reset to 0 gets 1. The
    // object that takes INT_MAX logs it, and the next object returns early above.
    id = ++IDCount;
    if (IDCount == INT_MAX) Err.Out("CGameObject::CGameObjectで、IDCountがINT_MAXをオーバー");
    IDMap()[id] = this;
}

CGameObject::~CGameObject()
{
    auto it = IDMap().find(id);
    // An entry is erased only while it still names this object. After ResetIDCount a newer object
    // may have taken over the same id, and its entry must survive.
    if (it != IDMap().end() && it->second == this) IDMap().erase(it);
}

int CGameObject::OnHit(int, CGameObject*, int)
{
    return 0;
}

const RECT* CGameObject::GetRect(int)
{
    // For example, x 10, y 20, width 32 and height 16 give (10, 20, 42, 36).
    rect = {x, y, x + width, y + height};
    return &rect;
}

const RECT* CGameObject::GetCenteredRect(int size)
{
    // For example, x 100, width 32 and size 10 give left 111 and right 121. For width 10 and size
    // 15, -5/2 truncates to -2.
    rect.left = x + (width - size) / 2;
    rect.top = y + (height - size) / 2;
    rect.right = rect.left + size;
    rect.bottom = rect.top + size;
    return &rect;
}

void CGameObject::GetCenter(int& cx, int& cy)
{
    cx = x + width / 2;
    cy = y + height / 2;
}

bool CGameObject::HitTest(const RECT* other, int index)
{
    if (!hitEnabled || other == nullptr) return false;
    const RECT* r = GetRect(index);
    // The comparisons are strict, so rectangles that only touch (right equal to the other's left)
    // do not hit.
    return r->left < other->right && r->right > other->left && r->top < other->bottom &&
           r->bottom > other->top;
}

bool CGameObject::IsOffScreen()
{
    return IsOffScreenX() || IsOffScreenY();
}

bool CGameObject::IsOffScreenX()
{
    // For example, with width 32, x -33 is off-screen (-1 < 0) but x -32 is not.
    return x + width < 0 || x > 640;
}

bool CGameObject::IsOffScreenY()
{
    return y + height < 0 || y > 480;
}

void CGameObject::SetPos(int px, int py)
{
    pos = {px, py};
    UpdatePosition();
}

void CGameObject::GetPos(int& px, int& py) const
{
    px = pos.x;
    py = pos.y;
}

void CGameObject::SetOffset(int ox, int oy)
{
    offset = {ox, oy};
    UpdatePosition();
}

void CGameObject::GetOffset(int& ox, int& oy) const
{
    ox = offset.x;
    oy = offset.y;
}

void CGameObject::SetSubOffset(int sx, int sy)
{
    subOffset = {sx, sy};
    UpdatePosition();
}

void CGameObject::GetSubOffset(int& sx, int& sy) const
{
    sx = subOffset.x;
    sy = subOffset.y;
}

void CGameObject::UpdatePosition()
{
    int ex = 0;
    int ey = 0;
    AddToPositionSum(ex, ey);
    // For example, pos (100, 50), offset (4, 0), subOffset (0, -2) and nothing added give (104,
    // 48).
    x = pos.x + offset.x + subOffset.x + ex;
    y = pos.y + offset.y + subOffset.y + ey;
}

void CGameObject::AddToPositionSum(int&, int&) const {}

void CGameObject::SetSpriteSet(int n)
{
    IObjectOwner* owner = GetOutClass();
    CSpriteLoader* loader = owner != nullptr ? &owner->GetSpriteLoader() : nullptr;
    CSpriteBase* base = loader != nullptr ? loader->GetSprite(n) : nullptr;
    CSpriteChara* chara = loader != nullptr ? loader->GetChara(n) : nullptr;
    SetSprite(n, base, smart_ptr<CSpriteChara>(chara, false));
}

bool CGameObject::BindSprite(int n, int m)
{
    IObjectOwner* owner = GetOutClass();
    CSpriteLoader* loader = owner != nullptr ? &owner->GetSpriteLoader() : nullptr;
    CSpriteBase* base = loader != nullptr ? loader->GetSprite(n) : nullptr;
    CSpriteChara* chara = loader != nullptr ? loader->GetChara(n) : nullptr;
    // The count is 0 when the loader, set or chara is missing, so every motion fails and is
    // logged.
    const int count = base != nullptr && chara != nullptr ? chara->GetSpriteMax() : 0;
    if (m < 0 || m >= count) {
        Err.Out("CGameObject::BindSpriteで、 nSpriteNoが範囲外(nSpriteLoader=%d nNo=%d)", n, m);
        return false;
    }
    SetSprite(n, base, smart_ptr<CSpriteChara>(chara, false));
    SetSpriteNo(m);
    return true;
}

void CGameObject::SetTarget(CGameObject* other)
{
    // Keeping an id rather than a pointer lets GetTarget find out later whether the target still
    // lives.
    if (other != nullptr) targetId = other->id;
}

CGameObject* CGameObject::GetTarget()
{
    return GameObjectFindLive(targetId);
}

bool CGameObject::IsPaused()
{
    if (!pausable) return false;
    const IObjectOwner* owner = GetOutClass();
    if (owner == nullptr || !owner->IsObjectPause()) return false;
    const int exempt = owner->GetPauseExemptId();
    // An exempt id of 0 means none is exempt. With exempt id 7, an object whose target has id 7
    // runs while that target lives, and it pauses once GetTarget returns null.
    if (exempt == 0) return true;
    if (exempt == id) return false;
    const CGameObject* target = GetTarget();
    return target == nullptr || target->id != exempt;
}

CAudioManager* CGameObject::GetAudioManager()
{
    IObjectOwner* owner = GetOutClass();
    return owner != nullptr ? owner->GetAudioManager() : nullptr;
}

int CGameObject::GetIDCount()
{
    return IDCount;
}

void CGameObject::ResetIDCount(int value)
{
    // With INT_MAX here, every later object returns early without taking an id.
    IDCount = value;
}

CGameObject* CGameObject::FindByID(int id)
{
    auto it = IDMap().find(id);
    // Unlike GetTarget, this also finds objects in states 5 to 7.
    return it != IDMap().end() ? it->second : nullptr;
}
