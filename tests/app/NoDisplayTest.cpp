// The program started where no display can be had ends with a status that
// is not 0 and says on standard error why its window could not be opened,
// besides the error log's line: the checks are made by tests/app/no-display
// in a folder that links the demo data the build makes.
#include "support/ScriptCheck.h"

#include <gtest/gtest.h>

TEST(ProgramWithoutADisplay, SaysWhyItsWindowCouldNotBeOpenedAndEndsWithAFailure)
{
    ExpectScriptPasses("tests/app/no-display",
                       {BuildPath("dorvenka"), BuildPath("demo-out"), ScratchPath("no-display")},
                       "no-display.log");
}
