// Locks of the blend and alpha operations: a plane that cannot be locked
// gives 1 with nothing drawn, the source is not asked while the destination
// fails, a destination locked before a source failure is unlocked again, and
// every path leaves both planes unlocked.
#include "BlendOps.h"
#include "fakes/PlatformFakes.h"

using namespace drawtest;
using namespace blendops;

namespace {

struct LockCase
{
    Op op;
    int dt;
    int st;
};

// One served pair per operation.
const LockCase kCases[] = {
    {Op::RatioBlend, 3, 3}, {Op::KeyBlend, 3, 3}, {Op::RatioBlend2, 7, 7},
    {Op::KeyBlend2, 7, 7},  {Op::Alpha, 3, 10},   {Op::AlphaRatio, 3, 10},
    {Op::Pattern, 3, 3},    {Op::Grey, 10, 3},    {Op::CopyColor, 10, 10},
};

enum class Fail { None, Dest, Source };

class BlendLocks : public ScreenTest
{
  protected:
    // A plane whose every lock goes to its surface (memory planes, which have
    // none, then cannot be locked at all when `failing`).
    std::unique_ptr<CFastPlane> Plane(int type, BYTE fill, bool failing)
    {
        auto p = MakePlane(type, 4, 3);
        std::vector<BYTE> bytes = PlaneBytes(*p);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<BYTE>(fill + i * 13);
        SetPlaneBytes(*p, bytes);
        if (type < 10 || failing) p->SetSystemMemory(false);
        if (failing && p->GetSurface()) FakeDisplay().SetLockFails(p->GetSurface(), true);
        // A surface answers "still drawing" twice before it locks: a
        // surface that was never asked keeps both answers.
        if (!failing && p->GetSurface()) FakeDisplay().SetStillDrawing(p->GetSurface(), 2);
        return p;
    }
    static bool Locked(CFastPlane& p) { return p.GetSurface() && p.GetSurface()->IsLocked(); }
};

} // namespace

TEST_F(BlendLocks, LockFailuresOnEitherPlane)
{
    for (const LockCase& c : kCases) {
        for (Fail fail : {Fail::None, Fail::Dest, Fail::Source}) {
            const std::string what = std::string(OpName(c.op)) + " " + std::to_string(c.dt) + " <- " +
                                     std::to_string(c.st) + " failing " +
                                     std::to_string(static_cast<int>(fail));
            auto dst = Plane(c.dt, 1, fail == Fail::Dest);
            auto src = Plane(c.st, 100, fail == Fail::Source);
            const std::vector<BYTE> before = fail == Fail::Dest ? std::vector<BYTE>{} : PlaneBytes(*dst);
            Params p;
            p.ratio = 255;
            p.ratio2 = 0;
            p.pattern.fill(255);
            p.t2 = 255;
            p.b = 255;
            const int r = Call(c.op, *dst, src.get(), Geometry{}, p);
            EXPECT_EQ(r, fail == Fail::None ? 0 : 1) << what;
            EXPECT_FALSE(Locked(*dst)) << what;
            EXPECT_FALSE(Locked(*src)) << what;
            if (fail == Fail::Dest && src->GetSurface()) {
                EXPECT_EQ(FakeDisplay().StillDrawingAnswersLeft(src->GetSurface()), 2)
                    << what << ": the source was asked";
            }
            if (fail == Fail::Source) {
                EXPECT_EQ(PlaneBytes(*dst), before) << what << ": drawn";
            }
            if (fail == Fail::None) {
                EXPECT_NE(PlaneBytes(*dst), before) << what << ": nothing drawn";
            }
        }
    }
}

TEST_F(BlendLocks, MissingSourcesAndUnservedPairsLeaveBothUnlocked)
{
    for (const LockCase& c : kCases) {
        auto dst = Plane(3, 1, false);
        auto src = Plane(5, 100, false);
        const std::vector<BYTE> before = PlaneBytes(*dst);
        Params p;
        p.ratio = 255;
        EXPECT_EQ(Call(c.op, *dst, nullptr, Geometry{}, p), 1) << OpName(c.op);
        EXPECT_FALSE(Locked(*dst)) << OpName(c.op);
        // 3 <- 5 is served by none of them.
        const int expected = c.op == Op::Pattern ? 1 : c.op == Op::Grey ? 0 : 2;
        EXPECT_EQ(Call(c.op, *dst, src.get(), Geometry{}, p), expected) << OpName(c.op);
        EXPECT_FALSE(Locked(*dst)) << OpName(c.op);
        EXPECT_FALSE(Locked(*src)) << OpName(c.op);
        EXPECT_EQ(PlaneBytes(*dst), before) << OpName(c.op);
    }
}

TEST_F(BlendLocks, PlaneEffectsLockOnlyTheirPlane)
{
    auto plane = Plane(3, 1, true);
    EXPECT_EQ(plane->MosaicBlt(2), 1);
    EXPECT_EQ(plane->FlushBlt(), 1);
    FakeDisplay().SetLockFails(plane->GetSurface(), false);
    FakeDisplay().SetStillDrawing(plane->GetSurface(), 2);
    // A step of 0 is refused before the plane is asked.
    EXPECT_EQ(plane->MosaicBlt(0), 1);
    EXPECT_EQ(FakeDisplay().StillDrawingAnswersLeft(plane->GetSurface()), 2);
    EXPECT_EQ(plane->MosaicBlt(2), 0);
    EXPECT_FALSE(Locked(*plane));
    EXPECT_EQ(plane->FlushBlt(), 0);
    EXPECT_FALSE(Locked(*plane));
}
