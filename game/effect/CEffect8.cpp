#include "game/effect/CEffect8.h"

#include "dib/CDIB32Base.h"
#include "draw/CFastPlane.h"

#include <algorithm>
#include <cstring>

namespace {

// k steps of the recurrence as one map s -> a x s + b (mod 2^32).
struct SSteps
{
    DWORD a, b;
    DWORD operator()(DWORD s) const { return a * s + b; }
};

SSteps StepsOf(DWORD k)
{
    SSteps all{1, 0}, power{9, 5};
    for (; k != 0; k >>= 1) {
        if (k & 1) all = SSteps{power.a * all.a, power(all.b)};
        power = SSteps{power.a * power.a, power(power.b)};
    }
    return all;
}

// The frame is cut into kLanes bands of rows; each band's seeds form an
// independent chain that starts where the band before it ends, so the lanes
// step side by side.
constexpr int kLanes = 16;
constexpr int kBandRows = CEffect8::kHeight / kLanes;
static_assert(CEffect8::kHeight % kLanes == 0);

// Bytes per pixel of the plain layouts 3-8.
int BytesOfType(int type)
{
    return type <= 4 ? 2 : type <= 6 ? 3 : 4;
}

} // namespace

template <class Put> void CEffect8::Generate(Put put)
{
    DWORD lane[kLanes];
    const SSteps band = StepsOf(static_cast<DWORD>(kBandRows) * kWidth);
    lane[0] = m_dwSeed;
    for (int j = 1; j < kLanes; ++j)
        lane[j] = band(lane[j - 1]);
    // values[x][j]: the value of column x in band j's current row.
    BYTE values[kWidth][kLanes];
    for (int r = 0; r < kBandRows; ++r) {
        for (int x = 0; x < kWidth; ++x)
            for (int j = 0; j < kLanes; ++j) {
                lane[j] = lane[j] * 9u + 5u;
                values[x][j] = static_cast<BYTE>(lane[j] >> 16);
            }
        for (int j = 0; j < kLanes; ++j)
            put(j * kBandRows + r, &values[0][j], kLanes);
    }
    m_dwSeed = lane[kLanes - 1]; // the seed of the frame's last pixel
}

namespace {

// Writes a row of greys as N-byte pixels; the row's values are stride
// bytes apart.
template <int N> void PutGreys(BYTE* at, const DWORD* grey, const BYTE* v, int stride, int n)
{
    for (int i = 0; i < n; ++i)
        std::memcpy(at + i * N, &grey[v[i * stride]], N);
}

} // namespace

void CEffect8::OnDraw(CPlaneBase* plane, int)
{
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    const int type = target->GetSurfaceType();
    if (type >= 3 && type <= 8) {
        // Plain layouts: each grey in the plane's own pixel format, written
        // row by row through the plane's pitch.
        DWORD grey[256];
        for (int v = 0; v < 256; ++v)
            grey[v] = target->ColorToPixel(RGB(v, v, v));
        if (!Drawn(target->Lock(), "Lock")) return;
        const SSurfaceInfo* info = target->GetSurfaceInfo();
        const int w = std::min<int>(kWidth, info->rcRect.right);
        const int h = std::min<int>(kHeight, info->rcRect.bottom);
        const int bytes = BytesOfType(type);
        Generate([&](int y, const BYTE* v, int stride) {
            if (y >= h) return;
            BYTE* at = info->lpBits + static_cast<long long>(y) * info->lPitch;
            if (bytes == 2)
                PutGreys<2>(at, grey, v, stride, w);
            else if (bytes == 3)
                PutGreys<3>(at, grey, v, stride, w);
            else
                PutGreys<4>(at, grey, v, stride, w);
        });
        target->Unlock();
        return;
    }
    // Other layouts: the picture goes through the DIB exchange.
    int bw = 0, bh = 0;
    m_Buffer.GetSize(&bw, &bh);
    if ((bw != kWidth || bh != kHeight) && !Drawn(m_Buffer.Create(kWidth, kHeight), "CDIB32::Create")) return;
    const SSurfaceInfo* info = m_Buffer.GetDIB32BasePtr()->GetSurfaceInfo();
    Generate([&](int y, const BYTE* v, int stride) {
        BYTE* at = info->lpBits + static_cast<long long>(y) * info->lPitch;
        for (int x = 0; x < kWidth; ++x) {
            const DWORD pixel = v[x * stride] * 0x010101u;
            std::memcpy(at + x * 4, &pixel, 4);
        }
    });
    Drawn(target->BltFromDIB32(&m_Buffer, 0, 0), "BltFromDIB32");
}
