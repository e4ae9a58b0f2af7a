#pragma once

// Stand-ins for the scenario engine's collaborators that write what happens
// to them into one journal: planes that record the blits drawn onto them,
// plane loaders with pictures of chosen sizes, sound loaders that record
// their ageing, a text object whose glyphs a test sets, a trans listener and
// an effect factory. ScenarioTest builds an engine with all of them.
#include "log/CErrorLog.h"
#include "draw/CPlaneBase.h"
#include "fakes/LoadTable.h"
#include "fakes/PlaneLoader.h"
#include "fakes/RecordingPlane.h"
#include "fakes/TextObject.h"
#include "file/CPlaneLoaderBasePre.h"
#include "platform/audio/SoundDevice.h"
#include "scenario/CScenarioDraw.h"
#include "scenario/CScenarioDrawBackLogManager.h"
#include "scenario/CScenarioDrawTransListener.h"
#include "scenario/CScenarioEffect.h"
#include "scenario/CScenarioEffectFactory.h"
#include "sound/CBGMLoader.h"
#include "sound/CDirectSound.h"
#include "sound/CSELoader.h"
#include "fakes/LogCapture.h"
#include "support/TestPaths.h"
#include "text/CTextDrawBase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace scenariotest {

// What happened, in order: one line per call.
struct Journal
{
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    // The lines that start with the prefix, joined with "; ".
    std::string Only(const std::string& prefix) const
    {
        std::string out;
        for (const std::string& l : lines) {
            if (l.compare(0, prefix.size(), prefix) != 0) continue;
            if (!out.empty()) out += "; ";
            out += l;
        }
        return out;
    }
    std::string All() const { return Only(""); }
    void Clear() { lines.clear(); }
};

inline std::string RectText(const RECT* rc)
{
    if (!rc) return "";
    std::ostringstream s;
    s << " [" << rc->left << "," << rc->top << "," << rc->right << "," << rc->bottom << "]";
    return s.str();
}

// A plane of a given size without pixels. As a destination it writes each
// drawing call into the journal: "<op> <destination> <- <source> at x,y",
// then the source rectangle when one was given, then the ratio.
// ColorKeyBlendBlt, BlendBlt and AlphaBlt follow the interface's own rules.
class RecordingPlane : public fakes::RecordingPlane
{
  public:
    RecordingPlane(std::string name, int w, int h, Journal* journal, bool loaded = true)
        : fakes::RecordingPlane(w, h, loaded), m_strName(std::move(name)), m_lpJournal(journal)
    {
    }
    const std::string& Name() const { return m_strName; }

    int ColorKeyBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* r, const SIZE* s,
                         const RECT* c) override
    {
        return CPlaneBase::ColorKeyBlendBlt(src, x, y, ratio, r, s, c);
    }
    int BlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* r, const SIZE* s,
                 const RECT* c) override
    {
        return CPlaneBase::BlendBlt(src, x, y, ratio, r, s, c);
    }
    int AlphaBlt(CPlaneBase* src, int x, int y, const RECT* r, const SIZE* s, const RECT* c) override
    {
        return CPlaneBase::AlphaBlt(src, x, y, r, s, c);
    }

  protected:
    int OnCall(const fakes::PlaneCall& c) override
    {
        const std::string op = c.op;
        if (!m_lpJournal || op == "MosaicBlt" || op.compare(0, 4, "Load") == 0 || op == "Release" ||
            op.compare(0, 11, "SetColorKey") == 0)
            return 0;
        if (op == "FlushBlt" || op == "Clear") {
            m_lpJournal->Add(op + " " + m_strName + RectText(c.rect));
            return 0;
        }
        auto* s = dynamic_cast<RecordingPlane*>(c.src);
        std::ostringstream line;
        line << op << " " << m_strName << " <- " << (s ? s->Name() : std::string("?")) << " at " << c.x << ","
             << c.y << RectText(c.rect);
        if (c.hasRatio && c.ratio >= 0) line << " ratio " << c.ratio;
        m_lpJournal->Add(line.str());
        return 0;
    }

  private:
    std::string m_strName;
    Journal* m_lpJournal;
};

