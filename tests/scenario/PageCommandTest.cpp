// Page command lines against the engine's state and the calls its
// collaborators see.
#include "ScenarioTestSupport.h"

#include <climits>

using namespace scenariotest;

namespace {

using State = std::map<std::string, int>;

// Everything a command can change, by name.
State Snapshot(TestEngine& e, RecordingBGMLoader& bgm, RecordingBGMLoader& voice, RecordingSELoader& se)
{
    // Snapshot flattens every observable value into one map keyed by name, with flags stored as 0
    // or 1, so two snapshots can be compared key by key and any value a command touches shows up
    // as a differing key.
    State s;
    // Each fade counter is recorded under three keys, its value, its step and its direction, so a
    // row can show, for example, that "StandCharaOut 1 4" only flips "sc1.back" to 1 while leaving
    // the value where it was.
    auto fade = [&s](const std::string& k, const CRootCounter& c) {
        s[k + ".fade"] = c.Get();
        s[k + ".step"] = c.GetStep();
        s[k + ".back"] = c.IsGoingBack();
    };
    s["bg"] = e.m_nBG;
    s["bg.prev"] = e.m_nPrevBG;
    s["bg.trans"] = e.m_nBGTrans;
    fade("bg", e.m_BGFade);
    s["nocross"] = e.m_bNoCrossFade;
    s["fg"] = e.m_nFG;
    s["fg.prev"] = e.m_nPrevFG;
    s["fg.trans"] = e.m_nFGTrans;
    fade("fg", e.m_FGFade);
    // All sixteen layer CG slots are captured, matching the range LayerCG accepts: the rows with
    // layer 16 and -1 are refused with a log line and change nothing.
    for (int i = 0; i < 16; ++i) {
        const std::string k = "layer" + std::to_string(i);
        const auto& l = e.m_aLayerCG[i];
        s[k + ".n"] = l.nNumber;
        s[k + ".prev"] = l.nPrev;
        s[k + ".x"] = l.nX;
        s[k + ".y"] = l.nY;
        s[k + ".trans"] = l.nTrans;
        s[k + ".scroll"] = l.nScroll;
        s[k + ".offset"] = l.nScrollOffset;
        fade(k, l.fade);
    }
    // Three stand chara slots are captured, so "StandCharaIn 4 3" in the rows changes no key at
    // all.
    for (int i = 0; i < 3; ++i) {
        const std::string k = "sc" + std::to_string(i);
        s[k + ".n"] = e.m_anStandChara[i];
        s[k + ".trans"] = e.m_anStandCharaTrans[i];
        fade(k, e.m_aStandCharaFade[i]);
    }
    s["name"] = e.m_nNamePlate;
    for (int k = 0; k < 3; ++k)
        s["face" + std::to_string(k)] = e.m_anFaceMark[k];
    s["auto"] = e.m_nAutoPlayReload;
    s["auto.count"] = e.m_nAutoPlayCount;
    s["demo"] = e.m_nDemoPlayReload;
    s["demo.count"] = e.m_nDemoPlayCount;
    for (int j = 0; j < 16; ++j) {
        const std::string k = "eff" + std::to_string(j);
        const SScenarioEffectLayer& l = e.m_aEffectLayer[j];
        s[k + ".on"] = l.bEnable;
        s[k + ".kind"] = l.nKind;
        s[k + ".bg"] = l.nBackground;
        s[k + ".start"] = l.counter.GetStart();
        s[k + ".end"] = l.counter.GetEnd();
        s[k + ".step"] = l.counter.GetStep();
        s[k + ".cur"] = l.counter.Get();
        // Whether the effect object exists is its own key, so EFFECTON shows up as obj going to 1
        // and EFFECTOFF as it going back to 0, beside the layer's enable flag.
        s[k + ".obj"] = e.m_aEffect[j].get() != nullptr;
    }
    for (int k = 0; k < 16; ++k)
        s["opt" + std::to_string(k)] = e.m_anGameOption[k];
    s["tw.start"] = e.m_TypeWriter.GetStart();
    s["tw.sound"] = e.m_bTypeWriterSound;
    s["tw.num"] = e.m_nTypeWriterSound;
    s["tw.count"] = e.m_nTypeWriterCount;
    // The engine's record of the BGM is kept apart from the loader's current entry, because the
    // two can differ: "BGMPLAY 9" changes "bgm" but neither "BGM.current" nor "BGM.looping".
    s["bgm"] = e.GetBGM();
    s["bgm.loop"] = e.IsBGMLoop();
    s["voice"] = e.m_nVoice;
    s["BGM.current"] = bgm.GetCurrent();
    s["BGM.looping"] = bgm.IsCurrentLooping();
    s["VOICE.current"] = voice.GetCurrent();
    // Ten SE slots are captured; "SEPLAY 12" lies beyond them and leaves every key unchanged.
    for (int n = 0; n < 10; ++n) {
        CSound* sound = se.GetSound(n);
        s["se" + std::to_string(n) + ".request"] = se.GetRequest(n);
        // A slot with no sound object counts as not looping, so a missing sound still yields a
        // value for the key.
        s["se" + std::to_string(n) + ".loop"] = sound && sound->IsLoopPlay();
    }
    return s;
}

// A std::map iterates in key order, so two states with the same entries give the same string, and
// a failing EXPECT_EQ prints both states in full.
std::string Describe(const State& s)
{
    std::string out;
    for (const auto& [k, v] : s)
        out += k + "=" + std::to_string(v) + " ";
    return out;
}

// One row is one scenario: run the setup, snapshot, run the line, then compare what changed, the
// journal and the engine's log lines.
struct Row
{
    // For example "BGCG 2|FGCG 3" runs two lines, while "!nopicture" or "!skip" changes a gate or
    // a mode on the engine instead of being run.
    const char* setup; // lines run first, "|" between them; "!..." switches the harness
    const char* line;
    // Only keys whose value differs afterwards may be listed here; listing a key whose value did
    // not change makes the row fail, since the test collects only changed keys.
    State changes;      // every value that differs afterwards
    // The journal joins its entries with "; ", for example "CreateEffect 8; effect7.deleted" when
    // an effect replaces one on the same layer.
    const char* calls;  // the journal afterwards
    // This text is searched for as a substring inside the engine's new log lines; an empty text
    // instead demands that no engine line was logged at all.
    const char* logged; // a text the error log must hold ("" nothing about the engine)
};

// Worked case: "BGCG 5" without a transition sets the fade straight to 256, while "BGCG 5 3" keeps
// it at 0 so the transition can climb from there. A third number, as in "BGCG 5 3 8", becomes the
// fade's step.
const Row kRows[] = {
    // background
    {"", "BGCG 5", {{"bg", 5}, {"bg.fade", 256}}, "OnBGChange image 5 trans 0 fade 256", ""},
    {"", "BGCG 5 3", {{"bg", 5}, {"bg.trans", 3}}, "OnBGChange image 5 trans 3 fade 0", ""},
    {"", "BGCG 5 3 8", {{"bg", 5}, {"bg.trans", 3}, {"bg.step", 8}}, "OnBGChange image 5 trans 3 fade 0", ""},
    {"BGCG 2|FGCG 3",
     "BGCG 5",
     {{"bg", 5}, {"bg.prev", 2}, {"fg", -1}},
     "OnBGChange image 5 trans 0 fade 256",
     ""},
    {"BGCG 2 4", "BGCG", {{"bg", -1}, {"bg.prev", 2}}, "OnBGChange image -1 trans 4 fade 0", ""},
    {"BGCG 2", "bgcg 4", {{"bg", 4}, {"bg.prev", 2}}, "OnBGChange image 4 trans 0 fade 256", ""},
    {"BGCG 2", "  BGCG,4", {{"bg", 4}, {"bg.prev", 2}}, "OnBGChange image 4 trans 0 fade 256", ""},
    // the word matches as a prefix and decides: "BGCGx" is "BGCG" whose
    // number is missing
    {"BGCG 2", "BGCGx 3", {{"bg", -1}, {"bg.prev", 2}}, "OnBGChange image -1 trans 0 fade 256", ""},
    {"!nopicture", "BGCG 5", {}, "", ""},
    {"", "BGCG -2", {}, "", "BGCG 画像番号-2"},
    {"BGCG 3|EFFECTON 0 0 0 255",
     "BGCG 7 2",
     {{"bg", 7}, {"bg.trans", 2}, {"bg.fade", 0}, {"nocross", 0}},
     "OnBGChange image 7 trans 2 fade 0",
     ""},
    {"BGCG 3",
     "BGCG 7 2",
     {{"bg", 7}, {"bg.prev", 3}, {"bg.trans", 2}, {"bg.fade", 0}},
     "OnBGChange image 7 trans 2 fade 0",
     ""},
    // foreground
    {"", "FGCG 3", {{"fg", 3}, {"fg.fade", 256}}, "OnFGChange image 3 trans 0 fade 256", ""},
    {"", "FGCG 3 2 4", {{"fg", 3}, {"fg.trans", 2}, {"fg.step", 4}}, "OnFGChange image 3 trans 2 fade 0", ""},
    {"FGCG 3", "FGCG", {{"fg", -1}, {"fg.prev", 3}}, "", ""},
    {"!nopicture", "FGCG 3", {}, "", ""},
    // layer CGs
    {"",
     "LayerCG 2 7",
     {{"layer2.n", 7}, {"layer2.fade", 256}},
     "OnLayerCGChange [2] image 7 trans 0 fade 256",
     ""},
    {"",
     "LayerCG 2 7 5 10 20 1",
     {{"layer2.n", 7}, {"layer2.trans", 5}, {"layer2.x", 10}, {"layer2.y", 20}, {"layer2.scroll", 1}},
     "OnLayerCGChange [2] image 7 trans 5 fade 0",
     ""},
    {"",
     "LayerCG 2 7 0 10",
     {{"layer2.n", 7}, {"layer2.x", 10}, {"layer2.fade", 256}},
     "OnLayerCGChange [2] image 7 trans 0 fade 256",
     ""},
    {"LayerCG 2 6 5 10 20 1",
     "LayerCG 2 7",
     {{"layer2.n", 7}, {"layer2.prev", 6}, {"layer2.trans", 0}, {"layer2.fade", 256}},
     "OnLayerCGChange [2] image 7 trans 0 fade 256",
     ""},
    {"LayerCG 15 6", "LayerCG 15", {{"layer15.n", -1}, {"layer15.prev", 6}}, "", ""},
    {"", "LayerCG 16 7", {}, "", "LayerCG レイヤー番号16"},
    {"", "LayerCG -1 7", {}, "", "LayerCG レイヤー番号-1"},
    {"", "LayerCG", {}, "", ""},
    {"!nopicture", "LayerCG 2 7", {}, "", ""},
    // standing characters
    {"",
     "StandCharaIn 4 1",
     {{"sc1.n", 4}, {"sc1.fade", 256}},
     "OnStandCharaIn [1] image 4 trans 0 fade 256",
     ""},
    {"",
     "StandCharaIn 4 1 6",
     {{"sc1.n", 4}, {"sc1.trans", 6}},
     "OnStandCharaIn [1] image 4 trans 6 fade 0",
     ""},
    {"",
     "StandCharaIn 4 1 6 8",
     {{"sc1.n", 4}, {"sc1.trans", 6}, {"sc1.step", 8}},
     "OnStandCharaIn [1] image 4 trans 6 fade 0",
     ""},
    {"StandCharaIn 4 2 6 8|StandCharaOut 2 1",
     "StandCharaIn 5 2",
     {{"sc2.n", 5}, {"sc2.trans", 0}, {"sc2.fade", 256}, {"sc2.step", 16}, {"sc2.back", 0}},
     "OnStandCharaIn [2] image 5 trans 0 fade 256",
     ""},
    {"", "StandCharaIn 4 3", {}, "", ""},
    {"", "StandCharaIn 4", {}, "", ""},
    {"!nostand", "StandCharaIn 4 1", {}, "", ""},
    {"StandCharaIn 4 1",
     "StandCharaOut 1 4",
     {{"sc1.trans", 4}, {"sc1.back", 1}},
     "OnStandCharaOut [1] image 4 trans 4 fade 256",
     ""},
    {"StandCharaIn 4 1",
     "StandCharaOut 1",
     {{"sc1.n", -1}, {"sc1.fade", 0}, {"sc1.back", 1}},
     "OnStandCharaOut [1] image -1 trans 0 fade 0",
     ""},
    {"StandCharaIn 4 1|!nostand",
     "StandCharaOut 1",
     {{"sc1.n", -1}, {"sc1.fade", 0}, {"sc1.back", 1}},
     "OnStandCharaOut [1] image -1 trans 0 fade 0",
     ""},
    {"", "StandCharaOut 3", {}, "", ""},
    // name plate and face marks
    {"", "NamePlate 2", {{"name", 2}}, "", ""},
    {"NamePlate 2", "NamePlate", {{"name", -1}}, "", ""},
    {"", "FaceMark 1 3", {{"face1", 3}}, "", ""},
    {"FaceMark 1 3", "FaceMark 1", {{"face1", -1}}, "", ""},
    {"", "FaceMark 3 1", {}, "", ""},
    // sound effects
    {"", "SEPLAY 2", {{"se2.request", 5}}, "", ""},
    {"", "SEPLAY 2 1", {{"se2.request", 5}, {"se2.loop", 1}}, "", ""},
    {"", "SEPLAY 2 -3 4", {{"se2.request", -3}}, "", ""},
    {"", "SEPLAY 12", {}, "", ""},
    {"", "SEPLAY", {}, "", ""},
    {"SEPLAY 2", "SESTOP 2", {{"se2.request", 0}}, "", ""},
    {"SEPLAY 2", "SESTOP -1", {}, "SE.ReleaseByLevel 2147483647", ""},
    // music and voices
    {"", "BGMPLAY 3", {{"bgm", 3}, {"BGM.current", 3}, {"BGM.looping", 1}}, "BGM.Play 3", ""},
    {"", "bgmplay 3 0", {{"bgm", 3}, {"bgm.loop", 0}, {"BGM.current", 3}}, "BGM.Play 3", ""},
    {"", "BGMPLAY 9", {{"bgm", 9}}, "", ""},
    {"", "BGMPLAY", {}, "", ""},
    {"!nobgm", "BGMPLAY 3", {}, "", ""},
    {"BGMPLAY 3", "BGMSTOP", {{"bgm", -1}, {"BGM.current", -1}, {"BGM.looping", 0}}, "", ""},
    {"", "VOICEPLAY 12", {{"voice", 12}, {"VOICE.current", 12}}, "VOICE.Play 12", ""},
    {"!skip", "VOICEPLAY 12", {}, "", ""},
    {"", "VOICEPLAY 25", {{"voice", 25}}, "", ""},
    {"VOICEPLAY 12", "VOICEPLAY -1", {{"voice", -1}, {"VOICE.current", -1}}, "", ""},
    // auto and demo play
    {"", "AUTOPLAY 120 60", {{"auto", 60}, {"auto.count", 60}}, "", ""},
    {"AUTOPLAY 60", "AUTOPLAY", {}, "", ""},
    {"AUTOPLAY 60", "/AUTOPLAY", {{"auto", 0}, {"auto.count", 0}}, "", ""},
    {"", "DEMOPLAY 30", {{"demo", 30}, {"demo.count", 30}}, "", ""},
    {"DEMOPLAY 30", "/DEMOPLAY", {{"demo", 0}, {"demo.count", 0}}, "", ""},
    // effects
    {"",
     "EFFECTON 3 7 10 20 2",
     {{"eff3.on", 1},
      {"eff3.kind", 7},
      {"eff3.start", 10},
      {"eff3.end", 20},
      {"eff3.step", 2},
      {"eff3.cur", 10},
      {"eff3.obj", 1}},
     "CreateEffect 7",
     ""},
    {"", "EFFECTON 3 7 10", {}, "", ""},
    {"",
     "EFFECTON 0 0 0 255",
     {{"eff0.on", 1}, {"eff0.end", 255}, {"eff0.obj", 1}, {"nocross", 1}},
     "CreateEffect 0",
     ""},
    {"",
     "EFFECTON 3 150 0 10",
     {{"eff3.on", 1}, {"eff3.kind", 150}, {"eff3.end", 10}},
     "CreateEffect 150",
     ""},
    {"EFFECTON 3 7 0 10|EFFECTBG 3 4",
     "EFFECTON 3 8 0 10",
     {{"eff3.kind", 8}, {"eff3.bg", -1}},
     "CreateEffect 8; effect7.deleted",
     ""},
    {"", "EFFECTON 16 1 0 10", {}, "", "EFFECTON レイヤー番号16"},
    {"EFFECTON 3 7 0 10 2",
     "EFFECTCHANGE 3 5 50 3",
     {{"eff3.start", 5}, {"eff3.end", 50}, {"eff3.step", 3}, {"eff3.cur", 5}},
     "",
     ""},
    {"EFFECTON 3 7 0 10 2",
     "EFFECTCHANGE 3 5 50",
     {{"eff3.start", 5}, {"eff3.end", 50}, {"eff3.step", 1}, {"eff3.cur", 5}},
     "",
     ""},
    {"EFFECTON 3 7 0 10", "EFFECTCHANGE 3 5", {}, "", ""},
    {"", "EFFECTCHANGE 16 5 50", {}, "", "EFFECTCHANGE レイヤー番号16"},
    {"EFFECTON 3 7 0 10", "EFFECTOFF 3", {{"eff3.on", 0}, {"eff3.obj", 0}}, "effect7.deleted", ""},
    {"", "EFFECTOFF 99", {}, "", "EFFECTOFF レイヤー番号99"},
    {"EFFECTON 3 7 0 10", "EFFECTBG 3 4", {{"eff3.bg", 4}}, "effect7.SetPlane bg4", ""},
    {"", "EFFECTBG 3 4", {}, "", ""},
    {"EFFECTON 3 7 0 10", "EFFECTBG 3", {}, "", ""},
    {"EFFECTON 3 7 0 10", "EFFECTBG 3 -5", {}, "", "EFFECTBG 画像番号-5"},
    {"", "EFFECTBG 17 4", {}, "", "EFFECTBG レイヤー番号17"},
    // game options and the type-writer
    {"", "GAMEOPTION 3 77", {{"opt3", 77}}, "", ""},
    {"", "GAMEOPTION 15 -4", {{"opt15", -4}}, "", ""},
    {"", "GAMEOPTION 16 1", {}, "", "GAMEOPTION オプション番号16"},
    {"", "GAMEOPTION 3", {}, "", ""},
    {"", "SetReadPosition 5", {{"tw.start", 5}}, "", ""},
    {"", "SetReadPosition", {}, "", ""},
    {"", "/TypeWriter", {}, "", ""},
    {"", "TypeWriter 7", {{"tw.sound", 1}, {"tw.num", 7}, {"tw.count", 6}}, "", ""},
    {"", "TypeWriter", {}, "", ""},
    // lines no engine command matches
    {"", "JUMPLABEL start", {}, "", ""},
    {"", "FOO 1 2", {}, "", ""},
};

// The fixture only adds a way to bring the engine into a row's starting state before the line
// under test runs.
class PageCommands : public ScenarioTest
{
  protected:
    // The setup string is split at each "|", and every piece is either a harness switch or a
    // command line handed to Run, in the order written.
    void Prepare(const std::string& setup)
    {
        std::size_t from = 0;
        // An empty setup runs nothing. Otherwise "from <= size" lets the piece after the last bar
        // run. For "BGCG 2|FGCG 3" (13 characters), the first bar is at 6; "from" then moves to 7,
        // the next search finds no bar, so the second piece runs, and "from" becomes 14, which
        // ends the loop.
        while (from <= setup.size() && !setup.empty()) {
            std::size_t bar = setup.find('|', from);
            // When no bar is found, the piece runs to the end of the string.
            if (bar == std::string::npos) bar = setup.size();
            const std::string line = setup.substr(from, bar - from);
            if (line == "!nopicture")
                engine->m_bPictureGate = false;
            else if (line == "!nostand")
                engine->m_bStandCharaGate = false;
            else if (line == "!nobgm")
                engine->m_bBGMGate = false;
            else if (line == "!skip")
                engine->SetSkipMode(true);
            else
                engine->Run(line);
            // Moving past the bar keeps it out of the next piece.
            from = bar + 1;
        }
    }
};

} // namespace

