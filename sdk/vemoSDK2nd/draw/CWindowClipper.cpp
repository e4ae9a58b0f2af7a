#include "draw/CWindowClipper.h"

#include "draw/CFastDraw.h"

int CWindowClipper::Clip(CFastPlane*, HWND window)
{
    CFastDraw* screen = CFastDraw::GetCurrent();
    if (screen == nullptr || screen->GetDirectDraw() == nullptr) return 1;
    m_hWnd = window;
    return 0;
}

void CWindowClipper::Release()
{
    m_hWnd = nullptr;
}