// A plane loader whose entry i is a recording plane named "<name><i>" of the
// entry's size, made when the entry loads and deleted when it is released
// (so a pointer kept past a release is a use after free). Ageing and
// releasing calls go into the journal as "<name>.IncAge" and the like.
class RecordingPlaneLoader : public fakes::PlaneLoader
{
  public:
    struct Entry
    {
        int w;
        int h;
        bool loads; // false: the plane exists but is not loaded
    };
    RecordingPlaneLoader(std::string name, std::vector<Entry> entries, Journal* journal)
        : fakes::PlaneLoader(static_cast<int>(entries.size()),
                             [name, entries](int index) {
                                 const Entry& e = entries[static_cast<std::size_t>(index)];
                                 return std::make_unique<RecordingPlane>(name + std::to_string(index), e.w,
                                                                         e.h, nullptr, e.loads);
                             }),
          m_strName(std::move(name)), m_lpJournal(journal)
    {
    }

    int LoadListFile(const std::string& fileName) override
    {
        m_lpJournal->Add(m_strName + ".LoadListFile " + fileName);
        return 0;
    }
    int IncAge() override
    {
        m_lpJournal->Add(m_strName + ".IncAge");
        return CPlaneLoaderBasePre::IncAge();
    }
    void ReleaseByAge(int age) override
    {
        m_lpJournal->Add(m_strName + ".ReleaseByAge " + std::to_string(age));
        CPlaneLoaderBasePre::ReleaseByAge(age);
    }
    void ReleaseByLevel(int level) override
    {
        m_lpJournal->Add(m_strName + ".ReleaseByLevel " + std::to_string(level));
        CPlaneLoaderBasePre::ReleaseByLevel(level);
    }

  private:
    std::string m_strName;
    Journal* m_lpJournal;
};

// n entries of one size, all loading.
inline std::vector<RecordingPlaneLoader::Entry> Entries(int n, int w, int h)
{
    return std::vector<RecordingPlaneLoader::Entry>(static_cast<std::size_t>(n), {w, h, true});
}

// A definition table of n sound files that do not exist: the loaders make a
// sound object for each (which plays nothing) and keep their bookkeeping.
struct SoundTable : fakes::LoadTable
{
    SoundTable(const std::string& prefix, int n) : fakes::LoadTable(Numbered(prefix, n)) {}
};

class RecordingBGMLoader : public CBGMLoader
{
  public:
    RecordingBGMLoader(std::string name, int n, Journal* journal)
        : m_strName(std::move(name)), m_table(m_strName, n), m_lpJournal(journal)
    {
        SetTable(m_table.get());
        struct Listener : CBGMLoaderListener
        {
            std::string name;
            Journal* journal = nullptr;
            void OnPlay(int index) override { journal->Add(name + ".Play " + std::to_string(index)); }
        };
        auto* listener = new Listener;
        listener->name = m_strName;
        listener->journal = journal;
        SetBGMListener(smart_ptr<CBGMLoaderListener>(listener));
    }
    int IncAge() override
    {
        m_lpJournal->Add(m_strName + ".IncAge");
        return CBGMLoader::IncAge();
    }
    void ReleaseByAge(int age) override
    {
        m_lpJournal->Add(m_strName + ".ReleaseByAge " + std::to_string(age));
        CBGMLoader::ReleaseByAge(age);
    }
    void ReleaseByLevel(int level) override
    {
        m_lpJournal->Add(m_strName + ".ReleaseByLevel " + std::to_string(level));
        CBGMLoader::ReleaseByLevel(level);
    }
    // Whether the current entry was started to loop.
    bool IsCurrentLooping()
    {
        const int n = GetCurrent();
        CSoundBase* sound = n >= 0 ? GetSound(n) : nullptr;
        return sound && sound->IsLoopPlay();
    }

  private:
    std::string m_strName;
    SoundTable m_table;
    Journal* m_lpJournal;
};

