// Every rectangle blit of the 32-bit DIB, in both implementations, against
// the naive model: random small planes with random source rectangles (some
// reaching outside the source), positions, clips and stretches, plain and
// mirrored; and a table of single pixels per rule worked out by hand.
#include "DibModel.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace dibmodel;

using BltFn = int (CDIB32Base::*)(CDIB32Base*, int, int, const RECT*, const SIZE*, const RECT*);
using BltRgbFn = int (CDIB32Base::*)(CDIB32Base*, int, int, DWORD, DWORD, const RECT*, const SIZE*,
                                     const RECT*);

struct SOp
{
    const char* name;
    Rule rule;
    Key key;
    BltFn fn;       // or
    BltRgbFn rgbFn; // for the operations with ratios
    bool mirror;
};

#define OP(name, rule, key)                                                                                  \
    {                                                                                                        \
#name, Rule::rule, Key::key, &CDIB32Base::name, nullptr, false                                       \
    }
#define OPM(name, rule, key)                                                                                 \
    {                                                                                                        \
#name, Rule::rule, Key::key, &CDIB32Base::name, nullptr, true                                        \
    }
#define RGB(name, rule, key)                                                                                 \
    {                                                                                                        \
#name, Rule::rule, Key::key, nullptr, &CDIB32Base::name, false                                       \
    }
#define RGBM(name, rule, key)                                                                                \
    {                                                                                                        \
#name, Rule::rule, Key::key, nullptr, &CDIB32Base::name, true                                        \
    }

const SOp kOps[] = {
    OP(ColorKeyBlt, Copy, Whole),
    OP(CopyBlt, Copy, None),
    OP(ColorKeyHalfBlendBlt, Half, Whole),
    OP(HalfBlendBlt, Half, None),
    RGB(ColorKeyBlendBltRGB, Ratio, Whole),
    RGB(BlendBltRGB, Ratio, None),
    OP(AddKeyBlt, Add, Whole),
    OP(AddBlt, Add, None),
    OP(SubKeyBlt, Sub, Whole),
    OP(SubBlt, Sub, None),
    OP(ColorKeyBltNoAlpha, NoAlpha, Colour),
    OP(CopyBltNoAlpha, NoAlpha, None),
    RGB(AlphaBlendBltRGB, AlphaRatio, None),
    OP(AlphaBlt, Alpha, None),
    OP(ColorKeyBltKeepAlpha, KeepAlpha, Whole),
    OP(CopyBltKeepAlpha, KeepAlpha, None),
    OPM(ColorKeyBltMirror, Copy, Whole),
    OPM(CopyBltMirror, Copy, None),
    OPM(ColorKeyHalfBlendBltMirror, Half, Whole),
    OPM(HalfBlendBltMirror, Half, None),
    RGBM(ColorKeyBlendBltRGBMirror, Ratio, Whole),
    RGBM(BlendBltRGBMirror, Ratio, None),
    OPM(AddKeyBltMirror, Add, Whole),
    OPM(AddBltMirror, Add, None),
    OPM(SubKeyBltMirror, Sub, Whole),
    OPM(SubBltMirror, Sub, None),
    OPM(ColorKeyBltNoAlphaMirror, NoAlpha, Colour),
    OPM(CopyBltNoAlphaMirror, NoAlpha, None),
    RGBM(AlphaBlendBltRGBMirror, AlphaRatio, None),
    OPM(AlphaBltMirror, Alpha, None),
    OPM(ColorKeyBltKeepAlphaMirror, KeepAlpha, Whole),
    OPM(CopyBltKeepAlphaMirror, KeepAlpha, None),
};

int Call(const SOp& op, CDIB32Base& dst, CDIB32Base* src, int x, int y, DWORD dr, DWORD sr,
         const RECT* srcRect, const SIZE* size, const RECT* clip)
{
    return op.fn ? (dst.*op.fn)(src, x, y, srcRect, size, clip)
                 : (dst.*op.rgbFn)(src, x, y, dr, sr, srcRect, size, clip);
}

// Pixels with the alpha levels the rules treat apart, the rest random.
DWORD RandomPixel(std::mt19937& rng)
{
    static const int alphas[] = {0, 1, 127, 128, 129, 254, 255};
    const DWORD colour = rng() & 0xFFFFFF;
    const int pick = static_cast<int>(rng() % 10);
    const DWORD a = pick < 7 ? static_cast<DWORD>(alphas[pick]) : rng() & 0xFF;
    return colour | a << 24;
}

class DibBltRules : public ::testing::TestWithParam<Variant>
{
};

