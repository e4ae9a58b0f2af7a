/*
 * Draws the frame-rate text: each draw reads the timer's measured and target rates, caps the
 * measured one at the target (62 against 60 shows "FPS:60/60"), adds the skip count when asked,
 * and draws it through the member font.
 */
#include "text/CFPSLayer.h"

#include "app/CFrameRateTimer.h"

#include <cstdio>

CFPSLayer::CFPSLayer(CFrameRateTimer* timer) : m_lpTimer(timer)
{
    m_Font.SetSize(25);
    m_Font.SetColor(0x80C080);
    m_Font.SetShadowColor(0x408040);
}

void CFPSLayer::OnDrawHDC(HDC dc)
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
    m_Font.SetTextFormat("%s", text);
    m_Font.OnDraw(dc, m_nX, m_nY);
}
