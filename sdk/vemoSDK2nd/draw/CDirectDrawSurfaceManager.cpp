#include "draw/CDirectDrawSurfaceManager.h"

#include "log/CErrorLog.h"
#include "platform/display/Surface.h"
#include "log/CErrorLog.h"
#include "platform/display/Surface.h"

int CDirectDrawSurfaceManager::GetSurfaceType(platform::Surface* surface)
{
    if (!surface) return -1;
    platform::PixelFormat f;
    if (!surface->GetDesc(&f, nullptr, nullptr)) {
        Err.Out("CDirectDrawSurfaceManager::GetSurfaceTypeでGetSurfaceDescに失敗");
        return 1;
    }
    const bool bgr = f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF;
    const bool rgb = f.redMask == 0xFF && f.greenMask == 0xFF00 && f.blueMask == 0xFF0000;
    switch (f.bitCount) {
    case 8:
        return 2;
    case 16:
        if (f.redMask == 0xF800 && f.greenMask == 0x07E0 && f.blueMask == 0x001F) return 3;
        if (f.redMask == 0x7C00 && f.greenMask == 0x03E0 && f.blueMask == 0x001F) return 4;
        Err.Out("CDirectDrawSurfaceManager::16bppの不明ピクセルフォーマット検出");
        break;
    case 24:
        if (bgr) return 5;
        if (rgb) return 6;
        Err.Out("CDirectDrawSurfaceManager::24bppの不明ピクセルフォーマット検出");
        break;
    case 32:
        if (bgr) return 7;
        if (rgb) return 8;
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
