// The rectangle effects and alpha operations of the 32-bit DIB plane. Each
// works on its rectangle (null = the whole plane) cut to the plane; an empty
// rectangle changes nothing. Ratio tables are built per call (256 entries).
#include "dib/CDIB32P5.h"
#include "dib/CDIB32PMMX.h"
#include "dib/DibPixelRules.h"
#include "draw/pixel/BltWalk.h"
#include "draw/pixel/PixelLayout.h"
#include "effect/blend/PlaneEffectWorker.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

using pixel::LayoutARGB;
using pixel::Load32;
using pixel::Store32;

bool IsEmpty(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

BYTE* PixelAt(const SSurfaceInfo& info, long long x, long long y)
{
    return info.lpBits + static_cast<std::ptrdiff_t>(y) * info.lPitch + static_cast<std::ptrdiff_t>(x) * 4;
}

// t[i] = i x ratio / 256 (truncated), kept as a 32-bit word.
struct SRatioTable
{
    explicit SRatioTable(int ratio)
    {
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<DWORD>(static_cast<long long>(i) * ratio / 256);
    }
    DWORD t[256];
};

// Each pixel XOR a mask.
struct XorStep
{
    DWORD mask;
    void operator()(BYTE* d) const { Store32(d, Load32(d) ^ mask); }
};

// The colour bytes through the table, alpha 0.
struct FadeStep
{
    const SRatioTable& table;
    void operator()(BYTE* d) const
    {
        const DWORD p = Load32(d);
        Store32(d, table.t[p & 0xFF] + table.t[p >> 8 & 0xFF] * 0x100u + table.t[p >> 16 & 0xFF] * 0x10000u);
    }
};

// The alpha byte through the table (its low byte), the colour bytes kept.
struct FadeAlphaStep
{
    const SRatioTable& table;
    void operator()(BYTE* d) const
    {
        const DWORD p = Load32(d);
        Store32(d, (p & 0xFFFFFF) | (table.t[p >> 24] & 0xFF) << 24);
    }
};

// The pixels of rc (cut to both planes, which have the same size), each
// given the pixel of the other plane at the same place.
template <class F> void WithSource(const SSurfaceInfo& dst, const SSurfaceInfo& src, const RECT& rc, F&& f)
{
    for (long long y = rc.top; y < rc.bottom; ++y) {
        BYTE* d = PixelAt(dst, rc.left, y);
        const BYTE* s = PixelAt(src, rc.left, y);
        for (long long x = rc.left; x < rc.right; ++x, d += 4, s += 4)
            f(d, Load32(s));
    }
}

bool SameSize(const CDIB32Base& a, const CDIB32Base& b)
{
    int aw, ah, bw, bh;
    a.GetSize(&aw, &ah);
    b.GetSize(&bw, &bh);
    return aw == bw && ah == bh;
}

// Adds (subtracts) the colour to every pixel of the rectangle by the rule of
// the variant. 1 when nothing is to do.
template <class Rule, bool Vector> int ColourToRect(CDIB32Base& self, DWORD colour, const RECT* rect)
{
    if (rect && rect->right < rect->left) return 1;
    RECT rc;
    self.ClipRect(&rc, rect);
    if (IsEmpty(rc)) return 1;
    const int w = rc.right - rc.left;
    std::unique_ptr<DWORD[]> row(new (std::nothrow) DWORD[static_cast<std::size_t>(w)]);
    if (!row) return 1;
    std::fill(row.get(), row.get() + w, colour);
    const Rule rule{};
    const dibpx::DibRow<Rule, dibpx::NoKey, Vector> kernel{rule, dibpx::NoKey{}};
    const SSurfaceInfo& info = *self.GetSurfaceInfo();
    for (long long y = rc.top; y < rc.bottom; ++y)
        kernel.Row(PixelAt(info, rc.left, y), reinterpret_cast<const BYTE*>(row.get()), w);
    return 0;
}

} // namespace

int CDIB32Base::MosaicBlt(int step, const RECT* rect)
{
    // A step below 1 cannot make blocks.
    if (step <= 0) return -2;
    RECT rc;
    ClipRect(&rc, rect);
    if (!IsEmpty(rc)) MosaicBltWorker(m_sInfo, SurfaceType::ARGB, rc, step);
    return 0;
}

int CDIB32Base::FlushBlt(const RECT* rect)
{
    RECT rc;
    ClipRect(&rc, rect);
    if (!IsEmpty(rc)) pixel::WalkRect<LayoutARGB>(m_sInfo, rc, XorStep{0xFFFFFF});
    return 0;
}

int CDIB32Base::FlushAlpha(const RECT* rect)
{
    RECT rc;
    ClipRect(&rc, rect);
    if (!IsEmpty(rc)) pixel::WalkRect<LayoutARGB>(m_sInfo, rc, XorStep{0xFF000000u});
    return 0;
}

int CDIB32Base::FadeRect(int ratio, const RECT* rect)
{
    RECT rc;
    ClipRect(&rc, rect);
    if (IsEmpty(rc)) return 0;
    const SRatioTable table(ratio);
    pixel::WalkRect<LayoutARGB>(m_sInfo, rc, FadeStep{table});
    return 0;
}

