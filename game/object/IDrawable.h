#pragma once

// What the game's objects offer to be drawn and animated: sizes, a 16.16 zoom,
// an alpha, a mode word, visibility and a one-frame flash.
class IDrawable
{
  public:
    virtual void GetSize(int& w, int& h) = 0;
    virtual void GetDrawSize(int& w, int& h) = 0;
    virtual void SetZoom(int zoom) = 0;
    virtual void GetZoom(int& zoom) = 0;
    virtual void SetAlpha(int alpha) = 0;
    virtual int GetAlpha() = 0;
    virtual void SetMode(int mode) = 0;
    virtual int GetMode() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    virtual void SetFlash(bool flash) = 0;

  protected:
    ~IDrawable() = default;
};
