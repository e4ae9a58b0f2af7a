#pragma once

#include "platform/Types.h"

#include <string>

class CFont;
class CPlaneBase;
class CTextDrawContext;
struct SSpriteFrame;

// The page renderer's frame: what a concrete renderer supplies (the plane a
// page is drawn on, drawing one character and one gaiji, making the plane),
// and the settings the drawing reads (vertical writing, the back-log mode and
// its colours).
class CTextDrawBase
{
  public:
    CTextDrawBase() = default;
    CTextDrawBase(const CTextDrawBase&) = delete;
    CTextDrawBase& operator=(const CTextDrawBase&) = delete;

    // The plane that receives the drawn page.
    virtual CPlaneBase* GetPlane() = 0;
    virtual ~CTextDrawBase() = default;
    // Draws one character (a byte, or lead + 256 x trail) with the context's
    // font state, the rectangle's top-left corner being its position; may set
    // the rectangle to the drawn size.
    virtual void DrawChar(CTextDrawContext& context, int character, RECT& rect) = 0;
    // (Re)makes the page plane at that size.
    virtual int CreatePlane(int width, int height) = 0;
    // Draws a gaiji frame at (x, y); nothing here. 0.
    virtual int DrawGaiji(SSpriteFrame* frame, int x, int y);

    // Sets up a font from a context for measuring and drawing: the text, weight
    // 700 for bold else 400, the context's size and face, its colour and shadow
    // colour (in the back-log mode the back-log colours instead), its italic,
    // underline and strike-out, and non-antialiased quality.
    void SetupFont(CFont& font, const CTextDrawContext& context, const std::string& text) const;

    void SetVertical(bool vertical) { m_bVertical = vertical; }
    bool IsVertical() const { return m_bVertical; }
    void SetBackLogMode(bool on) { m_bBackLogMode = on; }
    bool IsBackLogMode() const { return m_bBackLogMode; }
    void SetBackLogColor(int colour) { m_nBackLogColor = colour; }
    int GetBackLogColor() const { return m_nBackLogColor; }
    void SetBackLogShadowColor(int colour) { m_nBackLogShadowColor = colour; }
    int GetBackLogShadowColor() const { return m_nBackLogShadowColor; }

  protected:
    bool m_bVertical = false;       // lines run top to bottom, stacked right to left
    bool m_bBackLogMode = false;    // draw in the back-log colours
    int m_nBackLogColor = 0x808080; // text colour in the back-log mode
    int m_nBackLogShadowColor = -1; // shadow colour in the back-log mode (-1 none)
};
