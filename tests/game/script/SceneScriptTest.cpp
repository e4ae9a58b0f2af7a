// The scene-script interpreter: each scene's command table in its order
// (prefix keywords), comments, text lines, arguments, waits on the 32-bit
// clock, long lines and unreadable scripts.
#include "ScriptTestSupport.h"

#include "game/script/CSceneScript.h"
#include "game/script/IScriptTarget.h"
#include "platform/Clock.h"
#include "fakes/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

using namespace scripttest;

namespace {

std::string Opt(std::optional<int> v)
{
    return v ? std::to_string(*v) : "-";
}

// Writes every command it is given as "Name args"; the end as "End".
class RecordingTarget : public IScriptTarget
{
  public:
    void Black() override { Note("Black"); }
    void Background(const std::string& f) override { Note("Background " + f); }
    void BGMFadeOut() override { Note("BGMFadeOut"); }
    void BGMReset() override { Note("BGMReset"); }
    void BGMStop() override { Note("BGMStop"); }
    void BGMOnce(int n) override { Note("BGMOnce " + std::to_string(n)); }
    void BGM(int n) override { Note("BGM " + std::to_string(n)); }
    void Music(const std::string& f) override { Note("Music " + f); }
    void Preload(const std::string& f) override { Note("Preload " + f); }
    void FillColour(int r, int g, int b) override
    {
        Note("FillColour " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
    }
    void SE(int n) override { Note("SE " + std::to_string(n)); }
    void SoundWait() override { Note("SoundWait"); }
    void SoundNext() override { Note("SoundNext"); }
    void Sound(int n) override { Note("Sound " + std::to_string(n)); }
    void Voice(int n) override { Note("Voice " + std::to_string(n)); }
    void FadeIn() override { Note("FadeIn"); }
    void FadeOut() override { Note("FadeOut"); }
    void CutIn(const std::string& f, std::optional<int> x, std::optional<int> y) override
    {
        Note("CutIn " + f + " " + Opt(x) + " " + Opt(y));
    }
    void CutOut() override { Note("CutOut"); }
    void LayerIn(std::optional<int> l, const std::string& f, std::optional<int> x, std::optional<int> y,
                 std::optional<int> p) override
    {
        Note("LayerIn " + Opt(l) + " " + f + " " + Opt(x) + " " + Opt(y) + " " + Opt(p));
    }
    void LayerOut(std::optional<int> l) override { Note("LayerOut " + Opt(l)); }
    void LayerScrollOn(std::optional<int> l, std::optional<int> vx, std::optional<int> vy) override
    {
        Note("LayerScrollOn " + Opt(l) + " " + Opt(vx) + " " + Opt(vy));
    }
    void LayerScrollOff(std::optional<int> l) override { Note("LayerScrollOff " + Opt(l)); }
    void TextPos(std::optional<int> y) override { Note("TextPos " + Opt(y)); }
    void TextHalf() override { Note("TextHalf"); }
    void TextClear() override { Note("TextClear"); }
    void TextScrollOn() override { Note("TextScrollOn"); }
    void TextScrollOff() override { Note("TextScrollOff"); }
    void TextSize(std::optional<int> s) override { Note("TextSize " + Opt(s)); }
    void PictureMark(int n) override { Note("PictureMark " + std::to_string(n)); }
    void Text(const std::string& t) override { Note("Text [" + t + "]"); }
    void ScriptEnded() override { Note("End"); }

    std::string Take()
    {
        std::string all;
        for (const std::string& c : calls)
            all += (all.empty() ? "" : "; ") + c;
        calls.clear();
        return all;
    }
    std::vector<std::string> calls;

  private:
    void Note(const std::string& c) { calls.push_back(c); }
};

// One step of a script made of the one line; what it ran, with "Wait" when
// it left a wait pending.
std::string StepOf(std::span<const SScriptCommand> table, const std::string& line)
{
    DataFolder folder("step");
    folder.Write("s.ssf", CrLf({line}));
    CSceneScript script(table);
    EXPECT_EQ(script.Load("s.ssf"), 0);
    RecordingTarget target;
    script.Step(target);
    std::string ran = target.Take();
    if (script.IsWaiting()) ran += (ran.empty() ? "" : "; ") + std::string("Wait");
    return ran;
}

struct LineCase
{
    const char* line;
    const char* edDemo;
    const char* endCredit;
    const char* telop;
};

// What each scene runs for one line. A command line runs and the step goes
// on to the end of the script ("End"); a text line ends the step.
const LineCase kLines[] = {
    {"#black", "Black; End", "Black; End", "Black; End"},
    // "#bgclear" is no command of the ending demo: "#bg" takes it, with no file.
    {"#bgclear", "Background ; End", "Black; End", "Black; End"},
    {"#bg \"bg/a.bmp\"", "Background bg/a.bmp; End", "Background bg/a.bmp; End", "Background bg/a.bmp; End"},
    {"#bgmFadeOut", "BGMFadeOut; End", "BGMFadeOut; End", "BGMFadeOut; End"},
    {"#bgmReset", "BGMReset; End", "BGMReset; End", "BGMReset; End"},
    // Without "#bgmStop" in its table the ending demo reads "#bgm" and no number.
    {"#bgmStop", "BGM 0; End", "BGMStop; End", "BGMStop; End"},
    {"#bgmstop", "BGM 0; End", "BGMStop; End", "BGMStop; End"},
    {"#bgm_noloop 4", "BGM 0; End", "BGMOnce 4; End", "BGMOnce 4; End"},
    {"#BGM 3", "BGM 3; End", "BGM 3; End", "BGM 3; End"},
    {"#bgm -2", "BGM -2; End", "BGM -2; End", "BGM -2; End"},
    {"#music \"m.wav\"", "Music m.wav; End", "Music m.wav; End", "Music m.wav; End"},
    {"#load \"p.bmp\"", "Text [#load \"p.bmp\"]", "Preload p.bmp; End", "Text [#load \"p.bmp\"]"},
    {"#SetFillColor 1,2,300", "FillColour 1 2 300; End", "FillColour 1 2 300; End",
     "FillColour 1 2 300; End"},
    {"#se 5", "SE 5; End", "SE 5; End", "SE 5; End"},
    {"#soundwait", "SoundWait; End", "Sound 0; End", "Sound 0; End"},
    {"#soundnext", "SoundNext; End", "Sound 0; End", "Sound 0; End"},
    {"#sound 7", "Sound 7; End", "Sound 7; End", "Sound 7; End"},
    {"#voice 2", "Voice 2; End", "Text [#voice 2]", "Text [#voice 2]"},
    {"#FadeIn", "FadeIn; End", "FadeIn; End", "FadeIn; End"},
    {"#FadeOut", "FadeOut; End", "FadeOut; End", "FadeOut; End"},
    {"#CutIn \"c.bmp\", 10, 20", "CutIn c.bmp 10 20; End", "CutIn c.bmp 10 20; End",
     "CutIn c.bmp 10 20; End"},
    // Missing arguments: the fields keep their values.
    {"#CutIn \"c.bmp\"", "CutIn c.bmp - -; End", "CutIn c.bmp - -; End", "CutIn c.bmp - -; End"},
    {"#CutIn", "CutIn  - -; End", "CutIn  - -; End", "CutIn  - -; End"},
    {"#CutOut", "CutOut; End", "CutOut; End", "CutOut; End"},
    {"#LayerIn 2 \"l.bmp\" 0 480 256", "Text [#LayerIn 2 \"l.bmp\" 0 480 256]",
     "LayerIn 2 l.bmp 0 480 256; End", "LayerIn 2 l.bmp 0 480 256; End"},
    {"#LayerIn 3 \"l.bmp\"", "Text [#LayerIn 3 \"l.bmp\"]", "LayerIn 3 l.bmp - - -; End",
     "LayerIn 3 l.bmp - - -; End"},
    {"#LayerOut 2", "Text [#LayerOut 2]", "LayerOut 2; End", "LayerOut 2; End"},
    {"#LayerScrollOn 2 0 -150", "Text [#LayerScrollOn 2 0 -150]", "LayerScrollOn 2 0 -150; End",
     "LayerScrollOn 2 0 -150; End"},
    {"#LayerScrollOff", "Text [#LayerScrollOff]", "LayerScrollOff -; End", "LayerScrollOff -; End"},
    {"#TextPos 0 300", "Text [#TextPos 0 300]", "TextPos 300; End", "TextPos 300; End"},
    {"#TextHalf", "Text [#TextHalf]", "TextHalf; End", "TextHalf; End"},
    {"#TextClear", "Text [#TextClear]", "TextClear; End", "TextClear; End"},
    {"#TextScrollOn", "Text [#TextScrollOn]", "TextScrollOn; End", "TextScrollOn; End"},
    {"#TextScrollOff", "Text [#TextScrollOff]", "TextScrollOff; End", "TextScrollOff; End"},
    {"#TextSize 20", "Text [#TextSize 20]", "TextSize 20; End", "Text [#TextSize 20]"},
    {"#wait 100", "Wait", "Wait", "Wait"},
    {"#keywait", "Text [#keywait]", "Text [#keywait]", "Wait"},
    {"#GameOption 0 5", "PictureMark 5; End", "Text [#GameOption 0 5]", "Text [#GameOption 0 5]"},
    // Comments, also after blanks, tabs and commas.
    {"// a comment", "End", "End", "End"},
    {" \t, // a comment", "End", "End", "End"},
    // Text lines: kept whole, leading blanks included; backslash-n is a line feed.
    {"", "Text []", "Text []", "Text []"},
    {"  leading blanks", "Text [  leading blanks]", "Text [  leading blanks]", "Text [  leading blanks]"},
    {"two\\nrows", "Text [two\nrows]", "Text [two\nrows]", "Text [two\nrows]"},
    {"#unknown", "Text [#unknown]", "Text [#unknown]", "Text [#unknown]"},
    {"エンディング", "Text [エンディング]", "Text [エンディング]", "Text [エンディング]"},
    // A keyword is a prefix: whatever follows it does not matter.
    {"#blackout", "Black; End", "Black; End", "Black; End"},
    {"  , #FADEIN", "FadeIn; End", "FadeIn; End", "FadeIn; End"},
};

TEST(SceneScriptTest, EachSceneRunsItsCommandsInItsOrder)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(StepOf(EdDemoCommands(), c.line), c.edDemo);
        EXPECT_EQ(StepOf(EndCreditCommands(), c.line), c.endCredit);
        EXPECT_EQ(StepOf(TelopCommands(), c.line), c.telop);
    }
}

