// The game's condition listener: conditions 0 to 6 from its flags and values.
#include "game/scenario/CMyScenarioIfListener.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table: a fresh listener gets `set` applied, then IsTrue(condition) must equal
// `expected`; `what` names the row in a failure message.
struct Case
{
    const char* what;
    std::function<void(CMyScenarioIfListener&)> set;
    int condition;
    bool expected;
};

} // namespace

TEST(ConditionListener, ConditionsFromFlagsAndValues)
{
    const Case cases[] = {
        {"fresh: debug off", [](CMyScenarioIfListener&) {}, 0, false},
        {"debug", [](CMyScenarioIfListener& l) { l.debugMode = true; }, 0, true},
        {"fresh: not pressed", [](CMyScenarioIfListener&) {}, 1, false},
        {"pressed", [](CMyScenarioIfListener& l) { l.pressed = true; }, 1, true},
        {"nothing presented (right)", [](CMyScenarioIfListener&) {}, 2, false},
        {"nothing presented (wrong)", [](CMyScenarioIfListener&) {}, 3, false},
        {"right item",
         [](CMyScenarioIfListener& l) {
             // Condition 2 needs the flag as well as equal values; the "values equal without the
             // flag" row below keeps the values and drops the flag, and gets false.
             l.thrustDone = true;
             l.thrustExpected = l.thrustResult = 4;
         },
         2, true},
        {"right item is not wrong",
         [](CMyScenarioIfListener& l) {
             l.thrustDone = true;
             l.thrustExpected = l.thrustResult = 4;
         },
         3, false},
        {"no expected item, item 5 presented",
         [](CMyScenarioIfListener& l) {
             // thrustExpected stays as a fresh listener has it, so result 5 differs from it and
             // condition 3 (wrong item) holds.
             l.thrustDone = true;
             l.thrustResult = 5;
         },
         3, true},
        {"values equal without the flag",
         [](CMyScenarioIfListener& l) { l.thrustExpected = l.thrustResult = 4; }, 2, false},
        {"kurae expected",
         [](CMyScenarioIfListener& l) {
             l.kuraeDone = true;
             l.kuraeExpected = l.kuraeResult = 8;
         },
         4, true},
        {"kurae other",
         [](CMyScenarioIfListener& l) {
             l.kuraeDone = true;
             l.kuraeExpected = 8;
             l.kuraeResult = 9;
         },
         4, false},
        {"empty kurae list: any choice", [](CMyScenarioIfListener& l) { l.kuraeDone = true; }, 5, true},
        {"choice in the list",
         [](CMyScenarioIfListener& l) {
             // Items 1 and 7 are listed and the choice is 7, a listed item, so condition 5 is
             // false.
             l.AddKuraeItem(1);
             l.AddKuraeItem(7);
             l.kuraeDone = true;
             l.kuraeResult = 7;
         },
         5, false},
        {"choice beyond the count",
         [](CMyScenarioIfListener& l) {
             l.AddKuraeItem(1);
             l.AddKuraeItem(7);
             // Lowering the count to 1 leaves only item 1 searched; 7 sits at index 1, beyond the
             // count, so it counts as unlisted and condition 5 holds.
             l.kuraeCount = 1;
             l.kuraeDone = true;
             l.kuraeResult = 7;
         },
         5, true},
        {"fourth equal",
         [](CMyScenarioIfListener& l) {
             l.fourthDone = true;
             l.fourthValue = l.fourthExpected = 2;
         },
         6, true},
        {"fourth without flag", [](CMyScenarioIfListener& l) { l.fourthValue = l.fourthExpected = 2; }, 6,
         false},
    };
    // A new listener per row keeps fields set by one row from reaching the next.
    for (const Case& c : cases) {
        CMyScenarioIfListener listener;
        c.set(listener);
        EXPECT_EQ(listener.IsTrue(c.condition), c.expected) << c.what;
    }

    // Conditions 7 and up and negative ones never hold, whatever is set.
    CMyScenarioIfListener all(true);
    // Every done flag is raised at once, so any number outside 0..6 that reached one of the seven
    // cases would show as true here.
    all.pressed = all.thrustDone = all.kuraeDone = all.fourthDone = true;
    for (int n : {7, 8, 100, -1, -7})
        EXPECT_FALSE(all.IsTrue(n)) << n;
}

// The kurae list holds three items; a fourth is refused.
TEST(ConditionListener, KuraeListHoldsThree)
{
    CMyScenarioIfListener listener;
    // Items 10, 11 and 12 fill the three places; the fourth call returns false and leaves both
    // count and list unchanged.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(listener.AddKuraeItem(i + 10));
    EXPECT_FALSE(listener.AddKuraeItem(99));
    EXPECT_EQ(listener.kuraeCount, 3);
    // Index 2 holds 12, the last accepted item, not the refused 99.
    EXPECT_EQ(listener.kuraeList[2], 12);
}
