// The scenario engine's input: clicks and keys, skip, auto and demo play,
// selections, the next mark and the back log's pages.
#include "scenario/CScenarioDraw.h"

#include "draw/CPlaneBase.h"
#include "file/CPlaneLoaderBasePre.h"
#include "input/CKeyBase.h"
#include "input/CMouseEx.h"
#include "input/CVirtualKey.h"
#include "scenario/CScenarioDrawBackLogManager.h"
#include "sprite/CGUIButton.h"
#include "text/CTextDrawBase.h"

#include <algorithm>
#include <climits>

namespace {

// The game binds its decide and cancel keys to these virtual keys.
constexpr int kDecideKey = 5;
constexpr int kCancelKey = 6;
// The Ctrl keys, asked of the virtual keys' first device.
constexpr int kLeftCtrl = 0x1D;
constexpr int kRightCtrl = 0x9D;

// What the player does in one frame, read once from the mouse and the keys
// (none of either counts as nothing done).
struct SFrameInput
{
    bool bGuard = false;   // the mouse is in its guard time
    bool bLPush = false;   // the left button was pushed this frame
    bool bRPush = false;   // the right button was pushed this frame
    bool bLButton = false; // the left button is held
    bool bRButton = false; // the right button is held
    bool bDecideDown = false;
    bool bDecidePushed = false;
    bool bCancelPushed = false;
    bool bCtrl = false;
};

SFrameInput ReadInput(CMouseEx* mouse, CVirtualKey* key)
{
    SFrameInput in;
    if (mouse) {
        in.bGuard = mouse->IsGuardTime();
        in.bLPush = mouse->IsLPush();
        in.bRPush = mouse->IsRPush();
        in.bLButton = mouse->IsLButton();
        in.bRButton = mouse->IsRButton();
    }
    if (key) {
        in.bDecideDown = key->IsVKeyDown(kDecideKey);
        in.bDecidePushed = key->IsVKeyPushed(kDecideKey);
        in.bCancelPushed = key->IsVKeyPushed(kCancelKey);
        if (CKeyBase* device = key->GetDevice(0))
            in.bCtrl = device->IsKeyDown(kLeftCtrl) || device->IsKeyDown(kRightCtrl);
    }
    return in;
}

} // namespace

int CScenarioDraw::OnInput()
{
    AgeResources();
    m_bWaiting = false;
    if (m_bPageChangePending) return IsTransitionDone() ? 1 : 0;

    const SFrameInput in = ReadInput(m_lpMouse.get(), m_lpKey.get());
    const bool rPush = in.bRPush && !in.bGuard;
    const bool lPush = in.bLPush && !in.bGuard;

    // The hidden window comes back with the decide key, a left click or a
    // right click; that input turns no page.
    if (!m_bShow) {
        if (in.bDecideDown || in.bLPush || rPush) {
            m_bShow = true;
            for (CGUIButton* button : {m_lpButtonX.get(), m_lpButtonBack.get(), m_lpButtonPrev.get()})
                if (button) button->Reset();
            m_bHoldRepeat = false;
        }
        return 0;
    }
    if (in.bCancelPushed || rPush) {
        if (m_bSkip)
            SetSkipMode(false);
        else
            m_bShow = false;
    }

    const bool viewing = m_lpBackLog->IsViewMode();
    if (viewing || (m_nAutoPlayReload == 0 && m_nDemoPlayReload == 0)) {
        if (m_bSkip) return NextPage();
        if (in.bCtrl || (in.bRButton && !in.bGuard)) m_TypeWriter.Set(m_TypeWriter.GetEnd());
        if (m_bTextRevealed) {
            if (in.bCtrl || in.bDecidePushed || lPush) {
                m_bHoldRepeat = true;
                return NextPage();
            }
            // Holding follows the next mark: each time its counter runs back,
            // a held decide key or left button turns the page again.
            if (m_bHoldRepeat && m_NextMark.IsGoingBack() && (in.bDecideDown || (in.bLButton && !in.bGuard)))
                return NextPage();
            m_bWaiting = true;
            return 0;
        }
        if (in.bDecidePushed || lPush) m_TypeWriter.Set(m_TypeWriter.GetEnd());
        m_bWaiting = true;
        return 0;
    }

    // Auto and demo play: clicks and keys turn no page. With auto play off
    // its countdown goes on below zero (held at the lowest int) and turns
    // nothing.
    if (m_nAutoPlayCount != INT_MIN) --m_nAutoPlayCount;
    if (m_nAutoPlayCount == 0) {
        m_nAutoPlayCount = m_nAutoPlayReload;
        return NextPage();
    }
    if (m_nDemoPlayReload > 0) {
        if (m_nDemoPlayCount > 0) --m_nDemoPlayCount;
        if (m_nDemoPlayCount == 0) {
            if (m_bDemoPlayWaitVoice && IsVoicePlaying(m_nVoice)) return 0;
            m_nDemoPlayCount = m_nDemoPlayReload;
            return NextPage();
        }
    }
    return 0;
}