class RecordingSELoader : public CSELoader
{
  public:
    RecordingSELoader(int n, Journal* journal) : m_table("se", n), m_lpJournal(journal)
    {
        SetTable(m_table.get());
        struct Listener : CSELoaderListener
        {
            Journal* journal = nullptr;
            void OnPlay(int index) override { journal->Add("SE.Play " + std::to_string(index)); }
        };
        auto* listener = new Listener;
        listener->journal = journal;
        SetSEListener(smart_ptr<CSELoaderListener>(listener));
    }
    int IncAge() override
    {
        m_lpJournal->Add("SE.IncAge");
        return CSELoader::IncAge();
    }
    void ReleaseByAge(int age) override
    {
        m_lpJournal->Add("SE.ReleaseByAge " + std::to_string(age));
        CSELoader::ReleaseByAge(age);
    }
    void ReleaseByLevel(int level) override
    {
        m_lpJournal->Add("SE.ReleaseByLevel " + std::to_string(level));
        CSELoader::ReleaseByLevel(level);
    }
    // "request r, loop l" of entry n: the pending request counter (5 a
    // start, negative the runs of a repeat still due) and the loop flag.
    std::string Request(int n)
    {
        CSound* sound = GetSound(n);
        return "request " + std::to_string(GetRequest(n)) + (sound && sound->IsLoopPlay() ? " loop" : "");
    }

  private:
    SoundTable m_table;
    Journal* m_lpJournal;
};

// The text object: its page plane is a recording plane of the page's size,
// and a test may set the glyph rectangles of the page directly.
class RecordingText : public fakes::TextObject
{
  public:
    explicit RecordingText(Journal* journal)
        : fakes::TextObject(
              [](int w, int h) { return std::make_unique<RecordingPlane>("page", w, h, nullptr); }),
          m_lpJournal(journal)
    {
    }
    void DrawChar(CTextDrawContext&, int character, RECT& rect) override
    {
        m_lpJournal->Add("DrawChar " + std::to_string(character) + RectText(&rect) +
                         (IsBackLogMode() ? " backlog" : ""));
    }
    // A page plane of that size holding these glyphs.
    void SetPage(int w, int h, const std::vector<RECT>& glyphs)
    {
        fakes::TextObject::SetPage(std::make_unique<RecordingPlane>("page", w, h, nullptr), glyphs);
    }

  private:
    Journal* m_lpJournal;
};

// Writes its calls into the journal with the values it is given.
class RecordingTransListener : public CScenarioDrawTransListener
{
  public:
    explicit RecordingTransListener(Journal* journal) : m_lpJournal(journal) {}
    void OnBGChange(int* t, CRootCounter* fade, int* n) override { Note("OnBGChange", t, fade, n, nullptr); }
    void OnFGChange(int* t, CRootCounter* fade, int* n) override { Note("OnFGChange", t, fade, n, nullptr); }
    void OnLayerCGChange(int* t, CRootCounter* fade, int* n, int* i) override
    {
        Note("OnLayerCGChange", t, fade, n, i);
    }
    void OnStandCharaIn(int* t, CRootCounter* fade, int* n, int* s) override
    {
        Note("OnStandCharaIn", t, fade, n, s);
    }
    void OnStandCharaOut(int* t, CRootCounter* fade, int* n, int* s) override
    {
        Note("OnStandCharaOut", t, fade, n, s);
    }

  private:
    void Note(const char* op, int* t, CRootCounter* fade, int* n, int* index)
    {
        std::ostringstream line;
        line << op << " ";
        if (index) line << "[" << *index << "] ";
        line << "image " << *n << " trans " << *t << " fade " << fade->Get();
        m_lpJournal->Add(line.str());
    }
    Journal* m_lpJournal;
};

// An effect that writes its calls into the journal, and reads the size of
// the plane it was given when it draws (so a plane freed behind its back is
// caught by the address sanitizer).
class RecordingEffect : public CScenarioEffect
{
  public:
    RecordingEffect(int kind, Journal* journal) : m_nKind(kind), m_lpJournal(journal) {}
    ~RecordingEffect() override { m_lpJournal->Add("effect" + std::to_string(m_nKind) + ".deleted"); }
    void OnDraw(CPlaneBase*, int value) override
    {
        std::string plane;
        if (auto* p = dynamic_cast<RecordingPlane*>(m_lpPlane)) {
            int w = 0, h = 0;
            p->GetSize(&w, &h);
            plane = " on " + p->Name() + " " + std::to_string(w) + "x" + std::to_string(h);
        }
        m_lpJournal->Add("effect" + std::to_string(m_nKind) + ".OnDraw " + std::to_string(value) + plane);
    }
    void OnMove(CPlaneBase*, int value) override
    {
        m_lpJournal->Add("effect" + std::to_string(m_nKind) + ".OnMove " + std::to_string(value));
    }
    void SetPlane(CPlaneBase* plane) override
    {
        m_lpPlane = plane;
        auto* p = dynamic_cast<RecordingPlane*>(plane);
        m_lpJournal->Add("effect" + std::to_string(m_nKind) + ".SetPlane " + (p ? p->Name() : "null"));
    }

