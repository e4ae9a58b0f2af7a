/*
 * Classifies a surface by reading its pixel format and mapping it through SurfaceType::OfFormat,
 * logging the format of any surface it cannot place.
 */
#include "draw/CDirectDrawSurfaceManager.h"

#include "draw/SurfaceType.h"
#include "log/CErrorLog.h"
#include "platform/display/Surface.h"

int CDirectDrawSurfaceManager::GetSurfaceType(platform::Surface* surface)
{
    if (!surface) return -1;
    platform::PixelFormat f;
    // A surface that cannot describe itself gives 1, the same result as an unknown format.
    if (!surface->GetDesc(&f, nullptr, nullptr)) {
        Err.Out("CDirectDrawSurfaceManager::GetSurfaceTypeでGetSurfaceDescに失敗");
        return 1;
    }
    const int type = SurfaceType::OfFormat(f);
    if (type != SurfaceType::Unknown) return type;
    // An unknown format logs a line for its bit count and then its masks; every path from here
    // returns 1.
    switch (f.bitCount) {
    case 16:
        Err.Out("CDirectDrawSurfaceManager::16bppの不明ピクセルフォーマット検出");
        break;
    case 24:
        Err.Out("CDirectDrawSurfaceManager::24bppの不明ピクセルフォーマット検出");
        break;
    case 32:
        Err.Out("CDirectDrawSurfaceManager::32bppの不明ピクセルフォーマット検出");
        break;
    default:
        Err.Out("CDirectDrawSurfaceManager::bpp不明のピクセルフォーマット検出");
        Err.Out("nBpp=%d BMask=0x%x BMask=0x%x BMask=0x%x", f.bitCount, f.redMask, f.greenMask, f.blueMask);
        return 1;
    }
    Err.Out("BMask=0x%x BMask=0x%x BMask=0x%x", f.redMask, f.greenMask, f.blueMask);
    return 1;
}
