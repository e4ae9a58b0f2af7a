#pragma once

#include "text/CScenarioIfListener.h"

// The game's answer to the scenario's "<if n>": seven conditions about what
// the player just did in the trial, from flags and values that the trial
// events and the page commands of the game's scenario draw write directly.
//
// | n     | true when                                                        |
// | 0     | debugMode                                                        |
// | 1     | pressed                                                          |
// | 2     | thrustDone and thrustResult == thrustExpected                    |
// | 3     | thrustDone and thrustResult != thrustExpected                    |
// | 4     | kuraeDone and kuraeResult == kuraeExpected                       |
// | 5     | kuraeDone and kuraeResult is none of the first kuraeCount items  |
// | 6     | fourthDone and fourthExpected == fourthValue                     |
// | other | never                                                            |
class CMyScenarioIfListener : public CScenarioIfListener
{
  public:
    static constexpr int kKuraeCapacity = 3;

    explicit CMyScenarioIfListener(bool debug = false) : debugMode(debug) {}

    bool IsTrue(int condition) override;

    // Appends an item to the kurae list; false (nothing written) when the
    // list already holds kKuraeCapacity items.
    bool AddKuraeItem(int item);

    // The countdown ends of the scenario draw's page turns.
    void ClearPress() { pressed = false; }
    void ClearThrust()
    {
        thrustDone = false;
        thrustExpected = -1;
        thrustResult = -1;
    }
    void ClearKurae()
    {
        kuraeDone = false;
        kuraeCount = 0;
        kuraeExpected = -1;
        kuraeResult = -1;
    }
    void ClearFourth()
    {
        fourthDone = false;
        fourthValue = -1;
        fourthExpected = -1;
    }

    bool debugMode = false;
    bool spare = false;
    bool pressed = false;
    bool thrustDone = false;
    bool kuraeDone = false;
    bool fourthDone = false;
    int thrustExpected = -1;
    int thrustResult = -1;
    int kuraeList[kKuraeCapacity] = {-1, -1, -1};
    int kuraeCount = 0;
    int kuraeResult = -1;
    int kuraeExpected = -1;
    int fourthValue = -1;
    int fourthExpected = -1;
};
