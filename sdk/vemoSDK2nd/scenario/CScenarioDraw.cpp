/*
 * Runs a scenario's presentation frame by frame: layered pictures, a message window whose text is
 * revealed glyph by glyph, a back log, and the window's buttons. Open reads the text file into the
 * shared text context and processes the first page; NextPage, JumpToLabel and SeekReadPosition
 * move the text drawer on. Each frame, OnMove advances the animations and the type-writer counter
 * (the number of glyphs shown). OnDraw then draws the background, effect layer 0, the standing
 * characters, effect layer 8, the foreground and finally the window, in that order. Auto play and
 * skip show each page whole at once.
 */
#include "scenario/CScenarioDraw.h"

#include "draw/CPlaneBase.h"
#include "file/CFile.h"
#include "file/CPlaneLoaderBasePre.h"
#include "file/Scanner.h"
#include "input/CMouseEx.h"
#include "input/CVirtualKey.h"
#include "scenario/CScenarioDrawBackLogManager.h"
#include "scenario/CScenarioDrawTransListener.h"
#include "scenario/CScenarioEffect.h"
#include "scenario/CScenarioEffectFactory.h"
#include "text/CScenarioIfListener.h"
#include "sound/CBGMLoader.h"
#include "sound/CSELoader.h"
#include "sprite/CGUIButton.h"
#include "text/CTextDrawBase.h"
#include "text/CTextDrawContext.h"

#include <algorithm>
#include <climits>

namespace {

// The type-writer's range: its end is far beyond any page's glyph count.
constexpr int kTypeWriterEnd = 1073741823;

} // namespace

