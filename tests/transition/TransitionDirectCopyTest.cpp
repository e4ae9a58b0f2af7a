// Plain-mode transitions between two fast planes of one layout copy their
// pieces straight into the destination's memory. These tests hold that path
// to the per-piece one: the same transition drawn onto a plane of a class
// derived from CFastPlane (which always draws each piece through its CopyBlt)
// must leave the same bytes, for every transition at several phases,
// positions and clips on the 565 and the 32-bit layout, with random
// pictures. The planes' locks must be given back after every transition.
#include "draw/DrawTestSupport.h"

#include "effect/transition/TransitionBlt.h"
#include "platform/Rand.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int kSrcW = 37;
constexpr int kSrcH = 27;
constexpr int kDstW = 45;
constexpr int kDstH = 33;

// A fast plane whose class is not CFastPlane itself: transitions draw each of
// its pieces through CopyBlt.
class PerPiecePlane : public CFastPlane
{
};

void FillRandom(CFastPlane& plane, unsigned seed)
{
    ASSERT_EQ(plane.Lock(), 0);
    SSurfaceInfo* info = plane.GetSurfaceInfo();
    std::mt19937 rng(seed);
    for (int i = 0; i < info->lPitch * info->rcRect.bottom; ++i)
        info->lpBits[i] = static_cast<BYTE>(rng());
    plane.Unlock();
}

struct Placement
{
    int x, y;
    bool clipped;
};

// In place, hanging over the top-left and the bottom-right, inside a clip.
const Placement kPlacements[] = {{0, 0, false}, {-6, 5, false}, {11, -4, false}, {3, 2, true}};
const int kPhases[] = {1, 16, 100, 128, 200, 240, 255};

class TransitionDirectCopy : public drawtest::ScreenTest, public ::testing::WithParamInterface<int>
{
  protected:
    void SetUp() override
    {
        drawtest::ScreenTest::SetUp();
        SetDisplay(GetParam());
    }

    // A destination of the screen's layout; systemMemory false makes every
    // lock a real lock of the surface.
    template <class Plane> std::unique_ptr<Plane> Destination(bool systemMemory)
    {
        auto p = std::make_unique<Plane>();
        p->SetSystemMemory(systemMemory);
        EXPECT_EQ(p->InnerCreateSurface(kDstW, kDstH, false, true), 0);
        EXPECT_EQ(p->GetSurfaceType(), GetParam());
        FillRandom(*p, 5);
        return p;
    }

    // The source with a wider pitch than its rows, so that a row address
    // computed with the wrong plane's pitch shows.
    std::unique_ptr<CFastPlane> Source(bool systemMemory)
    {
        FakeDisplay().SetPitchPadding(m_lpScreen->GetDirectDraw(), 12);
        auto p = std::make_unique<CFastPlane>();
        p->SetSystemMemory(systemMemory);
        EXPECT_EQ(p->InnerCreateSurface(kSrcW, kSrcH, false, true), 0);
        FakeDisplay().SetPitchPadding(m_lpScreen->GetDirectDraw(), 0);
        FillRandom(*p, 9);
        return p;
    }
};

TEST_P(TransitionDirectCopy, EveryTransitionDrawsThePerPiecePicture)
{
    for (const bool systemMemory : {true, false}) {
        auto src = Source(systemMemory);
        for (int effect = 0; effect < kTransitionCount; ++effect) {
            for (const int phase : kPhases) {
                for (const Placement& at : kPlacements) {
                    SCOPED_TRACE("effect " + std::to_string(effect) + " phase " + std::to_string(phase) +
                                 " at " + std::to_string(at.x) + "," + std::to_string(at.y) +
                                 (at.clipped ? " clipped" : "") + (systemMemory ? "" : " locked surfaces"));
                    const RECT clip{4, 3, 29, 21};
                    const RECT* c = at.clipped ? &clip : nullptr;
                    auto direct = Destination<CFastPlane>(systemMemory);
                    auto perPiece = Destination<PerPiecePlane>(systemMemory);
                    platform::SRand(17);
                    const int got =
                        TransitionBlt(effect, direct.get(), src.get(), at.x, at.y, phase, 0, 255, c);
                    platform::SRand(17);
                    const int want =
                        TransitionBlt(effect, perPiece.get(), src.get(), at.x, at.y, phase, 0, 255, c);
                    EXPECT_EQ(got, want);
                    ASSERT_EQ(drawtest::PlaneBytes(*direct), drawtest::PlaneBytes(*perPiece));
                    ASSERT_FALSE(direct->GetSurface()->IsLocked());
                    ASSERT_FALSE(src->GetSurface()->IsLocked());
                }
            }
        }
    }
}

// A destination whose surface refuses its lock gets nothing drawn, as
// through CopyBlt, and the source is not left locked.
TEST_P(TransitionDirectCopy, ARefusedLockDrawsNothing)
{
    auto src = Source(false);
    auto dst = Destination<CFastPlane>(false);
    const std::vector<BYTE> before = drawtest::PlaneBytes(*dst);
    FakeDisplay().SetLockFails(dst->GetSurface(), true);
    for (const int effect : {6, 21, 46, 57, 61}) {
        platform::SRand(3);
        TransitionBlt(effect, dst.get(), src.get(), 0, 0, 128, 0, 255, nullptr);
        EXPECT_FALSE(src->GetSurface()->IsLocked()) << "effect " << effect;
    }
    FakeDisplay().SetLockFails(dst->GetSurface(), false);
    EXPECT_EQ(drawtest::PlaneBytes(*dst), before);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TransitionDirectCopy, ::testing::Values(3, 7));

} // namespace
