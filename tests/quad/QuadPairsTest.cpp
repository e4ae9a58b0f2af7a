// The three quad blits over every pair of layouts: the result code of each
// pair, and for every served pair the pixels drawn through an axis-aligned
// polygon (which maps source pixel (i, j) onto destination pixel (x + i,
// y + j)) compared with the naive model of the pair's rule. Lock failures,
// missing planes and the worked examples of single pixels follow.
#include "QuadModel.h"
#include "effect/quad/QuadAddBlt.h"
#include "effect/quad/QuadBlendBlt.h"
#include "effect/quad/ScreenPlane.h"

#include <set>
#include <sstream>

using namespace drawtest;
using namespace quadmodel;

namespace {

// Chooses both the blit that Call runs and the rule that Model applies.
enum class Family { Blend, Add, Copy };

const char* Name(Family f)
{
    return f == Family::Blend ? "QuadBlendBlt" : f == Family::Add ? "QuadAddBlt" : "QuadBlt";
}

// The pairs (source, destination) each family serves.
bool Served(Family f, int st, int dt)
{
    // Accepted by all three families. Each alpha layout pairs with the plain layout of its own
    // size.
    static const std::set<std::pair<int, int>> alphaOntoPlain = {{10, 3}, {11, 4}, {12, 5},
                                                                 {13, 6}, {12, 7}, {13, 8}};
    // Plain sources onto alpha destinations are served by the copy family only.
    static const std::set<std::pair<int, int>> plainOntoAlpha = {{3, 10}, {4, 11}, {5, 12}, {6, 12}, {7, 12},
                                                                 {8, 12}, {5, 13}, {6, 13}, {7, 13}, {8, 13}};
    // Same-layout pairs are served for every listed type except 1 and 2.
    if (st == dt) return (st >= 3 && st <= 8) || (st >= 10 && st <= 13);
    if (alphaOntoPlain.count({st, dt})) return true;
    return f == Family::Copy && plainOntoAlpha.count({st, dt});
}

// There is no 9, so its pairs are never tried.
const int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13};
const Family kFamilies[] = {Family::Blend, Family::Add, Family::Copy};

class QuadPairs : public ScreenTest
{
  protected:
    void TearDown() override
    {
        // The pointer would otherwise outlive the planes that the test body owned.
        g_screenPlane = nullptr;
        ScreenTest::TearDown();
    }

    int Call(Family f, CFastPlane& dst, CFastPlane* src, const POINT* sp, const POINT* dp, int ratio,
             const RECT* clip)
    {
        switch (f) {
        case Family::Blend:
            // The blend and additive blits draw onto g_screenPlane rather than taking a
            // destination; the copy blit is a member of dst.
            g_screenPlane = &dst;
            return QuadBlendBlt(src, sp, dp, ratio, clip, 0, 4);
        case Family::Add:
            g_screenPlane = &dst;
            return QuadAddBlt(src, sp, dp, ratio, clip, 0, 4);
        case Family::Copy:
            return dst.QuadBlt(src, sp, dp, clip, 0, 4);
        }
        return -1;
    }

    Bytes Model(Family f, int dt, int st, const Bytes& d, const Bytes& s, int ratio, DWORD key)
    {
        switch (f) {
        case Family::Blend:
            return QuadBlend(dt, st, d, s, ratio, key);
        case Family::Add:
            return QuadAdd(dt, st, d, s, ratio);
        case Family::Copy:
            return QuadCopy(dt, st, d, s, key);
        }
        return d;
    }
};

// Writes the source's key into some of its pixels (with other alpha or
// fourth bytes now and then) and some source pixels into the destination.
void PlantKeysAndEquals(CFastPlane& src, CFastPlane& dst, int x, int y, std::mt19937& rng)
{
    // Every fourth pixel gets the key bytes, which tests the skip branches. Otherwise, when the
    // pixel sizes match, one in four copies a source pixel into its mapped destination spot, which
    // tests QuadBlend's equal-word skip.
    const int st = src.GetSurfaceType();
    const int n = BytesOfType(st);
    const DWORD key = src.GetColorKey();
    int w = 0, h = 0, dw = 0, dh = 0;
    src.GetSize(&w, &h);
    dst.GetSize(&dw, &dh);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (rng() % 4 == 0) {
                Bytes p(static_cast<std::size_t>(n));
                for (int k = 0; k < n; ++k)
                    p[k] = static_cast<BYTE>(key >> (8 * k));
                // A random alpha beside the key word checks that the alpha byte never joins the
                // key test.
                if (IsA16(st)) p[2] = static_cast<BYTE>(rng() % 16);
                // A random fourth byte separates the three-byte key test from the whole-dword one.
                if (n == 4 && !IsA16(st) && rng() % 2) p[3] = static_cast<BYTE>(rng());
                PutPixel(src, i, j, p);
            } else if (BytesOfType(dst.GetSurfaceType()) == n && rng() % 4 == 0 && x + i >= 0 && x + i < dw &&
                       y + j >= 0 && y + j < dh) {
                PutPixel(dst, x + i, y + j, GetPixel(src, i, j));
            }
        }
    }
}

} // namespace

