/*
 * Switches the fast-plane page renderer to antialiased glyphs and an alpha page plane, both
 * through the base class's helpers.
 */
#include "text/CTextDrawFastPlaneA.h"

CTextDrawFastPlaneA::CTextDrawFastPlaneA() = default;

CTextDrawFastPlaneA::~CTextDrawFastPlaneA() = default;

void CTextDrawFastPlaneA::DrawChar(CTextDrawContext& context, int character, RECT& rect)
{
    DrawCharRendered(context, character, rect, true);
}

int CTextDrawFastPlaneA::CreatePlane(int width, int height)
{
    return m_lpPlane->Create(width, height, true);
}
