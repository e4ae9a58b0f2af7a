#pragma once

#include "draw/CPlaneBase.h"
#include "platform/display/DrawContext.h"
#include "platform/Types.h"

#include <string>

namespace platform {
class Surface;
}

// The plane kind 1: pixels in one offscreen surface of the DirectDraw screen
// (CDirectDraw, the current thread's screen of the first kind) in the
// display's format. Plain and keyed copies go through the surface copy
// (BltFast); blends, stretches, mosaic and inversion are done in software on
// the locked surfaces. The program's screen is a fast screen, so the program
// itself never makes one; CreatePlane does while a CDirectDraw is registered.
//
// Blit results: 0 done (also when nothing is visible); -1 no surface here,
// and for the alpha operations, which this plane does not have; 1 no
// DirectDraw screen or device; 2 this plane could not be locked; 3 the source
// is missing (not a DirectDraw plane, no surface) or could not be locked; 4
// stretches only: a zero size or nothing left after clipping. Unstretched
// copies answer the surface copy's result (0 or a DirectDraw error).
//
// Rectangles are cut to the planes: a clip to this plane, a source rectangle
// to the source plane.
//
// The colour key is a pixel position (the default, pixel (0, 0)) or a colour;
// it lives in the surface as its source key and is set again after every
// creation and load. Keyed blits from a source without a key draw every pixel.
class CPlane : public CPlaneBase
{
  public:
    CPlane();
    ~CPlane() override;
    CPlane(const CPlane&) = delete;
    CPlane& operator=(const CPlane&) = delete;

    // 1.
    int GetPlaneKind() override;
    int ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr,
                    const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    int CopyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                const RECT* clip = nullptr) override;
    // Each colour channel (by the masks of the format; 24-bit pixels byte by
    // byte, bytes 0, 1, 2 taking the red, green, blue weights) becomes
    // (ws x s + wd x d) >> 8, the carry out of the channel lost. 8-bit
    // planes draw nothing.
    int ColorKeyBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                            const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                            const RECT* clip = nullptr) override;
    int BlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect = nullptr,
                    const SIZE* dstSize = nullptr, const RECT* clip = nullptr) override;
    // Not supported: -1.
    int AlphaBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                         const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                         const RECT* clip = nullptr) override;
    int AlphaBlt(CPlaneBase* src, int x, int y, const RECT* srcRect = nullptr, const SIZE* dstSize = nullptr,
                 const RECT* clip = nullptr) override;
    int RatioBlt(CPlaneBase* src, int x, int y, int ratio) override;
    // -1 no surface, -2 a step below 1, 1 nothing to do or the lock failed.
    int MosaicBlt(int step, const RECT* rect = nullptr) override;
    // -1 no surface, 1 nothing to do or the lock failed.
    int FlushBlt(const RECT* rect = nullptr) override;
    void GetSize(int* width, int* height) override;
    bool IsLoaded() override;
    // false.
    bool IsAlpha() override;
    // Fills with the fill colour: the fill's result, -1 without a surface.
    int Clear(const RECT* rect = nullptr) override;
    // Resets the key to pixel (0, 0), keeps the name and flag, InnerLoad.
    int Load(std::string fileName, bool flag) override;
    // As Load, of the first file on an 8-bit display, else of the second.
    int LoadByDepth(std::string fileFor8Bit, std::string fileForOthers, bool flag) override;
    int Release() override;
    int SetColorKeyRGB(int r, int g, int b) override;
    // The key := the pixel at (x, y) (0xFFFFFFFF outside). -1 no surface.
    int SetColorKeyPos(int x, int y) override;
    // -1 for an alpha plane (none is made); otherwise CreateSurface's result.
    int Create(int width, int height, bool alpha = false) override;

    // ---- the DirectDraw plane's own operations
    // Does nothing: 0.
    virtual int Reserved();
    // The key becomes pixel (0, 0) again (the surface is not touched).
    virtual int ResetColorKey();
    // Reads an image file into a new surface of its size. 0 loaded; 1 the file
    // cannot be read, 2 no reader takes it, 3 no size, 4 no surface, 5 no
    // drawing context, 6 drawing failed, 7 the reader's release failed.
    virtual int InnerLoad(std::string fileName, bool flag);
    // A new surface of width x height, cleared with the fill colour. 0; 1 no
    // DirectDraw device; 2 the surface could not be made (logged).
    virtual int CreateSurface(int width, int height);

    // The key := the colour (matched to the surface's format). -1 no surface.
    int SetColorKey(COLORREF colour);
    // Sets the stored key again (by position or colour). 0.
    int ApplyColorKey();
    // -1 no surface; 1 the colour could not be matched; else 0.
    int SetFillColor(COLORREF colour);
    // A drawing context on the surface until EndPaint; null without a surface,
    // when one is already out (logged), or when the surface refuses.
    HDC BeginPaint();
    // 0 given back; 1 none was out (logged) or the surface refused.
    int EndPaint();
    // On a 32-bit display, clears the byte of every 32-bit pixel that no
    // colour mask covers.
    int ClearMSB();
    // Gives up this plane's share of the surface.
    int ReleaseSurface();
    static int GetScreenBpp();

    platform::Surface* GetSurface() const { return m_lpSurface; }
    void SetSystemMemory(bool system) { m_bSystemMemory = system; }
    COLORREF GetFillColor() const { return m_rgbFill; }

    // DirectDraw results other than 0 that this plane's surface operations give.
    static constexpr int kDDErrSurfaceLost = static_cast<int>(0x887601C2u);
    static constexpr int kDDErrGeneric = static_cast<int>(0x80004005u);

  private:
    platform::Surface* m_lpSurface = nullptr;
    int m_nRef = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::string m_strFileName;
    std::string m_strFileName2;
    bool m_bByDepth = false;
    bool m_bLoadFlag = false;
    bool m_bLoaded = false;
    bool m_bCreated = false;
    bool m_bKeyByPos = true;
    COLORREF m_rgbKey = 0;
    int m_nKeyX = 0;
    int m_nKeyY = 0;
    HDC m_hDC = nullptr;
    bool m_bSystemMemory = false;
    COLORREF m_rgbFill = 0;
    DWORD m_dwFill = 0;

    // Every blit: keyed leaves out the source's colour key, blend mixes by the
    // weights instead of copying.
    int SoftwareBlt(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,
                    const SIZE* dstSize, const RECT* clip, bool keyed, bool blend);
};

// The value of a colour in the surface's pixel format (its channels narrowed
// by dropping low bits; an 8-bit surface gives the nearest palette index);
// CLR_INVALID (0xFFFFFFFF) gives the surface's pixel (0, 0). 0xFFFFFFFF when
// the surface cannot be locked (logged).
DWORD DDColorMatch(platform::Surface* surface, COLORREF colour);
// The pixel at (x, y), masked to the colour bits above 8 bits per pixel.
// 0xFFFFFFFF outside the surface or when it cannot be locked (logged).
DWORD DDGetPixel(platform::Surface* surface, int x, int y);
