// Every (source, destination) surface-type pair of the copy and the
// transparent blits, on small random planes with random rectangles, sizes and
// clips, against a deliberately naive model written straight from the rules:
// which pairs are served, which destination pixel reads which source pixel,
// how each pixel is converted, and when a source pixel counts as the key.
#include "support/BlitGeometry.h"
#include "DrawTestSupport.h"

#include "draw/blit/PaletteMatchTable.h"

#include <array>
#include <map>
#include <random>
#include <set>
#include <sstream>

using namespace drawtest;

namespace {

// ---------------------------------------------------------------- the model

// Served pairs, source -> destinations, as the rules list them.
const std::map<int, std::set<int>> kCopyServed = {
    {3, {3, 4, 5, 6, 7, 8, 10}},
    {4, {2, 3, 4, 5, 6, 7, 8, 11}},
    {5, {3, 4, 5, 6, 7, 8, 12}},
    {6, {3, 4, 5, 6, 7, 8, 12, 13}},
    {7, {3, 4, 5, 6, 7, 8, 12}},
    {8, {3, 4, 5, 6, 7, 8, 12, 13}},
    {10, {3, 4, 5, 6, 7, 8, 10, 11, 12, 13}},
    {11, {3, 4, 5, 6, 7, 8, 10, 11, 12, 13}},
    {12, {3, 4, 5, 6, 7, 8, 10, 11, 12, 13}},
    {13, {3, 4, 5, 6, 7, 8, 10, 11, 12, 13}},
};

// Transparent pairs, destination <- sources.
const std::map<int, std::set<int>> kKeyServedByDest = {
    {3, {3, 10}}, {4, {4, 11}},  {5, {5, 12}},  {6, {6, 13}},           {7, {7, 12}},
    {8, {8, 13}}, {10, {10, 3}}, {11, {11, 4}}, {12, {12, 5, 6, 7, 8}}, {13, {13, 5, 6, 7, 8}},
};

bool CopyServed(int s, int d)
{
    return kCopyServed.count(s) && kCopyServed.at(s).count(d);
}
bool KeyServed(int s, int d)
{
    return kKeyServedByDest.count(d) && kKeyServedByDest.at(d).count(s);
}

bool Is565(int t)
{
    return t == 3 || t == 10;
}
bool Is555(int t)
{
    return t == 4 || t == 11;
}
bool IsBlueFirst(int t)
{
    return t == 5 || t == 7 || t == 12;
}

bool IsAlpha16(int t)
{
    return t == 10 || t == 11;
}
bool IsAlpha32(int t)
{
    return t == 12 || t == 13;
}

int Word(const BYTE* p)
{
    return p[0] | p[1] << 8;
}

// The destination pixel's bytes after the copy of source pixel s onto
// destination pixel d (both given as their bytes).
std::vector<BYTE> ModelConvert(int st, const BYTE* s, int dt, const BYTE* d)
{
    const int n = BytesOfType(dt);
    std::vector<BYTE> out(d, d + n);
    if (st == dt) {
        // Same type: every byte, except the unused fourth byte of 10 and 11.
        const int copied = IsAlpha16(dt) ? 3 : n;
        for (int i = 0; i < copied; ++i)
            out[i] = s[i];
        return out;
    }
    // Read the source.
    int r5 = 0, g6 = 0, g5 = 0, b5 = 0, R = 0, G = 0, B = 0;
    const int w = Word(s);
    if (Is565(st)) {
        r5 = w >> 11;
        g6 = (w >> 5) & 63;
        b5 = w & 31;
    } else if (Is555(st)) {
        r5 = (w >> 10) & 31;
        g5 = (w >> 5) & 31;
        b5 = w & 31;
    } else {
        R = IsBlueFirst(st) ? s[2] : s[0];
        G = s[1];
        B = IsBlueFirst(st) ? s[0] : s[2];
    }
    // Write the colour.
    if (dt == 2) {
        out[0] = PaletteMatchTable[w & 0x7FFF];
        return out;
    }
    if (Is565(dt)) {
        int v;
        if (Is565(st))
            v = w;
        else if (Is555(st))
            v = r5 << 11 | g5 << 6 | b5;
        else
            v = (R >> 3) << 11 | (G >> 2) << 5 | (B >> 3);
        out[0] = v & 255;
        out[1] = v >> 8;
    } else if (Is555(dt)) {
        int v;
        if (Is565(st))
            v = r5 << 10 | (g6 >> 1) << 5 | b5;
        else if (Is555(st))
            v = (dt == 11 && st == 4) ? w : (w & 0x7FFF);
        else
            v = (R >> 3) << 10 | (G >> 3) << 5 | (B >> 3);
        out[0] = v & 255;
        out[1] = v >> 8;
    } else {
        if (Is565(st)) {
            R = r5 << 3;
            G = g6 << 2;
            B = b5 << 3;
        } else if (Is555(st)) {
            R = r5 << 3;
            G = g5 << 3;
            B = b5 << 3;
        }
        out[IsBlueFirst(dt) ? 2 : 0] = static_cast<BYTE>(R);
        out[1] = static_cast<BYTE>(G);
        out[IsBlueFirst(dt) ? 0 : 2] = static_cast<BYTE>(B);
        if (dt == 7 || dt == 8) out[3] = 0;
    }
    // Alpha.
    if (IsAlpha16(dt)) {
        if (IsAlpha16(st))
            out[2] = s[2] & 15;
        else if (IsAlpha32(st))
            out[2] = s[3] >> 4;
        else
            out[2] = 15;
    } else if (IsAlpha32(dt)) {
        if (IsAlpha16(st))
            out[3] = static_cast<BYTE>(s[2] << 4);
        else if (IsAlpha32(st))
            out[3] = s[3];
        else
            out[3] = 255;
    }
    return out;
}

// Whether source pixel s of type st counts as the key.
bool ModelIsKey(int st, const BYTE* s, DWORD key)
{
    if (st == 3 || st == 4 || st == 10 || st == 11) return Word(s) == static_cast<int>(key & 0xFFFF);
    if (st == 5 || st == 6 || st == 12 || st == 13)
        return s[0] == (key & 255) && s[1] == ((key >> 8) & 255) && s[2] == ((key >> 16) & 255);
    const DWORD v = s[0] | s[1] << 8 | s[2] << 16 | static_cast<DWORD>(s[3]) << 24;
    return v == key;
}

// The source column (from the source rectangle's left) that destination
// column i reads when w source columns are drawn over dw destination columns.
long long SourceOffset(long long i, long long w, long long dw)
{
    const long long step = w / dw;
    const long long rem = w % dw;
    return i * step + (rem > 0 ? ((i + 1) * rem - 1) / dw : 0);
}

// The expected destination memory after a blit.
std::vector<BYTE> ModelBlit(int st, const std::vector<BYTE>& src, int spitch, int sw, int sh, int dt,
                            std::vector<BYTE> dst, int dpitch, int dw, int dh, const Geometry& g, bool keyed,
                            DWORD key)
{
    const RECT R = g.hasSrcRect ? g.srcRect : RECT{0, 0, sw, sh};
    const long long W = static_cast<long long>(R.right) - R.left;
    const long long H = static_cast<long long>(R.bottom) - R.top;
    const long long DW = g.hasSize ? g.size.cx : W;
    const long long DH = g.hasSize ? g.size.cy : H;
    if (W <= 0 || H <= 0 || DW <= 0 || DH <= 0) return dst;
    RECT K = g.hasClip ? g.clip : RECT{0, 0, dw, dh};
    const int sb = BytesOfType(st);
    const int db = BytesOfType(dt);
    for (int Y = 0; Y < dh; ++Y) {
        for (int X = 0; X < dw; ++X) {
            if (X < K.left || X >= K.right || Y < K.top || Y >= K.bottom) continue;
            const long long i = X - g.x;
            const long long j = Y - g.y;
            if (i < 0 || i >= DW || j < 0 || j >= DH) continue;
            const long long sc = R.left + SourceOffset(i, W, DW);
            const long long sr = R.top + SourceOffset(j, H, DH);
            if (sc < 0 || sc >= sw || sr < 0 || sr >= sh) continue;
            const BYTE* s = src.data() + sr * spitch + sc * sb;
            BYTE* d = dst.data() + static_cast<long long>(Y) * dpitch + X * db;
            if (keyed && ModelIsKey(st, s, key)) continue;
            const std::vector<BYTE> px = ModelConvert(st, s, dt, d);
            std::copy(px.begin(), px.end(), d);
        }
    }
    return dst;
}

// ---------------------------------------------------------------- the test

const int kTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13};

