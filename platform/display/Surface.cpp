/*
 * Tracks a lock count and at most one drawing context over the surface's own pixel buffer, while
 * the display backend decides loss, busyness and whether the surface answers queries. Lock and
 * GetDC exclude each other: Lock fails while a context is out, and GetDC fails while any lock is
 * held.
 */
#include "platform/display/Surface.h"

#include "platform/display/DisplayBackend.h"

#include <utility>

namespace platform {

Surface::Surface(Kind kind, int width, int height, int pitch, const PixelFormat& format, bool systemMemory,
                 std::unique_ptr<BYTE[]> pixels)
    : m_kind(kind), m_nWidth(width), m_nHeight(height), m_nPitch(pitch), m_format(format),
      m_bSystemMemory(systemMemory), m_lpPixels(std::move(pixels))
{
}

Surface::~Surface()
{
    // The backend is told while the pixels and context are still alive, because members are
    // destroyed only after the destructor body.
    GetDisplayBackend().Forget(this);
}

bool Surface::IsLost() const
{
    return GetDisplayBackend().IsLost(*this);
}

bool Surface::GetDesc(PixelFormat* format, int* width, int* height) const
{
    if (!GetDisplayBackend().Describes(*this)) return false;
    if (format) *format = m_format;
    if (width) *width = m_nWidth;
    if (height) *height = m_nHeight;
    return true;
}

LockResult Surface::Lock(BYTE** bits, int* pitch)
{
    // The backend's answer comes first, so StillDrawing or Failed passes through before the
    // context check.
    const LockResult answer = GetDisplayBackend().BeginLock(*this);
    if (answer != LockResult::Ok) return answer;
    if (m_lpDC) return LockResult::Failed;
    // Locks nest: IsLocked stays true until Unlock has been called once for each successful Lock.
    ++m_nLocks;
    *bits = m_lpPixels.get();
    *pitch = m_nPitch;
    return LockResult::Ok;
}

bool Surface::LockWaiting(BYTE** bits, int* pitch)
{
    LockResult answer;
    while ((answer = Lock(bits, pitch)) == LockResult::StillDrawing) {
    }
    return answer == LockResult::Ok;
}

void Surface::Unlock()
{
    // Unlocking an unlocked surface does nothing, so the count never goes below zero.
    if (m_nLocks > 0) --m_nLocks;
}

HDC Surface::GetDC()
{
    if (m_lpDC || m_nLocks > 0 || IsLost()) return nullptr;
    m_lpDC = std::make_unique<DrawContext>(m_lpPixels.get(), m_nPitch, m_nWidth, m_nHeight, m_format);
    return m_lpDC.get();
}

bool Surface::ReleaseDC(HDC dc)
{
    // Only the exact handle GetDC gave out releases the context.
    if (!m_lpDC || dc != m_lpDC.get()) return false;
    m_lpDC.reset();
    return true;
}

} // namespace platform
