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
    explicit Arguments(char* cursor) : m_lpCursor(cursor) {}
    // The next number into out; false, with out unchanged, once there is
    // none (and for every later call).
    bool Next(int* out)
    {
        if (m_bEnded) return false;
        int value = 0;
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

bool CScenarioDraw::CheckImageNumber(int n, const char* where)
{
    if (n >= -1) return true;
    Err.Out("CScenarioDraw::%s 画像番号%dは使えません", where, n);
    return false;
}

bool CScenarioDraw::CheckLayerIndex(int i, const char* where)
{
    if (i >= 0 && i < kLayerCount) return true;
    Err.Out("CScenarioDraw::%s レイヤー番号%dは範囲外です", where, i);
    return false;
}

int CScenarioDraw::ProcessPage()
{
    if (!m_lpTextDraw || m_lpTextDraw->LayoutPage(true) != 0) return 2;
    if (m_lpBackLog->IsViewMode()) return 0;
    // A command may not change the list, but copy the positions anyway: a
    // derived class's command could lay out another page.
    const std::vector<const char*> commands = m_lpTextDraw->GetCommandList();
    for (const char* command : commands)
        ProcessCommand(command);
    if (m_lpBackLog->IsEnable() && m_lpTextDraw->GetGlyphCount() > 0)
        m_lpBackLog->AddPage(&m_lpTextDraw->GetPageContext(), &m_lpTextDraw->GetContext());
    m_bSelect = !m_lpTextDraw->GetSelectTable().empty();
    m_nSelectHover = 0;
    return 0;
}

void CScenarioDraw::ProcessCommand(const char* line)
{
    if (!line) return;
    // The scanner moves a cursor over the text without writing to it.
    char* p = const_cast<char*>(line);
    int n = 0, t = 0, speed = 0, i = 0;

    if (ScanToken(&p, "BGCG")) {
        if (!m_bPictureGate) return;
        Arguments args(p);
        const bool hasN = args.Next(&n);
        if (hasN && !CheckImageNumber(n, "BGCG")) return;
        m_nPrevBG = m_bNoCrossFade ? -1 : m_nBG;
        m_bNoCrossFade = false;
        m_nFG = -1;
        m_nPrevFG = -1;
        if (!hasN) {
            m_nBG = -1;
        } else if (!args.Next(&t)) {
            m_nBG = n;
            m_nBGTrans = 0;
            m_BGFade.Set(256);
        } else {
            if (!args.Next(&speed)) speed = 16;
            m_nBG = n;
            m_nBGTrans = t;
            m_BGFade.Set(0);
            m_BGFade.SetStep(speed);
        }
        if (m_lpTransListener) m_lpTransListener->OnBGChange(&m_nBGTrans, &m_BGFade, &m_nBG);
        return;
    }
    if (ScanToken(&p, "FGCG")) {
        if (!m_bPictureGate) return;
        Arguments args(p);
        const bool hasN = args.Next(&n);
        if (hasN && !CheckImageNumber(n, "FGCG")) return;
        m_nPrevFG = m_nFG;
        if (!hasN) {
            m_nFG = -1;
            return;
        }
        if (!args.Next(&t)) {
            m_nFG = n;
            m_nFGTrans = 0;
            m_FGFade.Set(256);
        } else {
            if (!args.Next(&speed)) speed = 16;
            m_nFG = n;
            m_nFGTrans = t;
            m_FGFade.Set(0);
            m_FGFade.SetStep(speed);
        }
        if (m_lpTransListener) m_lpTransListener->OnFGChange(&m_nFGTrans, &m_FGFade, &m_nFG);
        return;
    }
    if (ScanToken(&p, "LayerCG")) {
        if (!m_bPictureGate) return;
        Arguments args(p);
        if (!args.Next(&i) || !CheckLayerIndex(i, "LayerCG")) return;
        SLayerCG& layer = m_aLayerCG[i];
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
            layer.fade.Set(t == 0 ? 256 : 0);
            layer.nX = x;
            layer.nY = y;
            layer.nScroll = scroll;
            layer.nScrollOffset = 0;
        }
        if (m_lpTransListener) {
            int index = i;
            m_lpTransListener->OnLayerCGChange(&layer.nTrans, &layer.fade, &layer.nNumber, &index);
        }
        return;
    }
    if (ScanToken(&p, "StandCharaIn")) {
        if (!m_bStandCharaGate) return;
        Arguments args(p);
        int s = 0;
        if (!args.Next(&n) || !args.Next(&s) || s < 0 || s >= kStandCharaCount) return;
        if (!CheckImageNumber(n, "StandCharaIn")) return;
        CRootCounter& fade = m_aStandCharaFade[s];
        m_anStandChara[s] = n;
        const bool hasT = args.Next(&t);
        if (!hasT || !args.Next(&speed)) speed = 16;
        m_anStandCharaTrans[s] = hasT ? t : 0;
        fade.Set(hasT ? 0 : 256);
        fade.SetStep(speed);
        fade.SetGoingBack(false);
        if (m_lpTransListener) {
            int slot = s;
            m_lpTransListener->OnStandCharaIn(&m_anStandCharaTrans[s], &fade, &m_anStandChara[s], &slot);
        }
        return;
    }
    if (ScanToken(&p, "StandCharaOut")) {
        Arguments args(p);
        int s = 0;
        if (!args.Next(&s) || s < 0 || s >= kStandCharaCount) return;
        CRootCounter& fade = m_aStandCharaFade[s];
        if (!args.Next(&t)) {
            m_anStandChara[s] = -1;
            m_anStandCharaTrans[s] = 0;
            fade.Set(0);
        } else {
            m_anStandCharaTrans[s] = t;
        }
        fade.SetGoingBack(true);
        if (m_lpTransListener) {
            int slot = s;
            m_lpTransListener->OnStandCharaOut(&m_anStandCharaTrans[s], &fade, &m_anStandChara[s], &slot);
        }
        return;
    }
    if (ScanToken(&p, "NamePlate")) {
        Arguments args(p);
        if (!args.Next(&n)) n = -1;
        if (!CheckImageNumber(n, "NamePlate")) return;
        m_nNamePlate = n;
        return;
    }
    if (ScanToken(&p, "FaceMark")) {
        Arguments args(p);
        int k = 0;
        if (!args.Next(&k) || k < 0 || k >= kFaceMarkCount) return;
        if (!args.Next(&n)) n = -1;
        if (!CheckImageNumber(n, "FaceMark")) return;
        m_anFaceMark[k] = n;
        return;
    }
    if (ScanToken(&p, "SEPLAY")) {
        Arguments args(p);
        int mode = 0, interval = 0;
        if (!args.Next(&n)) return;
        if (args.Next(&mode)) args.Next(&interval);
        PlaySE(n, mode, interval);
        return;
    }
    if (ScanToken(&p, "SESTOP")) {
        Arguments args(p);
        if (args.Next(&n)) StopSE(n);
        return;
    }
    if (ScanToken(&p, "BGMPLAY")) {
        if (!m_bBGMGate) return;
        Arguments args(p);
        int loop = 1;
        if (!args.Next(&n)) return;
        args.Next(&loop);
        PlayBGM(n, loop != 0);
        return;
    }
    if (ScanToken(&p, "BGMSTOP")) {
        StopBGM();
        return;
    }
    if (ScanToken(&p, "VOICEPLAY")) {
        Arguments args(p);
        if (args.Next(&n) && !m_bSkip) PlayVoice(n);
        return;
    }
    if (ScanToken(&p, "/AUTOPLAY")) {
        m_nAutoPlayReload = 0;
        m_nAutoPlayCount = 0;
        return;
    }
    if (ScanToken(&p, "AUTOPLAY")) {
        Arguments args(p);
        while (args.Next(&n)) {
            m_nAutoPlayReload = n;
            m_nAutoPlayCount = n;
        }
        return;
    }
    if (ScanToken(&p, "/DEMOPLAY")) {
        m_nDemoPlayReload = 0;
        m_nDemoPlayCount = 0;
        return;
    }
    if (ScanToken(&p, "DEMOPLAY")) {
        Arguments args(p);
        while (args.Next(&n)) {
            m_nDemoPlayReload = n;
            m_nDemoPlayCount = n;
        }
        return;
    }
    if (ScanToken(&p, "EFFECTON")) {
        Arguments args(p);
        int kind = 0, a = 0, b = 0, step = 1;
        if (!args.Next(&i) || !args.Next(&kind) || !args.Next(&a) || !args.Next(&b)) return;
        if (!CheckLayerIndex(i, "EFFECTON")) return;
        if (!args.Next(&step)) step = 1;
        m_aEffect[i].Add(m_lpEffectFactory ? m_lpEffectFactory->CreateEffect(kind) : nullptr);
        m_alpEffectPlane[i] = nullptr;
        SScenarioEffectLayer& layer = m_aEffectLayer[i];
        layer.bEnable = true;
        layer.nKind = kind;
        layer.counter.Set(a, b, step);
        layer.counter.Reset();
        layer.nBackground = -1;
        if (i == 0 && kind == 0 && a == 0 && b == 255) m_bNoCrossFade = true;
        return;
    }
    if (ScanToken(&p, "EFFECTCHANGE")) {
        Arguments args(p);
        int a = 0, b = 0, step = 1;
        if (!args.Next(&i) || !args.Next(&a) || !args.Next(&b)) return;
        if (!CheckLayerIndex(i, "EFFECTCHANGE")) return;
        if (!args.Next(&step)) step = 1;
        m_aEffectLayer[i].counter.Set(a, b, step);
        m_aEffectLayer[i].counter.Reset();
        return;
    }
    if (ScanToken(&p, "EFFECTOFF")) {
        Arguments args(p);
        if (!args.Next(&i) || !CheckLayerIndex(i, "EFFECTOFF")) return;
        m_aEffect[i].Release();
        m_alpEffectPlane[i] = nullptr;
        m_aEffectLayer[i].bEnable = false;
        return;
    }
    if (ScanToken(&p, "EFFECTBG")) {
        Arguments args(p);
        if (!args.Next(&i) || !args.Next(&n)) return;
        if (!CheckLayerIndex(i, "EFFECTBG") || !CheckImageNumber(n, "EFFECTBG")) return;
        if (!m_aEffect[i]) return;
        m_aEffectLayer[i].nBackground = n;
        CPlaneBase* plane = GetLoaderPlane(m_lpBGLoader.get(), n);
        m_alpEffectPlane[i] = plane;
        m_aEffect[i]->SetPlane(plane);
        return;
    }
    if (ScanToken(&p, "GAMEOPTION")) {
        Arguments args(p);
        int k = 0, v = 0;
        if (!args.Next(&k) || !args.Next(&v)) return;
        if (k < 0 || k >= kGameOptionCount) {
            Err.Out("CScenarioDraw::GAMEOPTION オプション番号%dは範囲外です", k);
            return;
        }
        m_anGameOption[k] = v;
        return;
    }
    if (ScanToken(&p, "SetReadPosition")) {
        Arguments args(p);
        if (args.Next(&n)) m_TypeWriter.SetStart(n);
        return;
    }
    if (ScanToken(&p, "/TypeWriter")) return;
    if (ScanToken(&p, "TypeWriter")) {
        Arguments args(p);
        if (!args.Next(&n)) return;
        m_bTypeWriterSound = true;
        m_nTypeWriterSound = n;
        m_nTypeWriterCount = 6;
        return;
    }
}

// ---- sound

void CScenarioDraw::PlayBGM(int n, bool loop)
{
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
    m_nVoice = n;
}

void CScenarioDraw::StopVoice()
{
    if (m_lpVoiceLoader) m_lpVoiceLoader->Stop();
    m_nVoice = -1;
}

bool CScenarioDraw::IsVoicePlaying(int n)
{
    if (n < 0 || !m_lpVoiceLoader || n >= m_lpVoiceLoader->GetSize()) return false;
    return m_lpVoiceLoader->IsPlay(n);
}

void CScenarioDraw::PlaySE(int n, int mode, int interval)
{
    if (!m_lpSELoader || n < 0 || n >= m_lpSELoader->GetSize()) return;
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
    if (n == -1)
        m_lpSELoader->ReleaseByLevel(INT_MAX);
    else if (n >= 0 && n < m_lpSELoader->GetSize())
        m_lpSELoader->Stop(n);
}
