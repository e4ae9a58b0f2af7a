// The page commands of the scenario engine and its sound operations.
#include "scenario/CScenarioDraw.h"

#include "log/CErrorLog.h"
#include "file/CPlaneLoaderBasePre.h"
#include "file/Scanner.h"
#include "scenario/CScenarioDrawBackLogManager.h"
#include "scenario/CScenarioDrawTransListener.h"
#include "scenario/CScenarioEffect.h"
#include "scenario/CScenarioEffectFactory.h"
#include "sound/CBGMLoader.h"
#include "sound/CSELoader.h"
#include "text/CTextDrawBase.h"

#include <climits>

namespace {

// The numbers after a command word, read one after another until the first
// character that is not part of a number (the tag's ">" ends them).
class Arguments
{
  public:
    // The cursor starts just after the command word.
    explicit Arguments(char* cursor) : m_lpCursor(cursor) {}
    // The next number into out; false, with out unchanged, once there is
    // none (and for every later call).
    bool Next(int* out)
    {
        // After the first failure, every later call returns false without scanning again.
        if (m_bEnded) return false;
        int value = 0;
        // Scans into a local so that out stays unchanged on failure.
        if (ScanNumberCsv(&m_lpCursor, &value, false) != 0) {
            m_bEnded = true;
            return false;
        }
        *out = value;
        return true;
    }

  private:
    char* m_lpCursor;
    bool m_bEnded = false;
};

} // namespace

// -1 and every larger number are accepted, with -1 meaning no picture throughout the commands. -2
// or below is logged and refused.
bool CScenarioDraw::CheckImageNumber(int n, const char* where)
{
    if (n >= -1) return true;
    Err.Out("CScenarioDraw::%s 画像番号%dは使えません", where, n);
    return false;
}

// Valid layer indexes run from 0 to kLayerCount - 1; anything else is logged and refused.
bool CScenarioDraw::CheckLayerIndex(int i, const char* where)
{
    if (i >= 0 && i < kLayerCount) return true;
    Err.Out("CScenarioDraw::%s レイヤー番号%dは範囲外です", where, i);
    return false;
}

// Returns 2 when there is no text draw or the layout fails, and 0 otherwise. While the back log is
// in view mode, only the layout runs: no command is run and no page is logged.
int CScenarioDraw::ProcessPage()
{
    if (!m_lpTextDraw || m_lpTextDraw->LayoutPage(true) != 0) return 2;
    if (m_lpBackLog->IsViewMode()) return 0;
    // A command may not change the list, but copy the positions anyway: a
    // derived class's command could lay out another page.
    const std::vector<const char*> commands = m_lpTextDraw->GetCommandList();
    for (const char* command : commands)
        ProcessCommand(command);
    // Only pages with at least one glyph are added, and only while the back log is enabled.
    if (m_lpBackLog->IsEnable() && m_lpTextDraw->GetGlyphCount() > 0)
        m_lpBackLog->AddPage(&m_lpTextDraw->GetPageContext(), &m_lpTextDraw->GetContext());
    // Selection mode follows the select table, and hovering restarts at region 0 on every page.
    m_bSelect = !m_lpTextDraw->GetSelectTable().empty();
    m_nSelectHover = 0;
    return 0;
}

namespace {

// Picture n shown at once, or (with a transition number t behind it) faded
// in with transition t at a speed (16 when none is given).
void StartPicture(Arguments& args, int n, int& number, int& trans, CRootCounter& fade)
{
    number = n;
    int t = 0;
    // With no transition number, the picture is shown at once (fade 256) and the step is left as
    // it was. For example, "BGCG 3" sets 3 with transition 0. "BGCG 3,2" fades in with transition
    // 2 at step 16, and "BGCG 3,2,8" does the same at step 8.
    if (!args.Next(&t)) {
        trans = 0;
        fade.Set(256);
        return;
    }
    int speed = 0;
    if (!args.Next(&speed)) speed = 16;
    trans = t;
    fade.Set(0);
    fade.SetStep(speed);
}

// The last of the numbers, or none: AUTOPLAY and DEMOPLAY keep the last.
void TakeLast(Arguments& args, int& reload, int& count)
{
    // For example, "AUTOPLAY 30,60" sets both the reload and the count to 60. With no numbers,
    // both keep their values.
    int n = 0;
    while (args.Next(&n)) {
        reload = n;
        count = n;
    }
}

} // namespace

