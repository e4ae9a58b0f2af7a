#pragma once

// What the transition patterns share (used only by their sources): the
// drawing of one piece with the mode's operation, and the families the
// table of numbered transitions (TransitionBlt.cpp) is made of.
#include "draw/CPlaneBase.h"
#include "effect/transition/DirectPieceCopy.h"
#include "platform/Types.h"

namespace transition {

inline bool IsDrawingMode(int mode)
{
    return static_cast<unsigned>(mode) <= 3u;
}

// The whole source at (x, y) with the mode's operation; -1 stands for "no
// call" (a mode outside 0-3).
int DrawWhole(CPlaneBase* dst, CPlaneBase* src, int x, int y, int mode, int ratio, const RECT* clip);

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
    int Ratio() const { return m_nRatio; }
    // The planes themselves: whoever asks may lock them, so the direct
    // copy lets its locks go first.
    CPlaneBase* Dst() const
    {
        if (m_lpDirect) m_lpDirect->Release();
        return m_lpDst;
    }
    CPlaneBase* Src() const
    {
        if (m_lpDirect) m_lpDirect->Release();
        return m_lpSrc;
    }

    // Unstretched plain copies through direct (mode 0 only; see
    // DirectPieceCopy.h): the same pixels with far less work per piece.
    void UseDirectCopy(DirectPieceCopy* direct) { m_lpDirect = m_nMode == 0 ? direct : nullptr; }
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
        if (m_lpDirect) {
            if (!size) {
                m_lpDirect->Copy(dx, dy, *rc, m_lpClip);
                return;
            }
            m_lpDirect->Release();
        }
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
    DirectPieceCopy* m_lpDirect = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// What tells the members of one family apart: the family's own choice
// (one of the enums below), one or two sizes in pixels, the shift that turns
// the phase into steps, and the side the pattern starts from.
enum Axis { kColumns, kRows };
enum Side { kTop, kBottom, kLeft, kRight, kCentre };
enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
enum Wave { kLong, kLongOpposite, kShort, kShortOpposite };
enum Order { kInward, kOutward };
enum Motion { kScatter, kRadial, kSwirl, kSpread, kZoom, kSpin, kSpinScatter, kJitterSettle, kJitterRise };
enum Cover { kMosaic, kInvert };

struct Shape
{
    int variant = 0; // the family's enum value
    int size = 0;    // period, cell (its width), or block in pixels
    int size2 = 0;   // the cell's height, or the slant's cycle in rows
    int shift = 0;   // the pattern moves one step every 1 << shift of the phase
    bool fromEnd = false;
};

// A family of patterns, called between the ends of the phase range (1-255,
// or beyond with a mode that draws nothing) with the piece drawer of the
// call. Returns the routine's result.
using Family = int (*)(const Pieces& f, int phase, const Shape& shape);

// Mirrors, waves, jitters and noisy wipes in 4 x 2 cells.
int MirrorColumns(const Pieces& f, int phase, const Shape& shape);
int MirrorRows(const Pieces& f, int phase, const Shape& shape);
int RowWave(const Pieces& f, int phase, const Shape& shape);
int ColumnWave(const Pieces& f, int phase, const Shape& shape);
int LineJitter(const Pieces& f, int phase, const Shape& shape);
int CellJitter(const Pieces& f, int phase, const Shape& shape);
int CellDissolve(const Pieces& f, int phase, const Shape& shape);
int NoisyWipe(const Pieces& f, int phase, const Shape& shape); // variant: Side

// Growing squares, combs, the radial dissolve and torn wipes.
int SquareCentre(const Pieces& f, int phase, const Shape& shape);
int SquareCorner(const Pieces& f, int phase, const Shape& shape); // variant: Corner
int CombRows(const Pieces& f, int phase, const Shape& shape);
int CombColumns(const Pieces& f, int phase, const Shape& shape);
int CombTwoStageRows(const Pieces& f, int phase, const Shape& shape);
int CombTwoStageColumns(const Pieces& f, int phase, const Shape& shape);
int RadialDissolve(const Pieces& f, int phase, const Shape& shape);
int RaggedWipeDown(const Pieces& f, int phase, const Shape& shape);
int RaggedWipeUp(const Pieces& f, int phase, const Shape& shape);

// Rows shifted by cosine waves (variant: Wave), irises (variant: Side).
int RowShift(const Pieces& f, int phase, const Shape& shape);
int Iris(const Pieces& f, int phase, const Shape& shape);

// Grid dots (size: period), blinds (variant: Axis, size: period) and
// slanted blinds (size: period, size2: cycle).
int GridDots(const Pieces& f, int phase, const Shape& shape);
int Blinds(const Pieces& f, int phase, const Shape& shape);
int DiagonalBlinds(const Pieces& f, int phase, const Shape& shape);

// Ordered reveals in cells of `size` pixels (variant: Order), the cross-fade.
int OrderedReveal(const Pieces& f, int phase, const Shape& shape);
int CrossFade(const Pieces& f, int phase, const Shape& shape);

// Cells of size x size2 moved by a Motion; cells dropping into place.
int Blocks(const Pieces& f, int phase, const Shape& shape);
int DropCells(const Pieces& f, int phase, const Shape& shape);

// The mosaic and the inversion (variant: Cover), staircase block wipes and
// smeared wipes (variant: Axis).
int CoverWhole(const Pieces& f, int phase, const Shape& shape);
int BlockWipe(const Pieces& f, int phase, const Shape& shape);
int StripeWipe(const Pieces& f, int phase, const Shape& shape);

} // namespace transition
