#pragma once

#include "draw/CHDCLayer.h"
#include "text/CFont.h"

// A layer of the screen's drawing-context list that writes its font's text
// at the layer's position (SetPos) every frame.
class CTextLayer : public CHDCLayer
{
  public:
    // CFont::OnDraw at the layer's x, y.
    void OnDrawHDC(HDC dc) override;

    CFont* GetFont() { return &m_Font; }

  private:
    CFont m_Font;
};
