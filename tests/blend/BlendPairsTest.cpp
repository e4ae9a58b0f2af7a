// Every blend and alpha operation of the fast plane over every pair of
// surface types, on small random planes with random positions, source
// rectangles, stretches and clips, against the naive model of BlendModel.h:
// the result code of every pair, the pixels of every served pair, and that
// nothing else changes.
#include "BlendModel.h"
#include "BlendOps.h"

#include <array>
#include <map>
#include <set>

using namespace drawtest;
using namespace blendmodel;
using namespace blendops;

namespace {

// The pairs each operation serves, destination <- sources, as the rules list
// them.
const std::map<int, std::set<int>> kAlphaOntoPlain = {{3, {10}}, {4, {11}}, {5, {12}},
                                                      {7, {12}}, {6, {13}}, {8, {13}}};

// Looks up by destination first, so a destination missing from the map gives false instead of
// making at() throw; for example, source 12 onto 7 is listed, 12 onto 6 is not.
bool InList(const std::map<int, std::set<int>>& m, int st, int dt)
{
    return m.count(dt) && m.at(dt).count(st);
}

// Whether the operation really draws a source of type st onto a destination of type dt; the test
// expects every other pair to leave the destination bytes as they were.
bool Served(Op op, int st, int dt)
{
    const bool same = st == dt;
    switch (op) {
    case Op::RatioBlend:
    case Op::KeyBlend:
    case Op::RatioBlend2:
    case Op::KeyBlend2:
        // Same-type pairs of types 3-8 or of an alpha type, plus the alpha sources listed for
        // plain destinations.
        return (same && ((dt >= 3 && dt <= 8) || IsAlphaType(dt))) || InList(kAlphaOntoPlain, st, dt);
    case Op::Alpha:
        return (same && IsAlphaType(dt)) || InList(kAlphaOntoPlain, st, dt);
    case Op::AlphaRatio:
        return InList(kAlphaOntoPlain, st, dt);
    case Op::Pattern:
        return (same && dt >= 3 && dt <= 8) || InList(kAlphaOntoPlain, st, dt);
    // Destination alpha type to the source types it takes; for example, destination 12 takes 5, 7
    // or 12. Built once, on first use.
    case Op::Grey: {
        static const std::map<int, std::set<int>> grey = {
            {10, {3, 10}}, {11, {4, 11}}, {12, {5, 7, 12}}, {13, {6, 8, 13}}};
        return InList(grey, st, dt);
    }
    case Op::CopyColor:
        return same && IsAlphaType(dt);
    }
    return false;
}

// The result code of a pair whose planes both lock.
int ExpectedResult(Op op, int st, int dt)
{
    // Unserved pairs still get a code: for example, Pattern with 10 onto 10 is not served yet
    // returns 0, and Grey returns 0 for every pair, so a 0 alone does not show that pixels were
    // drawn.
    if (Served(op, st, dt)) return 0;
    switch (op) {
    case Op::Alpha:
    case Op::AlphaRatio:
        return 2;
    case Op::Pattern:
        return st == dt ? 0 : 1;
    case Op::Grey:
        return 0;
    case Op::CopyColor:
        // CopyColor tells a type mismatch (2) from an unserved same-type pair (3).
        return st != dt ? 2 : 3;
    default:
        return st == dt ? 0 : 2;
    }
}

// What the operation does to destination pixel d under source pixel s at
// source column sc and row sr.
void ModelPixel(Op op, int st, int dt, std::vector<BYTE>& d, const BYTE* s, int sc, int sr, const Params& p,
                DWORD key, const std::vector<int>& ramp)
{
    // d is a copy of the destination pixel's bytes, and the caller writes it back; a return
    // without a change leaves the pixel as it was, as for a keyed source pixel.
    switch (op) {
    case Op::KeyBlend:
        if (IsKey(st, s, key)) return;
        [[fallthrough]];
    case Op::RatioBlend:
    case Op::AlphaRatio:
        // Only the low byte of the ratio counts: 300 gives 44, and -1 gives 255.
        OneWeight(dt, st, d, s, p.ratio & 255);
        return;
    case Op::KeyBlend2:
        if (IsKey(st, s, key)) return;
        [[fallthrough]];
    case Op::RatioBlend2:
        TwoRatios(dt, st, d, s, p.ratio & 255, p.ratio2 & 255);
        return;
    case Op::Alpha:
        Alpha(dt, st, d, s);
        return;
    case Op::Pattern:
        // A 16x16 weight table, repeated across the source: column 17, row 2 takes entry 2*16 + 1
        // = 33.
        OneWeight(dt, st, d, s, p.pattern[(sr & 15) * 16 + (sc & 15)]);
        return;
    case Op::Grey:
        GreyAlpha(dt, st, d, s, ramp);
        return;
    case Op::CopyColor:
        // An alpha-16 destination has its color in two bytes, other types in three; the byte after
        // them is left alone.
        for (int i = 0; i < (IsAlpha16(dt) ? 2 : 3); ++i)
            d[i] = s[i];
        return;
    }
}

using Palette = std::vector<std::array<BYTE, 4>>;

// A few pixel values shared by source and destination, so that keys and
// equal pixels are frequent; byte 3 is often 0.
Palette RandomPalette(std::mt19937& rng)
{
    // Four colors shared by both planes make equal pixels and key matches likely; about half of
    // them get byte 3 zeroed.
    Palette palette(4);
    for (auto& px : palette) {
        for (auto& b : px)
            b = static_cast<BYTE>(rng());
        if (rng() % 2) px[3] = 0;
    }
    return palette;
}

// Pixels from the palette (one in `own` left as they are); alpha-16 pixels
// get alpha bytes 0-15 (now and then another byte), alpha-32 pixels often
// alpha 0 or 255.
void FillPixels(std::mt19937& rng, const Palette& palette, int own, std::vector<BYTE>& bytes, int pitch,
                int width, int height, int type)
{
    // Only the first width pixels of each row are touched; the padding up to the pitch keeps the
    // random bytes the caller wrote, so any write there shows up.
    const int bpp = BytesOfType(type);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = bytes.data() + y * pitch + x * bpp;
            // In about one pixel of `own` this is false, and the pixel keeps its random bytes.
            if (rng() % own != 0) {
                const auto& px = palette[rng() % palette.size()];
                std::copy(px.begin(), px.begin() + bpp, p);
            }
            // Byte 2 holds the alpha of alpha-16 pixels.
            if (IsAlpha16(type) && rng() % 16 != 0) p[2] = static_cast<BYTE>(rng() % 16);
            if (IsAlpha32(type) && rng() % 4 == 0) p[3] = rng() % 2 ? 0 : 255;
        }
    }
}

