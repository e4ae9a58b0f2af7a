#pragma once

#include "draw/CFastPlane.h"
#include "text/CTextDrawBase.h"

#include <memory>

class CTextDIB32;

// The page renderer onto a fast plane: each glyph is rendered plainly through
// a 32-bit DIB and copied into the page plane, which is an opaque plane. The
// page plane keeps its pixels across a display change (by copy).
class CTextDrawFastPlane : public CTextDrawBase
{
  public:
    CTextDrawFastPlane();
    ~CTextDrawFastPlane() override;

    // The page plane.
    CFastPlane* GetPlane() override { return m_lpPlane.get(); }
    // Renders the character with the context's font (SetupFont; vertical
    // writing as this renderer's) and copies it into the page plane at the
    // rectangle's left and top; the rectangle becomes the DIB's extent there.
    void DrawChar(CTextDrawContext& context, int character, RECT& rect) override;
    // The page plane made at that size without alpha: Create's result.
    int CreatePlane(int width, int height) override;
    // The frame's rectangle of its plane at (x + its offset x, y + its offset
    // y): opaque when its flag is set, else through the plane's colour key.
    // The blit's result; 1 for a frame without a plane.
    int DrawGaiji(SSpriteFrame* frame, int x, int y) override;

  protected:
    // DrawChar with a plain or an antialiased 2 x 2 rendering.
    void DrawCharRendered(CTextDrawContext& context, int character, RECT& rect, bool antialiased);

    std::unique_ptr<CFastPlane> m_lpPlane;
};