void CScenarioDraw::OnSelect(CPlaneBase* plane)
{
    if (!m_lpTextDraw) return;
    const std::vector<int>& table = m_lpTextDraw->GetSelectTable();
    const std::vector<RECT>& glyphs = m_lpTextDraw->GetGlyphList();
    const long long glyphCount = static_cast<long long>(glyphs.size());
    const int regions = static_cast<int>((table.size() + 1) / 2);

    int x = 0, y = 0;
    bool pushed = false;
    if (m_lpMouse) {
        m_lpMouse->GetXY(x, y);
        pushed = m_lpMouse->IsLPush();
    }

    RECT rc{0, 0, 0, 0};
    for (int r = 0; r < regions; ++r) {
        // The region's glyphs run from its start up to, not including, its
        // end; one never closed or never opened has none and keeps the
        // rectangle of the region before it.
        const std::size_t at = static_cast<std::size_t>(r) * 2;
        const long long begin = table[at];
        const long long end = at + 1 < table.size() ? table[at + 1] : -1;
        if (begin >= 0 && end >= 0) {
            bool any = false;
            long long left = 0, top = 0, right = 0, bottom = 0;
            for (long long i = begin; i < end && i < glyphCount; ++i) {
                const RECT& g = glyphs[static_cast<std::size_t>(i)];
                if (!any) {
                    left = g.left, top = g.top, right = g.right, bottom = g.bottom;
                    any = true;
                } else {
                    left = std::min<long long>(left, g.left);
                    top = std::min<long long>(top, g.top);
                    right = std::max<long long>(right, g.right);
                    bottom = std::max<long long>(bottom, g.bottom);
                }
            }
            if (any) {
                rc.left = ClampPosition(left + m_nMessageX);
                rc.top = ClampPosition(top + m_nMessageY);
                rc.right = ClampPosition(right + m_nMessageX);
                rc.bottom = ClampPosition(bottom + m_nMessageY);
            }
        }
        if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) {
            m_nSelectHover = r;
            if (pushed) {
                m_nSelected = r;
                m_lpTextDraw->SetNamedInt("result", r);
                m_bSelect = false;
                m_bTextRevealed = true;
            }
        }
        if (r == m_nSelectHover && plane && rc.left < rc.right && rc.top < rc.bottom) plane->FlushBlt(&rc);
    }
}

void CScenarioDraw::DrawNextMark(CPlaneBase* plane)
{
    CPlaneLoaderBasePre* loader = m_lpButtonLoader.get();
    if (!loader || !plane) return;
    const int images = loader->GetSize();
    int n = 12;
    if (images <= 14) {
        n = m_NextMark.IsGoingBack() ? 13 : 12;
    } else {
        const int v = m_NextMark.Get();
        n = v > 12 ? 12 : v > 8 ? 13 : v > 4 ? 14 : 15;
    }
    if (CPlaneBase* mark = GetPresentPlane(loader, n))
        plane->TransparentBlt(mark, ClampPosition(m_nNextMarkX), ClampPosition(m_nNextMarkY));
}

// ---- back log

int CScenarioDraw::DrawFromContext(CTextDrawContext* context)
{
    if (!m_lpTextDraw || !context) return 2;
    // The scenario's reading position is kept whole: the page start and the
    // working context, which the layout moves into the logged page's own
    // text. Left there, the next page turn outside view mode would read on
    // in that copy (which the log may free) instead of in the scenario.
    const CTextDrawContext keptStart = m_lpTextDraw->GetPageContext();
    const CTextDrawContext keptReading = m_lpTextDraw->GetContext();
    m_lpTextDraw->SetPageContext(*context);
    m_lpTextDraw->SetBackLogMode(true);
    const int r = ProcessPage();
    m_lpTextDraw->SetBackLogMode(false);
    m_lpTextDraw->SetPageContext(keptStart);
    m_lpTextDraw->GetContext() = keptReading;
    return r;
}

int CScenarioDraw::ShowBackLog(int n)
{
    m_lpBackLog->SetViewMode(false);
    if (m_lpBackLog->ScrollBackN(n) != 0) return 1;
    smart_ptr<CScenarioDrawBackLogManager::CLog> page = m_lpBackLog->GetCurrentLog();
    if (!page || !page->GetContext()) return 1;
    return DrawFromContext(page->GetContext().get());
}
