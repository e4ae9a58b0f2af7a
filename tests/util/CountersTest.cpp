/*
 * Drives CRootCounter and CRootCounterS through table-driven sequences and a few focused cases.
 * CRootCounter is configured with Set, SetReverse and Reset, moved with Inc or IncClamp, and
 * exposes its value and its end, lap and direction flags. CRootCounterS is built from start, end
 * and step and moved with Step or PostIncrement, saturating at its limits. The table gives the
 * expected value after each call, plus the end flag for CRootCounter.
 */
#include "util/CRootCounter.h"
#include "util/CRootCounterS.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {
// Inc and IncBackAndForth both call Inc and differ only in SetReverse; IncClamp calls IncClamp;
// the other three drive CRootCounterS.
enum class Op { Inc, IncBackAndForth, IncClamp, StepToEnd, StepToStart, PostIncrement };

struct CounterCase
{
    const char* name;
    Op op;
    // A positive step moves by that amount each call; a step of -n moves by one on every nth call,
    // so -3 on 0..2 gives 0, 0, 1, 1, 1, 0, with the sixth call reaching end 2 and wrapping to 0.
    int start, end, step;
    std::vector<int> values;     // value after each call (PostIncrement: the returned value)
    // The end flag stays set on the waiting calls after the move that reached end, as on calls 6
    // and 7 of the step -3 run.
    std::vector<int> endReached; // CRootCounter only: the end flag after each call (empty: unchecked)
};

// Sequences written from the counter rules: cyclic runs never show end, the
// back-and-forth run turns at end and start, IncClamp stops, CRootCounterS
// saturates and moves every call when step is 0.
const CounterCase kCases[] = {
    {"cyclic 0..3", Op::Inc, 0, 3, 1, {1, 2, 0, 1, 2, 0}, {0, 0, 1, 0, 0, 1}},
    {"cyclic 0..256 step 16",
     Op::Inc,
     0,
     256,
     16,
     {16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 0, 16},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {"step 0 never moves", Op::Inc, 0, 3, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"step -3 moves every third call", Op::Inc, 0, 2, -3, {0, 0, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 1}},
    // The smallest int (a spoiled saved game can hold it) waits longer than any run.
    {"step INT_MIN waits", Op::Inc, 0, 2, std::numeric_limits<int>::min(), {0, 0, 0}, {0, 0, 0}},
    {"back and forth 0..3",
     Op::IncBackAndForth,
     0,
     3,
     1,
     {1, 2, 3, 2, 1, 0, 1, 2, 3},
     {0, 0, 1, 0, 0, 1, 0, 0, 1}},
    {"back and forth step -2",
     Op::IncBackAndForth,
     0,
     2,
     -2,
     {0, 1, 1, 2, 2, 1, 1, 0, 0, 1},
     {0, 0, 0, 1, 1, 0, 0, 1, 1, 0}},
    {"back and forth overshoot",
     Op::IncBackAndForth,
     0,
     10,
     4,
     {4, 8, 10, 6, 2, 0, 4},
     {0, 0, 1, 0, 0, 1, 0}},
    {"clamp 0..10 step 4", Op::IncClamp, 0, 10, 4, {4, 8, 10, 10, 10}, {0, 0, 1, 1, 1}},
    {"S step 0 moves every call", Op::StepToEnd, 0, 3, 0, {1, 2, 3, 3}, {}},
    {"S step -2", Op::StepToEnd, 0, 3, -2, {0, 1, 1, 2, 2, 3, 3}, {}},
    {"S step INT_MIN towards end waits", Op::StepToEnd, 0, 3, std::numeric_limits<int>::min(), {0, 0, 0}, {}},
    {"S step INT_MIN 3..0 towards end waits",
     Op::StepToEnd,
     3,
     0,
     std::numeric_limits<int>::min(),
     {3, 3, 3},
     {}},
    {"S 255..0 towards end", Op::StepToEnd, 255, 0, 100, {155, 55, 0, 0}, {}},
    {"S 255..0 towards start", Op::StepToStart, 255, 0, 100, {255, 255}, {}},
    {"S 0..255 towards start from 0", Op::StepToStart, 0, 255, 100, {0, 0}, {}},
    {"S post-increment", Op::PostIncrement, 0, 20, 8, {0, 8, 16, 20, 20}, {}},
};
} // namespace

