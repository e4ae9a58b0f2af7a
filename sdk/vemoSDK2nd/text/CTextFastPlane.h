#pragma once

#include "draw/CFastPlane.h"
#include "text/CFont.h"

// A fast plane that shows one piece of text held in its own font. Each
// rendering (plain, antialiased 2 x 2 or 4 x 4) renders the text through a
// 32-bit DIB and copies it into the plane, made at the text's size unless the
// plane holds a loaded image (then the text is drawn over the image, cut at
// its edges). After a lost surface is restored the last rendering is repeated
// with the font as it is then.
class CTextFastPlane : public CFastPlane
{
  public:
    CTextFastPlane();
    ~CTextFastPlane() override;

    // The text and its look; the owner sets it directly.
    CFont* GetFont() { return &m_Font; }
    // Where the text is drawn inside the plane.
    void SetTextPos(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }
    void SetVertical(bool vertical) { m_bVertical = vertical; }

    // Results: 0 rendered; 1 the plane cannot be made (the render mode stays).
    // Plain rendering into a plane without alpha; render mode 1.
    int UpdateTextDIB();
    // Antialiased 2 x 2 into an alpha plane; render mode 2.
    int UpdateTextAA();
    // Antialiased 4 x 4 into an alpha plane; render mode 3.
    int UpdateTextAAFine();
    // Repeats the rendering of the render mode; nothing (0) in mode 0.
    int UpdateText();
    // The last rendering made: 0 none, 1 plain, 2 antialiased 2 x 2, 3 4 x 4.
    int GetRenderMode() const { return m_nRenderMode; }

    // After a restore: UpdateText.
    int OnRestore() override;

  private:
    int Render(int mode);

    CFont m_Font;
    int m_nX = 0;
    int m_nY = 0;
    bool m_bVertical = false;
    int m_nRenderMode = 0;
};
