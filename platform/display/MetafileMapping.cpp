/*
 * Keeps the window-to-viewport mapping as metafile records change it, and converts it into the
 * form handed to libwmf. Each record function in kRecords comes with its count of parameter words
 * and the member that plays it. Play finds that entry, reads the words as signed 16-bit values and
 * calls the member, so a caller asks ParameterWords first to learn how many bytes params must
 * hold. Every change works on m_current, while Save and Restore copy whole Mapping values to and
 * from m_saved.
 */
#include "platform/display/MetafileMapping.h"

#include "platform/display/FileBytes.h"
#include "platform/display/PictureDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace platform::pictures {

namespace {

// Map mode numbers; the modes 2 to 6 lie between text and isotropic and index kUnitsPerInch at
// mode - 2.
constexpr int kText = 1, kIsotropic = 7, kAnisotropic = 8;

// Logical units an inch in the metric and English modes 2 to 6.
constexpr long long kUnitsPerInch[] = {254, 2540, 100, 1000, 1440};

bool Fits32(long long v)
{
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

bool Fits16(long long v)
{
    return v >= -32768 && v <= 32767;
}

// a * b / c rounded half away from zero; c is not 0.
long long MulDivRounded(long long a, long long b, long long c)
{
    // Halves round away from zero: for 7 * 1 / 2, q = (7 + 1) / 2 = 4, and for -7 * 1 / 2 the same
    // 4 is negated to -4.
    const long long product = a * b;
    const long long half = std::llabs(c) / 2;
    const long long q = (std::llabs(product) + half) / std::llabs(c);
    return (product < 0) != (c < 0) ? -q : q;
}

long long Sign(long long v)
{
    // Zero counts as positive, so a 0 passed in comes back as +1.
    return v < 0 ? -1 : 1;
}

// A window extent and a viewport extent (neither 0) in 16-bit words, their
// ratio kept: in lowest terms, and when that is still too large, the closest
// ratio of the continued fraction's convergents whose terms fit.
void Shrunk(long long window, long long viewport, long long* windowOut, long long* viewportOut)
{
    // std::gcd is non-negative and not 0 here, since neither extent is 0, so dividing by it keeps
    // both signs; 100000 against 50000 becomes 2 against 1, which already fits.
    const long long g = std::gcd(window, viewport);
    window /= g;
    viewport /= g;
    if (std::max(std::llabs(window), std::llabs(viewport)) > 32767) {
        // Convergents p / q of |viewport| / |window|: each pair from the one
        // before and the next term of the continued fraction.
        long long a = std::llabs(viewport), b = std::llabs(window);
        // The convergents start from the seeds 0 / 1 and 1 / 0; the loop keeps the last one whose
        // terms both fit in 16 bits.
        long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
        while (b != 0) {
            const long long term = a / b;
            const long long p2 = term * p1 + p0, q2 = term * q1 + q0;
            if (p2 > 32767 || q2 > 32767) break;
            p0 = p1;
            q0 = q1;
            p1 = p2;
            q1 = q2;
            const long long rest = a % b;
            a = b;
            b = rest;
        }
        // A ratio above 32767 or below 1 / 32767 keeps the nearest that fits.
        if (q1 == 0) {
            // q1 still 0 means the very first term overflowed: for a viewport of 100000 over a
            // window of 3, that term is 33333, so the ratio is clamped to 32767 / 1.
            p1 = 32767;
            q1 = 1;
        } else if (p1 == 0) {
            // p1 of 0 means the first term was 0 (viewport far smaller than window) and the next
            // one overflowed, so the smallest ratio that fits is used.
            p1 = 1;
            q1 = 32767;
        }
        // The convergents were built from absolute values, so each extent takes back its own sign.
        viewport = Sign(viewport) * p1;
        window = Sign(window) * q1;
    }
    *windowOut = window;
    *viewportOut = viewport;
}

} // namespace

// Looked up by a linear search on the function; no entry takes more than the four words that
// Play's array holds.
const MetafileMapping::Record MetafileMapping::kRecords[] = {
    {0x0103, 1, &MetafileMapping::SetMapMode},        // map mode
    {0x020B, 2, &MetafileMapping::SetWindowOrg},      // window origin: y, x
    {0x020C, 2, &MetafileMapping::SetWindowExt},      // window extent: y, x
    {0x020D, 2, &MetafileMapping::SetViewportOrg},    // viewport origin: y, x
    {0x020E, 2, &MetafileMapping::SetViewportExt},    // viewport extent: y, x
    {0x020F, 2, &MetafileMapping::OffsetWindowOrg},   // window origin offset: y, x
    {0x0211, 2, &MetafileMapping::OffsetViewportOrg}, // viewport origin offset: y, x
    {0x0410, 4, &MetafileMapping::ScaleWindowExt},    // y denominator, y numerator, x ...
    {0x0412, 4, &MetafileMapping::ScaleViewportExt},  // the same for the viewport
    {0x001E, 0, &MetafileMapping::Save},              // save the device context
    {0x0127, 1, &MetafileMapping::Restore},           // restore one: its number
};

MetafileMapping::MetafileMapping(long long x, long long y, long long width, long long height,
                                 long long pixelsWide, long long pixelsHigh)
{
    m_current.mode = kAnisotropic;
    m_current.windowX = x;
    m_current.windowY = y;
    m_current.windowWidth = width;
    m_current.windowHeight = height;
    m_current.viewportWidth = pixelsWide;
    m_current.viewportHeight = pixelsHigh;
}

int MetafileMapping::ParameterWords(WORD function)
{
    for (const Record& r : kRecords)
        if (r.function == function) return r.words;
    return -1;
}

void MetafileMapping::Play(WORD function, const BYTE* params)
{
    for (const Record& r : kRecords) {
        if (r.function != function) continue;
        // Zeroed, so a record with fewer words leaves the rest at 0.
        short words[4] = {};
        for (int i = 0; i < r.words; ++i)
            words[i] = ReadSigned16(params + 2 * i);
        (this->*r.play)(words);
        return;
    }
}

double MetafileMapping::ScaleX() const
{
    // abs because the y-up modes make the viewport height negative.
    return std::abs(static_cast<double>(m_current.viewportWidth) /
                    static_cast<double>(m_current.windowWidth));
}

double MetafileMapping::ScaleY() const
{
    return std::abs(static_cast<double>(m_current.viewportHeight) /
                    static_cast<double>(m_current.windowHeight));
}

bool MetafileMapping::ForLibwmf(LibwmfMapping* out) const
{
    const Mapping& m = m_current;
    // The viewport origin in window units, taken off the window origin.
    const long long x = m.windowX - MulDivRounded(m.viewportX, m.windowWidth, m.viewportWidth);
    const long long y = m.windowY - MulDivRounded(m.viewportY, m.windowHeight, m.viewportHeight);
    long long width = 0, height = 0, pixelsWide = 0, pixelsHigh = 0;
    Shrunk(m.windowWidth, m.viewportWidth, &width, &pixelsWide);
    Shrunk(m.windowHeight, m.viewportHeight, &height, &pixelsHigh);
    // Shrunk always brings the extents into 16 bits, so only the origins can fail.
    if (!Fits16(x) || !Fits16(y)) return false;
    *out =
        LibwmfMapping{static_cast<int>(x),      static_cast<int>(y),          static_cast<int>(width),
                      static_cast<int>(height), static_cast<int>(pixelsWide), static_cast<int>(pixelsHigh)};
    return true;
}

bool MetafileMapping::ExtentsFixed() const
{
    return m_current.mode != kIsotropic && m_current.mode != kAnisotropic;
}

void MetafileMapping::SetMapMode(const short* p)
{
    const int mode = p[0];
    // Setting the mode already in force does nothing, so an anisotropic record does not undo the
    // extents a picture set up.
    if (mode < kText || mode > kAnisotropic || mode == m_current.mode) return;
    m_current.mode = mode;
    if (mode == kText) {
        m_current.windowWidth = m_current.windowHeight = 1;
        m_current.viewportWidth = m_current.viewportHeight = 1;
    } else if (mode < kIsotropic) {
        m_current.windowWidth = m_current.windowHeight = kUnitsPerInch[mode - 2];
        // Mode 2 gives 254 units against kScreenLogicalDpi pixels an inch; the negative height
        // turns y upwards.
        m_current.viewportWidth = kScreenLogicalDpi;
        m_current.viewportHeight = -kScreenLogicalDpi;
    }
}

void MetafileMapping::SetWindowOrg(const short* p)
{
    m_current.windowX = p[1];
    m_current.windowY = p[0];
}

void MetafileMapping::SetViewportOrg(const short* p)
{
    m_current.viewportX = p[1];
    m_current.viewportY = p[0];
}

void MetafileMapping::OffsetWindowOrg(const short* p)
{
    const long long x = m_current.windowX + p[1], y = m_current.windowY + p[0];
    // If either axis would leave 32 bits, neither axis moves.
    if (!Fits32(x) || !Fits32(y)) return;
    m_current.windowX = x;
    m_current.windowY = y;
}

void MetafileMapping::OffsetViewportOrg(const short* p)
{
    const long long x = m_current.viewportX + p[1], y = m_current.viewportY + p[0];
    if (!Fits32(x) || !Fits32(y)) return;
    m_current.viewportX = x;
    m_current.viewportY = y;
}

void MetafileMapping::SetWindowExt(const short* p)
{
    if (ExtentsFixed()) return;
    SetExtent(&m_current.windowWidth, &m_current.windowHeight, p[1], p[0]);
}

void MetafileMapping::SetViewportExt(const short* p)
{
    if (ExtentsFixed()) return;
    SetExtent(&m_current.viewportWidth, &m_current.viewportHeight, p[1], p[0]);
}

void MetafileMapping::ScaleWindowExt(const short* p)
{
    if (ExtentsFixed() || p[0] == 0 || p[2] == 0) return;
    // Truncating integer division: a width of 100 scaled by 2 / 3 becomes 66; a result of 0 is
    // refused by SetExtent.
    SetExtent(&m_current.windowWidth, &m_current.windowHeight, m_current.windowWidth * p[3] / p[2],
              m_current.windowHeight * p[1] / p[0]);
}

void MetafileMapping::ScaleViewportExt(const short* p)
{
    if (ExtentsFixed() || p[0] == 0 || p[2] == 0) return;
    SetExtent(&m_current.viewportWidth, &m_current.viewportHeight, m_current.viewportWidth * p[3] / p[2],
              m_current.viewportHeight * p[1] / p[0]);
}

void MetafileMapping::SetExtent(long long* width, long long* height, long long x, long long y)
{
    if (x == 0 || y == 0 || !Fits32(x) || !Fits32(y)) return;
    *width = x;
    *height = y;
    // Runs after either extent pair changes, so setting the window extent can also change the
    // viewport extent.
    if (m_current.mode == kIsotropic) MakeIsotropic();
}

void MetafileMapping::MakeIsotropic()
{
    Mapping& m = m_current;
    // |viewport x / window x| against |viewport y / window y|, multiplied out.
    const long long unitX = std::llabs(m.viewportWidth) * std::llabs(m.windowHeight);
    const long long unitY = std::llabs(m.viewportHeight) * std::llabs(m.windowWidth);
    if (unitX > unitY) {
        const long long x = MulDivRounded(std::llabs(m.viewportHeight), std::llabs(m.windowWidth),
                                          std::llabs(m.windowHeight));
        // The floor of 1 keeps the extent from reaching 0 after rounding.
        m.viewportWidth = Sign(m.viewportWidth) * (x > 0 ? x : 1);
    } else if (unitY > unitX) {
        const long long y =
            MulDivRounded(std::llabs(m.viewportWidth), std::llabs(m.windowHeight), std::llabs(m.windowWidth));
        m.viewportHeight = Sign(m.viewportHeight) * (y > 0 ? y : 1);
    }
}

void MetafileMapping::Save(const short*)
{
    // Saves past kMaxSaved are dropped without notice, so a later Restore(-1) reaches the last one
    // that was kept.
    if (m_saved.size() < kMaxSaved) m_saved.push_back(m_current);
}

void MetafileMapping::Restore(const short* p)
{
    const long long count = static_cast<long long>(m_saved.size());
    // With three saved, -1 gives index 2 (the last) and 1 gives index 0; the resize then drops the
    // restored entry and every entry after it.
    const long long index = p[0] < 0 ? count + p[0] : p[0] - 1LL;
    if (p[0] == 0 || index < 0 || index >= count) return;
    m_current = m_saved[static_cast<std::size_t>(index)];
    m_saved.resize(static_cast<std::size_t>(index));
}

} // namespace platform::pictures