struct PairParam
{
    int src;
    int dst;
};

std::vector<PairParam> AllPairs()
{
    std::vector<PairParam> pairs;
    for (int s : kTypes)
        for (int d : kTypes)
            pairs.push_back({s, d});
    return pairs;
}

class BlitPairs : public ScreenTest, public ::testing::WithParamInterface<PairParam>
{
};

// Source pixels come mostly from a small set of values, so that keys are
// frequent; 32-bit values may carry a non-zero fourth byte.
void FillFromPalette(std::mt19937& rng, std::vector<BYTE>& bytes, int pitch, int width, int height, int bpp)
{
    std::vector<std::array<BYTE, 4>> palette(4);
    for (auto& p : palette)
        for (auto& b : p)
            b = static_cast<BYTE>(rng());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rng() % 4 != 0) {
                const auto& p = palette[rng() % palette.size()];
                std::copy(p.begin(), p.begin() + bpp, bytes.begin() + y * pitch + x * bpp);
            }
}

} // namespace

TEST_P(BlitPairs, CopyAndTransparentMatchTheModel)
{
    const int st = GetParam().src;
    const int dt = GetParam().dst;
    // A palette match table with distinct entries, so that 8-bit results
    // show which colour was matched.
    for (int i = 0; i < 32768; ++i)
        PaletteMatchTable[i] = static_cast<BYTE>(i * 7 + (i >> 8));

    std::mt19937 rng(static_cast<unsigned>(st * 100 + dt));
    for (int trial = 0; trial < 60; ++trial) {
        for (const bool keyed : {false, true}) {
            const int sw = 1 + rng() % 9, sh = 1 + rng() % 9, dw = 1 + rng() % 9, dh = 1 + rng() % 9;
            auto src = MakePlane(st, sw, sh, static_cast<int>(rng() % 4) * 3);
            auto dst = MakePlane(dt, dw, dh, static_cast<int>(rng() % 4) * 3);
            std::vector<BYTE> srcBytes = PlaneBytes(*src);
            std::vector<BYTE> dstBytes = PlaneBytes(*dst);
            for (auto& b : dstBytes)
                b = static_cast<BYTE>(rng());
            for (auto& b : srcBytes)
                b = static_cast<BYTE>(rng());
            const int sb = BytesOfType(st);
            const int spitch = st ? src->GetSurfaceInfo()->lPitch : 0;
            const int dpitch = dt ? dst->GetSurfaceInfo()->lPitch : 0;
            if (sb > 0) FillFromPalette(rng, srcBytes, spitch, sw, sh, sb);
            if (st) SetPlaneBytes(*src, srcBytes);
            if (dt) SetPlaneBytes(*dst, dstBytes);

            // The key: the colour of a random source pixel (as the kit sets
            // it), so that it occurs in the source.
            DWORD key = 0;
            if (st) {
                src->SetColorKeyPos(static_cast<int>(rng() % sw), static_cast<int>(rng() % sh));
                key = src->GetColorKey();
            }

            const Geometry g = RandomGeometry(rng, sw, sh, dw, dh);
            const int r = keyed
                              ? dst->ColorKeyBlt(src.get(), g.x, g.y, g.hasSrcRect ? &g.srcRect : nullptr,
                                                 g.hasSize ? &g.size : nullptr, g.hasClip ? &g.clip : nullptr)
                              : dst->CopyBlt(src.get(), g.x, g.y, g.hasSrcRect ? &g.srcRect : nullptr,
                                             g.hasSize ? &g.size : nullptr, g.hasClip ? &g.clip : nullptr);

            int expectedResult;
            bool draws;
            if (st == 0 || dt == 0) {
                expectedResult = 1; // a plane without pixels cannot be locked
                draws = false;
            } else if (keyed) {
                draws = KeyServed(st, dt);
                expectedResult = draws || st == dt ? 0 : 2;
            } else {
                const bool passedOver = st == 1 || st == 2;
                draws = !passedOver && CopyServed(st, dt);
                expectedResult = passedOver || draws ? 0 : 2;
            }
            const std::string what = std::string(keyed ? "ColorKeyBlt " : "CopyBlt ") + std::to_string(dt) +
                                     " <- " + std::to_string(st) + " src " + std::to_string(sw) + "x" +
                                     std::to_string(sh) + " dst " + std::to_string(dw) + "x" +
                                     std::to_string(dh) + " " + g.Describe();
            ASSERT_EQ(r, expectedResult) << what;
            if (dt == 0 || st == 0) continue;
            const std::vector<BYTE> expected =
                draws ? ModelBlit(st, srcBytes, spitch, sw, sh, dt, dstBytes, dpitch, dw, dh, g, keyed, key)
                      : dstBytes;
            const std::vector<BYTE> actual = PlaneBytes(*dst);
            ASSERT_EQ(actual.size(), expected.size()) << what;
            for (std::size_t i = 0; i < actual.size(); ++i)
                ASSERT_EQ(actual[i], expected[i]) << what << " byte " << i << " (row " << i / dpitch
                                                  << ", column byte " << i % dpitch << ")";
            ASSERT_EQ(PlaneBytes(*src), srcBytes) << what << ": the source changed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, BlitPairs, ::testing::ValuesIn(AllPairs()),
                         [](const ::testing::TestParamInfo<PairParam>& info) {
                             return "dst" + std::to_string(info.param.dst) + "_src" +
                                    std::to_string(info.param.src);
                         });
