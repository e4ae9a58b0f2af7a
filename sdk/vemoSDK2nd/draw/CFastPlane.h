#pragma once

#include "draw/CPlaneBase.h"
#include "draw/SSurfaceInfo.h"
#include "platform/display/DrawContext.h"
#include "platform/Types.h"

#include <memory>
#include <string>

class CDIB32;
namespace platform {
class DibSection;
class Surface;
} // namespace platform

// The plane kind of this program (kind 3): pixels in the display's own format,
// so that drawing onto the screen is a copy without conversion. Display types
// 2-8 live on display surfaces; the alpha layouts 10-13, and the 16-bit 555
// planes of an 8-bit display, in ordinary memory (draw/SurfaceType.h).
//
// Creation and loading ask the current thread's screen (CFastDraw::GetCurrent)
// for the display type and the display device; without a screen they fail.
// Every fast plane is in one process-wide registry, which RestoreAll walks
// after a display change so that each plane re-creates itself in the new
// format (keeping its pixels by copy, reloading its file, or starting blank).
//
// Blit results: 0 done (also when nothing is visible), 1 a plane could not be
// locked or the source is missing (or is not a fast plane), 2 the pair of
// surface types has no worker.
class CFastPlane : public CPlaneBase
{
  public:
    CFastPlane();
    ~CFastPlane() override;
    CFastPlane(const CFastPlane&) = delete;
    CFastPlane& operator=(const CFastPlane&) = delete;