  private:
    int m_nKind;
    Journal* m_lpJournal;
    CPlaneBase* m_lpPlane = nullptr;
};

// Makes recording effects for kinds below 100, none for others.
class RecordingEffectFactory : public CScenarioEffectFactory
{
  public:
    explicit RecordingEffectFactory(Journal* journal) : m_lpJournal(journal) {}
    CScenarioEffect* CreateEffect(int kind) override
    {
        m_lpJournal->Add("CreateEffect " + std::to_string(kind));
        return kind < 100 ? new RecordingEffect(kind, m_lpJournal) : nullptr;
    }

  private:
    Journal* m_lpJournal;
};

// The engine with its protected state in view.
class TestEngine : public CScenarioDraw
{
  public:
    using CScenarioDraw::m_aEffect;
    using CScenarioDraw::m_aEffectLayer;
    using CScenarioDraw::m_aLayerCG;
    using CScenarioDraw::m_aMessageParts;
    using CScenarioDraw::m_anFaceMark;
    using CScenarioDraw::m_anFaceMarkX;
    using CScenarioDraw::m_anFaceMarkY;
    using CScenarioDraw::m_anGameOption;
    using CScenarioDraw::m_anMessagePartsX;
    using CScenarioDraw::m_anMessagePartsY;
    using CScenarioDraw::m_anStandChara;
    using CScenarioDraw::m_anStandCharaTrans;
    using CScenarioDraw::m_aStandCharaFade;
    using CScenarioDraw::m_bBGMGate;
    using CScenarioDraw::m_bDemoPlayWaitVoice;
    using CScenarioDraw::m_bFaceMark;
    using CScenarioDraw::m_BGFade;
    using CScenarioDraw::m_bHoldRepeat;
    using CScenarioDraw::m_bNextMark;
    using CScenarioDraw::m_bNoCrossFade;
    using CScenarioDraw::m_bPageChangePending;
    using CScenarioDraw::m_bPictureGate;
    using CScenarioDraw::m_bSelect;
    using CScenarioDraw::m_bShow;
    using CScenarioDraw::m_bShowWindow;
    using CScenarioDraw::m_bSkip;
    using CScenarioDraw::m_bSkipEnable;
    using CScenarioDraw::m_bStandCharaGate;
    using CScenarioDraw::m_bTextRevealed;
    using CScenarioDraw::m_bTypeWriterSound;
    using CScenarioDraw::m_bWaiting;
    using CScenarioDraw::m_FGFade;
    using CScenarioDraw::m_lpTextContext;
    using CScenarioDraw::m_lpTransListener;
    using CScenarioDraw::m_nAgeCount;
    using CScenarioDraw::m_nAutoPlayCount;
    using CScenarioDraw::m_nAutoPlayReload;
    using CScenarioDraw::m_nBG;
    using CScenarioDraw::m_nBGTrans;
    using CScenarioDraw::m_nDemoPlayCount;
    using CScenarioDraw::m_nDemoPlayReload;
    using CScenarioDraw::m_NextMark;
    using CScenarioDraw::m_nFG;
    using CScenarioDraw::m_nFGTrans;
    using CScenarioDraw::m_nMessageX;
    using CScenarioDraw::m_nMessageY;
    using CScenarioDraw::m_nNamePlate;
    using CScenarioDraw::m_nNamePlateX;
    using CScenarioDraw::m_nNamePlateY;
    using CScenarioDraw::m_nNextMarkX;
    using CScenarioDraw::m_nNextMarkY;
    using CScenarioDraw::m_nPrevBG;
    using CScenarioDraw::m_nPrevFG;
    using CScenarioDraw::m_nSelected;
    using CScenarioDraw::m_nSelectHover;
    using CScenarioDraw::m_nTypeWriterCount;
    using CScenarioDraw::m_nTypeWriterSound;
    using CScenarioDraw::m_nVoice;
    using CScenarioDraw::m_TypeWriter;
    using CScenarioDraw::ProcessCommand;

