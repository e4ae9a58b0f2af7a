// The scenario engine's pictures: background, foreground, layer CGs,
// standing characters, name plate, face marks and effect layers.
#include "scenario/CScenarioDraw.h"

#include "draw/CPlaneBase.h"
#include "effect/transition/TransitionBlt.h"
#include "file/CLoadCacheListener.h"
#include "file/CPlaneLoaderBasePre.h"
#include "scenario/CScenarioEffect.h"
#include "text/CFont.h"

#include <climits>

namespace {

// The height of the screen the pictures stand on.
constexpr int kScreenHeight = 480;
// Stand-chara slots are centred on these columns.
constexpr int kStandCharaCentre[CScenarioDraw::kStandCharaCount] = {160, 320, 480};

// Reads only the width from the plane's size; the height is fetched and dropped.
int WidthOf(CPlaneBase* plane)
{
    int w = 0, h = 0;
    plane->GetSize(&w, &h);
    return w;
}

int HeightOf(CPlaneBase* plane)
{
    int w = 0, h = 0;
    plane->GetSize(&w, &h);
    return h;
}

} // namespace

// Whether n indexes an entry of the loader. This is false for a null loader, for -1 and for any
// number past the loader's size, so the callers can pass unset numbers without their own checks.
bool CScenarioDraw::IsNumbered(CPlaneLoaderBasePre* loader, int n)
{
    return loader && n >= 0 && n < loader->GetSize();
}

CPlaneBase* CScenarioDraw::GetLoaderPlane(CPlaneLoaderBasePre* loader, int n)
{
    return IsNumbered(loader, n) ? loader->GetPlane(n) : nullptr;
}

// Unlike GetLoaderPlane, this also returns null for an entry whose plane exists but has not
// loaded, so callers draw nothing rather than an empty picture.
CPlaneBase* CScenarioDraw::GetPresentPlane(CPlaneLoaderBasePre* loader, int n)
{
    CPlaneBase* plane = GetLoaderPlane(loader, n);
    return plane && plane->IsLoaded() ? plane : nullptr;
}

void CScenarioDraw::DrawTransition(CPlaneBase* plane, CPlaneBase* src, int trans, int x, int y,
                                   const CRootCounter& fade, int mode)
{
    TransitionBlt(trans, plane, src, x, y, fade.Get(), mode, 255, nullptr);
}

// ---- background and foreground

void CScenarioDraw::MoveBG(CPlaneBase*)
{
    // The fade rises once per move call until it reaches 256, which IsTransitionDone takes as
    // finished; it stops moving once the BG number no longer names an entry.
    if (IsNumbered(m_lpBGLoader.get(), m_nBG) && m_BGFade.Get() < 256) m_BGFade.IncClamp();
}

void CScenarioDraw::DrawBG(CPlaneBase* plane)
{
    CPlaneLoaderBasePre* loader = m_lpBGLoader.get();
    if (!IsNumbered(loader, m_nBG)) {
        plane->Clear();
        return;
    }
    // While the new BG is still fading in, the previous BG is first copied whole as the base, and
    // the new one is blended over it.
    if (m_BGFade.Get() < 256) {
        if (CPlaneBase* prev = GetPresentPlane(loader, m_nPrevBG)) plane->CopyBlt(prev, 0, 0);
    }
    CPlaneBase* bg = loader->GetPlane(m_nBG);
    if (!bg) return;
    // A numbered but unloaded BG blanks the plane, so no stale picture shows through.
    if (!bg->IsLoaded()) {
        plane->Clear();
        return;
    }
    DrawTransition(plane, bg, m_nBGTrans, 0, 0, m_BGFade, 0);
}

void CScenarioDraw::MoveFG(CPlaneBase*)
{
    if (IsNumbered(m_lpBGLoader.get(), m_nFG) && m_FGFade.Get() < 256) m_FGFade.IncClamp();
}

void CScenarioDraw::DrawFG(CPlaneBase* plane)
{
    CPlaneLoaderBasePre* loader = m_lpBGLoader.get();
    if (!IsNumbered(loader, m_nFG)) return;
    // The foreground sits on the bottom edge: a plane 200 high is drawn at y = 480 - 200 = 280,
    // both for the previous FG and for the new one.
    if (m_FGFade.Get() < 256) {
        if (CPlaneBase* prev = GetPresentPlane(loader, m_nPrevFG))
            plane->CopyBlt(prev, 0, kScreenHeight - HeightOf(prev));
    }
    if (CPlaneBase* fg = GetPresentPlane(loader, m_nFG))
        DrawTransition(plane, fg, m_nFGTrans, 0, kScreenHeight - HeightOf(fg), m_FGFade, 3);
}

// ---- layer CGs

