// The dispatcher and the frame every routine shares: the two ends of the
// phase range, the four modes, the partners for phases above 256, effect
// numbers that name nothing and user transitions.
#include "RecordingPlane.h"

#include "effect/transition/TransitionBlt.h"
#include "platform/Rand.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <tuple>

namespace {

using transitiontest::RecordingPlane;

const RECT kClip{2, 3, 50, 40};

// The operation each mode names, as the recording plane writes it.
std::string WholeCall(int mode, int x, int y, int ratio)
{
    static const char* const ops[4] = {"Copy", "ColorKey", "AlphaBlend", "Transparent"};
    return std::string(ops[mode]) + " " + std::to_string(x) + " " + std::to_string(y) + " - - " +
           (mode == 2 ? std::to_string(ratio) : std::string("-")) + " 2,3,50,40";
}

struct Played
{
    int result;
    std::vector<std::string> calls;
};

Played Play(int n, int phase, int mode = 0, int w = 21, int h = 17, unsigned seed = 77, int ratio = 255)
{
    RecordingPlane dst(64, 48);
    RecordingPlane src(w, h);
    platform::SRand(seed);
    const int r = TransitionBlt(n, &dst, &src, 4, -3, phase, mode, ratio, &kClip);
    return {r, dst.calls};
}

TEST(TransitionFrame, PhaseZeroOrLessDrawsNothing)
{
    for (int n = 0; n < kTransitionCount; ++n) {
        for (int phase : {0, -1, -300}) {
            const Played p = Play(n, phase);
            EXPECT_EQ(p.result, 0) << "effect " << n << " phase " << phase;
            EXPECT_TRUE(p.calls.empty()) << "effect " << n << " phase " << phase;
        }
    }
}

TEST(TransitionFrame, PhaseEndDrawsTheWholeSourceOnceWithTheModesOperation)
{
    for (int n = 0; n < kTransitionCount; ++n) {
        for (int mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE("effect " + std::to_string(n) + " mode " + std::to_string(mode));
            RecordingPlane dst(64, 48);
            RecordingPlane src(21, 17);
            dst.result = 7; // passed back unchanged
            const int r = TransitionBlt(n, &dst, &src, 4, -3, 256, mode, 99, &kClip);
            EXPECT_EQ(r, 7);
            ASSERT_EQ(dst.calls.size(), 1u);
            EXPECT_EQ(dst.calls[0], WholeCall(mode, 4, -3, 99));
            EXPECT_EQ(dst.lastSource, &src);
            EXPECT_EQ(dst.lastClip, &kClip);
        }
    }
}

TEST(TransitionFrame, NumbersThatNameNothingReturnOne)
{
    for (int n : {83, 84, 1000, INT_MAX, -1, -2, -83, INT_MIN}) {
        for (int phase : {0, 128, 256, 300, 512}) {
            const Played p = Play(n, phase);
            EXPECT_EQ(p.result, 1) << "effect " << n << " phase " << phase;
            EXPECT_TRUE(p.calls.empty());
        }
    }
}

// The partner that plays each effect above 256 (at 512 - phase); effects
// not listed draw nothing there.
const std::map<int, int> kPartners = {
    {5, 5},   {7, 7},   {17, 17}, {18, 18}, {19, 19}, {20, 20}, {21, 21}, {54, 54}, {55, 55}, {56, 56},
    {57, 57}, {58, 58}, {59, 59}, {60, 60}, {67, 67}, {68, 68}, {8, 9},   {9, 8},   {10, 11}, {11, 10},
    {22, 23}, {23, 22}, {26, 27}, {27, 26}, {36, 37}, {37, 36}, {38, 39}, {39, 38}, {40, 41}, {41, 40},
    {42, 43}, {43, 42}, {44, 45}, {45, 44}, {13, 16}, {16, 13}, {14, 15}, {15, 14}, {71, 72}, {72, 71},
    {73, 74}, {74, 73}, {75, 76}, {76, 75}, {77, 78}, {78, 77}};

TEST(TransitionFrame, AboveTheEndThePartnerPlaysBackwards)
{
    for (int n = 0; n < kTransitionCount; ++n) {
        SCOPED_TRACE("effect " + std::to_string(n));
        const auto it = kPartners.find(n);
        for (int phase : {257, 300, 400, 511}) {
            const Played above = Play(n, phase);
            if (it == kPartners.end()) {
                EXPECT_EQ(above.result, 0);
                EXPECT_TRUE(above.calls.empty()) << "phase " << phase;
                continue;
            }
            const Played partner = Play(it->second, 512 - phase);
            EXPECT_EQ(above.result, partner.result);
            EXPECT_EQ(above.calls, partner.calls) << "phase " << phase;
            if (phase == 300) {
                EXPECT_FALSE(above.calls.empty());
            }
        }
        // 512 gives phase 0, beyond it the phase is negative.
        for (int phase : {512, 513, 1000}) {
            const Played p = Play(n, phase);
            EXPECT_EQ(p.result, 0);
            EXPECT_TRUE(p.calls.empty()) << "phase " << phase;
        }
    }
}

TEST(TransitionFrame, PairedEffectsLeaveWithTheOtherPattern)
{
    // Effect 8 at 300 is effect 9 at 212, not effect 8 at 212.
    EXPECT_EQ(Play(8, 300).calls, Play(9, 212).calls);
    EXPECT_NE(Play(8, 300).calls, Play(8, 212).calls);
    // Effect 44 leaves with the 16-pixel stripes of effect 45.
    EXPECT_EQ(Play(44, 300).calls, Play(45, 212).calls);
    EXPECT_NE(Play(44, 300).calls, Play(44, 212).calls);
    EXPECT_EQ(Play(13, 300).calls, Play(16, 212).calls);
    EXPECT_EQ(Play(17, 400).calls, Play(17, 112).calls);
}

TEST(TransitionFrame, OtherModesDrawNothing)
{
    for (int n = 0; n < kTransitionCount; ++n) {
        for (int mode : {4, -1, 100}) {
            for (int phase : {1, 128, 255, 256}) {
                SCOPED_TRACE("effect " + std::to_string(n) + " mode " + std::to_string(mode) + " phase " +
                             std::to_string(phase));
                const Played p = Play(n, phase, mode);
                if (n == 54) {
                    // The cross-fade answers -1 for a mode it has no blend for.
                    EXPECT_EQ(p.result, -1);
                    EXPECT_TRUE(p.calls.empty());
                } else if (n == 69 || n == 70) {
                    // The mosaic and the inversion still work on the destination.
                    if (phase == 256) continue;
                    ASSERT_EQ(p.calls.size(), 1u);
                    EXPECT_EQ(p.calls[0].substr(0, 4), n == 69 ? "Mosa" : "Flus");
                } else {
                    EXPECT_EQ(p.result, 0);
                    EXPECT_TRUE(p.calls.empty());
                }
            }
        }
    }
    // Through the dispatcher the cross-fade's way out keeps its answer.
    EXPECT_EQ(Play(54, 300, 5).result, -1);
    EXPECT_EQ(Play(54, 0, 5).result, 0);
}

TEST(TransitionFrame, EmptySourceDrawsNothing)
{
    for (int n = 0; n < kTransitionCount; ++n) {
        for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 9}, std::pair{9, 0}}) {
            SCOPED_TRACE("effect " + std::to_string(n) + " " + std::to_string(w) + "x" + std::to_string(h));
            const Played p = Play(n, 128, 0, w, h);
            if (n == 54) {
                // One blend of the whole (empty) source.
                EXPECT_EQ(p.calls, (std::vector<std::string>{"Blend 4 -3 - - 128 2,3,50,40"}));
            } else if (n == 69 || n == 70) {
                ASSERT_EQ(p.calls.size(), 2u);
                EXPECT_EQ(p.calls[0], "Copy 4 -3 - - - 2,3,50,40");
            } else {
                EXPECT_EQ(p.result, 0);
                EXPECT_TRUE(p.calls.empty()) << p.calls.size() << " calls, first " << p.calls[0];
            }
        }
    }
}

