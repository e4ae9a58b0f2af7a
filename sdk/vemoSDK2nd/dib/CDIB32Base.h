#pragma once

#include "draw/SSurfaceInfo.h"
#include "platform/display/DrawContext.h"
#include "platform/Types.h"
#include "util/auto_array.h"

#include <memory>
#include <string>

namespace platform {
class DibSection;
}
class CMorphTable;

// The operations that have an integer body (CDIB32P5) and a vector body
// (CDIB32PMMX, CDIB32P6): the rectangle blits, plain and mirrored (read from
// right to left), and the colour add and subtract of a rectangle. Declared
// with SPEC "= 0" here and "override" in the variants. Blit arguments:
// (source, x, y, [destination ratios, source ratios,] source rectangle,
// destination size, clip), as in the plane interface; ratios are 0x00RRGGBB.
// The pixel rules are in dib/DibPixelRules.h, the clipping in
// dib/DibBltSetup.h. Blits answer 0 (also when nothing is drawn), 1 without a
// source. The colour add and subtract answer 1 when there is nothing to do.
#define CDIB32_BLT(name, SPEC)                                                                               \
    virtual int name(CDIB32Base* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,                \
                     const RECT* clip) SPEC;
#define CDIB32_BLT_RGB(name, SPEC)                                                                           \
    virtual int name(CDIB32Base* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,         \
                     const SIZE* dstSize, const RECT* clip) SPEC;
#define CDIB32_BLIT_VARIANTS(SPEC)                                                                           \
    CDIB32_BLT(ColorKeyBlt, SPEC)                                                                            \
    CDIB32_BLT(CopyBlt, SPEC)                                                                                \
    CDIB32_BLT(ColorKeyHalfBlendBlt, SPEC)                                                                   \
    CDIB32_BLT(HalfBlendBlt, SPEC)                                                                           \
    CDIB32_BLT_RGB(ColorKeyBlendBltRGB, SPEC)                                                                \
    CDIB32_BLT_RGB(BlendBltRGB, SPEC)                                                                        \
    CDIB32_BLT(AddKeyBlt, SPEC)                                                                              \
    CDIB32_BLT(AddBlt, SPEC)                                                                                 \
    CDIB32_BLT(SubKeyBlt, SPEC)                                                                              \
    CDIB32_BLT(SubBlt, SPEC)                                                                                 \
    CDIB32_BLT(ColorKeyBltNoAlpha, SPEC)                                                                     \
    CDIB32_BLT(CopyBltNoAlpha, SPEC)                                                                         \
    CDIB32_BLT_RGB(AlphaBlendBltRGB, SPEC)                                                                   \
    CDIB32_BLT(AlphaBlt, SPEC)                                                                               \
    CDIB32_BLT(ColorKeyBltKeepAlpha, SPEC)                                                                   \
    CDIB32_BLT(CopyBltKeepAlpha, SPEC)                                                                       \
    CDIB32_BLT(ColorKeyBltMirror, SPEC)                                                                      \
    CDIB32_BLT(CopyBltMirror, SPEC)                                                                          \
    CDIB32_BLT(ColorKeyHalfBlendBltMirror, SPEC)                                                             \
    CDIB32_BLT(HalfBlendBltMirror, SPEC)                                                                     \
    CDIB32_BLT_RGB(ColorKeyBlendBltRGBMirror, SPEC)                                                          \
    CDIB32_BLT_RGB(BlendBltRGBMirror, SPEC)                                                                  \
    CDIB32_BLT(AddKeyBltMirror, SPEC)                                                                        \
    CDIB32_BLT(AddBltMirror, SPEC)                                                                           \
    CDIB32_BLT(SubKeyBltMirror, SPEC)                                                                        \
    CDIB32_BLT(SubBltMirror, SPEC)                                                                           \
    CDIB32_BLT(ColorKeyBltNoAlphaMirror, SPEC)                                                               \
    CDIB32_BLT(CopyBltNoAlphaMirror, SPEC)                                                                   \
    CDIB32_BLT_RGB(AlphaBlendBltRGBMirror, SPEC)                                                             \
    CDIB32_BLT(AlphaBltMirror, SPEC)                                                                         \
    CDIB32_BLT(ColorKeyBltKeepAlphaMirror, SPEC)                                                             \
    CDIB32_BLT(CopyBltKeepAlphaMirror, SPEC)
#define CDIB32_RECT_VARIANTS(SPEC)                                                                           \
    virtual int AddColorToRect(DWORD colour, const RECT* rect) SPEC;                                         \
    virtual int SubColorFromRect(DWORD colour, const RECT* rect) SPEC;