void CScenarioDraw::DrawLayerCG(CPlaneBase* plane, int i)
{
    if (i < 0 || i >= kLayerCount) return;
    SLayerCG& layer = m_aLayerCG[i];
    CPlaneBase* cg = GetPresentPlane(m_lpBGLoader.get(), layer.nNumber);
    if (!cg) return;
    // The positions are summed in long long so that x plus or minus the width and offset cannot
    // overflow int before ClampPosition.
    const long long w = WidthOf(cg);
    const long long x = layer.nX;
    const long long offset = layer.nScrollOffset;
    switch (layer.nScroll) {
    // Scroll 1 draws two copies, one at x+offset and one a full width to the left. The offset then
    // grows by 64 each draw, going 0, 64, …, 576, and at 640 falls back to 0, so the cycle takes
    // ten draws. Scroll 2 mirrors this with the second copy to the right and the offset falling to
    // -640.
    case 1:
        DrawTransition(plane, cg, layer.nTrans, ClampPosition(x + offset), ClampPosition(layer.nY),
                       layer.fade, 3);
        DrawTransition(plane, cg, layer.nTrans, ClampPosition(x - w + offset), ClampPosition(layer.nY),
                       layer.fade, 3);
        // The scroll position changes here, in the draw call, so each draw of the layer advances
        // the scroll by one step.
        layer.nScrollOffset += 64;
        if (layer.nScrollOffset >= 640) layer.nScrollOffset = 0;
        break;
    case 2:
        DrawTransition(plane, cg, layer.nTrans, ClampPosition(x + offset), ClampPosition(layer.nY),
                       layer.fade, 3);
        DrawTransition(plane, cg, layer.nTrans, ClampPosition(x + w + offset), ClampPosition(layer.nY),
                       layer.fade, 3);
        layer.nScrollOffset -= 64;
        if (layer.nScrollOffset <= -640) layer.nScrollOffset = 0;
        break;
    // Any other scroll value draws a single still copy, and the offset is left as it is.
    default:
        DrawTransition(plane, cg, layer.nTrans, ClampPosition(x), ClampPosition(layer.nY), layer.fade, 3);
        break;
    }
}

// ---- standing characters

void CScenarioDraw::MoveStandChara(CPlaneBase*)
{
    // A stand-chara fade keeps stepping as long as its slot names an entry; no upper bound on the
    // fade value is checked here.
    for (int s = 0; s < kStandCharaCount; ++s)
        if (IsNumbered(m_lpSCLoader.get(), m_anStandChara[s])) m_aStandCharaFade[s].IncClamp();
}

void CScenarioDraw::DrawStandChara(CPlaneBase* plane)
{
    for (int s = 0; s < kStandCharaCount; ++s) {
        CPlaneBase* chara = GetPresentPlane(m_lpSCLoader.get(), m_anStandChara[s]);
        if (!chara) continue;
        // Each picture is centred on its slot's column: a 240-wide picture in slot 1 starts at x =
        // 320 - 120 = 200.
        const int x = kStandCharaCentre[s] - WidthOf(chara) / 2;
        DrawTransition(plane, chara, m_anStandCharaTrans[s], x, 0, m_aStandCharaFade[s], 3);
    }
}

// ---- name plate and face marks

void CScenarioDraw::DrawNamePlate(CPlaneBase* plane)
{
    if (CPlaneBase* name = GetPresentPlane(m_lpNameLoader.get(), m_nNamePlate))
        plane->TransparentBlt(name, ClampPosition(m_nNamePlateX), ClampPosition(m_nNamePlateY));
}

void CScenarioDraw::DrawFaceMark(CPlaneBase* plane)
{
    // With face marks switched off nothing is drawn, even where numbers are set.
    if (!m_bFaceMark) return;
    for (int k = 0; k < kFaceMarkCount; ++k)
        if (CPlaneBase* face = GetPresentPlane(m_lpFaceLoader.get(), m_anFaceMark[k]))
            plane->TransparentBlendBlt(face, ClampPosition(m_anFaceMarkX[k]), ClampPosition(m_anFaceMarkY[k]),
                                       230);
}

// ---- effect layers

void CScenarioDraw::RefreshEffectPlane(int j)
{
    // No bounds check is made on j here; both callers only pass indices already checked against
    // kLayerCount.
    SScenarioEffectLayer& layer = m_aEffectLayer[j];
    if (!m_aEffect[j] || layer.nBackground == -1) return;
    CPlaneBase* plane = GetLoaderPlane(m_lpBGLoader.get(), layer.nBackground);
    // SetPlane is only called when the loader's pointer for the background differs from the one
    // last handed over. This covers a first call after ClearEffects, or a loader that has replaced
    // the plane.
    if (plane == m_alpEffectPlane[j]) return;
    m_alpEffectPlane[j] = plane;
    m_aEffect[j]->SetPlane(plane);
}

