/*
 * Plays a sprite's motions. A motion is picked by index from the array starting at the sprite
 * base, and its current frame is drawn at the given point plus the frame's and the sprite's
 * offsets. StepFrame advances the frame and wraps it to 0.
 */
#include "sprite/CSprite.h"

#include "draw/CPlaneBase.h"
#include "sprite/CSpriteBase.h"

#include <cstdint>
#include <limits>

CSprite::CSprite()
    : m_lpSpriteBase(nullptr), m_nMotion(0), m_lpMotion(nullptr), m_nFrame(0), m_nOx(0), m_nOy(0),
      m_bVisible(true)
{
}

CSprite::~CSprite() {}

void CSprite::SetSprite(CSpriteBase* lpSpriteBase)
{
    m_lpSpriteBase = lpSpriteBase;
    m_nMotion = 0;
    // Motion 0 is the base itself.
    m_lpMotion = lpSpriteBase;
    m_nFrame = 0;
}

void CSprite::SetMotion(int n)
{
    // Choosing the current motion again keeps the frame.
    if (n != m_nMotion) m_nFrame = 0;
    m_nMotion = n;
    // n must lie within the motion array; it is not checked here.
    m_lpMotion = m_lpSpriteBase != nullptr ? m_lpSpriteBase + n : nullptr;
}

SSpriteFrame* CSprite::GetFrame()
{
    if (m_lpMotion == nullptr) return nullptr;
    return m_lpMotion->GetFrame(m_nFrame);
}

void CSprite::StepFrame()
{
    if (m_lpMotion == nullptr) return;
    // With 4 frames, frame 3 steps to 0.
    if (++m_nFrame >= m_lpMotion->GetFrameCount()) m_nFrame = 0;
}

void CSprite::GetOffset(int& x, int& y) const
{
    x = m_nOx;
    y = m_nOy;
}

void CSprite::SetOffset(int x, int y)
{
    m_nOx = x;
    m_nOy = y;
}

void CSprite::Draw(CPlaneBase* lpDst, int x, int y, const RECT* lpClip)
{
    if (!m_bVisible || lpDst == nullptr) return;
    const SSpriteFrame* f = GetFrame();
    if (f == nullptr || f->lpPlane == nullptr) return;
    // Offsets come from data files; a sum outside int lies far off every
    // plane, so nothing would be seen anyway.
    const std::int64_t X = static_cast<std::int64_t>(x) + f->nOx + m_nOx;
    const std::int64_t Y = static_cast<std::int64_t>(y) + f->nOy + m_nOy;
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    if (X < lo || X > hi || Y < lo || Y > hi) return;
    // bCopyBlt copies the whole rectangle; otherwise the colour key is transparent.
    if (f->bCopyBlt)
        lpDst->CopyBlt(f->lpPlane, static_cast<int>(X), static_cast<int>(Y), &f->rcRect, nullptr, lpClip);
    else
        lpDst->ColorKeyBlt(f->lpPlane, static_cast<int>(X), static_cast<int>(Y), &f->rcRect, nullptr, lpClip);
}

void CSprite::DrawAndStep(CPlaneBase* lpDst, int x, int y, const RECT* lpClip)
{
    // Draws the current frame before advancing, so the first call after SetSprite or a motion
    // change shows frame 0.
    Draw(lpDst, x, y, lpClip);
    StepFrame();
}
