#include "text/CTextDrawFastPlane.h"

#include "sprite/SSpriteFrame.h"
#include "text/CTextDIB32.h"
#include "text/CTextDrawContext.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// a + b, held inside the int range.
int AddClamped(long long a, long long b)
{
    return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX));
}

} // namespace

CTextDrawFastPlane::CTextDrawFastPlane() : m_lpPlane(std::make_unique<CFastPlane>())
{
    // A page is drawn once and shown every frame until the next one: when a
    // display change re-makes the planes in another layout, the page plane
    // keeps its glyphs by copy instead of coming back blank.
    m_lpPlane->SetKeepByCopy(true);
}

CTextDrawFastPlane::~CTextDrawFastPlane() = default;

void CTextDrawFastPlane::DrawChar(CTextDrawContext& context, int character, RECT& rect)
{
    DrawCharRendered(context, character, rect, false);
}

void CTextDrawFastPlane::DrawCharRendered(CTextDrawContext& context, int character, RECT& rect,
                                          bool antialiased)
{
    if (character < 0) return; // gaiji are drawn by DrawGaiji
    CTextDIB32 dib;
    SetupFont(*dib.GetFont(), context, CharacterText(character));
    dib.SetVertical(m_bVertical);
    if (antialiased)
        dib.UpdateTextAA();
    else
        dib.UpdateText();
    m_lpPlane->BltFromDIB32(&dib, rect.left, rect.top);
    int w = 0, h = 0;
    dib.GetSize(&w, &h);
    rect.right = AddClamped(rect.left, w);
    rect.bottom = AddClamped(rect.top, h);
}

int CTextDrawFastPlane::CreatePlane(int width, int height)
{
    return m_lpPlane->Create(width, height, false);
}

int CTextDrawFastPlane::DrawGaiji(SSpriteFrame* frame, int x, int y)
{
    if (!frame || !frame->lpPlane) return 1;
    const int atX = AddClamped(x, frame->nOx), atY = AddClamped(y, frame->nOy);
    if (frame->bCopyBlt) return m_lpPlane->CopyBlt(frame->lpPlane, atX, atY, &frame->rcRect);
    return m_lpPlane->ColorKeyBlt(frame->lpPlane, atX, atY, &frame->rcRect);
}