void CScenarioDraw::ProcessCommand(const char* line)
{
    if (!line) return;
    // A command word and what it does with the numbers behind it. The words
    // are compared in this order as prefixes, ignoring ASCII case, after
    // blanks; the first that matches is the command, and a line that matches
    // none does nothing.
    using Handler = void (*)(CScenarioDraw & d, Arguments & args);
    struct Command
    {
        const char* word;
        Handler run;
    };
    // Non-capturing lambdas convert to the Handler function pointers, which lets the table be a
    // static constexpr array.
    static constexpr Command kCommands[] = {
        {"BGCG",
         [](CScenarioDraw& d, Arguments& args) {
             // With the picture gate closed, the whole command is ignored, numbers included.
             if (!d.m_bPictureGate) return;
             int n = 0;
             const bool hasN = args.Next(&n);
             if (hasN && !CheckImageNumber(n, "BGCG")) return;
             // The old background is kept for a cross fade unless EFFECTON 0,0,0,255 set
             // m_bNoCrossFade. That flag is used by this one BGCG only.
             d.m_nPrevBG = d.m_bNoCrossFade ? -1 : d.m_nBG;
             d.m_bNoCrossFade = false;
             // A background change also clears the foreground and its previous picture.
             d.m_nFG = -1;
             d.m_nPrevFG = -1;
             if (hasN)
                 StartPicture(args, n, d.m_nBG, d.m_nBGTrans, d.m_BGFade);
             else
                 d.m_nBG = -1;
             // The listener gets pointers to the fields and is called even when the background was
             // cleared.
             if (d.m_lpTransListener) d.m_lpTransListener->OnBGChange(&d.m_nBGTrans, &d.m_BGFade, &d.m_nBG);
         }},
        {"FGCG",
         [](CScenarioDraw& d, Arguments& args) {
             if (!d.m_bPictureGate) return;
             int n = 0;
             const bool hasN = args.Next(&n);
             if (hasN && !CheckImageNumber(n, "FGCG")) return;
             d.m_nPrevFG = d.m_nFG;
             // Clearing the foreground skips the listener.
             if (!hasN) {
                 d.m_nFG = -1;
                 return;
             }
             StartPicture(args, n, d.m_nFG, d.m_nFGTrans, d.m_FGFade);
             if (d.m_lpTransListener) d.m_lpTransListener->OnFGChange(&d.m_nFGTrans, &d.m_FGFade, &d.m_nFG);
         }},
        {"LayerCG",
         [](CScenarioDraw& d, Arguments& args) {
             if (!d.m_bPictureGate) return;
             int i = 0, n = 0, t = 0;
             // Arguments are layer, picture, transition, X, Y and scroll. X and Y are read only
             // after a transition number, and scroll only after both X and Y.
             if (!args.Next(&i) || !CheckLayerIndex(i, "LayerCG")) return;
             SLayerCG& layer = d.m_aLayerCG[i];
             const bool hasN = args.Next(&n);
             if (hasN && !CheckImageNumber(n, "LayerCG")) return;
             layer.nPrev = layer.nNumber;
             if (!hasN) {
                 layer.nNumber = -1;
                 return;
             }
             layer.nNumber = n;
             if (!args.Next(&t)) {
                 layer.nTrans = 0;
                 layer.fade.Set(256);
             } else {
                 int x = 0, y = 0, scroll = 0;
                 if (args.Next(&x) && args.Next(&y)) args.Next(&scroll);
                 layer.nTrans = t;
                 // A transition of 0 shows the picture at once. For example, "LayerCG 1,5,0,10,20"
                 // gives fade 256, X 10, Y 20 and scroll 0.
                 layer.fade.Set(t == 0 ? 256 : 0);
                 layer.nX = x;
                 layer.nY = y;
                 layer.nScroll = scroll;
                 layer.nScrollOffset = 0;
             }
             if (d.m_lpTransListener) {
                 // The listener gets a pointer to a copy of the index, so changes it makes do not
                 // affect i.
                 int index = i;
                 d.m_lpTransListener->OnLayerCGChange(&layer.nTrans, &layer.fade, &layer.nNumber, &index);
             }
         }},
        {"StandCharaIn",
         [](CScenarioDraw& d, Arguments& args) {
             if (!d.m_bStandCharaGate) return;
             int n = 0, s = 0, t = 0, speed = 0;
             // An out-of-range slot is ignored without a log, unlike a bad picture number.
             if (!args.Next(&n) || !args.Next(&s) || s < 0 || s >= kStandCharaCount) return;
             if (!CheckImageNumber(n, "StandCharaIn")) return;
             CRootCounter& fade = d.m_aStandCharaFade[s];
             d.m_anStandChara[s] = n;
             const bool hasT = args.Next(&t);
             // Speed is 16 when the transition or the speed is missing, and SetStep runs in every
             // case.
             if (!hasT || !args.Next(&speed)) speed = 16;
             d.m_anStandCharaTrans[s] = hasT ? t : 0;
             fade.Set(hasT ? 0 : 256);
             fade.SetStep(speed);
             // Turns a fade-out left by StandCharaOut back into a fade-in.
             fade.SetGoingBack(false);
             if (d.m_lpTransListener) {
                 int slot = s;
                 d.m_lpTransListener->OnStandCharaIn(&d.m_anStandCharaTrans[s], &fade, &d.m_anStandChara[s],
                                                     &slot);
             }
         }},
        {"StandCharaOut",
         [](CScenarioDraw& d, Arguments& args) {
             int s = 0, t = 0;
             if (!args.Next(&s) || s < 0 || s >= kStandCharaCount) return;
             CRootCounter& fade = d.m_aStandCharaFade[s];
             // Without a transition, the slot empties at once with fade 0; with one, the picture
             // stays and its fade runs back. This command ignores m_bStandCharaGate.
             if (!args.Next(&t)) {
                 d.m_anStandChara[s] = -1;
                 d.m_anStandCharaTrans[s] = 0;
                 fade.Set(0);
             } else {
                 d.m_anStandCharaTrans[s] = t;
             }
             fade.SetGoingBack(true);
             if (d.m_lpTransListener) {
                 int slot = s;
                 d.m_lpTransListener->OnStandCharaOut(&d.m_anStandCharaTrans[s], &fade, &d.m_anStandChara[s],
                                                      &slot);
             }
         }},
        {"NamePlate",
         [](CScenarioDraw& d, Arguments& args) {
             int n = 0;
             // NamePlate with no number clears the plate to -1.
             if (!args.Next(&n)) n = -1;
             if (CheckImageNumber(n, "NamePlate")) d.m_nNamePlate = n;
         }},
        {"FaceMark",
         [](CScenarioDraw& d, Arguments& args) {
             int k = 0, n = 0;
             if (!args.Next(&k) || k < 0 || k >= kFaceMarkCount) return;
             if (!args.Next(&n)) n = -1;
             if (CheckImageNumber(n, "FaceMark")) d.m_anFaceMark[k] = n;
         }},
        {"SEPLAY",
         [](CScenarioDraw& d, Arguments& args) {
             int n = 0, mode = 0, interval = 0;
             if (!args.Next(&n)) return;
             // The interval is read only after a mode.
             if (args.Next(&mode)) args.Next(&interval);
             d.PlaySE(n, mode, interval);
         }},
        {"SESTOP",
         [](CScenarioDraw& d, Arguments& args) {
             int n = 0;
             if (args.Next(&n)) d.StopSE(n);
         }},
        {"BGMPLAY",
         [](CScenarioDraw& d, Arguments& args) {
             if (!d.m_bBGMGate) return;
             // Loop defaults to 1, so "BGMPLAY 4" plays looped and "BGMPLAY 4,0" plays once.
             int n = 0, loop = 1;
             if (!args.Next(&n)) return;
             args.Next(&loop);
             d.PlayBGM(n, loop != 0);
         }},
        {"BGMSTOP", [](CScenarioDraw& d, Arguments&) { d.StopBGM(); }},
        {"VOICEPLAY",
         [](CScenarioDraw& d, Arguments& args) {
             int n = 0;
             // Voices are not started while skipping.
             if (args.Next(&n) && !d.m_bSkip) d.PlayVoice(n);
         }},
        {"/AUTOPLAY",
         [](CScenarioDraw& d, Arguments&) {
             // With both reload values at zero, OnInput goes back to paging by clicks and keys.
             d.m_nAutoPlayReload = 0;
             d.m_nAutoPlayCount = 0;
         }},
        {"AUTOPLAY",
         [](CScenarioDraw& d, Arguments& args) { TakeLast(args, d.m_nAutoPlayReload, d.m_nAutoPlayCount); }},
        {"/DEMOPLAY",
         [](CScenarioDraw& d, Arguments&) {
             d.m_nDemoPlayReload = 0;
             d.m_nDemoPlayCount = 0;
         }},
        {"DEMOPLAY",
         [](CScenarioDraw& d, Arguments& args) { TakeLast(args, d.m_nDemoPlayReload, d.m_nDemoPlayCount); }},
        {"EFFECTON",
         [](CScenarioDraw& d, Arguments& args) {
             int i = 0, kind = 0, a = 0, b = 0, step = 1;
             if (!args.Next(&i) || !args.Next(&kind) || !args.Next(&a) || !args.Next(&b)) return;
             if (!CheckLayerIndex(i, "EFFECTON")) return;
             if (!args.Next(&step)) step = 1;
             // Replaces any effect already in the layer; without a factory the layer is given
             // null.
             d.m_aEffect[i].Add(d.m_lpEffectFactory ? d.m_lpEffectFactory->CreateEffect(kind) : nullptr);
             d.m_alpEffectPlane[i] = nullptr;
             SScenarioEffectLayer& layer = d.m_aEffectLayer[i];
             layer.bEnable = true;
             layer.nKind = kind;
             layer.counter.Set(a, b, step);
             layer.counter.Reset();
             layer.nBackground = -1;
             // Only this exact argument set marks the next BGCG as having no cross fade.
             if (i == 0 && kind == 0 && a == 0 && b == 255) d.m_bNoCrossFade = true;
         }},
        {"EFFECTCHANGE",
         [](CScenarioDraw& d, Arguments& args) {
             int i = 0, a = 0, b = 0, step = 1;
             if (!args.Next(&i) || !args.Next(&a) || !args.Next(&b)) return;
             if (!CheckLayerIndex(i, "EFFECTCHANGE")) return;
             if (!args.Next(&step)) step = 1;
             d.m_aEffectLayer[i].counter.Set(a, b, step);
             d.m_aEffectLayer[i].counter.Reset();
         }},
        {"EFFECTOFF",
         [](CScenarioDraw& d, Arguments& args) {
             int i = 0;
             if (!args.Next(&i) || !CheckLayerIndex(i, "EFFECTOFF")) return;
             d.m_aEffect[i].Release();
             d.m_alpEffectPlane[i] = nullptr;
             d.m_aEffectLayer[i].bEnable = false;
         }},
        {"EFFECTBG",
         [](CScenarioDraw& d, Arguments& args) {
             int i = 0, n = 0;
             if (!args.Next(&i) || !args.Next(&n)) return;
             if (!CheckLayerIndex(i, "EFFECTBG") || !CheckImageNumber(n, "EFFECTBG")) return;
             // EFFECTBG requires an effect already created in layer i.
             if (!d.m_aEffect[i]) return;
             d.m_aEffectLayer[i].nBackground = n;
             CPlaneBase* plane = GetLoaderPlane(d.m_lpBGLoader.get(), n);
             d.m_alpEffectPlane[i] = plane;
             d.m_aEffect[i]->SetPlane(plane);
         }},
        {"GAMEOPTION",
         [](CScenarioDraw& d, Arguments& args) {
             int k = 0, v = 0;
             if (!args.Next(&k) || !args.Next(&v)) return;
             // An out-of-range option number is logged and nothing is stored.
             if (k < 0 || k >= kGameOptionCount) {
                 Err.Out("CScenarioDraw::GAMEOPTION オプション番号%dは範囲外です", k);
                 return;
             }
             d.m_anGameOption[k] = v;
         }},
        {"SetReadPosition",
         [](CScenarioDraw& d, Arguments& args) {
             int n = 0;
             if (args.Next(&n)) d.m_TypeWriter.SetStart(n);
         }},
        {"/TypeWriter", [](CScenarioDraw&, Arguments&) {}},
        {"TypeWriter",
         [](CScenarioDraw& d, Arguments& args) {
             int n = 0;
             if (!args.Next(&n)) return;
             d.m_bTypeWriterSound = true;
             d.m_nTypeWriterSound = n;
             // Arms the type-writer sound with sound n and a count of 6.
             d.m_nTypeWriterCount = 6;
         }},
    };
    // The scanner moves a cursor over the text without writing to it.
    char* p = const_cast<char*>(line);
    for (const Command& command : kCommands) {
        // The first word that matches runs, with the numbers read from just after that word.
        if (!ScanToken(&p, command.word)) continue;
        Arguments args(p);
        command.run(*this, args);
        return;
    }
}

