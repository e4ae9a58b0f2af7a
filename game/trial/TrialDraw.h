#pragma once

// What the trial objects share: binding extra sprites of a sprite set with a
// checked motion number, the draw styles of their sprites, the data pictures
// and the strict hit test of their buttons.
class CPlaneBase;
class CSprite;
class IObjectOwner;

namespace trial {

// The fixed-window set (frames, buttons, tails) and the fixed-text set
// (labels drawn as alpha sources).
constexpr int kSetFixWindow = 1;
constexpr int kSetFixText = 2;

// Whether the owner's sprite set has a motion array (loading it on demand).
bool HasSpriteSet(IObjectOwner* owner, int set);
// Logs "<cls>::OnInitで<setName>のロードに失敗" when the set has no motion
// array; true when it has one.
bool CheckSpriteSet(IObjectOwner* owner, int set, const char* cls, const char* setName);
// Binds motion m of the set to the sprite; a set that is missing or has no
// motion m binds nothing, so the sprite draws nothing (its size reads 0).
void BindMotion(CSprite& sprite, IObjectOwner* owner, int set, int m);

// The current frame's size; 0 x 0 without a frame.
void FrameSize(CSprite& sprite, int& w, int& h);

// Each draws the sprite's current frame on the screen plane and steps it:
// a body colour-keyed; a shadow colour-keyed and blended at 128; a label as
// an alpha source at ratio 255; a sprite colour-keyed at a ratio.
void DrawBody(CSprite& sprite, int x, int y);
void DrawShadow(CSprite& sprite, int x, int y);
void DrawLabel(CSprite& sprite, int x, int y);
void DrawKeyBlend(CSprite& sprite, int x, int y, int ratio);

// Data picture n of the owner's data loader, loaded on demand; null for a
// number outside the list (not asked of the loader, so nothing is logged)
// and for an entry whose file could not be loaded (the loader then keeps an
// empty plane).
CPlaneBase* DataPicture(IObjectOwner* owner, int n);

// The point lies strictly inside (x, y, x + w, y + h): not on its edge.
inline bool Inside(int px, int py, int x, int y, int w, int h)
{
    return px > x && px < x + w && py > y && py < y + h;
}

// The mouse of this frame: its latched position and whether the left
// button went down (outside the guard time). No mouse: no push.
struct MouseState
{
    int x = 0;
    int y = 0;
    bool push = false;
};
MouseState ReadMouse(IObjectOwner* owner);
// The left push of this frame has been acted on: nothing that looks at the
// mouse later in the frame (another object, the page's input) sees it
// (CMyMouse::TakePush). A mouse that is not the game's keeps it.
void TakePush(IObjectOwner* owner);

} // namespace trial
