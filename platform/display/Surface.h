#pragma once

#include "platform/display/DrawContext.h"
#include "platform/display/PixelFormat.h"
#include "platform/Types.h"

#include <memory>

// A surface: a rectangle of pixels in ordinary memory with a pixel format, the
// stand-in for a display surface. Made by DisplayDevice. Its pixels are reached
// by locking it; a drawing context (GetDC) hands them to the platform's drawing
// routines. Like a display surface it can be "lost" (after a display change),
// and then it cannot be locked or drawn on until it is made again. Whether it
// is lost, busy or answers a query is the display backend's to say
// (platform/display/DisplayBackend.h).
namespace platform {

enum class LockResult {
    Ok,
    StillDrawing, // try again: the surface is busy
    Failed,
};

class Surface
{
  public:
    enum class Kind { Primary, Offscreen };

    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    Kind GetKind() const { return m_kind; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    bool InSystemMemory() const { return m_bSystemMemory; }

    // The bit count and masks of the pixels and the size; false when the
    // surface does not answer.
    bool GetDesc(PixelFormat* format, int* width, int* height) const;

    // Locks the whole surface and gives its first row and pitch. A lost
    // surface and a surface with a drawing context out cannot be locked.
    LockResult Lock(BYTE** bits, int* pitch);
    // Lock, asked again for as long as the surface is still drawing: true
    // locked, false failed.
    bool LockWaiting(BYTE** bits, int* pitch);
    void Unlock();
    bool IsLocked() const { return m_nLocks > 0; }

    bool IsLost() const;

    // The source colour key: a pixel value in the surface's format that keyed
    // copies from this surface leave out. None until set.
    void SetSrcColorKey(DWORD key)
    {
        m_dwSrcKey = key;
        m_bSrcKey = true;
    }
    bool GetSrcColorKey(DWORD* key) const
    {
        if (m_bSrcKey && key) *key = m_dwSrcKey;
        return m_bSrcKey;
    }

    // A drawing context on the pixels; null when one is already out, the
    // surface is locked or lost. ReleaseDC gives it back (false when the
    // context is not the one handed out).
    HDC GetDC();
    bool ReleaseDC(HDC dc);

  private:
    friend class DisplayDevice;
    Surface(Kind kind, int width, int height, int pitch, const PixelFormat& format, bool systemMemory,
            std::unique_ptr<BYTE[]> pixels);

    Kind m_kind;
    int m_nWidth;
    int m_nHeight;
    int m_nPitch;
    PixelFormat m_format;
    bool m_bSystemMemory;
    std::unique_ptr<BYTE[]> m_lpPixels;
    std::unique_ptr<DrawContext> m_lpDC;
    int m_nLocks = 0;
    DWORD m_dwSrcKey = 0;
    bool m_bSrcKey = false;
};

} // namespace platform