// The storage behind every 32-bit DIB plane (CDIB32), and the operations that
// work on it. Pixels are little-endian 32-bit words 0xAARRGGBB (bytes blue,
// green, red, alpha), rows top down, pitch = width x 4. The alpha byte means
// opacity only while the alpha flag is set; images read from other formats
// than "kzb" have alpha 0 everywhere.
//
// The pixels are an 8-byte aligned block of ordinary memory (buffer mode), or,
// when UseDIBSection was asked for before the creation, a 32-bit DIB section
// with its own drawing context. The surface information has the leading
// layout of the fast plane's, so the blit templates read a DIB through it.
//
// States: empty (no pixels), created (CreateSurface/Create), loaded (Load
// succeeded). Every Load and CreateSurface first returns to empty. The
// DIB-section choice, the fill colour and the colour key survive Release.
//
// The "kzb" file: a 24-byte header of little-endian 32-bit numbers (offset 4
// width, 8 height, 12 packed flag, 16 the number of pixel bytes after
// unpacking; offsets 0 and 20 are not read), then the pixels top row first,
// bytes blue, green, red, alpha, or an LZSS stream of them. The header is
// checked against the file: width x height x 4 must be the pixel byte count
// (without overflow), stored pixels must all be in the file, and a packed
// stream must unpack to exactly that count from the bytes the file has.
class CDIB32Base
{
  public:
    CDIB32Base();
    CDIB32Base(const CDIB32Base&) = delete;
    CDIB32Base& operator=(const CDIB32Base&) = delete;

    // ---- virtual operations, in table order
    // Reads an image file: a name whose extension is "kzb" (any case) is read
    // as the kit's alpha image (the alpha flag is then set); others through
    // the graphic loader, into a DIB section in DIB-section mode, else through
    // a 32-bit CDIBitmap. On success the key is pixel (0, 0) without its
    // alpha byte and the plane is loaded. The flag has no effect.
    // Results: "kzb": 1 the file cannot be read or is shorter than its
    // header, 2 its header names no image that can be made, 3 its pixels are
    // missing or do not unpack; graphic loader (DIB section): 1 no reader
    // takes the file, 2 no size, 3 no pixels made, 4 drawing failed; buffer
    // mode: 1 the bitmap could not be read, 2 no size, 3 no pixels made.
    virtual int Load(std::string fileName, bool flag);
    CDIB32_BLIT_VARIANTS(= 0)
    // Ratio blend choosing the keyed or the alpha form by the source's alpha
    // flag; keyed copy or alpha blend by the same flag.
    virtual int TransparentBlendBlt(CDIB32Base* src, int x, int y, int ratio, const RECT* srcRect,
                                    const SIZE* dstSize, const RECT* clip);
    virtual int TransparentBlt(CDIB32Base* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                               const RECT* clip);
    virtual bool IsAlpha();
    // The alpha flag, writable (planes that make their own alpha set it).
    virtual bool& GetAlphaFlagRef();
    // The effects work on rect (null = the whole plane) cut to the plane.
    // Alpha := a ramp over the source's blue byte (a up to t1, rising to b
    // at t2, then b); 1 when the source's size differs from this plane's.
    virtual int MakeAlphaFromGrey(CDIB32Base* src, int t1, int t2, int a, int b, const RECT* rect);
    // Colour of the source, alpha scaled by ratio / 256; 1 for another size.
    virtual int CopyWithAlphaRatio(CDIB32Base* src, int ratio, const RECT* rect);
    // Quadrilateral mapping (points in the order top-left, top-right,
    // bottom-left, bottom-right), rotate and zoom (angle in 1/512 turns, zoom
    // 16.16) and the morph blit: 0, or 1 when the source, the points, the
    // destination rectangle of QuadToRectBlt or the morph table is missing.
    virtual int ColorKeyQuadBlt(CDIB32Base* src, const POINT* srcPoints, const POINT* dstPoints,
                                const RECT* clip, int direction);
    virtual int ColorKeyRectToQuadBlt(CDIB32Base* src, const RECT* srcRect, const POINT* dstPoints,
                                      const RECT* clip);
    virtual int ColorKeyQuadToRectBlt(CDIB32Base* src, const POINT* srcPoints, const RECT* dstRect,
                                      const RECT* clip);
    virtual int QuadBlt(CDIB32Base* src, const POINT* srcPoints, const POINT* dstPoints, const RECT* clip,
                        int direction);
    virtual int RectToQuadBlt(CDIB32Base* src, const RECT* srcRect, const POINT* dstPoints, const RECT* clip);
    virtual int QuadToRectBlt(CDIB32Base* src, const POINT* srcPoints, const RECT* dstRect, const RECT* clip);
    virtual int ColorKeyRotateZoomBlt(CDIB32Base* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                                      int anchor, const RECT* clip);
    virtual int RotateZoomBlt(CDIB32Base* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                              int anchor, const RECT* clip);
    virtual int ColorKeyMorphBlt(CDIB32Base* src, CMorphTable* table, int x, int y, const RECT* srcRect,
                                 const RECT* clip);
    virtual int MorphBlt(CDIB32Base* src, CMorphTable* table, int x, int y, const RECT* srcRect,
                         const RECT* clip);
    CDIB32_RECT_VARIANTS(= 0)
    // 1 empty, 2 narrower or lower than 4 pixels, else 0.
    virtual int SmoothRect(const RECT* rect);
    // -2 for a step below 1, else 0.
    virtual int MosaicBlt(int step, const RECT* rect);
    virtual int FlushBlt(const RECT* rect);
    virtual int FadeRect(int ratio, const RECT* rect);
    virtual int FadeAlphaRect(int ratio, const RECT* rect);
    virtual int FlushAlpha(const RECT* rect);
    // With the alpha flag: the pixel's alpha byte (0 outside). Without: 0
    // outside and on pixels equal to the colour key, else 255.
    virtual int GetAlphaAt(int x, int y);
    virtual ~CDIB32Base();