struct Case
{
    Op op;
    int src;
    int dst;
};

// Type 0 makes a plane without pixels: every pair with it must return 1.
const int kTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13};
const Op kOps[] = {Op::RatioBlend, Op::KeyBlend, Op::RatioBlend2, Op::KeyBlend2, Op::Alpha,
                   Op::AlphaRatio, Op::Pattern,  Op::Grey,        Op::CopyColor};

// 9 operations by 13 by 13 types gives 1521 cases.
std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (Op op : kOps)
        for (int s : kTypes)
            for (int d : kTypes)
                cases.push_back({op, s, d});
    return cases;
}

class BlendPairs : public ScreenTest, public ::testing::WithParamInterface<Case>
{
};

Params RandomParams(std::mt19937& rng)
{
    auto in = [&](int lo, int hi) {
        // Inclusive on both ends; for example, in(0, 5) == 0 holds about one time in six.
        return static_cast<int>(lo + rng() % static_cast<unsigned>(hi - lo + 1));
    };
    Params p;
    // Ratios beyond 0-255 count by their low byte.
    p.ratio = in(0, 5) == 0 ? in(-300, 600) : in(0, 255);
    p.ratio2 = in(0, 5) == 0 ? in(-300, 600) : in(0, 255);
    for (auto& w : p.pattern)
        w = static_cast<BYTE>(in(0, 3) == 0 ? (in(0, 1) ? 0 : 255) : in(0, 255));
    // These four reach a little past 0-255 on both sides.
    p.t1 = in(-20, 270);
    p.t2 = in(-20, 270);
    p.a = in(-10, 300);
    p.b = in(-10, 300);
    return p;
}

} // namespace

