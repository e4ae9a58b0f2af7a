#pragma once

#include "game/object/IDrawable.h"
#include "sprite/CSprite.h"
#include "util/smart_ptr.h"

class CSpriteBase;
class CSpriteChara;

// The drawable half of every game object: one animated sprite of a sprite set
// of the sprite loader, its size and zoomed size, a 16.16 zoom, an alpha
// (0 draws nothing), a mode word kept for the owner, visibility and a flash
// that draws the sprite once as a white silhouette. Draws onto the screen
// plane through the sprite draw adapters.
class CSpriteDrawable : public IDrawable
{
  public:
    CSpriteDrawable();
    virtual ~CSpriteDrawable();

    void GetSize(int& w, int& h) override;
    void GetDrawSize(int& w, int& h) override;
    // Both zooms := z; the draw size := (z * size) >> 16, the product taken
    // in 32 bits as the original arithmetic does.
    void SetZoom(int z) override;
    void GetZoom(int& z) override;
    void SetAlpha(int a) override;
    int GetAlpha() override;
    void SetMode(int m) override;
    int GetMode() override;
    void SetVisible(bool v) override;
    bool IsVisible() override;
    void SetFlash(bool f) override;

    // Binds the motion array and the set of sprite-loader entry loaderNo
    // (motion 0, frame 0); logs a null base and an empty set. The loader keeps
    // owning both. Neither the sprite number nor the sizes change.
    void SetSprite(int loaderNo, CSpriteBase* base, smart_ptr<CSpriteChara> chara);
    // Selects motion no of the bound set and takes its first frame's size at
    // zoom 1.0. A number outside the set's motions is logged and changes
    // nothing.
    void SetSpriteNo(int no);
    int GetSpriteNo() const { return spriteNo; }

    // Draws the current frame at (x, y) unless hidden or ratio is 0 (white
    // silhouette while the flash is set), then steps the frame when asked,
    // drawn or not.
    void Draw(int x, int y, bool additive, unsigned char ratio, int angle, int zoom, bool stepFrame,
              bool usePlaneList);

    // The animated sprite (its motion and frame).
    const CSprite& GetSprite() const { return sprite; }
    bool IsFlash() const { return flash; }

  protected:
    int width;
    int height;
    int zoomX;
    int zoomY;
    int drawWidth;
    int drawHeight;
    int alpha;
    int mode;
    bool visible;
    bool flash;
    int spriteLoaderNo;
    CSpriteBase* spriteBase;
    smart_ptr<CSpriteChara> spriteChara;
    int spriteNo;
    CSprite sprite;
};
