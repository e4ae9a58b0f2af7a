#include "dib/CDIB32Base.h"

#include <algorithm>

CDIB32Base::~CDIB32Base() = default;

RECT* CDIB32Base::ClipRect(const SSurfaceInfo& info, RECT* result, const RECT* rect)
{
    const RECT& P = info.rcRect;
    const RECT Q = rect ? *rect : P;
    *result = RECT{std::max(Q.left, P.left), std::max(Q.top, P.top), std::min(Q.right, P.right),
                   std::min(Q.bottom, P.bottom)};
    return result;
}