TEST_P(BlendPairs, MatchTheModel)
{
    const Op op = GetParam().op;
    const int st = GetParam().src;
    const int dt = GetParam().dst;
    const bool served = Served(op, st, dt);
    // A fixed seed per case lets any failure be replayed alone: KeyBlend (1), source 3,
    // destination 10 gives 10310.
    std::mt19937 rng(static_cast<unsigned>(static_cast<int>(op) * 10000 + st * 100 + dt));
    // Unserved pairs only need their code and an unchanged destination, so three trials are
    // enough.
    const int trials = served ? 60 : 3;
    for (int trial = 0; trial < trials; ++trial) {
        const int sw = 1 + rng() % 11, sh = 1 + rng() % 11, dw = 1 + rng() % 11, dh = 1 + rng() % 11;
        auto src = MakePlane(st, sw, sh, static_cast<int>(rng() % 4) * 3);
        auto dst = MakePlane(dt, dw, dh, static_cast<int>(rng() % 4) * 3);
        std::vector<BYTE> srcBytes = PlaneBytes(*src);
        std::vector<BYTE> dstBytes = PlaneBytes(*dst);
        // Random bytes first, so padding and unused bytes are random too; FillPixels then
        // overwrites most of the pixels.
        for (auto& b : dstBytes)
            b = static_cast<BYTE>(rng());
        for (auto& b : srcBytes)
            b = static_cast<BYTE>(rng());
        // A type-0 plane has no surface info to ask for a pitch.
        const int spitch = st ? src->GetSurfaceInfo()->lPitch : 0;
        const int dpitch = dt ? dst->GetSurfaceInfo()->lPitch : 0;
        const Palette palette = RandomPalette(rng);
        if (BytesOfType(st) > 0) FillPixels(rng, palette, 3, srcBytes, spitch, sw, sh, st);
        if (BytesOfType(dt) > 0) FillPixels(rng, palette, 2, dstBytes, dpitch, dw, dh, dt);
        if (st) SetPlaneBytes(*src, srcBytes);
        if (dt) SetPlaneBytes(*dst, dstBytes);
        DWORD key = 0;
        if (st) {
            // The key is one of the source's own pixels, so keyed blends meet it at least once.
            src->SetColorKeyPos(static_cast<int>(rng() % sw), static_cast<int>(rng() % sh));
            key = src->GetColorKey();
        }
        const Params p = RandomParams(rng);
        const Geometry g = RandomGeometry(rng, sw, sh, dw, dh, GeometryRanges{-6, 5, 4, 19, 19});

        const int r = Call(op, *dst, src.get(), g, p);
        const std::string what = std::string(OpName(op)) + " " + std::to_string(dt) + " <- " +
                                 std::to_string(st) + " src " + std::to_string(sw) + "x" +
                                 std::to_string(sh) + " dst " + std::to_string(dw) + "x" +
                                 std::to_string(dh) + " " + g.Describe() + " ratios " +
                                 std::to_string(p.ratio) + "/" + std::to_string(p.ratio2);
        // A plane without pixels cannot be locked.
        const int expectedResult = (st == 0 || dt == 0) ? 1 : ExpectedResult(op, st, dt);
        ASSERT_EQ(r, expectedResult) << what;
        // Planes without pixels have no bytes to compare.
        if (st == 0 || dt == 0) continue;

        // Starts from the destination as written, so unserved pairs expect no change at all.
        std::vector<BYTE> expected = dstBytes;
        if (served) {
            const std::vector<int> ramp = Ramp(p.t1, p.t2, p.a, p.b);
            const int sb = BytesOfType(st), db = BytesOfType(dt);
            // Visits each destination pixel (X, Y) that the geometry draws, with the source pixel
            // (sc, sr) that lands on it.
            ForEachDrawn(g, sw, sh, dw, dh, [&](int X, int Y, int sc, int sr) {
                BYTE* d = expected.data() + Y * dpitch + X * db;
                std::vector<BYTE> px(d, d + db);
                ModelPixel(op, st, dt, px, srcBytes.data() + sr * spitch + sc * sb, sc, sr, p, key, ramp);
                std::copy(px.begin(), px.end(), d);
            });
        }
        // The whole buffer is compared, padding included, so a write outside the drawn pixels
        // fails too.
        const std::vector<BYTE> actual = PlaneBytes(*dst);
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ(actual[i], expected[i])
                << what << " byte " << i << " (row " << i / dpitch << ", column byte " << i % dpitch << ")";
        // Every operation only reads its source.
        ASSERT_EQ(PlaneBytes(*src), srcBytes) << what << ": the source changed";
    }
}

INSTANTIATE_TEST_SUITE_P(AllPairs, BlendPairs, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Names such as KeyBlendBlt_dst10_src3, which is destination type 10
                             // and source type 3.
                             return std::string(OpName(info.param.op)) + "_dst" +
                                    std::to_string(info.param.dst) + "_src" + std::to_string(info.param.src);
                         });