// Every keyword is tried before the keywords that are prefixes of it.
TEST(SceneScriptTest, NoKeywordIsHiddenBehindAnEarlierPrefix)
{
    for (auto table : {EdDemoCommands(), EndCreditCommands(), TelopCommands()})
        for (std::size_t i = 0; i < table.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                const std::string earlier = table[j].keyword, later = table[i].keyword;
                EXPECT_FALSE(later.size() >= earlier.size() &&
                             std::equal(earlier.begin(), earlier.end(), later.begin(),
                                        [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                    << earlier << " hides " << later;
            }
}

TEST(SceneScriptTest, OneStepRunsTheCommandsUpToOneTextLine)
{
    DataFolder folder("steps");
    folder.Write("s.ssf", CrLf({"#black", "// note", "first", "#FadeIn", "#se 1", "second", "third"}));
    CSceneScript script(EdDemoCommands());
    ASSERT_EQ(script.Load("s.ssf"), 0);
    RecordingTarget target;
    const char* kSteps[] = {"Black; Text [first]", "FadeIn; SE 1; Text [second]", "Text [third]", "End",
                            "End"};
    for (const char* want : kSteps) {
        script.Step(target);
        EXPECT_EQ(target.Take(), want);
    }
}

// A line of 255 characters or more ends the script like the end of the file, with the file and line logged.
TEST(SceneScriptTest, ALineTooLongEndsTheScriptAndIsLogged)
{
    LogCapture log("script-long");
    DataFolder folder("long");
    const std::string fits(254, 'a'), tooLong(255, 'b');
    folder.Write("s.ssf", CrLf({fits, "#black", tooLong, "#FadeIn", "after"}));
    CSceneScript script(TelopCommands());
    ASSERT_EQ(script.Load("s.ssf"), 0);
    RecordingTarget target;
    script.Step(target);
    EXPECT_EQ(target.Take(), "Text [" + fits + "]");
    EXPECT_TRUE(log.Lines().empty());
    script.Step(target);
    EXPECT_EQ(target.Take(), "Black; End");
    const std::string logged = log.With("CSceneScript::Step");
    EXPECT_NE(logged.find("s.ssf"), std::string::npos) << logged;
    EXPECT_NE(logged.find("3"), std::string::npos) << logged;
    script.Step(target);
    EXPECT_EQ(target.Take(), "End");
}

TEST(SceneScriptTest, AScriptThatCannotBeReadIsEmptyAndEnded)
{
    DataFolder folder("missing");
    CSceneScript script(EndCreditCommands());
    EXPECT_NE(script.Load("none.ssf"), 0);
    RecordingTarget target;
    script.Step(target);
    EXPECT_EQ(target.Take(), "End");
}

// A lone LF does not end a line.
TEST(SceneScriptTest, OnlyCrLfEndsALine)
{
    DataFolder folder("lf");
    folder.Write("s.ssf", "one\ntwo\r\n#black\r\n");
    CSceneScript script(EdDemoCommands());
    ASSERT_EQ(script.Load("s.ssf"), 0);
    RecordingTarget target;
    script.Step(target);
    EXPECT_EQ(target.Take(), "Text [one\ntwo]");
}

class SceneScriptClockTest : public ::testing::TestWithParam<DWORD>
{
  protected:
    void SetUp() override { platform::SetClockSource(&clock); }
    void TearDown() override { platform::SetClockSource(nullptr); }
    platform::FakeClock clock{GetParam()};
};

// A wait lasts its milliseconds measured from its start, also across the
// clock's wrap and its half-way point; the step that ends it does nothing else.
TEST_P(SceneScriptClockTest, AWaitLastsItsTime)
{
    DataFolder folder("wait");
    folder.Write("s.ssf", CrLf({"#wait 1000", "after", "#wait 0", "late"}));
    CSceneScript script(EdDemoCommands());
    ASSERT_EQ(script.Load("s.ssf"), 0);
    RecordingTarget target;
    script.Step(target);
    EXPECT_TRUE(script.IsWaiting());
    clock.Advance(1000);
    script.Step(target);
    EXPECT_TRUE(script.IsWaiting());
    clock.Advance(1);
    script.Step(target);
    EXPECT_FALSE(script.IsWaiting());
    EXPECT_EQ(target.Take(), "");
    script.Step(target);
    EXPECT_EQ(target.Take(), "Text [after]");
    // "#wait 0" ends the step; the next step ends the wait once a millisecond has passed.
    script.Step(target);
    EXPECT_TRUE(script.IsWaiting());
    clock.Advance(1);
    script.Step(target);
    EXPECT_EQ(target.Take(), "");
    script.Step(target);
    EXPECT_EQ(target.Take(), "Text [late]");
}

// A key wait never ends by time, however far the clock goes; EndWait ends it.
TEST_P(SceneScriptClockTest, AKeyWaitLastsUntilEnded)
{
    DataFolder folder("keywait");
    folder.Write("s.ssf", CrLf({"#keywait", "after"}));
    CSceneScript script(TelopCommands());
    ASSERT_EQ(script.Load("s.ssf"), 0);
    RecordingTarget target;
    script.Step(target);
    for (DWORD step : {1000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        clock.Advance(step);
        script.Step(target);
        EXPECT_TRUE(script.IsWaiting());
    }
    script.EndWait();
    script.Step(target);
    EXPECT_EQ(target.Take(), "Text [after]");
}

INSTANTIATE_TEST_SUITE_P(NearTheClocksEdges, SceneScriptClockTest,
                         ::testing::Values(0u, 0x7FFFFF00u, 0x80000000u, 0xFFFFFF00u, 0xFFFFFFFFu));

} // namespace