// ---- sound

void CScenarioDraw::PlayBGM(int n, bool loop)
{
    // -1 stops the music. An out-of-range number plays nothing but is still recorded in m_nBGM,
    // with or without a loader.
    if (m_lpBGMLoader) {
        if (n == -1) {
            m_lpBGMLoader->Stop();
        } else if (n >= 0 && n < m_lpBGMLoader->GetSize()) {
            if (loop)
                m_lpBGMLoader->PlayLoop(n);
            else
                m_lpBGMLoader->Play(n);
        }
    }
    m_nBGM = n;
    m_bBGMLoop = loop;
}

void CScenarioDraw::StopBGM()
{
    if (m_lpBGMLoader) m_lpBGMLoader->Stop();
    m_nBGM = -1;
}

void CScenarioDraw::PlayVoice(int n)
{
    if (m_lpVoiceLoader) {
        if (n == -1)
            m_lpVoiceLoader->Stop();
        else if (n >= 0 && n < m_lpVoiceLoader->GetSize())
            m_lpVoiceLoader->Play(n);
    }
    // The number is recorded even when it was out of range or there is no loader.
    m_nVoice = n;
}

void CScenarioDraw::StopVoice()
{
    if (m_lpVoiceLoader) m_lpVoiceLoader->Stop();
    m_nVoice = -1;
}

