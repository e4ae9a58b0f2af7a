#pragma once

#include "draw/SSurfaceInfo.h"
#include "platform/Types.h"

// The base of the 32-bit DIB plane. It keeps the same leading surface record
// as every plane, so the blit workers and the rectangle clip serve both.
class CDIB32Base
{
  public:
    virtual ~CDIB32Base();

    // The rectangle (null = the whole plane) cut to the plane rectangle of
    // info: (max of lefts, max of tops, min of rights, min of bottoms). The
    // result is not normalised: callers treat left >= right or top >= bottom
    // as nothing to do. Writes and returns result.
    static RECT* ClipRect(const SSurfaceInfo& info, RECT* result, const RECT* rect);
    // The same against this DIB's plane rectangle.
    RECT* ClipRect(RECT* result, const RECT* rect) const { return ClipRect(m_sInfo, result, rect); }

    const SSurfaceInfo* GetSurfaceInfo() const { return &m_sInfo; }

  protected:
    SSurfaceInfo m_sInfo;
};