int CDIB32Base::FadeAlphaRect(int ratio, const RECT* rect)
{
    if (ratio == 256) return 0;
    RECT rc;
    ClipRect(&rc, rect);
    if (IsEmpty(rc)) return 0;
    const SRatioTable table(ratio);
    pixel::WalkRect<LayoutARGB>(m_sInfo, rc, FadeAlphaStep{table});
    return 0;
}

int CDIB32Base::CopyWithAlphaRatio(CDIB32Base* src, int ratio, const RECT* rect)
{
    if (!src || !SameSize(*this, *src)) return 1;
    RECT rc;
    ClipRect(&rc, rect);
    if (IsEmpty(rc)) return 0;
    const SRatioTable table(ratio);
    WithSource(m_sInfo, *src->GetSurfaceInfo(), rc,
               [&](BYTE* d, DWORD s) { Store32(d, (s & 0xFFFFFF) | (table.t[s >> 24] & 0xFF) << 24); });
    return 0;
}

int CDIB32Base::MakeAlphaFromGrey(CDIB32Base* src, int t1, int t2, int a, int b, const RECT* rect)
{
    if (!src || !SameSize(*this, *src)) return 1;
    // The ramp: a up to t1, then rising towards b below t2, then b. Levels are
    // 64-bit so that no bound overflows; entries past 255 are never written.
    BYTE ramp[256];
    const long long lo = t1, hi = t2;
    long long i = 0;
    for (; i <= lo && i < 256; ++i)
        ramp[i] = static_cast<BYTE>(a);
    long long e = 1;
    for (i = std::max(lo + 1, 0LL); i < hi && i < 256; ++i, ++e)
        ramp[i] = static_cast<BYTE>(a + (static_cast<long long>(b) - a) * e / (hi - lo));
    for (i = std::max(hi, 0LL); i < 256; ++i)
        ramp[i] = static_cast<BYTE>(b);

    RECT rc;
    ClipRect(&rc, rect);
    if (IsEmpty(rc)) return 0;
    WithSource(m_sInfo, *src->GetSurfaceInfo(), rc, [&](BYTE* d, DWORD s) { d[3] = ramp[s & 0xFF]; });
    return 0;
}

int CDIB32Base::SmoothRect(const RECT* rect)
{
    RECT rc;
    ClipRect(&rc, rect);
    if (IsEmpty(rc)) return 1;
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (w < 4 || h < 4) return 2;
    // The unfiltered row above and the unfiltered current row; each filtered
    // row is written back once the row below has been read.
    std::unique_ptr<DWORD[]> above(new (std::nothrow) DWORD[static_cast<std::size_t>(w)]);
    std::unique_ptr<DWORD[]> current(new (std::nothrow) DWORD[static_cast<std::size_t>(w)]);
    if (!above || !current) return 1;
    auto readRow = [&](DWORD* to, long long y) { std::memcpy(to, PixelAt(m_sInfo, rc.left, y), w * 4u); };
    // One channel of the five terms, each with its three low bits cleared.
    auto channel = [](DWORD c, DWORD l, DWORD r, DWORD u, DWORD d, int shift) {
        auto f = [shift](DWORD p) { return (p >> shift) & 0xF8; };
        return ((4 * f(c) + f(l) + f(r) + f(u) + f(d)) / 8) << shift;
    };
    readRow(above.get(), rc.top);
    for (long long y = rc.top + 1; y <= rc.bottom - 2; ++y) {
        readRow(current.get(), y);
        BYTE* out = PixelAt(m_sInfo, rc.left, y);
        const BYTE* below = PixelAt(m_sInfo, rc.left, y + 1);
        for (int x = 0; x < w; ++x) {
            const DWORD c = current[x];
            const DWORD l = current[x > 0 ? x - 1 : x + 1];
            const DWORD r = current[x < w - 1 ? x + 1 : x - 1];
            const DWORD u = above[x];
            const DWORD d = Load32(below + x * 4);
            // The alpha byte is kept (0 stays 0).
            Store32(out + x * 4, channel(c, l, r, u, d, 0) | channel(c, l, r, u, d, 8) |
                                     channel(c, l, r, u, d, 16) | (c & 0xFF000000u));
        }
        std::swap(above, current);
    }
    std::memcpy(PixelAt(m_sInfo, rc.left, rc.bottom - 1), PixelAt(m_sInfo, rc.left, rc.bottom - 2), w * 4u);
    return 0;
}

int CDIB32P5::AddColorToRect(DWORD colour, const RECT* rect)
{
    return ColourToRect<dibpx::AddRuleInteger, false>(*this, colour, rect);
}

int CDIB32P5::SubColorFromRect(DWORD colour, const RECT* rect)
{
    return ColourToRect<dibpx::SubRuleInteger, false>(*this, colour, rect);
}

int CDIB32PMMX::AddColorToRect(DWORD colour, const RECT* rect)
{
    return ColourToRect<dibpx::AddRuleVector, true>(*this, colour, rect);
}

int CDIB32PMMX::SubColorFromRect(DWORD colour, const RECT* rect)
{
    return ColourToRect<dibpx::SubRuleVector, true>(*this, colour, rect);
}
