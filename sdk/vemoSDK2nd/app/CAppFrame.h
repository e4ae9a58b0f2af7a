#pragma once

// Base of the game's application main object: constructed in the main
// application's thread, it registers itself as that thread's frame.
class CAppFrame
{
  public:
    CAppFrame();
    virtual ~CAppFrame();
    CAppFrame(const CAppFrame&) = delete;
    CAppFrame& operator=(const CAppFrame&) = delete;

    // The game's whole run.
    virtual void Run() = 0;
};
