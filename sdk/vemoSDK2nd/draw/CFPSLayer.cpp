#include "draw/CFPSLayer.h"

#include "app/CFrameRateTimer.h"

#include <cstdio>

CFPSLayer::CFPSLayer(CFrameRateTimer* timer) : m_lpTimer(timer) {}

void CFPSLayer::OnDrawHDC(HDC)
{
    if (m_lpTimer == nullptr) return;
    DWORD measured = m_lpTimer->GetRealFPS();
    const DWORD target = m_lpTimer->GetFPS();
    if (measured > target) measured = target;
    char text[64];
    if (m_bShowSkipFrame)
        std::snprintf(text, sizeof text, "FPS:%d/%d(SkipFrame %d)", static_cast<int>(measured),
                      static_cast<int>(target), m_lpTimer->GetSkipFrame());
    else
        std::snprintf(text, sizeof text, "FPS:%d/%d", static_cast<int>(measured), static_cast<int>(target));
    m_strText = text;
    // The text is drawn in size 25, colour 0x80C080 with shadow 0x408040, by
    // the kit's font class; until the kit has one, nothing is drawn.
}
