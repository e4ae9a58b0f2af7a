/*
 * Renders the plane's text through a 32-bit DIB in one of three modes and remembers the mode, so
 * UpdateText and a restore repeat it.
 */
#include "text/CTextFastPlane.h"

#include "text/CTextDIB32.h"

#include <utility>

CTextFastPlane::CTextFastPlane() = default;

CTextFastPlane::~CTextFastPlane() = default;

int CTextFastPlane::UpdateTextDIB()
{
    return Render(1);
}

int CTextFastPlane::UpdateTextAA()
{
    return Render(2);
}

int CTextFastPlane::UpdateTextAAFine()
{
    return Render(3);
}

int CTextFastPlane::UpdateText()
{
    return m_nRenderMode == 0 ? 0 : Render(m_nRenderMode);
}

int CTextFastPlane::OnRestore()
{
    return UpdateText();
}

int CTextFastPlane::Render(int mode)
{
    if (!IsLoaded()) {
        int w = 0, h = 0;
        m_Font.GetSize(&w, &h);
        // A font that measures empty still gets a 1 x 1 plane rather than a zero size.
        if (w <= 0 || h <= 0) w = h = 1;
        if (m_bVertical) std::swap(w, h);
        // Mode 1 makes a plane without alpha, modes 2 and 3 one with alpha; a plane already made
        // keeps its format.
        if (Create(w, h, mode != 1) != 0) return 1;
    }
    CTextDIB32 dib;
    *dib.GetFont() = m_Font;
    dib.SetPos(m_nX, m_nY);
    dib.SetVertical(m_bVertical);
    if (mode == 1)
        dib.UpdateText();
    else if (mode == 2)
        dib.UpdateTextAA();
    else
        dib.UpdateTextAAFine();
    BltFromDIB32(&dib, 0, 0);
    m_nRenderMode = mode;
    return 0;
}
