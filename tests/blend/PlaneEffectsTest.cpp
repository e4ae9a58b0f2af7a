// The mosaic and the colour inversion over every surface type, with random
// rectangles (inside, across the edges, outside, empty, inverted) and steps,
// against a naive model.
#include "BlendModel.h"

using namespace drawtest;
using namespace blendmodel;

namespace {

// Fixture whose parameter is the surface type given to MakePlane; each instantiated value runs the
// whole randomised test once.
class PlaneEffects : public ScreenTest, public ::testing::WithParamInterface<int>
{
};

// The bytes of a pixel a mosaic copies: the whole pixel, except the fourth
// byte of the alpha-16 layouts.
int CopiedBytes(int type)
{
    return IsAlpha16(type) ? 3 : BytesOfType(type);
}

// Applies the expected inversion to one pixel in place: type 3 flips two bytes, type 4 flips the
// first and XORs the second with 0x7F so its top bit stays, types 10 and 11 flip two bytes and set
// the third to 15, and every other type flips three bytes and clears the fourth when it is an
// alpha-32 layout.
void ModelInvert(int type, BYTE* p)
{
    switch (type) {
    case 3:
        p[0] = static_cast<BYTE>(~p[0]);
        p[1] = static_cast<BYTE>(~p[1]);
        break;
    case 4:
        p[0] = static_cast<BYTE>(~p[0]);
        p[1] = static_cast<BYTE>(p[1] ^ 0x7F);
        break;
    case 10:
    case 11:
        p[0] = static_cast<BYTE>(~p[0]);
        p[1] = static_cast<BYTE>(~p[1]);
        p[2] = 15;
        break;
    default:
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<BYTE>(~p[i]);
        if (IsAlpha32(type)) p[3] = 0;
        break;
    }
}

// Types outside this set keep the expected bytes equal to the random fill, so the call must still
// return 0 yet change nothing.
bool HasEffects(int type)
{
    return (type >= 3 && type <= 8) || IsAlphaType(type);
}

} // namespace

TEST_P(PlaneEffects, MosaicAndInversionMatchTheModel)
{
    const int type = GetParam();
    // Seeding with the type makes every run of a given type draw the same trials.
    std::mt19937 rng(static_cast<unsigned>(type));
    auto in = [&](int lo, int hi) {
        // Inclusive range: in(1, 13) yields 1 through 13.
        return static_cast<int>(lo + rng() % static_cast<unsigned>(hi - lo + 1));
    };
    for (int trial = 0; trial < 80; ++trial) {
        const int w = in(1, 13), h = in(1, 13);
        auto plane = MakePlane(type, w, h, in(0, 3) * 3);
        // Type 0 refuses both effects with 1, and the test ends after this first trial.
        if (type == 0) {
            EXPECT_EQ(plane->MosaicBlt(3), 1);
            EXPECT_EQ(plane->FlushBlt(), 1);
            return;
        }
        std::vector<BYTE> bytes = PlaneBytes(*plane);
        for (auto& b : bytes)
            b = static_cast<BYTE>(rng());
        SetPlaneBytes(*plane, bytes);
        const int pitch = plane->GetSurfaceInfo()->lPitch;
        const int bpp = BytesOfType(type);
        // About one trial in six passes no rectangle and so covers the whole plane.
        const bool whole = in(0, 5) == 0;
        RECT rect{in(-4, w + 1), in(-4, h + 1), 0, 0};
        // Right may fall up to two left of left, which gives an inverted rectangle; the clipped
        // cut is then empty, the loops never run and nothing may change.
        rect.right = in(rect.left - 2, w + 4);
        rect.bottom = in(rect.top - 2, h + 4);
        const RECT cut = whole ? RECT{0, 0, w, h}
                               : RECT{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                                      std::min<LONG>(rect.right, w), std::min<LONG>(rect.bottom, h)};
        const bool mosaic = in(0, 1) == 0;
        const int step = in(1, 14);
        std::vector<BYTE> expected = bytes;
        if (HasEffects(type)) {
            for (int y = cut.top; y < cut.bottom; ++y) {
                for (int x = cut.left; x < cut.right; ++x) {
                    BYTE* p = expected.data() + y * pitch + x * bpp;
                    if (mosaic) {
                        // Blocks start at the cut's corner: with cut.left 2 and step 3, x 7 gives
                        // 2 + 5 / 3 * 3 = 5.
                        const int bx = cut.left + (x - cut.left) / step * step;
                        const int by = cut.top + (y - cut.top) / step * step;
                        // Reads from the untouched fill, so pixels already rewritten in this pass
                        // never feed later ones.
                        std::copy_n(bytes.data() + by * pitch + bx * bpp, CopiedBytes(type), p);
                    } else {
                        ModelInvert(type, p);
                    }
                }
            }
        }
        const RECT* arg = whole ? nullptr : &rect;
        const int r = mosaic ? plane->MosaicBlt(step, arg) : plane->FlushBlt(arg);
        const std::string what = std::string(mosaic ? "MosaicBlt step " + std::to_string(step) : "FlushBlt") +
                                 " type " + std::to_string(type) + " " + std::to_string(w) + "x" +
                                 std::to_string(h) + " rect (" + std::to_string(rect.left) + "," +
                                 std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
                                 std::to_string(rect.bottom) + ")" + (whole ? " whole" : "");
        // ASSERT ends the trial loop at the first mismatch, so one failure is reported per type.
        ASSERT_EQ(r, 0) << what;
        ASSERT_EQ(PlaneBytes(*plane), expected) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, PlaneEffects, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "type" + std::to_string(info.param);
                         });
