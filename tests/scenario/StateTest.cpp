// The display state a saved game keeps, the ageing of the engine's
// resources, and the engine's lifecycle values.
#include "ScenarioTestSupport.h"

#include "scenario/SScenarioDrawState.h"

#include <algorithm>
#include <climits>
#include <cstdint>

using namespace scenariotest;

namespace {

class State : public ScenarioTest
{
  protected:
    // A scene with something in every saved field.
    void BuildScene(TestEngine& e)
    {
        for (const char* line :
             {"AUTOPLAY 90", "StandCharaIn 3 0 5 8", "StandCharaIn 4 1", "StandCharaOut 1 9", "FaceMark 0 2",
              "FaceMark 1 3", "NamePlate 1", "BGCG 6 12 4", "BGMPLAY 5 0", "GAMEOPTION 0 11",
              "GAMEOPTION 15 -3", "EFFECTON 2 7 100 0 -4", "EFFECTBG 2 9", "EFFECTON 14 150 1 2"})
            e.Run(line);
        for (int frame = 0; frame < 3; ++frame)
            e.OnMove(&screen);
    }
    RecordingPlane screen{"screen", 640, 480, &journal};
};

// Little-endian words of the saved form.
std::vector<std::int32_t> Words(const BYTE* bytes)
{
    std::vector<std::int32_t> words(162);
    for (int i = 0; i < 162; ++i)
        words[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(bytes[4 * i]) | static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8 |
            static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16 |
            static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
    return words;
}

} // namespace

// The saved form is 162 little-endian words in the order of the save file;
// reading it back into another engine restores the same words.
TEST_F(State, RoundTripsAs648Bytes)
{
    BuildScene(*engine);
    SScenarioDrawState state;
    engine->GetState(&state);
    BYTE bytes[648];
    state.ToBytes(bytes);

    // The scene above, word by word: three frames have run the fades.
    std::vector<std::int32_t> expected(162, 0);
    auto put = [&expected](int at, std::initializer_list<std::int32_t> values) {
        for (std::int32_t v : values)
            expected[static_cast<std::size_t>(at++)] = v;
    };
    put(0, {90, 90});
    put(2, {3, 24, 0, 256, 8, 0, 5});   // slot 0: fading in through 5 at step 8
    put(9, {4, 208, 0, 256, 16, 1, 9}); // slot 1: leaving through 9
    put(16, {-1, 0, 0, 256, 16, 0, 0}); // slot 2: empty
    put(23, {2, 1});                    // face mark 0, name plate
    put(25, {6, 12, 0, 256, 4, 0, 12}); // BG 6 at fade 12 (step 4), transition 12
    put(32, {5, 0});                    // BGM 5 once
    put(34, {11});
    put(49, {-3});
    for (int j = 0; j < 16; ++j)
        put(50 + 7 * j, {0, 0, -1, 0, INT_MAX, 1, 0});
    put(50 + 7 * 2, {1, 7, 9, 100, 0, -4, 100}); // counter 100 towards 0 every 4th step
    put(50 + 7 * 14, {1, 150, -1, 1, 2, 1, 2});
    EXPECT_EQ(Words(bytes), expected);

    SScenarioDrawState read;
    read.FromBytes(bytes);
    TestEngine other;
    other.SetBGLoader(engine->GetBGLoader());
    other.SetSCLoader(engine->GetStandCharaLoader());
    other.SetBGMLoader(engine->GetBGMLoader());
    other.SetEffectFactory(smart_ptr<CScenarioEffectFactory>(new RecordingEffectFactory(&journal)));
    other.SetState(&read);
    SScenarioDrawState again;
    other.GetState(&again);
    BYTE bytesAgain[648];
    again.ToBytes(bytesAgain);
    EXPECT_EQ(Words(bytesAgain), expected);

    // The restored fades run on in their saved directions (the effect
    // counters restart their sub-steps, which the state does not keep).
    other.OnMove(&screen);
    engine->OnMove(&screen);
    other.GetState(&again);
    engine->GetState(&state);
    again.ToBytes(bytesAgain);
    state.ToBytes(bytes);
    const std::vector<std::int32_t> mine = Words(bytes), theirs = Words(bytesAgain);
    EXPECT_EQ(std::vector<std::int32_t>(theirs.begin(), theirs.begin() + 50),
              std::vector<std::int32_t>(mine.begin(), mine.begin() + 50));
    EXPECT_EQ(mine[10] * 1000 + mine[26], 192 * 1000 + 16) << "slot 1 leaves, the BG comes in";
}

// SetState starts the saved BGM, makes the saved effects, gives them their
// background planes and tells the trans listener of the BG and every slot.
TEST_F(State, SetStateReplaysMusicAndTellsTheListener)
{
    TestEngine saved;
    saved.SetBGLoader(engine->GetBGLoader());
    saved.SetSCLoader(engine->GetStandCharaLoader());
    saved.SetEffectFactory(smart_ptr<CScenarioEffectFactory>(new RecordingEffectFactory(&journal)));
    BuildScene(saved);
    SScenarioDrawState state;
    saved.GetState(&state);
    journal.Clear();

    engine->SetState(&state);
    EXPECT_EQ(journal.All(), "BGM.Play 5; CreateEffect 7; effect7.SetPlane bg9; CreateEffect 150; "
                             "OnBGChange image 6 trans 12 fade 12; "
                             "OnStandCharaIn [0] image 3 trans 5 fade 24; "
                             "OnStandCharaOut [1] image 4 trans 9 fade 208; "
                             "OnStandCharaIn [2] image -1 trans 0 fade 0");
    EXPECT_EQ(engine->GetBGM(), 5);
    EXPECT_FALSE(engine->IsBGMLoop());
    EXPECT_EQ(bgm->GetCurrent(), 5);
    EXPECT_FALSE(bgm->IsCurrentLooping());
    EXPECT_EQ(engine->GetAutoPlay(), 90);
    EXPECT_EQ(engine->GetNamePlate(), 1);
    EXPECT_EQ(engine->m_anFaceMark[0], 2);
    EXPECT_EQ(engine->m_anFaceMark[1], -1) << "only face mark 0 is saved";

    // A disabled layer in the state leaves the layer's other fields alone;
    // BGM -1 stops the music.
    engine->Run("EFFECTON 5 3 0 10");
    state.aEffect[5].nEnable = 0;
    state.aEffect[5].nKind = 99;
    state.nBGM = -1;
    journal.Clear();
    engine->SetState(&state);
    EXPECT_FALSE(engine->m_aEffectLayer[5].bEnable);
    EXPECT_EQ(engine->m_aEffectLayer[5].nKind, 3);
    EXPECT_EQ(bgm->GetCurrent(), -1);
}

// Image numbers of a saved game that cannot name an image are read as none,
// with a line in the error log.
TEST_F(State, BrokenImageNumbersAreRefused)
{
    SScenarioDrawState state;
    engine->GetState(&state);
    state.nBG = -7;
    state.aStandChara[2].nImage = INT_MIN;
    state.nNamePlate = -2;
    state.aEffect[1] = {1, 7, -9, 0, 10, 1, 0};
    engine->SetState(&state);
    EXPECT_EQ(engine->GetBG(), -1);
    EXPECT_EQ(engine->GetStandChara(2), -1);
    EXPECT_EQ(engine->GetNamePlate(), -1);
    EXPECT_EQ(engine->m_aEffectLayer[1].nBackground, -1);
    EXPECT_NE(Log().With("SetState").find("-7"), std::string::npos);
    EXPECT_NE(Log().With("SetState").find("-2147483648"), std::string::npos);
    engine->OnDraw(&screen);
    engine->OnMove(&screen);
}

// Every eighth call ages one cache, k = (calls / 8) mod 8 naming BG, stand
// charas, faces, names, buttons, SE, BGM and voices: so 64 calls age each
// once, the stand charas first and the BG last.
TEST_F(State, SixtyFourCallsAgeEachCacheOnce)
{
    std::vector<std::string> aged;
    for (int call = 1; call <= 64; ++call) {
        journal.Clear();
        engine->AgeResources();
        if (!journal.lines.empty()) aged.push_back(std::to_string(call) + " " + journal.All());
    }
    EXPECT_EQ(aged, (std::vector<std::string>{
                        "8 sc.IncAge; sc.ReleaseByAge 5",
                        "16 face.IncAge; face.ReleaseByAge 5",
                        "24 name.IncAge; name.ReleaseByAge 5",
                        "32 button.IncAge; button.ReleaseByAge 5",
                        "40 SE.IncAge; SE.ReleaseByAge 5",
                        "48 BGM.IncAge; BGM.ReleaseByAge 5",
                        "56 VOICE.IncAge; VOICE.ReleaseByAge 5",
                        "64 bg.IncAge; bg.ReleaseByAge 5",
                    }));
}

// An image is released at the fifth ageing of its cache after its last use;
// OnInput ages at its start.
TEST_F(State, UnusedImagesAreReleasedAfterFiveAgeings)
{
    engine->Run("BGCG 3");
    engine->OnDraw(&screen);
    engine->Run("BGCG");
    EXPECT_TRUE(bgLoader->IsEntryLoaded(3));
    for (int call = 1; call <= 319; ++call)
        engine->OnInput();
    EXPECT_TRUE(bgLoader->IsEntryLoaded(3));
    EXPECT_EQ(bgLoader->Age(3), 4);
    engine->OnInput();
    EXPECT_FALSE(bgLoader->IsEntryLoaded(3));
}

// Before a new scenario: every plane, SE not used lately, every BGM that is
// not playing, voices not used lately.
TEST_F(State, ReleaseResourcesOrder)
{
    engine->ReleaseResources();
    EXPECT_EQ(journal.All(), "bg.ReleaseByLevel 2147483647; sc.ReleaseByLevel 2147483647; "
                             "face.ReleaseByLevel 2147483647; name.ReleaseByLevel 2147483647; "
                             "button.ReleaseByLevel 2147483647; SE.IncAge; SE.ReleaseByAge 5; "
                             "BGM.IncAge; BGM.ReleaseByAge 1; VOICE.IncAge; VOICE.ReleaseByAge 5");
}

// Reset clears the pictures and the page state and keeps the rest.
TEST_F(State, ResetValues)
{
    BuildScene(*engine);
    for (const char* line :
         {"FGCG 2 3", "LayerCG 4 5 6 7 8 1", "DEMOPLAY 40", "SetReadPosition 3", "VOICEPLAY 2"})
        engine->Run(line);
    engine->m_bShow = false;
    engine->m_bShowWindow = false;
    engine->SetSkipMode(true);
    engine->m_bPageChangePending = true;
    engine->m_bWaiting = true;
    engine->m_bTextRevealed = true;
    engine->m_bDemoPlayWaitVoice = false;
    engine->m_bNoCrossFade = true;
    engine->SetMessagePos(12, 34);
    for (int i = 0; i < 5; ++i)
        engine->AgeResources();

    engine->Reset();

    auto fadeIs = [](const CRootCounter& c) {
        return c.Get() == 0 && c.GetStart() == 0 && c.GetEnd() == 256 && c.GetStep() == 16 &&
               !c.IsGoingBack();
    };
    EXPECT_EQ(engine->GetBG(), -1);
    EXPECT_EQ(engine->m_nPrevBG, -1);
    EXPECT_EQ(engine->m_nBGTrans, 0);
    EXPECT_FALSE(engine->m_bNoCrossFade);
    EXPECT_TRUE(fadeIs(engine->m_BGFade));
    EXPECT_EQ(engine->GetFG(), -1);
    EXPECT_EQ(engine->m_nPrevFG, -1);
    EXPECT_EQ(engine->m_nFGTrans, 0);
    EXPECT_TRUE(fadeIs(engine->m_FGFade));
    const auto& layer = engine->m_aLayerCG[4];
    EXPECT_EQ(std::vector<int>({layer.nNumber, layer.nPrev, layer.nX, layer.nY, layer.nTrans, layer.nScroll,
                                layer.nScrollOffset}),
              std::vector<int>({-1, -1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(fadeIs(layer.fade));
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(engine->GetStandChara(s), -1);
        EXPECT_EQ(engine->GetStandCharaTrans(s), 0);
        EXPECT_TRUE(fadeIs(engine->m_aStandCharaFade[s]));
    }
    EXPECT_EQ(engine->GetNamePlate(), -1);
    EXPECT_EQ(std::vector<int>(engine->m_anFaceMark, engine->m_anFaceMark + 3),
              std::vector<int>({-1, -1, -1}));
    EXPECT_EQ(engine->GetAutoPlay(), 0);
    EXPECT_EQ(engine->m_nAutoPlayCount, 0);
    EXPECT_EQ(engine->GetDemoPlay(), 0);
    EXPECT_EQ(engine->m_nDemoPlayCount, 0);
    EXPECT_TRUE(engine->m_bDemoPlayWaitVoice);
    EXPECT_TRUE(engine->m_bShow);
    EXPECT_TRUE(engine->m_bShowWindow);
    EXPECT_FALSE(engine->IsSkipMode());
    EXPECT_FALSE(engine->m_bWaiting);
    EXPECT_FALSE(engine->m_bPageChangePending);
    EXPECT_FALSE(engine->m_bTextRevealed);
    EXPECT_EQ(engine->m_nAgeCount, 0);

    // Kept: the effect layers, the game options, the sound numbers, the
    // type-writer, the message origin.
    EXPECT_TRUE(engine->m_aEffectLayer[2].bEnable);
    EXPECT_TRUE(engine->m_aEffect[2]);
    EXPECT_EQ(engine->m_anGameOption[0], 11);
    EXPECT_EQ(engine->GetBGM(), 5);
    EXPECT_EQ(engine->m_nVoice, 2);
    EXPECT_EQ(engine->m_TypeWriter.GetStart(), 3);
    int x = 0, y = 0;
    engine->GetMessagePos(&x, &y);
    EXPECT_EQ(x * 1000 + y, 12034);
}

// A fresh engine: what construction sets besides Reset.
TEST_F(State, ConstructionValues)
{
    TestEngine fresh;
    EXPECT_EQ(fresh.GetBGM(), -1);
    EXPECT_TRUE(fresh.IsBGMLoop());
    EXPECT_EQ(fresh.m_nVoice, -1);
    EXPECT_EQ(fresh.GetMessageCount(), 0);
    EXPECT_EQ(fresh.m_TypeWriter.GetEnd(), 1073741823);
    EXPECT_EQ(fresh.m_TypeWriter.GetStep(), 1);
    EXPECT_TRUE(fresh.m_bSkipEnable);
    EXPECT_TRUE(fresh.m_bPictureGate && fresh.m_bStandCharaGate && fresh.m_bBGMGate);
    for (int j = 0; j < 16; ++j) {
        EXPECT_FALSE(fresh.m_aEffectLayer[j].bEnable);
        EXPECT_FALSE(fresh.m_aEffect[static_cast<std::size_t>(j)]);
        EXPECT_EQ(fresh.m_aEffectLayer[j].nBackground, -1);
        EXPECT_EQ(fresh.m_aEffectLayer[j].counter.GetEnd(), INT_MAX);
        EXPECT_EQ(fresh.m_anGameOption[j], 0);
    }
    EXPECT_TRUE(fresh.GetFile());
    EXPECT_TRUE(fresh.GetBackLog());
    EXPECT_TRUE(fresh.GetTextContext());
    EXPECT_FALSE(fresh.GetButtonX() || fresh.GetButtonBack() || fresh.GetButtonPrev());
    EXPECT_EQ(fresh.m_nSelectHover, 0);
    EXPECT_FALSE(fresh.m_bTypeWriterSound);
}

// A scenario file that cannot be read: 1, after the pictures were reset.
TEST_F(State, OpenOfAMissingFile)
{
    engine->Run("BGCG 3");
    engine->Run("StandCharaIn 1 1");
    EXPECT_EQ(engine->Open(ScratchPath("no-such-scenario.txt")), 1);
    EXPECT_EQ(engine->GetBG(), -1);
    EXPECT_EQ(engine->GetStandChara(1), -1);
}

// The trans listener may change what it is given before it is drawn.
TEST_F(State, ListenerChangesTheMembers)
{
    struct Swap : CScenarioDrawTransListener
    {
        void OnBGChange(int* t, CRootCounter* fade, int* n) override
        {
            *t = 0;
            fade->Set(256);
            *n = 8;
        }
        void OnFGChange(int*, CRootCounter*, int*) override {}
        void OnLayerCGChange(int*, CRootCounter*, int*, int*) override {}
        void OnStandCharaIn(int*, CRootCounter*, int* n, int* slot) override { *n = 10 + *slot; }
        void OnStandCharaOut(int*, CRootCounter*, int*, int*) override {}
    };
    engine->m_lpTransListener = smart_ptr<CScenarioDrawTransListener>(new Swap);
    engine->Run("BGCG 3 5");
    engine->Run("StandCharaIn 1 2");
    EXPECT_EQ(engine->GetBG(), 8);
    EXPECT_EQ(engine->m_BGFade.Get(), 256);
    EXPECT_EQ(engine->GetStandChara(2), 12);
}

// A game keeps the state in a context of 256 ints: the 162 saved words in
// entries 0 to 161 and 0 after them; reading a context back ignores entries
// 162 to 255.
TEST_F(State, ContextOf256IntsHoldsThe162Words)
{
    BuildScene(*engine);
    SScenarioDrawState state;
    engine->GetState(&state);
    BYTE bytes[648];
    state.ToBytes(bytes);
    const std::vector<std::int32_t> words = Words(bytes);

    int context[256];
    std::fill(std::begin(context), std::end(context), 77);
    engine->GetState(context);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(context[i], i < 162 ? words[static_cast<std::size_t>(i)] : 0) << "entry " << i;

    for (int i = 162; i < 256; ++i)
        context[i] = -5;
    TestEngine other;
    other.SetBGLoader(engine->GetBGLoader());
    other.SetSCLoader(engine->GetStandCharaLoader());
    other.SetEffectFactory(smart_ptr<CScenarioEffectFactory>(new RecordingEffectFactory(&journal)));
    other.SetState(context);
    SScenarioDrawState again;
    other.GetState(&again);
    BYTE bytesAgain[648];
    again.ToBytes(bytesAgain);
    EXPECT_EQ(Words(bytesAgain), words);
    EXPECT_EQ(other.GetGameOption(0), 11);
    EXPECT_EQ(other.GetGameOption(15), -3);
    EXPECT_EQ(other.GetGameOption(16), 0);
    EXPECT_EQ(other.GetGameOption(-1), 0);
}

// The trans listener a caller sets is the one the engine tells of picture
// changes.
TEST_F(State, SetTransListenerReplacesTheListener)
{
    Journal mine;
    engine->SetTransListener(smart_ptr<CScenarioDrawTransListener>(new RecordingTransListener(&mine)));
    engine->Run("StandCharaIn 3 2");
    EXPECT_EQ(mine.All().rfind("OnStandCharaIn [2] image 3 ", 0), 0u) << mine.All();
    EXPECT_EQ(journal.Only("OnStandChara"), "");
}