TEST(TransitionFrame, SourceSizeIsAskedOnEveryCall)
{
    for (int n = 0; n < kTransitionCount; ++n) {
        RecordingPlane dst(64, 48);
        RecordingPlane src(21, 17);
        for (int i = 1; i <= 3; ++i) {
            TransitionBlt(n, &dst, &src, 0, 0, 100, 0, 255, nullptr);
            EXPECT_GE(src.sizeQueries, i) << "effect " << n;
            src.SetSize(21 + i, 17 - i);
        }
    }
}

// The moving cells may keep what they work out from one call to the next:
// a call with another source width, height or cell size (effects 56 and 57
// move the same way in 4 x 2 and 2 x 2 cells) must not reuse it. Each size
// is drawn first right after a call that differs in more than that one
// thing, then again right after one that differs only in it; both drawings
// must match.
TEST(TransitionFrame, CellsFollowTheSourceAndCellSizeOfEachCall)
{
    struct Call
    {
        int n, w, h;
    };
    std::vector<Call> order{{56, 9, 5}, {56, 21, 17}, {57, 9, 5}, {57, 21, 17}, {56, 21, 17}};
    const std::pair<int, int> sizes[] = {{9, 5}, {16, 17}, {21, 12}, {21, 17}, {21, 12}, {16, 17}, {21, 17}};
    for (const int n : {57, 58, 64})
        for (const auto& [w, h] : sizes)
            order.push_back({n, w, h});
    std::map<std::tuple<int, int, int>, std::vector<std::string>> first;
    for (const Call& c : order) {
        const Played p = Play(c.n, 100, 0, c.w, c.h);
        ASSERT_FALSE(p.calls.empty());
        const auto [it, fresh] = first.emplace(std::make_tuple(c.n, c.w, c.h), p.calls);
        if (!fresh) EXPECT_EQ(p.calls, it->second) << "effect " << c.n << " on " << c.w << "x" << c.h;
    }
}