void CScenarioDraw::MoveEffects(CPlaneBase* plane, int first)
{
    // Each call handles a block of eight layers starting at first; indices outside
    // 0..kLayerCount-1 are skipped, so a block that runs past the end is cut short.
    for (int j = first; j < first + 8; ++j) {
        if (j < 0 || j >= kLayerCount) continue;
        // Layer CGs that came in through a transition fade in like the
        // other pictures.
        SLayerCG& cg = m_aLayerCG[j];
        if (IsNumbered(m_lpBGLoader.get(), cg.nNumber) && cg.fade.Get() < 256) cg.fade.IncClamp();

        SScenarioEffectLayer& layer = m_aEffectLayer[j];
        if (!layer.bEnable) continue;
        // OnMove gets the counter value from before this frame's step, the same value that
        // DrawEffects passes to OnDraw before the next move.
        const int v = layer.counter.Get();
        layer.counter.Step(true);
        if (m_aEffect[j]) {
            RefreshEffectPlane(j);
            m_aEffect[j]->OnMove(plane, v);
        }
    }
}

void CScenarioDraw::DrawEffects(CPlaneBase* plane, int first)
{
    for (int j = first; j < first + 8; ++j) {
        if (j < 0 || j >= kLayerCount) continue;
        // The layer CG of an index is drawn before, and so beneath, the effect of the same index.
        if (m_aLayerCG[j].nNumber != -1) DrawLayerCG(plane, j);
        if (m_aEffectLayer[j].bEnable && m_aEffect[j]) {
            RefreshEffectPlane(j);
            m_aEffect[j]->OnDraw(plane, m_aEffectLayer[j].counter.Get());
        }
    }
}

// Every layer loses its effect, its cached plane and its enable flag. The layer's kind, background
// number and counter are left as they are.
void CScenarioDraw::ClearEffects()
{
    for (int j = 0; j < kLayerCount; ++j) {
        m_aEffect[j].Release();
        m_alpEffectPlane[j] = nullptr;
        m_aEffectLayer[j].bEnable = false;
    }
}

// ---- queries

int CScenarioDraw::QueryBG()
{
    // A listener on the BG loader may rewrite the number through OnLoad. The result is the number
    // the listener reports, not necessarily m_nBG.
    if (m_nBG == -1) return -1;
    int n = m_nBG;
    if (m_lpBGLoader) {
        smart_ptr<CLoadCacheListener> listener = m_lpBGLoader->GetListener();
        if (listener) listener->OnLoad(&n);
    }
    return n;
}

bool CScenarioDraw::IsTransitionDone()
{
    // A fade stands still once its picture is gone ("BGCG" without a number
    // during a transition, say): nothing moves it any more, so it holds no
    // transition up; else the end of the text would wait for it forever.
    auto done = [](const CRootCounter& fade, CPlaneLoaderBasePre* loader, int n) {
        return fade.Get() == 0 || fade.Get() == 256 || !IsNumbered(loader, n);
    };
    if (!done(m_BGFade, m_lpBGLoader.get(), m_nBG) || !done(m_FGFade, m_lpBGLoader.get(), m_nFG))
        return false;
    for (int s = 0; s < kStandCharaCount; ++s)
        if (!done(m_aStandCharaFade[s], m_lpSCLoader.get(), m_anStandChara[s])) return false;
    return true;
}

// ---- diagnostics

namespace {

// Whether image n is set but missing: beyond the loader's entries, or an
// entry whose plane exists but did not load.
bool IsMissing(CPlaneLoaderBasePre* loader, int n)
{
    // An unset image is never reported; a numbered entry whose plane is null is not reported
    // either.
    if (n == -1) return false;
    if (!loader || n < 0 || n >= loader->GetSize()) return true;
    CPlaneBase* plane = loader->GetPlane(n);
    return plane && !plane->IsLoaded();
}

} // namespace

// The missing-image notes are drawn as text rows: BG at y 0, name plate at 16, face marks at 32,
// stand charas from 64 in 16-pixel steps. The result is always 0.
int CScenarioDraw::OnDrawDC(HDC hdc)
{
    OnDrawDCBG(hdc);
    OnDrawDCStandChara(hdc);
    CFont font;
    if (IsMissing(m_lpNameLoader.get(), m_nNamePlate)) {
        font.SetTextFormat("NamePlate = %d", m_nNamePlate);
        font.OnDraw(hdc, 0, 16);
    }
    if (m_bFaceMark) {
        for (int k = 0; k < kFaceMarkCount; ++k) {
            if (!IsMissing(m_lpFaceLoader.get(), m_anFaceMark[k])) continue;
            font.SetTextFormat("FaceMark = %d", m_anFaceMark[k]);
            font.OnDraw(hdc, 0, 32);
        }
    }
    return 0;
}

void CScenarioDraw::OnDrawDCBG(HDC hdc)
{
    if (!IsMissing(m_lpBGLoader.get(), m_nBG)) return;
    CFont font;
    font.SetTextFormat("BG = %d", m_nBG);
    font.OnDraw(hdc, 0, 0);
}

void CScenarioDraw::OnDrawDCStandChara(HDC hdc)
{
    CFont font;
    for (int s = 0; s < kStandCharaCount; ++s) {
        // The text reads "stand chara[slot] = number".
        if (!IsMissing(m_lpSCLoader.get(), m_anStandChara[s])) continue;
        font.SetTextFormat("立ちキャラ[%d] = %d", s, m_anStandChara[s]);
        font.OnDraw(hdc, 0, 64 + 16 * s);
    }
}
