/*
 * Asks the current screen's display device to clip a primary surface to a window, turns each
 * refused step into a logged error code, and records the window only after success.
 */
#include "draw/CWindowClipper.h"

#include "draw/CFastDraw.h"
#include "log/CErrorLog.h"
#include "platform/display/DisplayDevice.h"

int CWindowClipper::Clip(CFastPlane* primary, HWND window)
{
    CFastDraw* screen = CFastDraw::GetCurrent();
    platform::DisplayDevice* dd = screen ? screen->GetDirectDraw() : nullptr;
    if (dd == nullptr) return 1;
    using Failure = platform::DisplayDevice::ClipFailure;
    // A null primary reaches the device as a null surface.
    switch (dd->ClipToWindow(primary ? primary->GetSurface() : nullptr, window)) {
    case Failure::MakeClipper:
        Err.Out("CWindowClipper::ClipでClipper構築失敗");
        return 2;
    case Failure::SetWindow:
        Err.Out("CWindowClipper::ClipでhWNDをセットできない");
        return 3;
    case Failure::AttachToSurface:
        Err.Out("CWindowClipper::ClipでSetClipperに失敗");
        return 4;
    case Failure::None:
        break;
    }
    // Set only on success, so a failed Clip leaves the window recorded earlier in place.
    m_hWnd = window;
    return 0;
}

void CWindowClipper::Release()
{
    m_hWnd = nullptr;
}