    // ---- the plane interface
    // 3; final, as the blits rely on kind 3 meaning a fast plane.
    int GetPlaneKind() final;
    // ColorKeyBltInner.
    int ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr,
                    const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    // CopyBltInner.
    int CopyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                const RECT* clip = nullptr) override;
    // KeyBlendBlt.
    int ColorKeyBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                         const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    // Not supported: 1, draws nothing.
    int ColorKeyBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                            const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                            const RECT* clip = nullptr) override;
    // RatioBlendBlt.
    int BlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                 const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    // Not supported: 1, draws nothing.
    int BlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect = nullptr,
                    const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    // InnerAlphaBlendBlt.
    int AlphaBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                      const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    // InnerAlphaBlt.
    int AlphaBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                 const RECT* clip = nullptr) override;
    // InnerAlphaBlendBlt of the whole source.
    int RatioBlt(CPlaneBase* src, int x, int y, int ratio) override;
    int MosaicBlt(int step, const RECT* rect = nullptr) override;
    int FlushBlt(const RECT* rect = nullptr) override;
    void GetSize(int* width, int* height) override;
    // A file name is stored.
    bool IsLoaded() override;
    bool IsAlpha() override;
    // ClearRect.
    int Clear(const RECT* rect = nullptr) override;
    // ResetColorKey, InnerLoad; the name and flag are stored when it loaded.
    int Load(std::string fileName, bool flag) override;
    // Not supported: 1.
    int LoadByDepth(std::string fileFor8Bit, std::string fileForOthers, bool flag) override;
    // Drops the pixels, the surface and the file name; the key, the fill
    // colour and the options stay. 0.
    int Release() override;
    // SetColorKey (RGB (r, g, b)).
    int SetColorKeyRGB(int r, int g, int b) override;
    // The key is the colour of pixel (x, y), re-read whenever the pixels
    // change; -1 outside the plane (the key pixel is kept).
    int SetColorKeyPos(int x, int y) override;
    // ResetColorKey, InnerCreateSurface, then the key applied and the fill
    // colour set to black. 0 made, else InnerCreateSurface's result.
    int Create(int width, int height, bool alpha = false) override;
    // Alpha 0-255 of a pixel: 0 outside or when the plane cannot be locked;
    // alpha-16 layouts 0-240 (alpha x 16); alpha-32 their alpha; plain layouts
    // 0 on the key pixel and 255 elsewhere.
    int GetAlphaAt(int x, int y) override;

    // ---- the fast plane's own operations, continuing the table
    // The key as a colour: -1 (key pixel kept) when the plane has no type the
    // colour converts to.
    virtual int SetColorKey(COLORREF colour);
    // The key in the plane's pixel format.
    virtual DWORD GetColorKey();
    // The effect blits of the blend, alpha and additive families (their
    // bodies live with their workers under effect/). A pair of surface types
    // without a worker answers 2.
    virtual int KeyBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                            const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int RatioBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                              const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int KeyBlendBlt2(CFastPlane* src, int x, int y, int srcRatio, int dstRatio,
                             const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                             const RECT* clip = nullptr);
    virtual int RatioBlendBlt2(CFastPlane* src, int x, int y, int srcRatio, int dstRatio,
                               const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                               const RECT* clip = nullptr);
    // The second entry of AlphaBlendBlt: InnerAlphaBlendBlt.
    virtual int AlphaBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                              const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int InnerAlphaBlt(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                              const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int InnerAlphaBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                                   const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    // MakeAlphaFromGrey over one rectangle, read and written in place (null =
    // the whole plane from 0, 0).
    virtual int MakeAlphaFromGreyEntry(CFastPlane* src, int t1, int t2, int a, int b,
                                       const RECT* rect = nullptr);
    virtual int MakeAlphaFromGrey(CFastPlane* src, int t1, int t2, int a, int b, int x, int y,
                                  const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                                  const RECT* clip = nullptr);
    virtual int AddKeyBlt(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                          const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int AddBlt(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                       const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int SubKeyBlt(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                          const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int SubBlt(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                       const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int AddRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                            const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int AddKeyRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                               const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int SubRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                            const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int SubKeyRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                               const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int CopyColorKeepAlpha(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                   const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    // Does nothing; 0.
    virtual int NullEffect(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                           const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    virtual int PatternAlphaBlt(CFastPlane* src, int x, int y, const BYTE* pattern,
                                const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                                const RECT* clip = nullptr);
    virtual int AddColorToRect(COLORREF colour, const RECT* rect = nullptr);
    virtual int SubColorFromRect(COLORREF colour, const RECT* rect = nullptr);
    // Darkens the rectangle (null: the whole plane; cut to the plane) towards
    // black by ratio / 255 (only the low 8 bits of ratio count): 0, or 1 when
    // the plane cannot be locked.
    int FadeRect(int ratio, const RECT* rect = nullptr);
    // Re-creates the plane when its surface was lost or its type no longer
    // suits the display (see RestoreAll). Without a screen: nothing, 0.
    virtual int Restore();
    // Called at the end of a restore that re-made the plane; 0 here.
    virtual int OnRestore();
    // The key becomes the colour of pixel (0, 0); key pixel 0.
    virtual void ResetColorKey();
    // Loads the image file into the plane (the flag is not used):
    // "#notdefined#" loads nothing and succeeds; a "kzb" extension (any case)
    // goes to LoadAlphaImage and keys on pixel (0, 0); on an 8-bit display the
    // image is read into a DIB and copied into a 555 memory plane; otherwise
    // the graphic loader draws it onto the new plane (the fourth byte of 32-bit
    // pixels is then cleared). 0 loaded; 1 the file cannot be read, 2 no
    // reader takes it, 3 no size, 4 no plane made, 5 no drawing context, 6
    // drawing failed, 7 the loader's release failed; on an 8-bit display the
    // DIB's load result, or 4.
    virtual int InnerLoad(std::string fileName, bool flag);
    // Makes the pixels: 0 made; 1 a zero size, no display device, or nothing
    // that can be made for the display; 2 the display device refused the
    // surface (logged). An alpha plane is a memory plane of the display's
    // alpha layout; a plain plane on an 8-bit display a 555 memory plane
    // unless displayFormat asks for the display's own format; otherwise an
    // offscreen surface (one pixel wider on a 24-bit display when the width is
    // odd). The new pixels are cleared with the fill pixel.
    virtual int InnerCreateSurface(int width, int height, bool alpha, bool displayFormat);

    // ---- quads (bodies with the quad family, effect/quad/CFastPlaneQuad.cpp)
    // Maps the polygon of srcPoints in src onto the convex polygon of
    // dstPoints on this plane (count corners each, in order), one source pixel
    // per destination pixel (effect/quad/QuadBltWorker.h); extraStep non-zero
    // takes one source step more along every edge and row. 0 drawn or nothing
    // visible (also two planes of one layout without a loop), 1 a plane is
    // missing or cannot be locked, 2 the pair of layouts has no loop.
    int QuadBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, const RECT* clip = nullptr,
                BYTE extraStep = 0, int count = 4);
    // The source rectangle zoomed and rotated about the anchor
    // (effect/quad/RotateZoom.h), drawn by QuadBlt.
    int RotateZoomBlt(CFastPlane* src, int x, int y, int angle, int zoom, int anchor,
                      const RECT* srcRect = nullptr, const RECT* clip = nullptr);

    // ---- blits with a fast-plane source, called directly inside the kit
    int CopyBltInner(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr,
                     const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
    int ColorKeyBltInner(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr,
                         const SIZE* dstSize = nullptr, const RECT* clip = nullptr);

    // ---- loading and DIB exchange
    // Reads a "kzb" file into an alpha plane of the display's alpha layout,
    // converting the DIB's pixels (alpha included). 0, 1 when no plane could
    // be made, else the DIB's load result.
    int LoadAlphaImage(std::string fileName);
    // Copies a rectangle of the DIB into this plane, converting into its type;
    // arguments as for CopyBlt with the DIB as the source. The DIB's alpha
    // byte is taken as alpha only for the alpha layouts and only when the DIB
    // has its alpha flag. 0 done (also when nothing is visible, and for types
    // without a conversion); 1 the DIB has no pixels or the plane cannot be
    // locked.
    int BltFromDIB32(CDIB32* dib, int x, int y, const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                     const RECT* clip = nullptr);
    // Copies a rectangle of this plane into the DIB at x, y (clip: a rectangle
    // of the DIB), as the copy blit writes a 32-bit plane (alpha layouts keep
    // their alpha in the fourth byte, the others write 0 there; a plane of
    // that 32-bit layout copies all four bytes). Results as BltFromDIB32.
    int BltToDIB32(CDIB32* dib, int x, int y, const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                   const RECT* clip = nullptr);

    // ---- creation
    // A plane in ordinary memory of type 4, 10, 11, 12 or 13 (type 4 as a DIB
    // section when that was asked for): 0 made, 1 another type or no memory.
    int CreateMemoryPlane(int width, int height, int type);
    // The screen's primary surface (size 0 = the display's size): 0 made, 1 no
    // display device or the device refused it (logged).
    int CreatePrimary(int width, int height);
    // The screen's back plane, an offscreen plane of the primary's size.
    int CreateSecondary(CFastPlane* primary);
    // Re-reads type, pixel pointer and pitch from the surface: 0, or 1 when it
    // cannot be locked.
    int UpdateSurfaceInfo();
    // Whether offscreen surfaces are made in system memory (the default).
    int SetSystemMemory(bool systemMemory);
    platform::Surface* GetSurface() { return m_lpSurface.get(); }

    // ---- pixel access
    // 0 when the surface information may be used, 1 when not. Planes in
    // system memory are not locked at all: their pointer stays valid.
    int Lock();
    void Unlock();
    // A drawing context on the plane, or null (logged when one is already out).
    HDC BeginPaint();
    void EndPaint();

    // ---- colour key and fill
    // Re-reads the key after the pixels changed (logged on failure). 0.
    int ApplyColorKey();
    // -1 for a plane without a display surface (memory planes included),
    // changing nothing; 1 when the colour has no pixel of the plane's type;
    // else 0.
    int SetFillColor(COLORREF colour);
    DWORD GetFillColor() { return m_dwFillColor; }
    // Fills the rectangle (null = the whole plane) with the fill pixel; the
    // alpha of alpha layouts becomes 0, the fourth byte of alpha-16 layouts is
    // not written, types 0-2 are not written. 0, or 1 when it cannot be locked.
    int ClearRect(const RECT* rect);

    // ---- pixel formats
    // The pixel of the plane's type for a colour (red in the low byte), or
    // 0xFFFFFFFF for the colour -1 and for types without one.
    DWORD ColorToPixel(COLORREF colour);
    // The colour of a pixel, low channel bits 0; 0xFFFFFFFF outside the plane,
    // 0 when it cannot be locked or for types without colours.
    COLORREF GetPixelColor(int x, int y);

    // ---- restoring
    // Restores first the planes loaded with the flag set, then all planes. 0.
    static int RestoreAll();

    // ---- what the screen and the blit families read and set
    int GetSurfaceType() const { return m_nSurfaceType; }
    // The surface information; usable between a successful Lock and Unlock.
    SSurfaceInfo* GetSurfaceInfo() { return &m_sSurfaceInfo; }
    void SetKeepByCopy(bool keep) { m_bKeepByCopy = keep; }
    void SetDIBSectionWanted(bool wanted) { m_bDIBSectionWanted = wanted; }
    bool IsDisplayFormat() const { return m_bDisplayFormat; }

  private:
    void ReleasePixels();
    int NotSupportedYet() const { return 2; }

    std::unique_ptr<platform::Surface> m_lpSurface;
    SSurfaceInfo m_sSurfaceInfo;
    bool m_bLocked = false; // our Lock holds the surface locked
    int m_nMemoryType = 0;  // 0 for surfaces, the type for memory planes
    bool m_bLoadedFor8Bit = false;
    std::unique_ptr<platform::DibSection> m_lpDIBSection;
    HDC m_hDC = nullptr; // the drawing context handed out by BeginPaint
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::string m_strFileName;
    bool m_bLoadFlag = false;
    bool m_bKeyByPos = true;
    COLORREF m_rgbColorKey = 0;
    int m_nKeyX = 0;
    int m_nKeyY = 0;
    DWORD m_dwColorKey = 0;
    bool m_bSystemMemory = true;
    COLORREF m_rgbFillColor = 0;
    DWORD m_dwFillColor = 0;
    int m_nSurfaceType = 0;
    bool m_bAlpha = false;
    bool m_bKeepByCopy = false;
    bool m_bOwnsMemory = false;
    std::unique_ptr<BYTE[]> m_lpMemory;
    bool m_bDisplayFormat = false;
    bool m_bDIBSectionWanted = false;
};