// Every row is checked in one test, each with a trace naming its setup and line, so a failure
// points at the row that caused it.
TEST_F(PageCommands, EachLineChangesExactlyWhatItsCommandSays)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string("setup \"") + row.setup + "\", line \"" + row.line + "\"");
        // Tearing down and setting up again makes each row start from the state SetUp builds
        // rather than from what the previous row left behind.
        TearDown();
        SetUp();
        Prepare(row.setup);
        // Snapshotting after the setup, and clearing the journal before the line runs, means only
        // the effects of the line itself are measured.
        const State before = Snapshot(*engine, *bgm, *voice, *se);
        journal.Clear();
        // The log's length is remembered here so that only lines logged by the command under test
        // are examined afterwards.
        const std::size_t logBefore = Log().Lines().size();

        engine->Run(row.line);

        const std::string calls = journal.All();
        const State after = Snapshot(*engine, *bgm, *voice, *se);
        State changed;
        // Both snapshots hold the same key set because Snapshot always writes the same keys, so
        // the "at" lookup finds every key.
        for (const auto& [k, v] : after)
            if (before.at(k) != v) changed[k] = v;
        // The maps are compared as strings so that a mismatch prints both full sets of changes.
        EXPECT_EQ(Describe(changed), Describe(row.changes));
        EXPECT_EQ(calls, row.calls);

        const std::vector<std::string> lines = Log().Lines();
        std::string engineLog;
        for (std::size_t i = logBefore; i < lines.size(); ++i)
            if (lines[i].find("CScenarioDraw") != std::string::npos) engineLog += lines[i];
        if (*row.logged)
            EXPECT_NE(engineLog.find(row.logged), std::string::npos) << engineLog;
        else
            EXPECT_EQ(engineLog, "");
    }
}

