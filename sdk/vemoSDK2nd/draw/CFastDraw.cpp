#include "draw/CFastDraw.h"

#include "app/CAppManager.h"

#include "draw/ScreenBpp.h"
#include "draw/SurfaceType.h"
#include "draw/blit/BlendTables.h"
#include "draw/blit/PaletteMatchTable.h"
#include "platform/DisplayDevice.h"

// The screen is registered in the current thread's application record, so
// that planes, layers and loaders find it without being handed it.
CFastDraw* CFastDraw::GetCurrent()
{
    return CAppManager::GetFastDraw();
}

CFastDraw::CFastDraw() : m_lpDirectDraw(platform::DisplayDevice::Create())
{
    CAppManager::SetFastDraw(this);
    m_Primary.SetSystemMemory(false);
    m_Secondary.SetKeepByCopy(true);
    BuildBlendTables();
}

CFastDraw::~CFastDraw()
{
    CAppManager::ResetFastDraw(this);
    m_Secondary.Release();
    m_PalettePlane.Release();
    m_Primary.Release();
}

void CFastDraw::GetSize(int* width, int* height)
{
    *width = m_nWidth;
    *height = m_nHeight;
}

int CFastDraw::SetDisplayMode(int width, int height, const platform::PixelFormat& format)
{
    if (!m_lpDirectDraw) return 1;
    m_PalettePlane.Release();
    m_Primary.Release();
    m_lpDirectDraw->SetDisplayMode(width, height, format);
    m_nWidth = width;
    m_nHeight = height;
    // Planes made for the new mode ask for the display depth (24-bit odd
    // widths), so it is read before they are made.
    RefreshScreenBpp();
    if (m_Primary.CreatePrimary(width, height) != 0) return 1;
    const bool palette = m_Primary.GetSurfaceType() == SurfaceType::Palette8;
    m_Secondary.SetDIBSectionWanted(palette);
    if (m_Secondary.CreateSecondary(&m_Primary) != 0) return 1;
    if (palette && m_PalettePlane.InnerCreateSurface(width, height, false, true) != 0) return 1;
    CFastPlane::RestoreAll();
    BuildPaletteMatchTable();
    return 0;
}