TEST_P(DibBltRules, MatchTheModelOnRandomPlanesClipsAndStretches)
{
    const Variant v = GetParam();
    std::mt19937 rng(20240611);
    auto r = [&](int lo, int hi) {
        return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
    };
    for (const SOp& op : kOps) {
        for (int trial = 0; trial < 150; ++trial) {
            const int sw = r(1, 12), sh = r(1, 9), dw = r(1, 14), dh = r(1, 10);
            std::vector<DWORD> spx(static_cast<std::size_t>(sw) * sh), dpx(static_cast<std::size_t>(dw) * dh);
            for (DWORD& p : spx)
                p = RandomPixel(rng);
            for (DWORD& p : dpx)
                p = RandomPixel(rng);
            // The key: a source pixel's colour bytes (with alpha 0), and a few
            // source pixels made equal to it, one with its alpha byte set.
            const DWORD key = spx[rng() % spx.size()] & 0xFFFFFF;
            for (int i = 0; i < 3; ++i)
                spx[rng() % spx.size()] = key | (i == 2 ? 0x01000000u : 0u);
            auto src = Plane(v, sw, sh, spx);
            auto dst = Plane(v, dw, dh, dpx);
            ASSERT_TRUE(src && dst);
            src->SetColorKeyRGB(key >> 16 & 0xFF, key >> 8 & 0xFF, key & 0xFF);

            RECT srcRect{}, clip{};
            SIZE size{};
            const RECT* sr = nullptr;
            const SIZE* sz = nullptr;
            const RECT* cl = nullptr;
            if (r(0, 3) != 0) {
                // Mostly inside the source; sometimes reaching out of it.
                const bool out = r(0, 4) == 0;
                const int l = out ? r(-3, sw - 1) : r(0, sw - 1);
                const int t = out ? r(-3, sh - 1) : r(0, sh - 1);
                srcRect = RECT{l, t, r(l + 1, out ? sw + 3 : sw), r(t + 1, out ? sh + 3 : sh)};
                sr = &srcRect;
            }
            const RECT used = sr ? *sr : RECT{0, 0, sw, sh};
            switch (r(0, 3)) {
            case 0:
                break;
            case 1: // the size of the source rectangle: same size
                size = SIZE{used.right - used.left, used.bottom - used.top};
                sz = &size;
                break;
            default:
                size = SIZE{r(1, 20), r(1, 14)};
                sz = &size;
                break;
            }
            if (r(0, 2) != 0) {
                clip = RECT{r(-3, dw), r(-3, dh), r(0, dw + 3), r(0, dh + 3)};
                cl = &clip;
            }
            const RECT clipBefore = clip;
            const int x = r(-8, dw + 2), y = r(-8, dh + 2);
            const DWORD dr = rng() & 0xFFFFFF, srat = rng() & 0xFFFFFF;

            std::vector<DWORD> expected = dpx;
            const auto map = Geometry(dw, dh, sw, sh, x, y, sr, sz, cl, op.mirror);
            for (std::size_t i = 0; i < map.size(); ++i) {
                if (!map[i]) continue;
                const DWORD s = spx[map[i]->y * sw + map[i]->x];
                if (Skips(op.key, s, key)) continue;
                expected[i] = Apply(op.rule, v, expected[i], s, dr, srat);
            }

            EXPECT_EQ(Call(op, *dst, src.get(), x, y, dr, srat, sr, sz, cl), 0);
            const auto got = PixelsOf(*dst);
            if (got != expected) {
                std::ostringstream m;
                m << NameOf(v) << " " << op.name << " src " << sw << "x" << sh << " dst " << dw << "x" << dh
                  << " at " << x << "," << y;
                if (sr) m << " rect " << sr->left << "," << sr->top << "," << sr->right << "," << sr->bottom;
                if (sz) m << " size " << sz->cx << "x" << sz->cy;
                if (cl) m << " clip " << cl->left << "," << cl->top << "," << cl->right << "," << cl->bottom;
                for (std::size_t i = 0; i < got.size(); ++i)
                    if (got[i] != expected[i]) {
                        m << "\n first difference at " << i % dw << "," << i / dw << ": " << std::hex
                          << got[i] << " expected " << expected[i];
                        break;
                    }
                ADD_FAILURE() << m.str();
                return;
            }
            // The caller's clip rectangle is read, never written.
            EXPECT_EQ(std::memcmp(&clip, &clipBefore, sizeof clip), 0) << op.name;
        }
    }
}

