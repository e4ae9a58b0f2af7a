/*
 * Places a frame and copies it for both movie players, and hands a decoder the locked pixels of a
 * frame plane in a layout it can write. CalcMovieBlt is pure arithmetic on sizes and flags.
 * DrawMovieFrame turns its result into one copy blit, scaled only when the drawn size differs from
 * the source. LockFrameTarget leaves the plane locked on success, for the caller to unlock after
 * decoding.
 */
#include "movie/MovieDraw.h"

#include "draw/CFastPlane.h"
#include "draw/SurfaceType.h"
#include "platform/movie/MovieFrame.h"

#include <algorithm>

SMovieBlt CalcMovieBlt(int vw, int vh, int tw, int th, int x, int y, bool stretch, bool aspect, bool center)
{
    SMovieBlt b;
    if (stretch) {
        int dw = tw, dh = th;
        // Aspect without a positive video size stretches to the full target. For example, 320x240
        // into 640x400 gives a kept width of 320/240x400 = 533.33, which fits, so the frame is
        // 533x400; centred, it sits at x + 53, y + 0.
        if (aspect && vw > 0 && vh > 0) {
            const double keptWidth = static_cast<double>(vw) / vh * th;
            if (keptWidth <= tw) {
                dw = static_cast<int>(keptWidth);
            } else {
                // For example, 640x240 into 640x480 gives a kept width of 1280, which does not
                // fit, so the height is 240x640/640 = 240, centred at y + 120. The product is
                // taken in long long so it cannot overflow int.
                dh = static_cast<int>(static_cast<long long>(vh) * tw / vw);
            }
        }
        const int ox = center ? (tw - dw) / 2 : 0;
        const int oy = center ? (th - dh) / 2 : 0;
        b.src = RECT{0, 0, vw, vh};
        b.x = x + ox;
        b.y = y + oy;
        b.width = dw;
        b.height = dh;
    } else if (vw <= tw && vh <= th) {
        b.src = RECT{0, 0, vw, vh};
        b.x = x + (center ? (tw - vw) / 2 : 0);
        b.y = y + (center ? (th - vh) / 2 : 0);
        b.width = vw;
        b.height = vh;
    } else {
        // A frame that is too large has only its top-left part copied, never centred; 800x600 into
        // 640x480 copies 0,0-640,480 to (x, y).
        const int w = std::min(vw, tw), h = std::min(vh, th);
        b.src = RECT{0, 0, w, h};
        b.x = x;
        b.y = y;
        b.width = w;
        b.height = h;
    }
    return b;
}

int DrawMovieFrame(CPlaneBase* dst, CPlaneBase* frame, const SMovieBlt& blt)
{
    // A zero or negative size on either side draws nothing and counts as success.
    if (blt.width <= 0 || blt.height <= 0 || blt.src.right <= blt.src.left || blt.src.bottom <= blt.src.top)
        return 0;
    const SIZE size{blt.width, blt.height};
    const bool same = blt.width == blt.src.right - blt.src.left && blt.height == blt.src.bottom - blt.src.top;
    // A null size asks for a plain copy; a size is passed only when it differs from the source, so
    // a 1:1 draw is never scaled.
    return dst->CopyBlt(frame, blt.x, blt.y, &blt.src, same ? nullptr : &size);
}

bool LockFrameTarget(CFastPlane* plane, int width, int height, platform::FrameTarget* target)
{
    platform::PixelFormat format;
    // Each known surface type maps to the matching decoder format; any other type is refused
    // before the plane is locked.
    switch (plane->GetSurfaceType()) {
    case SurfaceType::RGB565:
        format = platform::kFormat565;
        break;
    case SurfaceType::RGB555:
        format = platform::kFormat555;
        break;
    case SurfaceType::BGR24:
        format = platform::kFormatBgr24;
        break;
    case SurfaceType::RGB24:
        format = platform::kFormatRgb24;
        break;
    case SurfaceType::BGRX32:
        format = platform::kFormatBgrx32;
        break;
    case SurfaceType::RGBX32:
        format = platform::kFormatRgbx32;
        break;
    default:
        return false;
    }
    int pw = 0, ph = 0;
    plane->GetSize(&pw, &ph);
    // These checks run before locking, so a refusal needs no Unlock: the size must be positive and
    // no larger than the plane.
    if (width <= 0 || height <= 0 || pw < width || ph < height) return false;
    if (plane->Lock() != 0) return false;
    const SSurfaceInfo* info = plane->GetSurfaceInfo();
    // A lock that yields no usable bits is undone here, keeping the rule that false leaves nothing
    // locked.
    if (!info->bValid || info->lpBits == nullptr) {
        plane->Unlock();
        return false;
    }
    target->pixels = info->lpBits;
    target->pitch = info->lPitch;
    target->width = width;
    target->height = height;
    target->format = format;
    return true;
}
