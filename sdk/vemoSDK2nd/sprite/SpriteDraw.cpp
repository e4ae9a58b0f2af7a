/*
 * Implements the sprite draw adapters on top of the fast plane effects. Each adapter first calls
 * Place, which checks visibility, the current frame and the global screen plane and sums the three
 * offsets. It then narrows the frame's plane to a CFastPlane and makes one blit. DrawSprite alone
 * swaps planes through a sprite set and picks its blit by additive flag, angle and ratio.
 */
#include "sprite/SpriteDraw.h"

#include "draw/CFastPlane.h"
#include "effect/quad/RotateZoom.h"
#include "effect/quad/ScreenPlane.h"
#include "effect/quad/SilhouetteBlt.h"
#include "sprite/CSprite.h"
#include "sprite/CSpriteChara.h"
#include "util/CosTable.h"

#include <cstdint>
#include <limits>

namespace {

// Fills the cosine table during start-up, before any sprite is turned.
struct CosTableFiller
{
    CosTableFiller() { InitCosTable(); }
} g_cosTableFiller;

// AsFastPlane treats a plane as a CFastPlane only when GetPlaneKind returns this value, and its
// static_cast relies on that check.
constexpr int kFastPlaneKind = 3;

// Clamps a 64-bit sum into int range, so a position that would overflow stops at the int limit
// instead of wrapping.
int SaturateInt(std::int64_t v)
{
    return v < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
           : v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(v);
}

CFastPlane* AsFastPlane(CPlaneBase* plane)
{
    return plane && plane->GetPlaneKind() == kFastPlaneKind ? static_cast<CFastPlane*>(plane) : nullptr;
}

// What every adapter needs: the visible sprite's frame, its screen position
// and the screen plane; false when there is nothing to draw.
struct Placed
{
    const SSpriteFrame* frame = nullptr;
    int x = 0;
    int y = 0;
    CFastPlane* screen = nullptr;
};

bool Place(CSprite* sprite, int x, int y, Placed& out)
{
    if (!sprite || !sprite->IsVisible()) return false;
    const SSpriteFrame* frame = sprite->GetFrame();
    // A missing screen plane counts as nothing to draw, so the adapters may be called before the
    // screen exists.
    if (!frame || !g_screenPlane) return false;
    int ox = 0;
    int oy = 0;
    sprite->GetOffset(ox, oy);
    out.frame = frame;
    // Summed in 64 bits: x = INT_MAX with a sprite offset of 5 gives INT_MAX, not a wrapped
    // negative position.
    out.x = SaturateInt(static_cast<std::int64_t>(x) + ox + frame->nOx);
    out.y = SaturateInt(static_cast<std::int64_t>(y) + oy + frame->nOy);
    out.screen = g_screenPlane;
    return true;
}

// The plane drawn instead of the frame's own when the planes are swapped.
CPlaneBase* SwappedPlane(CPlaneBase* plane, CSpriteChara* chara)
{
    // Matches by pointer and the first match decides. Example: for a frame on plane 3 of four,
    // plane 0 is drawn.
    const int count = chara->GetPlaneCount();
    for (int i = 0; i < count; ++i)
        if (chara->GetPlane(i) == plane) return chara->GetPlane(i == 0 ? 1 : 0);
    return chara->GetPlane(1);
}

} // namespace

void GetSpriteFrameSize(CSprite* sprite, int* w, int* h)
{
    if (!sprite || !sprite->IsVisible()) return;
    const SSpriteFrame* frame = sprite->GetFrame();
    if (!frame) return;
    // The differences are taken in 64 bits, so the rectangle {10, 0, 42, 16} gives 32 by 16.
    if (w) *w = SaturateInt(static_cast<std::int64_t>(frame->rcRect.right) - frame->rcRect.left);
    if (h) *h = SaturateInt(static_cast<std::int64_t>(frame->rcRect.bottom) - frame->rcRect.top);
}

