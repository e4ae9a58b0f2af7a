#pragma once

// Answers the numbered conditions of the scenario markup ("<if n>"): the game
// implements it and gives it to the text object, which asks it while reading.
class CScenarioIfListener
{
  public:
    // Whether condition n holds.
    virtual bool IsTrue(int n) = 0;
    virtual ~CScenarioIfListener() = default;
};
