#pragma once

#include "text/CTextDrawFastPlane.h"

// The page renderer with antialiased glyphs: the page plane is an alpha plane
// and each glyph is rendered antialiased 2 x 2, its alpha copied along.
class CTextDrawFastPlaneA : public CTextDrawFastPlane
{
  public:
    CTextDrawFastPlaneA();
    ~CTextDrawFastPlaneA() override;

    void DrawChar(CTextDrawContext& context, int character, RECT& rect) override;
    // The page plane made at that size with alpha: Create's result.
    int CreatePlane(int width, int height) override;
};
