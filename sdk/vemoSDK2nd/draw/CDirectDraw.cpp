/*
 * Registers itself as the thread's first-kind screen for its lifetime. SetDisplayMode changes the
 * device's mode, refreshes the screen depth, then remakes the plane at the new size.
 */
#include "draw/CDirectDraw.h"

#include "app/CAppManager.h"
#include "draw/ScreenBpp.h"
#include "platform/display/DisplayDevice.h"

CDirectDraw::CDirectDraw() : m_DirectDraw(true)
{
    CAppManager::SetDraw1(this);
}

CDirectDraw::~CDirectDraw()
{
    CAppManager::ResetDraw1(this);
}

bool CDirectDraw::SetDisplayMode(int width, int height, const platform::PixelFormat& format)
{
    platform::DisplayDevice* device = GetDDraw();
    // Without a device, nothing changes and false is returned.
    if (!device) return false;
    device->SetDisplayMode(width, height, format);
    RefreshScreenBpp();
    return m_Plane.Create(width, height) == 0;
}
