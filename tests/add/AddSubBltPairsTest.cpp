// The eight additive and subtractive blits on every pair of surface types:
// result codes, and for the served pairs the pixels of small random planes
// with random rectangles, stretches and clips against a deliberately naive
// model written from the rules (channel by channel, the weights computed as
// floor(c * l / 15) and floor(c * k / 255), which pixel a stretched walk
// reads, which 565 pixels of a row go alone and which in pairs).
#include "support/BlitGeometry.h"
#include "draw/DrawTestSupport.h"

#include <map>
#include <random>
#include <set>
#include <sstream>

using namespace drawtest;

namespace {

// ---------------------------------------------------------------- operations

struct Op
{
    const char* name;
    bool sub, keyed, ratio;
};

const Op kOps[] = {
    {"AddBlt", false, false, false},       {"SubBlt", true, false, false},
    {"AddKeyBlt", false, true, false},     {"SubKeyBlt", true, true, false},
    {"AddRatioBlt", false, false, true},   {"SubRatioBlt", true, false, true},
    {"AddKeyRatioBlt", false, true, true}, {"SubKeyRatioBlt", true, true, true},
};

int CallOp(CFastPlane& dst, const Op& op, CFastPlane* src, int x, int y, int ratio, const RECT* srcRect,
           const SIZE* size, const RECT* clip)
{
    const std::string n = op.name;
    if (n == "AddBlt") return dst.AddBlt(src, x, y, srcRect, size, clip);
    if (n == "SubBlt") return dst.SubBlt(src, x, y, srcRect, size, clip);
    if (n == "AddKeyBlt") return dst.AddKeyBlt(src, x, y, srcRect, size, clip);
    if (n == "SubKeyBlt") return dst.SubKeyBlt(src, x, y, srcRect, size, clip);
    if (n == "AddRatioBlt") return dst.AddRatioBlt(src, x, y, ratio, srcRect, size, clip);
    if (n == "SubRatioBlt") return dst.SubRatioBlt(src, x, y, ratio, srcRect, size, clip);
    if (n == "AddKeyRatioBlt") return dst.AddKeyRatioBlt(src, x, y, ratio, srcRect, size, clip);
    return dst.SubKeyRatioBlt(src, x, y, ratio, srcRect, size, clip);
}

// Served pairs, destination <- source.
const std::set<std::pair<int, int>> kServed = {
    {3, 3},   {4, 4},   {5, 5},  {6, 6},  {7, 7},  {8, 8},  {10, 10}, {11, 11},
    {12, 12}, {13, 13}, {3, 10}, {4, 11}, {5, 12}, {6, 13}, {7, 12},  {8, 13},
};

// ---------------------------------------------------------------- the model

bool Is16(int t)
{
    return t == 3 || t == 4 || t == 10 || t == 11;
}
bool Is565(int t)
{
    return t == 3 || t == 10;
}

int Word(const BYTE* p)
{
    return p[0] | p[1] << 8;
}

// The three channels of a pixel in field order (16-bit: red, green, blue;
// bytes: byte 0, 1, 2) and their maxima.
struct Fields
{
    int c[3];
    int max[3];
};

Fields Read(int t, const BYTE* p)
{
    if (Is565(t)) {
        const int w = Word(p);
        return {{w >> 11, (w >> 5) & 63, w & 31}, {31, 63, 31}};
    }
    if (Is16(t)) {
        const int w = Word(p);
        return {{(w >> 10) & 31, (w >> 5) & 31, w & 31}, {31, 31, 31}};
    }
    return {{p[0], p[1], p[2]}, {255, 255, 255}};
}

bool ModelIsKey(int st, const BYTE* s, DWORD key)
{
    if (Is16(st)) return Word(s) == static_cast<int>(key & 0xFFFF);
    const bool three = s[0] == (key & 255) && s[1] == ((key >> 8) & 255) && s[2] == ((key >> 16) & 255);
    if (st == 7 || st == 8) return three && s[3] == (key >> 24);
    return three;
}

// One destination pixel d after the operation with source pixel s. alone:
// the pixel is handled by itself (not as half of a 565 pair).
void ModelPixel(const Op& op, int ratio, int st, const BYTE* s, int dt, BYTE* d, bool alone)
{
    const bool useRatio = op.ratio && ratio != 255;
    Fields src = Read(st, s);
    // The weighting of the source.
    if (useRatio) {
        if (st == 3) {
            const int level = alone ? (ratio >> 5) * 2 : ratio >> 4;
            for (int& c : src.c)
                c = c * level / 15;
        } else if (st == 4) {
            for (int& c : src.c)
                c = c * (ratio >> 4) / 15;
        } else if (st == 10 || st == 11) {
            for (int i = 0; i < 3; ++i) {
                const int up = src.max[i] == 63 ? 2 : 3;
                src.c[i] = ((src.c[i] << up) * ratio / 255) >> up;
            }
        } else {
            for (int& c : src.c)
                c = c * ratio / 255;
        }
    }
    if (st != dt) {
        if (st == 10)
            for (int& c : src.c)
                c = c * ((s[2] & 15) & 14) / 15;
        else if (st == 11)
            for (int& c : src.c)
                c = c * (s[2] & 15) / 15;
        else
            for (int& c : src.c)
                c = c * s[3] / 255;
    }
    // Channel by channel.
    Fields out = Read(dt, d);
    for (int i = 0; i < 3; ++i) {
        const int v = op.sub ? out.c[i] - src.c[i] : out.c[i] + src.c[i];
        out.c[i] = v < 0 ? 0 : v > out.max[i] ? out.max[i] : v;
    }
    // Writing.
    if (Is16(dt)) {
        int w =
            Is565(dt) ? out.c[0] << 11 | out.c[1] << 5 | out.c[2] : out.c[0] << 10 | out.c[1] << 5 | out.c[2];
        if (dt == 4) {
            const int s15 = st == 4 && !useRatio ? Word(s) & 0x8000 : 0;
            w |= (Word(d) & 0x8000) ^ s15;
        }
        d[0] = static_cast<BYTE>(w);
        d[1] = static_cast<BYTE>(w >> 8);
        return;
    }
    for (int i = 0; i < 3; ++i)
        d[i] = static_cast<BYTE>(out.c[i]);
    if (dt == 7 || dt == 8) {
        if (st == dt && !useRatio)
            d[3] = static_cast<BYTE>(op.sub ? d[3] - s[3] : d[3] + s[3]);
        else if (op.sub && st == 13 && dt == 8)
            d[3] = 0;
    } else if (dt == 12 || dt == 13) {
        d[3] = 255;
    }
}

// The source offset (from the source rectangle's start) that destination
// index i reads when w source pixels are drawn over dw destination pixels.
long long SourceOffset(long long i, long long w, long long dw)
{
    const long long step = w / dw;
    const long long rem = w % dw;
    return i * step + (rem > 0 ? ((i + 1) * rem - 1) / dw : 0);
}

struct PlaneBytesInfo
{
    int type, width, height, pitch;
};

std::vector<BYTE> ModelBlit(const Op& op, int ratio, const PlaneBytesInfo& S, const std::vector<BYTE>& src,
                            const PlaneBytesInfo& D, std::vector<BYTE> dst, const Geometry& g, DWORD key)
{
    const RECT R = g.hasSrcRect ? g.srcRect : RECT{0, 0, S.width, S.height};
    const long long W = static_cast<long long>(R.right) - R.left;
    const long long H = static_cast<long long>(R.bottom) - R.top;
    const long long DW = g.hasSize ? g.size.cx : W;
    const long long DH = g.hasSize ? g.size.cy : H;
    if (W <= 0 || H <= 0 || DW <= 0 || DH <= 0) return dst;
    const bool stretched = DW != W || DH != H;
    const RECT K = g.hasClip ? g.clip : RECT{0, 0, D.width, D.height};
    const int sb = BytesOfType(S.type);
    const int db = BytesOfType(D.type);

    // Which destination pixel reads which source pixel (none: -1).
    auto sourceOf = [&](long long X, long long Y, long long* sc, long long* sr) {
        if (X < K.left || X >= K.right || Y < K.top || Y >= K.bottom) return false;
        const long long i = X - g.x, j = Y - g.y;
        if (i < 0 || i >= DW || j < 0 || j >= DH) return false;
        *sc = R.left + SourceOffset(i, W, DW);
        *sr = R.top + SourceOffset(j, H, DH);
        return *sc >= 0 && *sc < S.width && *sr >= 0 && *sr < S.height;
    };
    // The drawn columns (the same in every drawn row).
    long long X0 = -1, X1 = -1;
    for (long long Y = 0; Y < D.height && X0 < 0; ++Y)
        for (long long X = 0; X < D.width; ++X) {
            long long sc, sr;
            if (sourceOf(X, Y, &sc, &sr)) {
                if (X0 < 0) X0 = X;
                X1 = X + 1;
            }
        }
    for (long long Y = 0; Y < D.height; ++Y)
        for (long long X = 0; X < D.width; ++X) {
            long long sc, sr;
            if (!sourceOf(X, Y, &sc, &sr)) continue;
            const BYTE* s = src.data() + sr * S.pitch + sc * sb;
            if (op.keyed && ModelIsKey(S.type, s, key)) continue;
            const bool alone = stretched || op.keyed || (X == X0 && (X0 & 1) != 0) ||
                               (X == X1 - 1 && ((X1 - X0 - (X0 & 1)) & 1) != 0);
            ModelPixel(op, ratio, S.type, s, D.type, dst.data() + Y * D.pitch + X * db, alone);
        }
    return dst;
}

// ---------------------------------------------------------------- random input

// Source pixels come mostly from a few values, so that keys are frequent;
// half of them have a zero fourth byte, as a 32-bit key has.
void FillFromPalette(std::mt19937& rng, std::vector<BYTE>& bytes, const PlaneBytesInfo& P)
{
    const int bpp = BytesOfType(P.type);
    std::vector<std::array<BYTE, 4>> palette(4);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        for (auto& b : palette[i])
            b = static_cast<BYTE>(rng());
        if (i % 2 == 0) palette[i][3] = 0;
    }
    for (int y = 0; y < P.height; ++y)
        for (int x = 0; x < P.width; ++x)
            if (rng() % 4 != 0) {
                const auto& p = palette[rng() % palette.size()];
                std::copy(p.begin(), p.begin() + bpp, bytes.begin() + y * P.pitch + x * bpp);
            }
}

