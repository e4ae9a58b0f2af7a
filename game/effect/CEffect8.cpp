#include "game/effect/CEffect8.h"

#include "dib/CDIB32Base.h"
#include "draw/CFastPlane.h"

#include <algorithm>
#include <cstring>

namespace {

// Eight steps of the recurrence at once: s(n + 8) = kMul8 x s(n) + kAdd8, so
// eight independent lanes each move eight places a step.
constexpr DWORD kMul8 = [] {
    DWORD a = 1;
    for (int i = 0; i < 8; ++i)
        a *= 9u;
    return a;
}();
constexpr DWORD kAdd8 = [] {
    DWORD b = 0;
    for (int i = 0; i < 8; ++i)
        b = b * 9u + 5u;
    return b;
}();

// 9 x kInverse9 = 1 (mod 2^32): one step of the recurrence backwards is
// (s - 5) x kInverse9.
constexpr DWORD kInverse9 = [] {
    DWORD x = 1;
    for (int i = 0; i < 5; ++i)
        x *= 2u - 9u * x; // Newton's step doubles the correct low bits
    return x;
}();
static_assert(9u * kInverse9 == 1u);

// Bytes per pixel of the plain layouts 3-8.
int BytesOfType(int type)
{
    return type <= 4 ? 2 : type <= 6 ? 3 : 4;
}

} // namespace

template <class Put> void CEffect8::Generate(Put put)
{
    static_assert(kWidth % 8 == 0);
    DWORD lane[8];
    DWORD s = m_dwSeed;
    for (DWORD& l : lane) {
        NextNoise(s);
        l = s;
    }
    BYTE row[kWidth];
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; x += 8) {
            for (int i = 0; i < 8; ++i) {
                row[x + i] = static_cast<BYTE>(lane[i] >> 16);
                lane[i] = lane[i] * kMul8 + kAdd8;
            }
        }
        put(y, row);
    }
    // The seed of the frame's last pixel: eight places behind the last lane.
    DWORD last = lane[7];
    for (int i = 0; i < 8; ++i)
        last = (last - 5u) * kInverse9;
    m_dwSeed = last;
}

namespace {

// Writes a row of greys as N-byte pixels.
template <int N> void PutGreys(BYTE* at, const DWORD* grey, const BYTE* v, int n)
{
    for (int i = 0; i < n; ++i)
        std::memcpy(at + i * N, &grey[v[i]], N);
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
        Generate([&](int y, const BYTE* v) {
            if (y >= h) return;
            BYTE* at = info->lpBits + static_cast<long long>(y) * info->lPitch;
            if (bytes == 2)
                PutGreys<2>(at, grey, v, w);
            else if (bytes == 3)
                PutGreys<3>(at, grey, v, w);
            else
                PutGreys<4>(at, grey, v, w);
        });
        target->Unlock();
        return;
    }
    // Other layouts: the picture goes through the DIB exchange.
    int bw = 0, bh = 0;
    m_Buffer.GetSize(&bw, &bh);
    if ((bw != kWidth || bh != kHeight) && !Drawn(m_Buffer.Create(kWidth, kHeight), "CDIB32::Create")) return;
    const SSurfaceInfo* info = m_Buffer.GetDIB32BasePtr()->GetSurfaceInfo();
    Generate([&](int y, const BYTE* v) {
        BYTE* at = info->lpBits + static_cast<long long>(y) * info->lPitch;
        for (int x = 0; x < kWidth; ++x) {
            const DWORD pixel = v[x] * 0x010101u;
            std::memcpy(at + x * 4, &pixel, 4);
        }
    });
    Drawn(target->BltFromDIB32(&m_Buffer, 0, 0), "BltFromDIB32");
}