void DrawSprite(CSprite* sprite, int x, int y, bool additive, int ratio, int angle, int zoom, bool swapPlanes,
                CSpriteChara* chara)
{
    Placed p;
    if (!Place(sprite, x, y, p)) return;
    CPlaneBase* plane = p.frame->lpPlane;
    // Without a set or with fewer than two planes, the frame's own plane is drawn; a swapped plane
    // still has to pass the fast-plane check below.
    if (swapPlanes && chara && chara->GetPlaneCount() >= 2) plane = SwappedPlane(plane, chara);
    CFastPlane* src = AsFastPlane(plane);
    if (!src) return;

    const RECT* rect = &p.frame->rcRect;
    // Only the low byte counts: ratio 511 draws at full strength, while ratio 256 takes the blend
    // path with its value passed unchanged.
    const bool full = (ratio & 255) == 255;
    SIZE size{0, 0};
    const SIZE* sizeOrNone = nullptr;
    // Example: a 64 x 48 frame with zoom 0x8000 gets the size {32, 24}, since (64 * 0x8000) >> 16
    // = 32.
    if (zoom != 0x10000) {
        const std::int64_t w = static_cast<std::int64_t>(rect->right) - rect->left;
        const std::int64_t h = static_cast<std::int64_t>(rect->bottom) - rect->top;
        size = SIZE{SaturateInt((w * zoom) >> 16), SaturateInt((h * zoom) >> 16)};
        sizeOrNone = &size;
    }
    CFastPlane* screen = p.screen;
    if (!additive) {
        if (angle == 0) {
            if (full)
                screen->ColorKeyBltInner(src, p.x, p.y, rect, sizeOrNone, nullptr);
            else
                screen->KeyBlendBlt(src, p.x, p.y, ratio, rect, sizeOrNone, nullptr);
        } else if (full) {
            // The rotated blits take the zoom itself and the unchanged rectangle; the size
            // computed above is not used here.
            screen->RotateZoomBlt(src, p.x, p.y, angle, zoom, 4, rect, nullptr);
        } else {
            RotateZoomBlendBlt(src, p.x, p.y, ratio, angle, zoom, 4, rect, nullptr);
        }
    } else if (angle == 0) {
        if (full)
            screen->AddBlt(src, p.x, p.y, rect, sizeOrNone, nullptr);
        else
            screen->AddRatioBlt(src, p.x, p.y, ratio, rect, sizeOrNone, nullptr);
    } else {
        RotateZoomAddBlt(src, p.x, p.y, ratio, angle, zoom, 4, rect, nullptr);
    }
}

void DrawSpriteKeyed(CSprite* sprite, int x, int y, const SIZE* size)
{
    Placed p;
    if (!Place(sprite, x, y, p)) return;
    // Unlike DrawSprite, these adapters pass the caller's size as given, do no zoom arithmetic and
    // never swap planes.
    if (CFastPlane* src = AsFastPlane(p.frame->lpPlane))
        p.screen->ColorKeyBltInner(src, p.x, p.y, &p.frame->rcRect, size, nullptr);
}

void DrawSpriteKeyBlend(CSprite* sprite, int x, int y, int ratio, const SIZE* size)
{
    Placed p;
    if (!Place(sprite, x, y, p)) return;
    if (CFastPlane* src = AsFastPlane(p.frame->lpPlane))
        p.screen->KeyBlendBlt(src, p.x, p.y, ratio, &p.frame->rcRect, size, nullptr);
}

void DrawSpriteBlend(CSprite* sprite, int x, int y, int ratio, const SIZE* size)
{
    Placed p;
    if (!Place(sprite, x, y, p)) return;
    if (CFastPlane* src = AsFastPlane(p.frame->lpPlane))
        p.screen->RatioBlendBlt(src, p.x, p.y, ratio, &p.frame->rcRect, size, nullptr);
}

void DrawSpriteAlphaRatio(CSprite* sprite, int x, int y, int ratio, int /*unused*/, const SIZE* size)
{
    Placed p;
    if (!Place(sprite, x, y, p)) return;
    if (CFastPlane* src = AsFastPlane(p.frame->lpPlane))
        p.screen->AlphaBlendBlt(src, p.x, p.y, ratio, &p.frame->rcRect, size, nullptr);
}

void DrawSpriteSilhouette(CSprite* sprite, int x, int y, DWORD colour, int ratio, const SIZE* size)
{
    Placed p;
    if (!Place(sprite, x, y, p)) return;
    if (CFastPlane* src = AsFastPlane(p.frame->lpPlane))
        SilhouetteBlt(src, p.x, p.y, colour, ratio, &p.frame->rcRect, size, nullptr);
}