int CScenarioDraw::ClampPosition(long long v)
{
    // Positions are limited to plus or minus 2^24, so a sum of 20,000,000 becomes 16,777,216;
    // offsets added in long long always fit back into an int.
    constexpr long long kLimit = 1LL << 24;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

CScenarioDraw::CScenarioDraw()
{
    // The text context, file and back log exist from construction and are used without null
    // checks. The text drawer, SE loader and buttons are set later and are checked before use.
    m_lpTextContext.New();
    m_lpFile.New();
    m_lpBackLog.New();
    m_TypeWriter.Set(0, kTypeWriterEnd, 1);
    m_TypeWriter.Reset();
    // There is one effect slot per layer, sized before Reset runs.
    m_aEffect.resize(kLayerCount);
    Reset();
}

CScenarioDraw::~CScenarioDraw() = default;

// ---- settings and simple state

void CScenarioDraw::SetMessageSpeed(int n)
{
    m_TypeWriter.SetStep(n);
}

void CScenarioDraw::SetMessagePos(int x, int y)
{
    m_nMessageX = x;
    m_nMessageY = y;
}

void CScenarioDraw::GetMessagePos(int* x, int* y)
{
    if (x) *x = m_nMessageX;
    if (y) *y = m_nMessageY;
}

void CScenarioDraw::SetSkipEnable(bool enable)
{
    m_bSkipEnable = enable;
    // Disabling skip also ends skip mode, and SetSkipMode cannot turn it back on until skip is
    // enabled again.
    if (!enable) m_bSkip = false;
}

bool CScenarioDraw::SetSkipMode(bool skip)
{
    m_bSkip = skip && m_bSkipEnable;
    return m_bSkip;
}

bool CScenarioDraw::IsSkipMode()
{
    return m_bSkip;
}

int CScenarioDraw::GetStandChara(int i)
{
    // An index outside the slots reads -1, the value Reset gives an empty slot; the transparency
    // and fade getters give 0 instead.
    return i >= 0 && i < kStandCharaCount ? m_anStandChara[i] : -1;
}

int CScenarioDraw::GetStandCharaTrans(int i)
{
    return i >= 0 && i < kStandCharaCount ? m_anStandCharaTrans[i] : 0;
}

int CScenarioDraw::GetStandCharaFade(int i)
{
    return i >= 0 && i < kStandCharaCount ? m_aStandCharaFade[i].Get() : 0;
}

int CScenarioDraw::GetNamePlate()
{
    return m_nNamePlate;
}

void CScenarioDraw::SetNamePlatePos(int x, int y)
{
    m_nNamePlateX = x;
    m_nNamePlateY = y;
}

void CScenarioDraw::GetNamePlatePos(int* x, int* y)
{
    if (x) *x = m_nNamePlateX;
    if (y) *y = m_nNamePlateY;
}

int CScenarioDraw::GetBG()
{
    return m_nBG;
}

int CScenarioDraw::GetFG()
{
    return m_nFG;
}

int CScenarioDraw::GetBGM()
{
    return m_nBGM;
}

bool CScenarioDraw::IsBGMLoop()
{
    return m_bBGMLoop;
}

int CScenarioDraw::GetMessageCount()
{
    return m_TypeWriter.Get();
}

void CScenarioDraw::SetAutoPlay(int n)
{
    // The reload value and the running count are both set, so the count restarts from the new
    // value at once.
    m_nAutoPlayReload = n;
    m_nAutoPlayCount = n;
}

int CScenarioDraw::GetAutoPlay()
{
    return m_nAutoPlayReload;
}

void CScenarioDraw::SetDemoPlay(int n, bool wait)
{
    // As with auto play, the count restarts from the new value, and the voice-wait flag is stored
    // with it.
    m_nDemoPlayReload = n;
    m_nDemoPlayCount = n;
    m_bDemoPlayWaitVoice = wait;
}

int CScenarioDraw::GetDemoPlay()
{
    return m_nDemoPlayReload;
}

// ---- collaborators

void CScenarioDraw::SetTextDraw(smart_ptr<CTextDrawBase> text)
{
    m_lpTextDraw = text;
}
void CScenarioDraw::SetBGMLoader(smart_ptr<CBGMLoader> loader)
{
    m_lpBGMLoader = loader;
}
void CScenarioDraw::SetSELoader(smart_ptr<CSELoader> loader)
{
    m_lpSELoader = loader;
}
void CScenarioDraw::SetVoiceLoader(smart_ptr<CBGMLoader> loader)
{
    m_lpVoiceLoader = loader;
}
void CScenarioDraw::SetMouse(smart_ptr<CMouseEx> mouse)
{
    m_lpMouse = mouse;
}
void CScenarioDraw::SetKey(smart_ptr<CVirtualKey> key)
{
    m_lpKey = key;
}
void CScenarioDraw::SetBGLoader(smart_ptr<CPlaneLoaderBasePre> loader)
{
    m_lpBGLoader = loader;
}
void CScenarioDraw::SetSCLoader(smart_ptr<CPlaneLoaderBasePre> loader)
{
    m_lpSCLoader = loader;
}
void CScenarioDraw::SetFaceLoader(smart_ptr<CPlaneLoaderBasePre> loader)
{
    m_lpFaceLoader = loader;
}
void CScenarioDraw::SetNameLoader(smart_ptr<CPlaneLoaderBasePre> loader)
{
    m_lpNameLoader = loader;
}
void CScenarioDraw::SetButtonLoader(smart_ptr<CPlaneLoaderBasePre> loader)
{
    m_lpButtonLoader = loader;
}
void CScenarioDraw::SetEffectFactory(smart_ptr<CScenarioEffectFactory> factory)
{
    m_lpEffectFactory = factory;
}
void CScenarioDraw::SetTransListener(smart_ptr<CScenarioDrawTransListener> listener)
{
    m_lpTransListener = listener;
}
smart_ptr<CTextDrawBase> CScenarioDraw::GetTextDraw()
{
    return m_lpTextDraw;
}
smart_ptr<CTextDrawContext> CScenarioDraw::GetTextContext()
{
    return m_lpTextContext;
}
smart_ptr<CBGMLoader> CScenarioDraw::GetBGMLoader()
{
    return m_lpBGMLoader;
}
smart_ptr<CSELoader> CScenarioDraw::GetSELoader()
{
    return m_lpSELoader;
}
smart_ptr<CBGMLoader> CScenarioDraw::GetVoiceLoader()
{
    return m_lpVoiceLoader;
}
smart_ptr<CMouseEx> CScenarioDraw::GetMouse()
{
    return m_lpMouse;
}
smart_ptr<CVirtualKey> CScenarioDraw::GetVirtualKey()
{
    return m_lpKey;
}
smart_ptr<CPlaneLoaderBasePre> CScenarioDraw::GetBGLoader()
{
    return m_lpBGLoader;
}
smart_ptr<CPlaneLoaderBasePre> CScenarioDraw::GetStandCharaLoader()
{
    return m_lpSCLoader;
}
smart_ptr<CPlaneLoaderBasePre> CScenarioDraw::GetFaceLoader()
{
    return m_lpFaceLoader;
}
smart_ptr<CPlaneLoaderBasePre> CScenarioDraw::GetNamePlateLoader()
{
    return m_lpNameLoader;
}
smart_ptr<CPlaneLoaderBasePre> CScenarioDraw::GetButtonLoader()
{
    return m_lpButtonLoader;
}
smart_ptr<CFile> CScenarioDraw::GetFile()
{
    return m_lpFile;
}
smart_ptr<CScenarioDrawBackLogManager> CScenarioDraw::GetBackLog()
{
    return m_lpBackLog;
}
smart_ptr<CGUIButton> CScenarioDraw::GetButtonX()
{
    return m_lpButtonX;
}
smart_ptr<CGUIButton> CScenarioDraw::GetButtonBack()
{
    return m_lpButtonBack;
}
smart_ptr<CGUIButton> CScenarioDraw::GetButtonPrev()
{
    return m_lpButtonPrev;
}

void CScenarioDraw::SetIfListener(smart_ptr<CScenarioIfListener> listener)
{
    // The listener lives in the text drawer: one set before a drawer exists is dropped, and the
    // getter then gives null.
    if (m_lpTextDraw) m_lpTextDraw->SetIfListener(listener);
}

smart_ptr<CScenarioIfListener> CScenarioDraw::GetIfListener()
{
    if (m_lpTextDraw) return m_lpTextDraw->GetIfListener();
    return smart_ptr<CScenarioIfListener>();
}

// ---- lifecycle

void CScenarioDraw::Reset()
{
    // Every picture slot returns to -1 and every fade is re-ranged and rewound. The window is
    // shown again; skip, waiting and any pending page change are cleared, and auto and demo play
    // are turned off. Collaborators and the type-writer are left as they are.
    m_nBG = -1;
    m_nPrevBG = -1;
    m_nBGTrans = 0;
    m_bNoCrossFade = false;
    m_BGFade.Set(0, 256, 16);
    m_BGFade.Reset();
    m_nFG = -1;
    m_nPrevFG = -1;
    m_nFGTrans = 0;
    m_FGFade.Set(0, 256, 16);
    m_FGFade.Reset();
    for (SLayerCG& layer : m_aLayerCG) {
        layer.nNumber = -1;
        layer.nPrev = -1;
        layer.nX = 0;
        layer.nY = 0;
        layer.nTrans = 0;
        layer.nScroll = 0;
        layer.nScrollOffset = 0;
        layer.fade.Set(0, 256, 16);
        layer.fade.Reset();
    }
    for (int s = 0; s < kStandCharaCount; ++s) {
        m_anStandChara[s] = -1;
        m_anStandCharaTrans[s] = 0;
        m_aStandCharaFade[s].Set(0, 256, 16);
        m_aStandCharaFade[s].Reset();
    }
    m_nNamePlate = -1;
    for (int& face : m_anFaceMark)
        face = -1;
    m_nAutoPlayReload = 0;
    m_nAutoPlayCount = 0;
    m_nDemoPlayReload = 0;
    m_nDemoPlayCount = 0;
    m_bDemoPlayWaitVoice = true;
    m_bShow = true;
    m_bShowWindow = true;
    m_bSkip = false;
    m_bWaiting = false;
    m_bPageChangePending = false;
    m_bTextRevealed = false;
    m_nAgeCount = 0;
}

int CScenarioDraw::Open(std::string name)
{
    // Reset comes first, so even a failed read clears the previous scene.
    Reset();
    if (m_lpFile->Read(name) != 0) {
        // The previous text is gone with the failed read: reading goes on in
        // an empty text, which ends at once.
        static const char kNoText[] = "";
        m_lpTextContext->SetText(kNoText);
        if (m_lpTextDraw) {
            m_lpTextDraw->SetPageContext(*m_lpTextContext);
            // The drawer's own context is overwritten and its commands cleared, so nothing from
            // the previous page runs; 1 is returned without processing a page.
            m_lpTextDraw->GetContext() = *m_lpTextContext;
            m_lpTextDraw->ClearCommands();
        }
        return 1;
    }
    // The file's memory is used as the text, and ProcessPage lays out the first page; its result
    // is what Open returns.
    m_lpTextContext->SetText(static_cast<const char*>(m_lpFile->GetMemory()));
    if (m_lpTextDraw) m_lpTextDraw->SetPageContext(*m_lpTextContext);
    return ProcessPage();
}

int CScenarioDraw::NextPage()
{
    // While a page change waits for a transition, further requests are ignored and return 0.
    if (m_bPageChangePending) return 0;
    m_bTypeWriterSound = false;
    if (m_bNextMark) {
        m_NextMark.Reset();
        // The next mark restarts from half its range.
        m_NextMark.Set(m_NextMark.GetEnd() / 2);
    }
    const bool viewing = m_lpBackLog->IsViewMode();
    // When not viewing the log, the page starts where the drawer's reading stopped; while viewing,
    // the page context is left as the log set it.
    if (!viewing && m_lpTextDraw) m_lpTextDraw->SetPageContext(m_lpTextDraw->GetContext());
    int r = ProcessPage();
    // A nonzero result while a transition is still running is held as a pending change and
    // reported as 0.
    if (r != 0 && !IsTransitionDone()) {
        m_bPageChangePending = true;
        r = 0;
    } else if (viewing) {
        // A page reached from the log is shown whole at once; a new page is typed from the start.
        m_TypeWriter.Set(m_TypeWriter.GetEnd());
    } else {
        m_TypeWriter.Reset();
    }
    // The log view is left on every call that gets this far.
    m_lpBackLog->SetViewMode(false);
    return r;
}

// ---- per frame

int CScenarioDraw::OnDrawAndMove(CPlaneBase* plane)
{
    // A bitwise OR rather than ||, so both drawing and moving run every frame.
    return OnDraw(plane) | OnMove(plane);
}

int CScenarioDraw::OnMove(CPlaneBase* plane)
{
    // Moves run in the same layer order that OnDraw draws.
    MoveBG(plane);
    MoveEffects(plane, 0);
    MoveStandChara(plane);
    MoveEffects(plane, 8);
    MoveFG(plane);

    const int c = m_TypeWriter.Get();
    const int g = m_lpTextDraw ? m_lpTextDraw->GetGlyphCount() : 0;
    // With type-writer sound on and text still being revealed, the counter advances only when the
    // countdown reaches 0, and the countdown then reloads to 6. Counting 6 down to 1 gives one
    // glyph every 6 frames; a countdown of 0 or less advances every frame.
    if (m_bTypeWriterSound && c < g && m_nTypeWriterCount > 0) {
        if (--m_nTypeWriterCount > 0) return 0;
        m_nTypeWriterCount = 6;
    }
    m_TypeWriter.IncClamp();
    // While text is still being revealed, the sound plays once per advance if its index is a valid
    // SE. Auto play and skip bypass this and treat the page as revealed.
    if (c < g && m_nAutoPlayReload == 0 && !m_bSkip) {
        if (m_bTypeWriterSound && m_lpSELoader && m_nTypeWriterSound >= 0 &&
            m_nTypeWriterSound < m_lpSELoader->GetSize())
            m_lpSELoader->Play(m_nTypeWriterSound);
        m_bTextRevealed = false;
        return 0;
    }
    // When auto play or skip reveals the page early, the next mark is held at its start until the
    // counter catches up with the glyphs.
    if (m_TypeWriter.Get() < g) m_NextMark.Reset();
    m_bTextRevealed = true;

    const bool viewing = m_lpBackLog->IsViewMode();
    // A choice on the page takes over from the text: skip mode ends and OnSelect runs, except
    // while the log is viewed.
    if (m_bSelect && !viewing) {
        m_bTextRevealed = false;
        SetSkipMode(false);
        OnSelect(plane);
    }
    // The next mark animates only while waiting on a page that is not viewed from the log.
    if (m_bNextMark && m_bWaiting && !viewing) {
        MoveNextMark(plane);
        m_NextMark.Inc();
    }
    return 0;
}

int CScenarioDraw::OnDraw(CPlaneBase* plane)
{
    DrawBG(plane);
    // While the X button hides the window, only the background is drawn, unless m_bNoCrossFade is
    // set.
    if (!m_bShow && !m_bNoCrossFade) return 0;
    DrawEffects(plane, 0);
    DrawStandChara(plane);
    DrawEffects(plane, 8);
    DrawFG(plane);
    // The window's parts follow in stacking order; the message text comes last so it lies above
    // the buttons.
    if (!m_bShowWindow) return 0;
    DrawMessageParts(plane);
    DrawNamePlate(plane);
    DrawFaceMark(plane);
    for (CGUIButton* button : {m_lpButtonX.get(), m_lpButtonBack.get(), m_lpButtonPrev.get()})
        if (button) button->UpdateAndDraw(plane);
    DrawMessage(plane);
    return 0;
}

int CScenarioDraw::DrawMessage(CPlaneBase* plane)
{
    if (!m_lpTextDraw || !plane) return 0;
    CPlaneBase* page = m_lpTextDraw->GetPlane();
    const int c = m_TypeWriter.Get();
    const std::vector<RECT>& glyphs = m_lpTextDraw->GetGlyphList();
    const int g = static_cast<int>(glyphs.size());
    // While text is partly revealed, the first c glyphs are blitted one by one from the page
    // plane, each at its own rectangle offset by the message position; a glyph at left 40 with the
    // message at x 100 lands at 140.
    if (c < g && m_nAutoPlayReload == 0 && !m_bSkip) {
        if (!page) return 0;
        for (int i = 0; i < c && i < g; ++i) {
            const RECT& rc = glyphs[static_cast<std::size_t>(i)];
            plane->TransparentBlt(page, ClampPosition(static_cast<long long>(m_nMessageX) + rc.left),
                                  ClampPosition(static_cast<long long>(m_nMessageY) + rc.top), &rc);
        }
        return 0;
    }
    // Once the page is fully revealed, the whole page plane is drawn in one blit.
    if (page) plane->TransparentBlt(page, ClampPosition(m_nMessageX), ClampPosition(m_nMessageY));
    if (m_bNextMark && m_bWaiting && !m_lpBackLog->IsViewMode()) DrawNextMark(plane);
    return 0;
}

int CScenarioDraw::DrawMessageParts(CPlaneBase* plane)
{
    // Parts are drawn up to the shortest of the three lists, so a part without both coordinates is
    // never drawn; empty slots are skipped.
    const std::size_t n =
        std::min({m_aMessageParts.size(), m_anMessagePartsX.size(), m_anMessagePartsY.size()});
    for (std::size_t i = 0; i < n; ++i)
        if (m_aMessageParts[i])
            plane->TransparentBlt(m_aMessageParts[i].get(), ClampPosition(m_anMessagePartsX[i]),
                                  ClampPosition(m_anMessagePartsY[i]));
    return 0;
}

void CScenarioDraw::MoveNextMark(CPlaneBase*) {}

// ---- reading position

int CScenarioDraw::JumpToLabel(std::string label)
{
    if (!m_lpTextDraw) return 1;
    // The search goes page by page until the label is found; a nonzero SkipPage ends it with 1.
    for (;;) {
        if (m_lpTextDraw->SkipPage() != 0) return 1;
        // The label is read from the text itself: a bare word runs to the
        // next blank, so one written right before the tag's ">" includes it.
        for (const char* command : m_lpTextDraw->GetCommandList()) {
            char* cursor = const_cast<char*>(command);
            // Only a command that starts with the JUMPLABEL token is compared, on its whole
            // string. The first match returns 0, with that page current in the drawer.
            if (ScanToken(&cursor, "JUMPLABEL") && ScanString(&cursor) == label) return 0;
        }
        // With no match, the next page starts where this one's reading stopped.
        m_lpTextDraw->SetPageContext(m_lpTextDraw->GetContext());
    }
}

int CScenarioDraw::SeekReadPosition(int offset)
{
    if (!m_lpTextDraw) return 1;
    // A failed seek returns its code without processing a page; otherwise the page at the new
    // offset is processed and its result returned.
    const int r = m_lpTextDraw->SeekReadOffset(offset);
    if (r != 0) return r;
    return ProcessPage();
}
