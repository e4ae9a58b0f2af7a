#pragma once

// The frame shared by the transition routines (used only by their sources):
// the two ends of the phase range and the drawing of one piece with the
// mode's operation.
#include "draw/CPlaneBase.h"
#include "platform/Types.h"

namespace transition {

inline bool IsDrawingMode(int mode)
{
    return static_cast<unsigned>(mode) <= 3u;
}

// The whole source at (x, y) with the mode's operation; -1 stands for "no
// call" (a mode outside 0-3).
int DrawWhole(CPlaneBase* dst, CPlaneBase* src, int x, int y, int mode, int ratio, const RECT* clip);

// The two ends of the phase range: phase 0 or less draws nothing (0), phase
// 256 or more with a drawing mode draws the whole source and gives its
// result. True when the routine is done and must return `result`. Missing
// planes end the call with 1.
inline bool PhaseEnds(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                      const RECT* clip, int& result)
{
    if (!dst || !src) {
        result = 1;
        return true;
    }
    if (phase <= 0) {
        result = 0;
        return true;
    }
    if (phase >= 256 && IsDrawingMode(mode)) {
        result = DrawWhole(dst, src, x, y, mode, ratio, clip);
        return true;
    }
    return false;
}

// One call of a routine between the ends: the planes, the source's size and
// the operation that draws each piece.
class Pieces
{
  public:
    Pieces(CPlaneBase* dst, CPlaneBase* src, int x, int y, int mode, int ratio, const RECT* clip)
        : m_lpDst(dst), m_lpSrc(src), m_nX(x), m_nY(y), m_nMode(mode), m_nRatio(ratio), m_lpClip(clip)
    {
        src->GetSize(&m_nWidth, &m_nHeight);
    }

    int W() const { return m_nWidth; }
    int H() const { return m_nHeight; }
    int X() const { return m_nX; }
    int Y() const { return m_nY; }
    int Mode() const { return m_nMode; }
    CPlaneBase* Dst() const { return m_lpDst; }
    CPlaneBase* Src() const { return m_lpSrc; }
    const RECT* Clip() const { return m_lpClip; }

    // The source rectangle (l, t, r, b) drawn at (dx, dy). Only the part
    // inside the source plane is drawn, the point moved by what is cut from
    // the left and the top; an empty piece makes no call.
    void Piece(int l, int t, int r, int b, int dx, int dy) const
    {
        if (l < 0) {
            dx -= l;
            l = 0;
        }
        if (t < 0) {
            dy -= t;
            t = 0;
        }
        if (r > m_nWidth) r = m_nWidth;
        if (b > m_nHeight) b = m_nHeight;
        if (r <= l || b <= t) return;
        const RECT rc{l, t, r, b};
        Call(dx, dy, &rc, nullptr);
    }

    // A piece known to lie inside the source and not to be empty.
    void Inside(int l, int t, int r, int b, int dx, int dy) const
    {
        const RECT rc{l, t, r, b};
        Call(dx, dy, &rc, nullptr);
    }

    // A piece drawn where it lies in the source, shifted by (x, y).
    void InPlace(int l, int t, int r, int b) const { Piece(l, t, r, b, m_nX + l, m_nY + t); }

    // The source rectangle stretched to (cx, cy) at (dx, dy); nothing when the
    // rectangle or the size is empty.
    void Stretched(int l, int t, int r, int b, int dx, int dy, int cx, int cy) const
    {
        if (r <= l || b <= t || cx <= 0 || cy <= 0) return;
        const RECT rc{l, t, r, b};
        const SIZE size{cx, cy};
        Call(dx, dy, &rc, &size);
    }

  private:
    void Call(int dx, int dy, const RECT* rc, const SIZE* size) const
    {
        switch (m_nMode) {
        case 0:
            m_lpDst->CopyBlt(m_lpSrc, dx, dy, rc, size, m_lpClip);
            break;
        case 1:
            m_lpDst->ColorKeyBlt(m_lpSrc, dx, dy, rc, size, m_lpClip);
            break;
        case 2:
            m_lpDst->AlphaBlendBlt(m_lpSrc, dx, dy, m_nRatio, rc, size, m_lpClip);
            break;
        case 3:
            m_lpDst->TransparentBlt(m_lpSrc, dx, dy, rc, size, m_lpClip);
            break;
        default:
            break;
        }
    }

    CPlaneBase* m_lpDst;
    CPlaneBase* m_lpSrc;
    int m_nX;
    int m_nY;
    int m_nMode;
    int m_nRatio;
    const RECT* m_lpClip;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

} // namespace transition

// The start of a routine with the arguments (dst, src, x, y, phase, mode,
// ratio, clip): returns at the two ends of the phase range, otherwise asks
// the source for its size and makes the piece drawer `f`.
#define VMO_FRAME_ENDS                                                                                       \
    int result = 0;                                                                                          \
    if (transition::PhaseEnds(dst, src, x, y, phase, mode, ratio, clip, result)) return result;              \
    const transition::Pieces f(dst, src, x, y, mode, ratio, clip)
