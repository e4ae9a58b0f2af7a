/*
 * Writes the font's text at the layer's position into each frame's drawing context.
 */
#include "text/CTextLayer.h"

void CTextLayer::OnDrawHDC(HDC dc)
{
    m_Font.OnDraw(dc, m_nX, m_nY);
}
