// The fast plane's additive and subtractive operations: plain, colour-keyed and
// ratio blits, and a colour added to or subtracted from a rectangle.
//
// Every blit locks the destination, then the source, picks the worker of its
// family for the pair of surface types (effect/add/AddSubBltWorker.h), and
// unlocks the source, then the destination. Results: 0 done (also when
// nothing is visible, and for two planes of one type that no worker serves),
// 1 a plane could not be locked or there is no source, 2 the pair of types is
// not served. A ratio whose low byte is 255 is the unscaled operation, called
// through the virtual table so that a derived plane's version runs.
#include "draw/blit/BltOutcome.h"
#include "draw/CFastPlane.h"

#include "dib/CDIB32Base.h"
#include "draw/PlaneLocks.h"
#include "draw/pixel/BltWalk.h"
#include "draw/pixel/LayoutSwitch.h"
#include "effect/add/AddSubBltWorker.h"
#include "effect/add/AddSubSteps.h"

namespace {

// Locks both planes and runs run(blit record) when the pair has a worker.
template <class Run> int DispatchAddSub(CFastPlane* dst, CFastPlane* src, const SBltGeometry& at, Run run)
{
    return WithBltLocked(dst, src, at, [&](const SBlt& blt) {
        const bool served = HasAddSubBltWorker(blt.srcType, blt.dstType);
        if (served) run(blt);
        return PlaneResult(OutcomeOf(served), blt);
    });
}

bool IsFullRatio(int ratio)
{
    return (ratio & 255) == 255;
}

// The colour in the pixel format of a plain layout, as it is added: 16-bit
// words with the low channel bits dropped, 24-bit layouts as their three
// bytes in memory order, 32-bit layouts with the colour's bits 24-31 in
// byte 3.
DWORD ColourOperand(int type, COLORREF colour)
{
    const DWORD r = GetRValue(colour);
    const DWORD g = GetGValue(colour);
    const DWORD b = GetBValue(colour);
    switch (type) {
    case SurfaceType::RGB565:
        return (r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3;
    case SurfaceType::RGB555:
        return (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3;
    case SurfaceType::BGR24:
        return b | g << 8 | r << 16;
    case SurfaceType::RGB24:
        return r | g << 8 | b << 16;
    case SurfaceType::BGRX32:
        return b | g << 8 | r << 16 | (colour & 0xFF000000u);
    default: // RGBX32
        return colour;
    }
}

// The step of a colour rectangle: the colour is the source of every pixel.
template <class Dst, bool Subtract> struct ColourStep
{
    using Ops = typename pixel::AddSubFamily<Subtract ? pixel::AddSubKind::Sub : pixel::AddSubKind::Add,
                                             false, false>::template Step<Dst, Dst>;
    static constexpr bool kPairForm = Dst::kBytes == 2;
    DWORD colour;
    void operator()(BYTE* d, const BYTE* = nullptr) const { Ops::Apply(d, colour); }
    void Pair(BYTE* d, const BYTE*) const requires kPairForm { Ops::ApplyPair(d, colour | colour << 16); }
};

template <bool Subtract> int ColourRect(CFastPlane* plane, COLORREF colour, const RECT* rect)
{
    if (plane->Lock() != 0) return 1;
    const int type = plane->GetSurfaceType();
    if (type >= SurfaceType::RGB565 && type <= SurfaceType::RGBX32) {
        const SSurfaceInfo& info = *plane->GetSurfaceInfo();
        RECT rc;
        CDIB32Base::ClipRect(info, &rc, rect);
        if (rc.right > rc.left && rc.bottom > rc.top) {
            pixel::VisitColourLayout(type, [&](auto layout) {
                using L = decltype(layout);
                if constexpr (!L::kAlpha) {
                    const ColourStep<L, Subtract> step{ColourOperand(type, colour)};
                    if constexpr (L::kBytes == 2)
                        pixel::WalkRectPairs(info, rc, step);
                    else
                        pixel::WalkRect<L>(info, rc, step);
                }
            });
        }
    }
    plane->Unlock();
    return 0;
}

} // namespace

int CFastPlane::AddBlt(CFastPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                       const RECT* clip)
{
    return DispatchAddSub(this, src, {x, y, srcRect, dstSize, clip},
                          [&](const SBlt& blt) { AddBltWorker(blt); });
}

int CFastPlane::SubBlt(CFastPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                       const RECT* clip)
{
    return DispatchAddSub(this, src, {x, y, srcRect, dstSize, clip},
                          [&](const SBlt& blt) { SubBltWorker(blt); });
}

int CFastPlane::AddKeyBlt(CFastPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                          const RECT* clip)
{
    return DispatchAddSub(this, src, {x, y, srcRect, dstSize, clip},
                          [&](const SBlt& blt) { AddKeyBltWorker(blt, src->GetColorKey()); });
}

int CFastPlane::SubKeyBlt(CFastPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                          const RECT* clip)
{
    return DispatchAddSub(this, src, {x, y, srcRect, dstSize, clip},
                          [&](const SBlt& blt) { SubKeyBltWorker(blt, src->GetColorKey()); });
}

int CFastPlane::AddRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect,
                            const SIZE* dstSize, const RECT* clip)
{
    if (IsFullRatio(ratio)) return AddBlt(src, x, y, srcRect, dstSize, clip);
    return DispatchAddSub(this, src, {x, y, srcRect, dstSize, clip},
                          [&](const SBlt& blt) { AddRatioBltWorker(blt, ratio & 255); });
}

int CFastPlane::SubRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect,
                            const SIZE* dstSize, const RECT* clip)
{
    if (IsFullRatio(ratio)) return SubBlt(src, x, y, srcRect, dstSize, clip);
    return DispatchAddSub(this, src, {x, y, srcRect, dstSize, clip},
                          [&](const SBlt& blt) { SubRatioBltWorker(blt, ratio & 255); });
}

int CFastPlane::AddKeyRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect,
                               const SIZE* dstSize, const RECT* clip)
{
    if (IsFullRatio(ratio)) return AddKeyBlt(src, x, y, srcRect, dstSize, clip);
    return DispatchAddSub(this, src, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        AddKeyRatioBltWorker(blt, ratio & 255, src->GetColorKey());
    });
}

int CFastPlane::SubKeyRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect,
                               const SIZE* dstSize, const RECT* clip)
{
    if (IsFullRatio(ratio)) return SubKeyBlt(src, x, y, srcRect, dstSize, clip);
    return DispatchAddSub(this, src, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        SubKeyRatioBltWorker(blt, ratio & 255, src->GetColorKey());
    });
}

int CFastPlane::AddColorToRect(COLORREF colour, const RECT* rect)
{
    return ColourRect<false>(this, colour, rect);
}

int CFastPlane::SubColorFromRect(COLORREF colour, const RECT* rect)
{
    return ColourRect<true>(this, colour, rect);
}