int RandomRatio(std::mt19937& rng)
{
    static const int edges[] = {0,   1,   15,  16,  31,  32,  63,  64,  127, 128,
                                200, 223, 224, 239, 240, 254, 255, 256, 511};
    if (rng() % 2 == 0) return edges[rng() % std::size(edges)];
    return static_cast<int>(rng() % 255);
}

// ---------------------------------------------------------------- the tests

struct Case
{
    int op;
    int dst;
    int src;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << kOps[c.op].name << " " << c.dst << " <- " << c.src;
}

std::vector<Case> ServedCases()
{
    std::vector<Case> cases;
    for (int op = 0; op < 8; ++op)
        for (const auto& [d, s] : kServed)
            cases.push_back({op, d, s});
    return cases;
}

class AddSubPairs : public ScreenTest, public ::testing::WithParamInterface<Case>
{
};

} // namespace

TEST_P(AddSubPairs, PixelsMatchTheModel)
{
    const Op& op = kOps[GetParam().op];
    const int st = GetParam().src;
    const int dt = GetParam().dst;
    std::mt19937 rng(static_cast<unsigned>(GetParam().op * 10000 + st * 100 + dt));
    for (int trial = 0; trial < 40; ++trial) {
        const int sw = 1 + static_cast<int>(rng() % 20), sh = 1 + static_cast<int>(rng() % 6);
        const int dw = 1 + static_cast<int>(rng() % 20), dh = 1 + static_cast<int>(rng() % 6);
        auto src = MakePlane(st, sw, sh, static_cast<int>(rng() % 4) * 3);
        auto dst = MakePlane(dt, dw, dh, static_cast<int>(rng() % 4) * 3);
        const PlaneBytesInfo S{st, sw, sh, src->GetSurfaceInfo()->lPitch};
        const PlaneBytesInfo D{dt, dw, dh, dst->GetSurfaceInfo()->lPitch};
        std::vector<BYTE> srcBytes = PlaneBytes(*src);
        std::vector<BYTE> dstBytes = PlaneBytes(*dst);
        for (auto& b : dstBytes)
            b = static_cast<BYTE>(rng());
        for (auto& b : srcBytes)
            b = static_cast<BYTE>(rng());
        FillFromPalette(rng, srcBytes, S);
        SetPlaneBytes(*src, srcBytes);
        SetPlaneBytes(*dst, dstBytes);
        src->SetColorKeyPos(static_cast<int>(rng() % sw), static_cast<int>(rng() % sh));
        const DWORD key = src->GetColorKey();
        const int ratio = RandomRatio(rng);
        const Geometry g = RandomGeometry(rng, sw, sh, dw, dh, GeometryRanges{-4, 6, 5, 24, 8});

        const int r = CallOp(*dst, op, src.get(), g.x, g.y, ratio, g.SrcRect(), g.Size(), g.Clip());
        std::ostringstream what;
        what << op.name << " " << dt << " <- " << st << " ratio " << ratio << " src " << sw << "x" << sh
             << " dst " << dw << "x" << dh << " " << g.Describe();
        ASSERT_EQ(r, 0) << what.str();
        const std::vector<BYTE> expected = ModelBlit(op, ratio & 255, S, srcBytes, D, dstBytes, g, key);
        const std::vector<BYTE> actual = PlaneBytes(*dst);
        ASSERT_EQ(actual.size(), expected.size()) << what.str();
        for (std::size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << what.str() << " byte " << i << " (row " << i / D.pitch
                                              << ", column byte " << i % D.pitch << ")";
        ASSERT_EQ(PlaneBytes(*src), srcBytes) << what.str() << ": the source changed";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryServedPair, AddSubPairs, ::testing::ValuesIn(ServedCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(kOps[info.param.op].name) + "_dst" +
                                    std::to_string(info.param.dst) + "_src" + std::to_string(info.param.src);
                         });

// Result codes of every operation on every pair of types: 1 when a plane has
// no pixels to lock, 0 for the served pairs (drawn) and for two planes of one
// type (nothing drawn), 2 for the other pairs (nothing drawn).
TEST_F(ScreenTest, ResultCodesOfEveryPair)
{
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13};
    std::mt19937 rng(5);
    for (const Op& op : kOps)
        for (int st : types)
            for (int dt : types) {
                auto src = MakePlane(st, 3, 2);
                auto dst = MakePlane(dt, 3, 2);
                std::vector<BYTE> srcBytes, dstBytes;
                if (st != 0) {
                    srcBytes = PlaneBytes(*src);
                    for (auto& b : srcBytes)
                        b = static_cast<BYTE>(rng() | 0x40); // never all zero, never a whole key
                    SetPlaneBytes(*src, srcBytes);
                    src->SetColorKeyRGB(1, 2, 3);
                }
                if (dt != 0) {
                    dstBytes = PlaneBytes(*dst);
                    for (auto& b : dstBytes)
                        b = static_cast<BYTE>(0x40 + rng() % 0x80);
                    SetPlaneBytes(*dst, dstBytes);
                }
                const bool served = kServed.count({dt, st}) != 0;
                const int expected = st == 0 || dt == 0 ? 1 : served || st == dt ? 0 : 2;
                const int r = CallOp(*dst, op, src.get(), 0, 0, 77, nullptr, nullptr, nullptr);
                EXPECT_EQ(r, expected) << op.name << " " << dt << " <- " << st;
                if (dt != 0 && !served) {
                    EXPECT_EQ(PlaneBytes(*dst), dstBytes) << op.name << " " << dt << " <- " << st;
                }
                if (dt != 0 && st != 0 && served) {
                    EXPECT_NE(PlaneBytes(*dst), dstBytes) << op.name << " " << dt << " <- " << st;
                }
            }
}

// Rows of 1, 7, 8, 9 and 17 pixels starting at even and odd columns, in
// planes one pixel wider than the row (so the pixel after the row, and in
// 24-bit planes the byte after the last pixel, must stay as it was).
TEST_P(AddSubPairs, RowWidthsAndOddLeftPixels)
{
    const Op& op = kOps[GetParam().op];
    const int st = GetParam().src;
    const int dt = GetParam().dst;
    std::mt19937 rng(static_cast<unsigned>(GetParam().op * 777 + st * 10 + dt));
    for (const int w : {1, 2, 7, 8, 9, 17})
        for (const int x : {0, 1, 2, 3}) {
            // Ratios whose level / 16 is odd: a 565 pixel alone and a pair differ.
            const int ratio =
                op.ratio ? std::min(254, static_cast<int>((2 * (rng() % 8) + 1) * 16 + rng() % 16)) : 255;
            auto src = MakePlane(st, w, 2);
            auto dst = MakePlane(dt, x + w + 1, 2, static_cast<int>(rng() % 3));
            const PlaneBytesInfo S{st, w, 2, src->GetSurfaceInfo()->lPitch};
            const PlaneBytesInfo D{dt, x + w + 1, 2, dst->GetSurfaceInfo()->lPitch};
            std::vector<BYTE> srcBytes = PlaneBytes(*src);
            std::vector<BYTE> dstBytes = PlaneBytes(*dst);
            for (auto& b : srcBytes)
                b = static_cast<BYTE>(rng());
            for (auto& b : dstBytes)
                b = static_cast<BYTE>(rng());
            FillFromPalette(rng, srcBytes, S);
            SetPlaneBytes(*src, srcBytes);
            SetPlaneBytes(*dst, dstBytes);
            src->SetColorKeyPos(static_cast<int>(rng() % w), 0);
            const DWORD key = src->GetColorKey();
            Geometry g;
            g.x = x;
            ASSERT_EQ(CallOp(*dst, op, src.get(), x, 0, ratio, nullptr, nullptr, nullptr), 0);
            EXPECT_EQ(PlaneBytes(*dst), ModelBlit(op, ratio, S, srcBytes, D, dstBytes, g, key))
                << op.name << " width " << w << " at x " << x << " ratio " << ratio;
        }
}

// A clip cuts a blit without moving it: inside the clip the pixels are those
// of the unclipped blit, outside nothing changes. (In the plain walk a 565
// ratio blit handles the pixels at the clip's edges alone instead of in pairs,
// so that family is checked only stretched.)
TEST_P(AddSubPairs, ClippedBlitEqualsTheUnclippedOneInsideTheClip)
{
    const Op& op = kOps[GetParam().op];
    const int st = GetParam().src;
    const int dt = GetParam().dst;
    const bool pairLevels = dt == 3 && st == 3 && op.ratio && !op.keyed;
    std::mt19937 rng(static_cast<unsigned>(GetParam().op * 31 + st * 7 + dt));
    for (int trial = 0; trial < 12; ++trial) {
        const int sw = 1 + static_cast<int>(rng() % 12), sh = 1 + static_cast<int>(rng() % 5);
        const int dw = 18, dh = 8;
        auto src = MakePlane(st, sw, sh);
        auto whole = MakePlane(dt, dw, dh);
        auto cut = MakePlane(dt, dw, dh);
        std::vector<BYTE> srcBytes = PlaneBytes(*src);
        std::vector<BYTE> dstBytes = PlaneBytes(*whole);
        for (auto& b : srcBytes)
            b = static_cast<BYTE>(rng());
        for (auto& b : dstBytes)
            b = static_cast<BYTE>(rng());
        SetPlaneBytes(*src, srcBytes);
        SetPlaneBytes(*whole, dstBytes);
        SetPlaneBytes(*cut, dstBytes);
        src->SetColorKeyPos(0, 0);
        const int x = static_cast<int>(rng() % 6) - 2, y = static_cast<int>(rng() % 4) - 1;
        const bool stretch = pairLevels || trial % 2 == 1;
        const SIZE size{1 + static_cast<int>(rng() % 16), 1 + static_cast<int>(rng() % 7)};
        const RECT clip{static_cast<LONG>(rng() % 8), static_cast<LONG>(rng() % 4), 0, 0};
        const RECT clipRect{clip.left, clip.top, clip.left + 1 + static_cast<LONG>(rng() % 10),
                            clip.top + 1 + static_cast<LONG>(rng() % 4)};
        const int ratio = static_cast<int>(rng() % 255);
        const SIZE* sz = stretch ? &size : nullptr;
        ASSERT_EQ(CallOp(*whole, op, src.get(), x, y, ratio, nullptr, sz, nullptr), 0);
        ASSERT_EQ(CallOp(*cut, op, src.get(), x, y, ratio, nullptr, sz, &clipRect), 0);
        const std::vector<BYTE> a = PlaneBytes(*whole), b = PlaneBytes(*cut);
        const int pitch = whole->GetSurfaceInfo()->lPitch, bpp = BytesOfType(dt);
        for (int Y = 0; Y < dh; ++Y)
            for (int X = 0; X < dw; ++X) {
                const bool inside =
                    X >= clipRect.left && X < clipRect.right && Y >= clipRect.top && Y < clipRect.bottom;
                for (int i = 0; i < bpp; ++i) {
                    const std::size_t at = static_cast<std::size_t>(Y * pitch + X * bpp + i);
                    ASSERT_EQ(b[at], inside ? a[at] : dstBytes[at])
                        << op.name << " pixel " << X << "," << Y << (stretch ? " stretched" : "");
                }
            }
    }
}
