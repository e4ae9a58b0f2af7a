/*
 * Builds the four source and four destination corners of a zoomed, rotated rectangle and hands
 * them to the blend or additive quad blit. RotateZoomCorners does the geometry: it takes the
 * source rectangle, scales its width and height by the 16.16 zoom, picks a pivot from the anchor,
 * and turns each corner about that pivot with two cosine-table entries, all in 64-bit arithmetic.
 * It refuses any result that does not fit int. Each wrapper checks the source, asks for the
 * corners and passes them on with step 0 and count 4.
 */
#include "effect/quad/RotateZoom.h"

#include "draw/CFastPlane.h"
#include "effect/quad/QuadAddBlt.h"
#include "effect/quad/QuadBlendBlt.h"
#include "platform/MulDiv.h"
#include "util/CosTable.h"

#include <cstdint>
#include <limits>

namespace {

// Fills the cosine table during start-up, before any rotation.
struct CosTableFiller
{
    // RotateZoomCorners calls InitCosTable again, so a call made before this object is constructed
    // still finds the table filled.
    CosTableFiller() { InitCosTable(); }
} g_cosTableFiller;

bool FitsInt(std::int64_t v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

int SaturateInt(std::int64_t v)
{
    return v < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
           : v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(v);
}

// MulDiv (size, zoom, 65536), or false when the zoomed size does not fit.
bool ZoomedSize(int size, int zoom, int& out)
{
    const std::int64_t product = static_cast<std::int64_t>(size) * zoom;
    // A product within ±INT_MAX * 65536 gives a quotient that fits int. For example, 640 at zoom
    // 0x20000 gives 1280.
    const std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) * 65536;
    if (product > limit || product < -limit) return false;
    out = MulDiv(size, zoom, 65536);
    return true;
}

} // namespace

bool RotateZoomCorners(CFastPlane* src, int x, int y, int angle, int zoom, int anchor, const RECT* srcRect,
                       POINT srcPoints[4], POINT dstPoints[4])
{
    RECT r{0, 0, 0, 0};
    if (srcRect) {
        r = *srcRect;
    } else {
        int width = 0;
        int height = 0;
        src->GetSize(&width, &height);
        r.right = width;
        r.bottom = height;
    }
    // An inverted source rectangle gives a negative width, which is passed on as it is; saturation
    // only keeps the difference inside int.
    const int w = SaturateInt(static_cast<std::int64_t>(r.right) - r.left);
    const int h = SaturateInt(static_cast<std::int64_t>(r.bottom) - r.top);
    if (zoom == 0) return false;
    int zw = 0;
    int zh = 0;
    if (!ZoomedSize(w, zoom, zw) || !ZoomedSize(h, zoom, zh)) return false;
    // A zoom that rounds a side to nothing draws nothing: width 1 at zoom 0x4000 gives MulDiv(1,
    // 16384, 65536) = 0.
    if (zw == 0 || zh == 0) return false;

    const std::int64_t x0 = x;
    const std::int64_t y0 = y;
    const std::int64_t x1 = x0 + zw;
    const std::int64_t y1 = y0 + zh;
    std::int64_t px;
    std::int64_t py;
    switch (anchor) {
    case 0:
        px = x0;
        py = y0;
        break;
    case 1:
        px = x1;
        py = y0;
        break;
    case 2:
        px = x0;
        py = y1;
        break;
    case 3:
        px = x1;
        py = y1;
        break;
    case 4:
        // With anchor 4, x = 10, y = 20 and a 100 x 50 zoomed size, the pivot is (60, 45).
        px = x0 + (zw >> 1);
        py = y0 + (zh >> 1);
        break;
    default:
        return false;
    }

    InitCosTable();
    // The unsigned cast makes a negative angle wrap modulo 512, because 2^32 is a multiple of 512.
    const std::int64_t c = CosTable[static_cast<unsigned>(angle) & 511u];
    // The second factor is the entry a quarter turn (128 steps) before the angle.
    const std::int64_t s = CosTable[(static_cast<unsigned>(angle) - 128u) & 511u];
    const std::int64_t cx[4] = {x0, x1, x1, x0};
    const std::int64_t cy[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        const std::int64_t dx = cx[i] - px;
        const std::int64_t dy = cy[i] - py;
        const std::int64_t ox = px + ((dx * c - dy * s) >> 16);
        const std::int64_t oy = py + ((dx * s + dy * c) >> 16);
        // One corner out of range rejects the whole polygon, but earlier corners may already be
        // written to dstPoints.
        if (!FitsInt(ox) || !FitsInt(oy)) return false;
        dstPoints[i] = POINT{static_cast<LONG>(ox), static_cast<LONG>(oy)};
    }

    const int left = r.left;
    const int top = r.top;
    // The source corners are the last pixels inside the rectangle. Saturation keeps right - 1 from
    // overflowing when right is INT_MIN.
    const int right = SaturateInt(static_cast<std::int64_t>(r.right) - 1);
    const int bottom = SaturateInt(static_cast<std::int64_t>(r.bottom) - 1);
    srcPoints[0] = POINT{left, top};
    srcPoints[1] = POINT{right, top};
    srcPoints[2] = POINT{right, bottom};
    srcPoints[3] = POINT{left, bottom};
    return true;
}

int RotateZoomBlendBlt(CFastPlane* src, int x, int y, int ratio, int angle, int zoom, int anchor,
                       const RECT* srcRect, const RECT* clip)
{
    if (!src) return 1;
    POINT sp[4];
    POINT dp[4];
    if (!RotateZoomCorners(src, x, y, angle, zoom, anchor, srcRect, sp, dp)) return 0;
    return QuadBlendBlt(src, sp, dp, ratio, clip, 0, 4);
}

int RotateZoomAddBlt(CFastPlane* src, int x, int y, int ratio, int angle, int zoom, int anchor,
                     const RECT* srcRect, const RECT* clip)
{
    if (!src) return 1;
    POINT sp[4];
    POINT dp[4];
    if (!RotateZoomCorners(src, x, y, angle, zoom, anchor, srcRect, sp, dp)) return 0;
    return QuadAddBlt(src, sp, dp, ratio, clip, 0, 4);
}