bool CScenarioDraw::IsVoicePlaying(int n)
{
    // Negative or out-of-range numbers report not playing.
    if (n < 0 || !m_lpVoiceLoader || n >= m_lpVoiceLoader->GetSize()) return false;
    return m_lpVoiceLoader->IsPlay(n);
}

void CScenarioDraw::PlaySE(int n, int mode, int interval)
{
    if (!m_lpSELoader || n < 0 || n >= m_lpSELoader->GetSize()) return;
    // A negative mode passes its magnitude, so -3 passes 3; INT_MIN cannot be negated and passes
    // INT_MAX instead. A positive mode loops the sound if it is stopped, and 0 plays it once if it
    // is stopped.
    if (mode < 0)
        m_lpSELoader->PlayRepeat(n, mode == INT_MIN ? INT_MAX : -mode, interval);
    else if (mode > 0)
        m_lpSELoader->PlayLoopIfStopped(n);
    else
        m_lpSELoader->PlayIfStopped(n);
}

void CScenarioDraw::StopSE(int n)
{
    if (!m_lpSELoader) return;
    // -1 calls ReleaseByLevel with INT_MAX instead of stopping a single sound.
    if (n == -1)
        m_lpSELoader->ReleaseByLevel(INT_MAX);
    else if (n >= 0 && n < m_lpSELoader->GetSize())
        m_lpSELoader->Stop(n);
}