TEST_F(QuadPairs, EveryPairAgainstTheModel)
{
    SetDisplay(3);
    // A fixed seed makes every failure reproduce.
    std::mt19937 rng(1234);
    auto in = [&](int lo, int hi) {
        return static_cast<int>(lo + rng() % static_cast<unsigned>(hi - lo + 1));
    };
    for (Family f : kFamilies) {
        for (int st : kTypes) {
            for (int dt : kTypes) {
                const bool served = Served(f, st, dt);
                // An unserved pair gets one trial: only its result code and the unchanged plane
                // are checked.
                const int trials = served ? 12 : 1;
                for (int trial = 0; trial < trials; ++trial) {
                    std::ostringstream what;
                    what << Name(f) << " " << dt << " <- " << st << " trial " << trial;
                    const int sw = in(2, 6), sh = in(2, 5);
                    auto src = MakePlane(st, sw, sh);
                    auto dst = MakePlane(dt, 10, 8);
                    Randomise(*src, rng);
                    Randomise(*dst, rng);
                    // Types 1 and 2 keep their own key.
                    if (st >= 3) src->SetColorKey(RGB(in(0, 255), in(0, 255), in(0, 255)));
                    // Offsets from -3 let the polygon hang off the top and left; larger ones let
                    // it run past the 10x8 plane on the right and bottom.
                    const int x = in(-3, 8), y = in(-3, 6);
                    if (served) PlantKeysAndEquals(*src, *dst, x, y, rng);
                    // About one trial in six takes a ratio outside 0-255, which exercises the
                    // model's masking to the low byte.
                    const int ratio = in(0, 5) == 0 ? in(-300, 600) : in(0, 255);
                    RECT clip{in(-2, 9), in(-2, 7), 0, 0};
                    // The clip can be empty (right equal to left) or reach past the plane.
                    clip.right = in(clip.left, 12);
                    clip.bottom = in(clip.top, 10);
                    const bool clipped = in(0, 1) == 1;
                    const POINT sp[4] = {{0, 0}, {sw - 1, 0}, {sw - 1, sh - 1}, {0, sh - 1}};
                    const POINT dp[4] = {{x, y}, {x + sw - 1, y}, {x + sw - 1, y + sh - 1}, {x, y + sh - 1}};

                    const Bytes before = PlaneBytes(*dst);
                    const int r = Call(f, *dst, src.get(), sp, dp, ratio, clipped ? &clip : nullptr);
                    // Same-layout pairs that are not served (types 1 and 2) still return 0; other
                    // unserved pairs return 2.
                    EXPECT_EQ(r, served || st == dt ? 0 : 2) << what.str();
                    if (!served) {
                        EXPECT_EQ(PlaneBytes(*dst), before) << what.str();
                        continue;
                    }
                    const Bytes after = PlaneBytes(*dst);
                    const DWORD key = src->GetColorKey();
                    // Assumes PlaneBytes returns the 8 rows one pitch apart.
                    const int pitch = static_cast<int>(after.size()) / 8;
                    const int n = BytesOfType(dt);
                    auto pixelOf = [&](const Bytes& bytes, int i, int j) {
                        const auto at = bytes.begin() + j * pitch + i * n;
                        return Bytes(at, at + n);
                    };
                    for (int j = 0; j < 8; ++j) {
                        for (int i = 0; i < 10; ++i) {
                            Bytes expected = pixelOf(before, i, j);
                            // A pixel is drawn only inside the sw x sh rectangle and, when
                            // clipped, the clip. Any part beyond the plane is never looked at.
                            const bool inside = i >= x && i < x + sw && j >= y && j < y + sh &&
                                                (!clipped || (i >= clip.left && i < clip.right &&
                                                              j >= clip.top && j < clip.bottom));
                            if (inside)
                                expected =
                                    Model(f, dt, st, expected, GetPixel(*src, i - x, j - y), ratio, key);
                            EXPECT_EQ(pixelOf(after, i, j), expected)
                                << what.str() << " at " << i << "," << j;
                        }
                    }
                }
            }
        }
    }
}
