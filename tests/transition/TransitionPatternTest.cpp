// Every transition's call list on small odd-sized sources against the
// reference model in tests/fixtures/transition/model.py, which derives the
// pieces from the written rules (see that file for the format).
#include "RecordingPlane.h"

#include "effect/transition/TransitionBlt.h"
#include "platform/Rand.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using transitiontest::RecordingPlane;

// One fixture case: the TransitionBlt arguments, the source and destination sizes, an optional
// clip, the random seed, and the return value and destination call lines the model expects.
struct ModelCase
{
    int effect = 0, phase = 0, mode = 0, ratio = 0, w = 0, h = 0, x = 0, y = 0, dw = 0, dh = 0;
    bool hasClip = false;
    RECT clip{};
    unsigned seed = 0;
    int result = 0;
    std::vector<std::string> calls;
};

// Reads the fixture line by line: a "case" line opens a new entry, "result" sets its return value,
// "end" and blank lines are skipped, and any other line becomes one expected call of the current
// case.
std::vector<ModelCase> LoadCases()
{
    std::ifstream in(FixturePath("transition/calls.txt"));
    std::vector<ModelCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("case ", 0) == 0) {
            ModelCase c;
            std::istringstream s(line.substr(5));
            std::string clip;
            // Field order on a case line is effect, phase, mode, ratio, source w h, position x y,
            // destination dw dh, clip, seed; the clip is one token, "-" or
            // "left,top,right,bottom".
            s >> c.effect >> c.phase >> c.mode >> c.ratio >> c.w >> c.h >> c.x >> c.y >> c.dw >> c.dh >>
                clip >> c.seed;
            if (clip != "-") {
                c.hasClip = true;
                std::sscanf(clip.c_str(), "%d,%d,%d,%d", &c.clip.left, &c.clip.top, &c.clip.right,
                            &c.clip.bottom);
            }
            cases.push_back(c);
        } else if (line.rfind("result ", 0) == 0) {
            cases.back().result = std::stoi(line.substr(7));
        } else if (line != "end" && !line.empty()) {
            cases.back().calls.push_back(line);
        }
    }
    return cases;
}

TEST(TransitionPattern, EveryEffectMatchesTheModelOnSmallOddSources)
{
    const std::vector<ModelCase> cases = LoadCases();
    ASSERT_FALSE(cases.empty()) << "fixture missing";
    std::vector<bool> seen(kTransitionCount, false);
    for (const ModelCase& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect) + " phase " + std::to_string(c.phase) + " mode " +
                     std::to_string(c.mode) + " source " + std::to_string(c.w) + "x" + std::to_string(c.h));
        RecordingPlane dst(c.dw, c.dh);
        RecordingPlane src(c.w, c.h);
        // Seeded just before each call, so an effect that draws random numbers sees the same
        // sequence the fixture case was made with.
        platform::SRand(c.seed);
        const int r = TransitionBlt(c.effect, &dst, &src, c.x, c.y, c.phase, c.mode, c.ratio,
                                    c.hasClip ? &c.clip : nullptr);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(dst.calls, c.calls);
        // The test expects no call on the source plane; every recorded call is on the destination.
        EXPECT_TRUE(src.calls.empty());
        seen[c.effect] = true;
    }
    // Every effect index below kTransitionCount needs at least one case, so an effect with no
    // fixture data fails here.
    for (int e = 0; e < kTransitionCount; ++e)
        EXPECT_TRUE(seen[e]) << "no model case for effect " << e;
}

} // namespace
