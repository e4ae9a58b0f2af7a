// The demo trial played as a person plays it: the real program in a window
// on a real X server under a window manager (Xvfb through scripts/x11-run,
// evilwm), the real clock and fonts, X pointer and key events, the sound
// through SDL's disk driver. tests/app/trial-on-screen plays it from the logo to the verdict,
// with a save, a quit, a load, a save and load on a statement of the
// cross-examination, ▶▶ that ends on the next one, a save and load there
// and a change of display mode, and once more to
// the game over by wrong presentations, and checks what a player sees and
// hears: each text page and each screen it waits for is compared with its
// reference picture in tests/app/trial-pages/. Its screenshots stay in the
// scratch folders (trial-on-screen/ and trial-lost-on-screen/: one picture
// per text page and per screen, and a -diff picture beside one that does not
// match).
//
// It runs a few minutes of real time, so it has a ctest entry of its own
// (app_trial_on_x) beside the other tests; it never shares the machine with
// the other tests that start the program (app_on_x), which would find it
// already running.
#include "support/ScriptCheck.h"

#include <gtest/gtest.h>

TEST(TrialPlayInWindow, FromTheLogoThroughTheTrialToTheVerdict)
{
    ExpectScriptPasses("tests/app/trial-on-screen",
                       {BuildPath("dorvenka"), BuildPath("demo-out"), ScratchPath("trial-on-screen")},
                       "trial-on-screen.log");
}

TEST(TrialPlayInWindow, FromTheLogoToTheGameOverByWrongPresentations)
{
    ExpectScriptPasses(
        "tests/app/trial-on-screen",
        {BuildPath("dorvenka"), BuildPath("demo-out"), ScratchPath("trial-lost-on-screen"), "lost"},
        "trial-lost-on-screen.log");
}
