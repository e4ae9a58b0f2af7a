#pragma once

#include "platform/Types.h"

#include <string>

// The interface of every drawing surface: a rectangular image that can be
// blitted onto another plane. Code outside the plane classes holds planes only
// through this interface. The operations keep this order.
//
// Blits are called on the destination plane with (source, x, y, ..., source
// rectangle, destination size, clip): x, y place the source rectangle's
// top-left corner; a null source rectangle means the whole source, a null
// destination size no stretching, a null clip the whole destination. A ratio
// is 0-255, the weight of the source. Per-channel weights hold red in bits
// 16-23, green in 8-15, blue in 0-7. Results: 0 done (also when nothing was
// visible); each plane kind has its own failure codes.
//
// Plane kinds: 1 the display plane, 2 the 32-bit DIB, 3 the fast plane.
class CPlaneBase
{
  public:
    virtual ~CPlaneBase();
    // 0 here; each plane kind answers its own number.
    virtual int GetPlaneKind();
    // Copies the source leaving out pixels equal to the source's colour key.
    virtual int ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr,
                            const SIZE* dstSize = nullptr, const RECT* clip = nullptr) = 0;
    // Plain copy.
    virtual int CopyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr,
                        const SIZE* dstSize = nullptr, const RECT* clip = nullptr) = 0;
    // ColorKeyBlendBltRGB with destination weights 0xFFFFFF - n * 0x010101 and
    // source weights n * 0x010101, n the low byte of the ratio.
    virtual int ColorKeyBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                                 const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int ColorKeyBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                                    const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                                    const RECT* clip = nullptr) = 0;
    // BlendBltRGB with weights made as ColorKeyBlendBlt makes them.
    virtual int BlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                         const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int BlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                            const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                            const RECT* clip = nullptr) = 0;
    // AlphaBlendBltRGB with weights made as ColorKeyBlendBlt makes them.
    virtual int AlphaBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                              const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    // Draws nothing here, returns 0.
    virtual int AlphaBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                                 const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                                 const RECT* clip = nullptr);
    // Draws nothing here, returns 0.
    virtual int AlphaBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr,
                         const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int RatioBlt(CPlaneBase* src, int x, int y, int ratio) = 0;
    virtual int MosaicBlt(int step, const RECT* rect = nullptr) = 0;
    virtual int FlushBlt(const RECT* rect = nullptr) = 0;
    virtual void GetSize(int* width, int* height) = 0;
    virtual bool IsLoaded() = 0;
    // Whether the plane carries per-pixel alpha; false here.
    virtual bool IsAlpha();
    // Fills the rectangle (null = the whole plane) with the fill colour.
    virtual int Clear(const RECT* rect = nullptr) = 0;
    // Ratio 255 or more: TransparentBlt; otherwise AlphaBlendBlt for an alpha
    // source, ColorKeyBlendBlt for others.
    virtual int TransparentBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                                    const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    // AlphaBlt for an alpha source, ColorKeyBlt for others.
    virtual int TransparentBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr,
                               const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    // Draws the whole source with TransparentBlendBlt at a point given by one
    // of its corners or its centre: anchor 0 centre, 1 top-left, 2 top-right,
    // 3 bottom-left, 4 bottom-right. -1 without a source, -2 for another anchor.
    virtual int AnchorBlt(CPlaneBase* src, int x, int y, int anchor, int ratio);
    virtual int Load(std::string fileName, bool flag) = 0;
    virtual int LoadByDepth(std::string fileFor8Bit, std::string fileForOthers, bool flag) = 0;
    // Drops the pixels and forgets the file name.
    virtual int Release() = 0;
    virtual int SetColorKeyRGB(int r, int g, int b) = 0;
    // The key becomes the colour of the pixel (x, y).
    virtual int SetColorKeyPos(int x, int y) = 0;
    // 0 made; here 1, not supported.
    virtual int Create(int width, int height, bool alpha = false);
    // 0-255: here 255 inside the plane (GetSize), 0 outside.
    virtual int GetAlphaAt(int x, int y);
};