TEST(Counters, SequencesFollowTheStepRules)
{
    for (const CounterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Reset after Set and SetReverse puts the value at the start with cleared flags before the
        // first call.
        if (c.op == Op::Inc || c.op == Op::IncBackAndForth || c.op == Op::IncClamp) {
            CRootCounter k;
            k.Set(c.start, c.end, c.step);
            k.SetReverse(c.op == Op::IncBackAndForth);
            k.Reset();
            for (std::size_t i = 0; i < c.values.size(); ++i) {
                if (c.op == Op::IncClamp)
                    k.IncClamp();
                else
                    k.Inc();
                EXPECT_EQ(k.Get(), c.values[i]) << "call " << i + 1;
                if (!c.endReached.empty()) {
                    EXPECT_EQ(k.IsEnd(), c.endReached[i] != 0) << "call " << i + 1;
                }
            }
        } else {
            CRootCounterS k(c.start, c.end, c.step);
            for (std::size_t i = 0; i < c.values.size(); ++i) {
                int seen;
                if (c.op == Op::PostIncrement) {
                    // The result gives the value before the move: with step 8 and end 20 the calls
                    // return 0, 8, 16, then 20 once the counter has saturated.
                    seen = k.PostIncrement().Get();
                } else {
                    // true steps toward end, false toward start; a step toward start from start
                    // leaves the value unchanged.
                    k.Step(c.op == Op::StepToEnd);
                    seen = k.Get();
                }
                EXPECT_EQ(seen, c.values[i]) << "call " << i + 1;
            }
        }
    }
}

TEST(Counters, BackAtStartOnlyOnTheReturningCall)
{
    CRootCounter k;
    k.Set(0, 2, 1);
    k.SetReverse(true);
    k.Reset();
    std::string laps;
    for (int i = 0; i < 6; ++i) {
        k.Inc();
        // Only the fourth call, which goes from 1 back to start 0, reports a lap; reaching end 2
        // on the second call does not.
        laps += k.IsLapAround() ? '1' : '0';
    }
    EXPECT_EQ(laps, "000100"); // 1, 2, 1, 0 (back), 1, 2
}

TEST(Counters, IncClampFollowsTheDirectionLeftByBackAndForth)
{
    CRootCounter k;
    k.Set(0, 3, 1);
    k.SetReverse(true);
    k.Reset();
    for (int i = 0; i < 3; ++i)
        k.Inc(); // reaches 3 and turns
    // After three calls the value is at end 3 and the run has turned, so IncClamp now moves toward
    // start.
    ASSERT_TRUE(k.IsGoingBack());
    k.IncClamp();
    EXPECT_EQ(k.Get(), 2);
    k.IncClamp();
    k.IncClamp();
    k.IncClamp();
    // 3, 2, 1, 0, 0: the fourth IncClamp stops at start, which counts as the end in this
    // direction.
    EXPECT_EQ(k.Get(), 0);
    EXPECT_TRUE(k.IsEnd());
    EXPECT_TRUE(k.IsGoingBack()); // IncClamp never turns
}

TEST(Counters, ResetTakesTheStartFromAPointerAndClearsFlags)
{
    int external = 42;
    CRootCounter k;
    k.Set(0, 100, 1);
    // Reset reads the start through this pointer when it is called, so changing external takes
    // effect at the next Reset.
    k.SetStartPointer(&external);
    k.Reset();
    EXPECT_EQ(k.Get(), 42);
    k.Set(0, 43, 1);
    k.Inc();
    // The step from 42 reaches end 43 and the value wraps to 0.
    EXPECT_EQ(k.Get(), 0);
    EXPECT_TRUE(k.IsEnd());
    external = 7;
    k.Reset();
    EXPECT_EQ(k.Get(), 7);
    EXPECT_FALSE(k.IsEnd());
}

TEST(Counters, LargeStepsDoNotOverflow)
{
    CRootCounter k; // end 0x7FFFFFFF
    k.Set(0, 0x7FFFFFFF, 0x60000000);
    k.Reset();
    // 0x60000000 is below end, so the first Inc simply adds the step.
    k.Inc();
    k.Inc(); // 0xC0000000 would overflow: it is past end and wraps to start
    EXPECT_EQ(k.Get(), 0);
    EXPECT_TRUE(k.IsEnd());
}