// The start that "SetReadPosition" gives the type-writer stays for every
// later restart until another "SetReadPosition".
TEST_F(PageCommands, ReadPositionStaysForLaterPages)
{
    // The type-writer's Reset restarts the message count at the position SetReadPosition gave it,
    // here 5.
    engine->Run("SetReadPosition 5");
    engine->m_TypeWriter.Reset();
    EXPECT_EQ(engine->GetMessageCount(), 5);
    engine->m_TypeWriter.Set(40);
    // The engine's Reset leaves that start in place, even after the type-writer had moved on to
    // 40.
    engine->Reset();
    engine->m_TypeWriter.Reset();
    EXPECT_EQ(engine->GetMessageCount(), 5) << "Reset keeps the type-writer";
    // Setting the position to 0 is what brings a restart back to the beginning.
    engine->Run("SetReadPosition 0");
    engine->m_TypeWriter.Reset();
    EXPECT_EQ(engine->GetMessageCount(), 0);
}

// Sound operations the game may also call directly.
TEST_F(PageCommands, SoundOperations)
{
    // Playing entry 2 with looping on shows up in the loader as its current, looping entry.
    engine->PlayBGM(2, true);
    EXPECT_EQ(bgm->GetCurrent(), 2);
    EXPECT_TRUE(bgm->IsCurrentLooping());
    engine->PlayBGM(2, false);
    // A second PlayBGM of the same number adds no second Play to the journal, yet the engine still
    // takes the new loop flag.
    EXPECT_EQ(journal.Only("BGM."), "BGM.Play 2") << "the same entry is not started again";
    EXPECT_FALSE(engine->IsBGMLoop());
    // A negative number stops the music in both the loader and the engine's record.
    engine->PlayBGM(-1, true);
    EXPECT_EQ(bgm->GetCurrent(), -1);
    EXPECT_EQ(engine->GetBGM(), -1);
    // -7 has no entry, yet GetBGM returns it as given.
    engine->PlayBGM(-7, false);
    EXPECT_EQ(engine->GetBGM(), -7) << "a number without an entry is recorded";

    engine->PlayVoice(4);
    // For a number the loader holds, the engine's answer matches the loader's; -1 and 40 lie
    // outside the range and report not playing.
    EXPECT_EQ(engine->IsVoicePlaying(4), voice->IsPlay(4));
    EXPECT_FALSE(engine->IsVoicePlaying(-1));
    EXPECT_FALSE(engine->IsVoicePlaying(40));
    engine->StopVoice();
    EXPECT_EQ(voice->GetCurrent(), -1);

    // Passing INT_MIN as the mode is recorded as -INT_MAX, one above it, and writes nothing to the
    // engine's log.
    engine->PlaySE(1, INT_MIN, 0);
    EXPECT_EQ(se->GetRequest(1), -INT_MAX) << "the most negative mode repeats as often as it can";
    EXPECT_EQ(Log().With("CScenarioDraw"), "");
}
