#include "effect/blend/BlendPixel.h"

#include "effect/blend/BlendSteps.h"

void AlphaPixel565(BYTE* dst, const BYTE* src)
{
    const blend::WeightBlend<pixel::LayoutA565, pixel::Layout565, true> rule{255};
    rule(dst, src);
}

BYTE* BuildAlphaRamp(BYTE* ramp, int t1, int t2, int a, int b)
{
    for (int i = 0; i < 256 && i <= t1; ++i)
        ramp[i] = static_cast<BYTE>(a);
    // The rising part. Any int may come in, so the product is taken in 128
    // bits; the quotient lies between a and b and the clamp keeps it a byte.
    for (int i = t1 < 0 ? 0 : t1 + 1; i < 256 && i < t2; ++i) {
        const __int128 num =
            static_cast<__int128>(static_cast<long long>(b) - a) * (static_cast<long long>(i) - t1);
        const long long v =
            static_cast<long long>(a) + static_cast<long long>(num / (static_cast<long long>(t2) - t1));
        ramp[i] = static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    for (int i = t2 < 0 ? 0 : t2; i < 256; ++i)
        ramp[i] = static_cast<BYTE>(b);
    return ramp;
}
