#pragma once

#include "platform/Types.h"
#include "sprite/SSpriteFrame.h"

class CPlaneBase;
class CSpriteBase;

// Plays the motions of a sprite set: selects a motion, steps through its
// frames and draws the current frame. It owns nothing: the motion array it
// plays must outlive it (the sprite loader keeps sets until they are
// released).
class CSprite
{
  public:
    CSprite();
    virtual ~CSprite();

    // Attaches a motion array (as CSpriteLoader::GetSprite gives it; null
    // attaches none) and selects motion 0, frame 0.
    void SetSprite(CSpriteBase* lpSpriteBase);
    // Selects motion n of the array. The frame goes back to 0 only when n is
    // not the current motion, so selecting the running motion again does not
    // restart it. n must lie below the set's motion count.
    void SetMotion(int n);
    // The current frame of the current motion; null for a motion without
    // frames and for a sprite without a motion array.
    SSpriteFrame* GetFrame();
    // The next frame; after the last one the motion starts again at 0.
    void StepFrame();
    // The sprite offset, added to every draw.
    void GetOffset(int& x, int& y) const;
    void SetOffset(int x, int y);
    // A hidden sprite draws nothing (it still steps). Visible when made.
    void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsVisible() const { return m_bVisible; }
    int GetMotion() const { return m_nMotion; }
    int GetFrameNo() const { return m_nFrame; }

    // Draws the current frame with its top-left corner at (x, y) plus the
    // frame's and the sprite's offsets: colour-keyed, or as a plain copy for
    // an opaque frame. The clip (may be null) goes to the blit unchanged.
    // Nothing is drawn for a hidden sprite, a missing frame or a frame
    // without a plane.
    void Draw(CPlaneBase* lpDst, int x, int y, const RECT* lpClip = nullptr);
    // Draw, then StepFrame.
    void DrawAndStep(CPlaneBase* lpDst, int x, int y, const RECT* lpClip = nullptr);

  protected:
    CSpriteBase* m_lpSpriteBase;
    int m_nMotion;
    CSpriteBase* m_lpMotion;
    int m_nFrame;
    int m_nOx;
    int m_nOy;
    bool m_bVisible;
};