    // ---- storage
    // CreateSurface, then on success Clear(-1, null). CreateSurface's result.
    int Create(int width, int height);
    // Releases, then makes width x height pixels (contents undefined). 0 made;
    // 1 a size that is not positive, too large, or no memory.
    int CreateSurface(int width, int height);
    // Frees the pixels and clears the loaded and alpha flags. 0.
    int Release();
    // Fills the rectangle (null = the whole image; cut to the image) with
    // colour 0x00RRGGBB, or the fill colour for -1.
    // 1 when there are no pixels, else 0.
    int Clear(DWORD colour, const RECT* rect);
    // key := r x 0x10000 + g x 0x100 + b. 0.
    int SetColorKeyRGB(int r, int g, int b);
    // key := the pixel at (x, y) without its alpha byte; 1 (key unchanged)
    // outside the image, else 0.
    int SetColorKeyPos(int x, int y);
    DWORD GetColorKey() const { return m_dwColorKey; }
    // The whole pixel; 0 outside the image.
    DWORD GetPixel(int x, int y) const;
    // (0, 0) when there are no pixels.
    void GetSize(int* width, int* height) const;
    BYTE* GetBits() const { return m_lpBits; }
    const RECT& GetRect() const { return m_rcRect; }
    // The DIB section's drawing context; null in buffer mode.
    HDC GetDC() const { return m_hDC; }
    // Whether the next creation makes a DIB section.
    void UseDIBSection(bool use) { m_bUseDIBSection = use; }
    bool IsLoaded() const { return m_bLoaded; }
    // Sets every alpha byte to 0. 0.
    int ClearAlpha();

    // The rectangle (null = the whole plane) cut to the plane rectangle of
    // info: (max of lefts, max of tops, min of rights, min of bottoms). The
    // result is not normalised: callers treat left >= right or top >= bottom
    // as nothing to do. Writes and returns result.
    static RECT* ClipRect(const SSurfaceInfo& info, RECT* result, const RECT* rect);
    // The same against this DIB's plane rectangle.
    RECT* ClipRect(RECT* result, const RECT* rect) const { return ClipRect(m_sInfo, result, rect); }

    const SSurfaceInfo* GetSurfaceInfo() const { return &m_sInfo; }

  protected:
    std::unique_ptr<BYTE[]> m_lpRawBlock; // buffer mode
    BYTE* m_lpBits = nullptr;
    RECT m_rcRect{0, 0, 0, 0};
    auto_array<BYTE*> m_aRowTable; // row i starts at bits + i x pitch
    int m_lPitch = 0;
    SSurfaceInfo m_sInfo;
    bool m_bLocked = false;  // as the fast plane's; always false
    int m_nMemoryType = 0;   // as the fast plane's; 0
    DWORD m_dwColorKey = 0;  // 0x00RRGGBB
    DWORD m_dwFillColor = 0; // used by Clear for the colour -1
    bool m_bUseDIBSection = false;
    std::unique_ptr<platform::DibSection> m_hBitmap;
    HDC m_hDC = nullptr;
    bool m_bLoaded = false;
    bool m_bAlpha = false;

  private:
    int LoadAlphaImageFile(const std::string& fileName);
    int LoadThroughGraphicLoader(const std::string& fileName);
    int LoadThroughDIBitmap(const std::string& fileName);
};