// One pixel per case, worked out by hand from the rules.
TEST_P(DibBltRules, SinglePixelsPerRule)
{
    const Variant v = GetParam();
    const bool integer = v == Variant::Integer;
    struct Case
    {
        const char* what;
        int op; // index into kOps
        DWORD s, d, dr, sr;
        DWORD expectInteger, expectVector;
    };
    const Case cases[] = {
        // half: channels (s + d) / 2, alpha AND
        {"half", 3, 0xFF806040, 0x0F102030, 0, 0, 0x0F484038, 0x0F484038},
        // alpha 0: the destination's colour, alpha 0
        {"alpha 0", 13, 0x00123456, 0x00ABCDEF, 0, 0, 0x00ABCDEF, 0x00ABCDEF},
        // alpha 255: the source's colour
        {"alpha 255", 13, 0xFF123456, 0x00ABCDEF, 0, 0, 0x00123456, 0x00123456},
        // alpha 128: s/2 + d 127/256 (integer), s/2 + d/2 (vector);
        // red 100 + 126 or 127, green 50 + ..., blue 25 + ...
        {"alpha 128", 13, 0x80C86432, 0x00FFFFFF, 0, 0, 0x00E2B097, 0x00E3B198},
        // ratio: 255 x 127/256 + 255 x 128/256 = 126 + 127; 190 + 63; 222 + 31
        {"ratio", 5, 0x00FFFFFF, 0x00FFFFFF, 0x804020, 0x7FBFDF, 0x00FDFDFD, 0x00FDFDFD},
        // ratio above 256 in sum saturates: 254 + 254
        {"ratio saturates", 5, 0x00FFFFFF, 0x00FFFFFF, 0xFFFFFF, 0xFFFFFF, 0x00FFFFFF, 0x00FFFFFF},
        // alpha ratio at a = 255 (k = 256): ws = 128, wd = 255 - 127 = 128
        {"alpha ratio 255", 12, 0xFFC86432, 0x00000000, 0x808080, 0x808080, 0x00643219, 0x00643219},
        // alpha ratio at a = 0: ws = 0, wd = 255: d x 255/256
        {"alpha ratio 0", 12, 0x00C86432, 0x00FFFFFF, 0x808080, 0x808080, 0x00FEFEFE, 0x00FEFEFE},
        // add: red saturates; alpha 0x80 + 0x90 wraps to 0x10 or stops at 0xFF
        {"add", 7, 0x80F01008, 0x90201010, 0, 0, 0x10FF2018, 0xFFFF2018},
        // subtract: red and green floor at 0; alpha 0x10 - 0x80 wraps to 0x90
        // or stops at 0
        {"sub", 9, 0x80F01008, 0x10201010, 0, 0, 0x90000008, 0x00000008},
        {"no alpha", 11, 0xAB123456, 0xCD000000, 0, 0, 0x00123456, 0x00123456},
        {"keep alpha", 15, 0xAB123456, 0xCD000000, 0, 0, 0xCD123456, 0xCD123456},
    };
    for (const Case& c : cases) {
        auto src = Plane(v, 1, 1, {c.s});
        auto dst = Plane(v, 1, 1, {c.d});
        src->SetColorKeyRGB(1, 2, 3);
        EXPECT_EQ(Call(kOps[c.op], *dst, src.get(), 0, 0, c.dr, c.sr, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(dst->GetPixel(0, 0), integer ? c.expectInteger : c.expectVector)
            << c.what << " " << NameOf(v) << std::hex << " got " << dst->GetPixel(0, 0);
    }
}

// The keyed forms skip a source pixel equal to the key in all 32 bits; the
// same colour with alpha 1 is drawn, except by the colour-only forms.
TEST_P(DibBltRules, KeyedFormsSkipExactlyTheKey)
{
    const Variant v = GetParam();
    const DWORD key = 0x00FF00FF;
    const std::vector<DWORD> spx = {key, key | 0x01000000, 0x00FF00FE, 0x80FF00FF, key, 0x12345678};
    for (const SOp& op : kOps) {
        if (op.key == Key::None) continue;
        auto src = Plane(v, 6, 1, spx);
        auto dst = Plane(v, 6, 1, std::vector<DWORD>(6, 0x11111111));
        src->SetColorKeyRGB(0xFF, 0x00, 0xFF);
        EXPECT_EQ(Call(op, *dst, src.get(), 0, 0, 0x808080, 0x808080, nullptr, nullptr, nullptr), 0);
        for (int i = 0; i < 6; ++i) {
            const DWORD s = spx[op.mirror ? 5 - i : i];
            const bool skipped = op.key == Key::Colour ? (s & 0xFFFFFF) == key : s == key;
            EXPECT_EQ(dst->GetPixel(i, 0) == 0x11111111u, skipped) << op.name << " pixel " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, DibBltRules,
                         ::testing::Values(Variant::Integer, Variant::Vector, Variant::VectorP6),
                         [](const auto& info) {
                             return std::string(info.param == Variant::Integer  ? "Integer"
                                                : info.param == Variant::Vector ? "Vector"
                                                                                : "VectorP6");
                         });

} // namespace