    void Run(const std::string& line) { ProcessCommand(line.c_str()); }

    // When set, answers whether a voice plays (and sees which is asked).
    std::function<bool(int)> voicePlaying;
    bool IsVoicePlaying(int n) override
    {
        return voicePlaying ? voicePlaying(n) : CScenarioDraw::IsVoicePlaying(n);
    }
};

// An engine with every collaborator: BG loader "bg" (entries 0-9 640x480,
// entry 10 of 640x200 and entry 11 that does not load), stand charas "sc"
// (0-9 200x400, 10 201x300), faces "face" (0-3 96x96), names "name" (0-3 160x32),
// buttons "button" (0-15 32x32), BGM "BGM" (8 entries), voices "VOICE" (20),
// SE (10), the recording text object, trans listener and effect factory.
class ScenarioTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_savedMode = platform::GetOutputMode();
        platform::SetOutputMode(platform::OutputMode::Manual);
        m_lpLog =
            std::make_unique<LogCapture>(::testing::UnitTest::GetInstance()->current_test_info()->name());

        std::vector<RecordingPlaneLoader::Entry> bg = Entries(10, 640, 480);
        bg.push_back({640, 200, true});
        bg.push_back({640, 480, false});
        bgLoader = new RecordingPlaneLoader("bg", bg, &journal);
        std::vector<RecordingPlaneLoader::Entry> sc = Entries(10, 200, 400);
        sc.push_back({201, 300, true});
        scLoader = new RecordingPlaneLoader("sc", sc, &journal);
        faceLoader = new RecordingPlaneLoader("face", Entries(4, 96, 96), &journal);
        nameLoader = new RecordingPlaneLoader("name", Entries(4, 160, 32), &journal);
        buttonLoader = new RecordingPlaneLoader("button", Entries(16, 32, 32), &journal);
        bgm = new RecordingBGMLoader("BGM", 8, &journal);
        voice = new RecordingBGMLoader("VOICE", 20, &journal);
        se = new RecordingSELoader(10, &journal);
        text = new RecordingText(&journal);

        engine = std::make_unique<TestEngine>();
        engine->SetTextDraw(smart_ptr<CTextDrawBase>(text));
        engine->SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(bgLoader));
        engine->SetSCLoader(smart_ptr<CPlaneLoaderBasePre>(scLoader));
        engine->SetFaceLoader(smart_ptr<CPlaneLoaderBasePre>(faceLoader));
        engine->SetNameLoader(smart_ptr<CPlaneLoaderBasePre>(nameLoader));
        engine->SetButtonLoader(smart_ptr<CPlaneLoaderBasePre>(buttonLoader));
        engine->SetBGMLoader(smart_ptr<CBGMLoader>(bgm));
        engine->SetVoiceLoader(smart_ptr<CBGMLoader>(voice));
        engine->SetSELoader(smart_ptr<CSELoader>(se));
        engine->SetEffectFactory(smart_ptr<CScenarioEffectFactory>(new RecordingEffectFactory(&journal)));
        engine->m_lpTransListener =
            smart_ptr<CScenarioDrawTransListener>(new RecordingTransListener(&journal));
        journal.Clear();
    }
    void TearDown() override
    {
        engine.reset();
        m_lpLog.reset();
        platform::SetOutputMode(m_savedMode);
        EXPECT_EQ(CDirectSound::GetUserCount(), 0) << "a sound outlived its test";
    }
    LogCapture& Log() { return *m_lpLog; }

    Journal journal;
    RecordingPlaneLoader* bgLoader = nullptr;
    RecordingPlaneLoader* scLoader = nullptr;
    RecordingPlaneLoader* faceLoader = nullptr;
    RecordingPlaneLoader* nameLoader = nullptr;
    RecordingPlaneLoader* buttonLoader = nullptr;
    RecordingBGMLoader* bgm = nullptr;
    RecordingBGMLoader* voice = nullptr;
    RecordingSELoader* se = nullptr;
    RecordingText* text = nullptr;
    std::unique_ptr<TestEngine> engine;

  private:
    platform::OutputMode m_savedMode = platform::OutputMode::Device;
    std::unique_ptr<LogCapture> m_lpLog;
};

} // namespace scenariotest
