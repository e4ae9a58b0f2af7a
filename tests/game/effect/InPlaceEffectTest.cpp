// The spotlight and the mosaic work out their pixels in place on the plain
// 16- and 32-bit layouts; these tests draw the same frames with the kit's
// blits the way the effects are described (the spotlight: the plane copied
// into an alpha plane, alpha from the light's grey, the plane cleared and the
// alpha plane drawn back; the mosaic on 16-bit planes: the plane through a
// 32-bit DIB and back) and ask for the same pixels, byte for byte.
#include "EffectTestSupport.h"

#include "dib/CDIB32.h"
#include "dib/CDIB32Base.h"
#include "game/effect/CEffect4.h"
#include "game/effect/CEffect6.h"
#include "game/effect/Mosaic.h"

#include <cstring>
#include <vector>

using namespace effecttest;

namespace {

class InPlaceEffect : public EffectTest, public ::testing::WithParamInterface<int>
{
  protected:
    // A back plane of the layout with random bytes in every pixel (the
    // unused bits and bytes included).
    std::unique_ptr<CFastPlane> RandomScreen(int type)
    {
        auto plane = Screen(type);
        EXPECT_EQ(plane->Lock(), 0);
        const SSurfaceInfo* info = plane->GetSurfaceInfo();
        for (int y = 0; y < 480; ++y)
            for (long x = 0; x < info->lPitch; ++x)
                info->lpBits[y * info->lPitch + x] = static_cast<BYTE>(platform::Rand() >> 3);
        plane->Unlock();
        return plane;
    }
    static std::vector<BYTE> Bytes(CFastPlane& plane)
    {
        EXPECT_EQ(plane.Lock(), 0);
        const SSurfaceInfo* info = plane.GetSurfaceInfo();
        const int bytes = plane.GetSurfaceType() <= 4 ? 2 : 4;
        std::vector<BYTE> out;
        for (int y = 0; y < 480; ++y) {
            const BYTE* row = info->lpBits + static_cast<std::ptrdiff_t>(y) * info->lPitch;
            out.insert(out.end(), row, row + 640 * bytes);
        }
        plane.Unlock();
        return out;
    }
    static void CopyPixels(CFastPlane& to, CFastPlane& from)
    {
        ASSERT_EQ(to.Lock(), 0);
        ASSERT_EQ(from.Lock(), 0);
        std::memcpy(to.GetSurfaceInfo()->lpBits, from.GetSurfaceInfo()->lpBits,
                    static_cast<std::size_t>(from.GetSurfaceInfo()->lPitch) * 480);
        from.Unlock();
        to.Unlock();
    }
};

TEST_P(InPlaceEffect, SpotlightDrawsWhatTheKitsBlitsDraw)
{
    const int type = GetParam();
    auto back = RandomScreen(type);
    auto expected = Screen(type);
    CFastPlane light;
    ASSERT_EQ(light.Load(CEffect4::kPicture, false), 0);
    CFastPlane work;
    ASSERT_EQ(work.Create(640, 480, true), 0);
    CEffect4 spot;
    const COLORREF fills[] = {RGB(0, 0, 0), RGB(40, 200, 96)};
    for (const COLORREF fill : fills) {
        for (const int value : {1, 60, 128, 200, 254, 255, 300, 382}) {
            SCOPED_TRACE(testing::Message() << "fill " << fill << " value " << value);
            CopyPixels(*expected, *back);
            expected->SetFillColor(fill);
            back->SetFillColor(fill);
            const int low = 255 - value;
            ASSERT_EQ(work.CopyBlt(expected.get(), 0, 0), 0);
            ASSERT_EQ(work.MakeAlphaFromGrey(&light, low, low + 128, 255, 0, 0, 0), 0);
            ASSERT_EQ(expected->Clear(), 0);
            ASSERT_EQ(expected->AlphaBlt(&work, 0, 0), 0);
            spot.OnDraw(back.get(), value);
            ASSERT_EQ(Bytes(*back), Bytes(*expected));
        }
        // The next fill colour starts again from random pixels.
        back = RandomScreen(type);
    }
    EXPECT_TRUE(LogMessages().empty());
}

TEST_P(InPlaceEffect, MosaicDrawsWhatTheTripThroughADIBDraws)
{
    const int type = GetParam();
    for (const int value : {2, 3, 7, 8, 16, 100, 240, 400, 500}) {
        SCOPED_TRACE(value);
        auto back = RandomScreen(type);
        auto expected = Screen(type);
        CopyPixels(*expected, *back);
        CDIB32 dib;
        ASSERT_EQ(dib.Create(640, 480), 0);
        ASSERT_EQ(expected->BltToDIB32(&dib, 0, 0), 0);
        if (MosaicBlt(&dib, value) == 0) {
            ASSERT_EQ(expected->BltFromDIB32(&dib, 0, 0), 0);
        }
        CEffect6 mosaic;
        mosaic.OnDraw(back.get(), value);
        ASSERT_EQ(Bytes(*back), Bytes(*expected));
    }
    EXPECT_TRUE(LogMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, InPlaceEffect, ::testing::Values(3, 4, 7, 8), [](const auto& info) {
    switch (info.param) {
    case 3:
        return "565";
    case 4:
        return "555";
    case 7:
        return "BGRx32";
    default:
        return "RGBx32";
    }
});

} // namespace