TEST(TransitionFrame, MissingPlanesFailCleanly)
{
    RecordingPlane plane(10, 10);
    for (int n : {0, 12, 46, 54, 58, 69, 71, 80}) {
        EXPECT_EQ(TransitionBlt(n, nullptr, &plane, 0, 0, 128, 0, 255, nullptr), 1) << n;
        EXPECT_EQ(TransitionBlt(n, &plane, nullptr, 0, 0, 128, 0, 255, nullptr), 1) << n;
    }
    EXPECT_TRUE(plane.calls.empty());
}

// Positions from scripts can be anything; the routines add sizes to them in
// int arithmetic. Far outside any plane nothing is drawn, and UBSan would
// report an overflow if the sums were made.
TEST(TransitionFrame, PositionsFarOutsideDrawNothing)
{
    RecordingPlane dst(64, 48);
    RecordingPlane src(13, 9);
    for (int n = 0; n < 83; ++n) {
        for (int phase : {128, 256}) {
            for (auto [x, y] : {std::pair{INT_MAX, 0}, std::pair{0, INT_MAX}, std::pair{INT_MIN, 0},
                                std::pair{0, INT_MIN}, std::pair{(1 << 24) + 1, 0}}) {
                EXPECT_EQ(TransitionBlt(n, &dst, &src, x, y, phase, 0, 255, nullptr), 0) << n;
            }
        }
    }
    EXPECT_TRUE(dst.calls.empty());
}

// A user transition that writes down its arguments.
class UserTransition : public IUserTransition
{
  public:
    explicit UserTransition(int* deleted) : m_lpDeleted(deleted) {}
    ~UserTransition() override { ++*m_lpDeleted; }
    int Blt(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
            const RECT* clip) override
    {
        lastDst = dst;
        lastSrc = src;
        args = {x, y, phase, mode, ratio};
        lastClip = clip;
        return 42;
    }
    CPlaneBase* lastDst = nullptr;
    CPlaneBase* lastSrc = nullptr;
    std::vector<int> args;
    const RECT* lastClip = nullptr;

  private:
    int* m_lpDeleted;
};

TEST(TransitionFrame, NegativeNumbersRunUserTransitions)
{
    int deleted = 0;
    auto* first = new UserTransition(&deleted);
    auto* second = new UserTransition(&deleted);
    TransitionUserList.push_back(smart_ptr<IUserTransition>(first));
    TransitionUserList.push_back(smart_ptr<IUserTransition>(second));
    RecordingPlane dst(64, 48);
    RecordingPlane src(8, 8);

    // Arguments pass unchanged, also phases above 256 (no partner rule).
    EXPECT_EQ(TransitionBlt(-2, &dst, &src, 5, 6, 300, 9, 11, &kClip), 42);
    EXPECT_EQ(second->lastDst, &dst);
    EXPECT_EQ(second->lastSrc, &src);
    EXPECT_EQ(second->args, (std::vector<int>{5, 6, 300, 9, 11}));
    EXPECT_EQ(second->lastClip, &kClip);
    EXPECT_TRUE(first->args.empty());
    EXPECT_EQ(TransitionBlt(-1, &dst, &src, 1, 2, 3, 0, 255, nullptr), 42);
    EXPECT_EQ(first->args, (std::vector<int>{1, 2, 3, 0, 255}));
    EXPECT_EQ(TransitionBlt(-3, &dst, &src, 1, 2, 3, 0, 255, nullptr), 1);
    EXPECT_TRUE(dst.calls.empty());

    TransitionUserList.clear();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(TransitionBlt(-1, &dst, &src, 1, 2, 3, 0, 255, nullptr), 1);
}

} // namespace
