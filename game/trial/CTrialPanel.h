#pragma once

#include "game/object/CObjectSimple.h"

class ITrialHost;

// What the trial panels share: the scenario draw they report to, the shown
// flag, sound effects, and the slides of the panels that wait above the top
// edge: Show slides the panel 80 pixels down into view (8 a frame for 20
// frames, stopping at 80), Hide slides it back up (stopping at 0). The
// panels are hidden after OnInit and never destroyed off the screen.
class CTrialPanel : public CObjectSimple
{
  public:
    CTrialPanel();

    void OnInit() override;

    // Set by the adventure scene right after creation; not owned.
    void SetScenarioDraw(ITrialHost* host) { scenarioDraw = host; }

    int GetSlideIn() const { return slideIn; }
    int GetSlideOut() const { return slideOut; }

    static constexpr int kSlideFrames = 20;
    static constexpr int kSlideStep = 8;
    static constexpr int kSlideDepth = 80;

  protected:
    void StartSlideIn();
    void StartSlideOut();
    bool IsSliding() const { return slideIn > 0 || slideOut > 0; }
    // One frame of the slides; true when the slide out ended in this frame.
    bool StepSlide();
    void PlaySE(int no);

    ITrialHost* scenarioDraw;
    int slideIn;
    int slideOut;
    bool shown;
};
