// Moving pixels between a fast plane and a 32-bit DIB. The DIB is read and
// written as a 32-bit plane (type 7), or as the 32-bit alpha layout (type 12)
// where alpha crosses over: when it is read into an alpha layout with its alpha
// flag set, and when it is written from an alpha layout.
#include "dib/CDIB32.h"
#include "draw/CFastPlane.h"
#include "draw/SurfaceType.h"
#include "draw/blit/CopyBltWorker.h"

namespace {

const SSurfaceInfo* PixelsOf(CDIB32* dib)
{
    CDIB32Base* image = dib ? dib->GetDIB32BasePtr() : nullptr;
    if (!image || !image->GetSurfaceInfo()->bValid) return nullptr;
    return image->GetSurfaceInfo();
}

bool IsPlainType(int type)
{
    return type >= SurfaceType::RGB565 && type <= SurfaceType::RGBX32;
}
bool IsAlphaType(int type)
{
    return type >= SurfaceType::A565 && type <= SurfaceType::ABGR;
}

} // namespace

int CFastPlane::BltFromDIB32(CDIB32* dib, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                             const RECT* clip)
{
    const SSurfaceInfo* pixels = PixelsOf(dib);
    if (!pixels) return 1;
    if (Lock() != 0) return 1;
    const int type = m_nSurfaceType;
    // The DIB as a plane of the layout it is read as.
    const auto from = [&](int dibType) {
        return SBlt{&m_sSurfaceInfo, type, pixels, dibType, {x, y, srcRect, dstSize, clip}};
    };
    if (IsPlainType(type)) {
        CopyBltWorker(from(SurfaceType::BGRX32));
    } else if (IsAlphaType(type)) {
        if (dib->IsAlpha())
            CopyBltWorker(from(SurfaceType::ARGB));
        else if (type == SurfaceType::ARGB)
            CopyBltWorker(from(SurfaceType::BGRX32));
        else
            OpaqueDIBBltWorker(from(SurfaceType::BGRX32));
    }
    Unlock();
    return 0;
}

int CFastPlane::BltToDIB32(CDIB32* dib, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                           const RECT* clip)
{
    if (Lock() != 0) return 1;
    const SSurfaceInfo* pixels = PixelsOf(dib);
    if (!pixels) {
        Unlock();
        return 1;
    }
    const int type = m_nSurfaceType;
    // The DIB as a plane of the layout it is written as.
    const auto to = [&](int dibType) {
        return SBlt{pixels, dibType, &m_sSurfaceInfo, type, {x, y, srcRect, dstSize, clip}};
    };
    if (IsPlainType(type))
        CopyBltWorker(to(SurfaceType::BGRX32));
    else if (IsAlphaType(type))
        CopyBltWorker(to(SurfaceType::ARGB));
    Unlock();
    return 0;
}
