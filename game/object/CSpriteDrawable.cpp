/*
 * Wraps one animated sprite with its unzoomed size, its zoomed draw size and 16.16 zoom. SetSprite
 * binds a sprite set, SetSpriteNo picks a motion within it and resets zoom and sizes from that
 * motion's frame, and SetZoom rescales the draw size from the stored size. Draw renders through
 * the sprite draw adapters and can step the animation frame.
 */
#include "game/object/CSpriteDrawable.h"

#include "log/CErrorLog.h"
#include "sprite/SpriteDraw.h"
#include "sprite/CSpriteChara.h"

#include <cstdint>

namespace {
// (z * n) >> 16 with the product wrapped to 32 bits, as the drawable has
// always computed it, without signed overflow.
int ZoomedSize(int z, int n)
{
    // The product is cut to 32 bits and then shifted arithmetically. For example, z 0x8000 (0.5)
    // and n 100 give 0x320000, which shifts to 50.
    const auto product = static_cast<std::uint32_t>(static_cast<std::int64_t>(z) * n);
    return static_cast<std::int32_t>(product) >> 16;
}
} // namespace

CSpriteDrawable::CSpriteDrawable()
    : width(0), height(0), zoomX(0x10000), zoomY(0x10000), drawWidth(0), drawHeight(0), alpha(255), mode(0),
      visible(true), flash(false), spriteLoaderNo(0), spriteBase(nullptr), spriteNo(0)
{
}

CSpriteDrawable::~CSpriteDrawable() {}

void CSpriteDrawable::GetSize(int& w, int& h)
{
    w = width;
    h = height;
}

void CSpriteDrawable::GetDrawSize(int& w, int& h)
{
    w = drawWidth;
    h = drawHeight;
}

void CSpriteDrawable::SetZoom(int z)
{
    zoomX = zoomY = z;
    // Draw sizes come from the stored unzoomed size. A later SetSpriteNo puts the zoom back to
    // 1.0.
    drawWidth = ZoomedSize(z, width);
    drawHeight = ZoomedSize(z, height);
}

void CSpriteDrawable::GetZoom(int& z)
{
    z = zoomX;
}

void CSpriteDrawable::SetAlpha(int a)
{
    alpha = a;
}

int CSpriteDrawable::GetAlpha()
{
    return alpha;
}

void CSpriteDrawable::SetMode(int m)
{
    mode = m;
}

int CSpriteDrawable::GetMode()
{
    return mode;
}

void CSpriteDrawable::SetVisible(bool v)
{
    visible = v;
}

bool CSpriteDrawable::IsVisible()
{
    return visible;
}

void CSpriteDrawable::SetFlash(bool f)
{
    flash = f;
}

void CSpriteDrawable::SetSprite(int loaderNo, CSpriteBase* base, smart_ptr<CSpriteChara> chara)
{
    // Nulls are logged but still stored; SetSpriteNo then refuses to select until a usable base
    // and set are bound.
    if (base == nullptr) Err.Out("CSpriteDrawable::SetSpriteで lpSpriteBaseがNULL");
    if (chara.isNull()) Err.Out("CSpriteDrawable::SetSpriteで lpSpriteCharaがNULL");
    spriteLoaderNo = loaderNo;
    spriteBase = base;
    spriteChara = chara;
    sprite.SetSprite(base);
}

void CSpriteDrawable::SetSpriteNo(int no)
{
    if (spriteBase == nullptr) {
        Err.Out("CSpriteDrawable::SetSpriteNoで m_lpSpriteBaseがNULL");
        return;
    }
    if (spriteChara.isNull()) {
        Err.Out("CSpriteDrawable::SetSpriteNoで m_lpSpriteCharaがNULL");
        return;
    }
    // Valid numbers run from 0 to the set's GetSpriteMax minus 1; anything else leaves the motion
    // and sizes unchanged.
    if (no < 0 || no >= spriteChara->GetSpriteMax()) {
        Err.Out("CSpriteDrawable::SetSpriteNoで、 nSpriteNoが範囲外(nSpriteLoader=%d nNo=%d)", spriteLoaderNo,
                no);
        return;
    }
    spriteNo = no;
    sprite.SetMotion(no);
    // When the selected motion is not visible, the previous sizes and zoom are kept.
    if (!sprite.IsVisible()) return;
    GetSpriteFrameSize(&sprite, &width, &height);
    // A new motion starts unzoomed, with its draw size equal to its frame size.
    zoomX = zoomY = 0x10000;
    drawWidth = width;
    drawHeight = height;
}

void CSpriteDrawable::Draw(int x, int y, bool additive, unsigned char ratio, int angle, int zoom,
                           bool stepFrame, bool usePlaneList)
{
    // A ratio of 0 draws nothing.
    if (visible && ratio != 0) {
        if (flash)
            DrawSpriteSilhouette(&sprite, x, y, 0xFFFFFF, ratio);
        else
            DrawSprite(&sprite, x, y, additive, ratio, angle, zoom, usePlaneList, spriteChara.get());
    }
    // The frame is stepped even when nothing was drawn, so the animation keeps running while
    // hidden.
    if (stepFrame) sprite.StepFrame();
}
