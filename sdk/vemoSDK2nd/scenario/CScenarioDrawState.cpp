// The scenario engine's saved display state and the ageing of its resources.
#include "scenario/CScenarioDraw.h"

#include "log/CErrorLog.h"
#include "file/CPlaneLoaderBasePre.h"
#include "scenario/CScenarioDrawTransListener.h"
#include "scenario/CScenarioEffect.h"
#include "scenario/CScenarioEffectFactory.h"
#include "scenario/SScenarioDrawState.h"
#include "sound/CBGMLoader.h"
#include "sound/CSELoader.h"

#include <climits>

namespace {

void SaveFade(const CRootCounter& fade, SScenarioDrawState::SFade& out)
{
    // The five values written here are the ones LoadFade reads back, so a counter saved and
    // restored keeps its range, position and direction.
    out.nCurrent = fade.Get();
    out.nStart = fade.GetStart();
    out.nEnd = fade.GetEnd();
    out.nStep = fade.GetStep();
    out.nBack = fade.IsGoingBack() ? 1 : 0;
}

void LoadFade(const SScenarioDrawState::SFade& in, CRootCounter& fade)
{
    // The range and step are set first, then the current value, then the direction.
    fade.Set(in.nStart, in.nEnd, in.nStep);
    fade.Set(in.nCurrent);
    fade.SetGoingBack(in.nBack == 1);
}

// An image number of a saved game: one that cannot name an image is logged
// and read as none.
int LoadImageNumber(int n, const char* field)
{
    // Any number from -1 upwards is kept as it is, including numbers past a loader's size, which
    // the draw code's IsNumbered later skips. For example, -5 is logged with the field's name and
    // read as -1 (none).
    if (n >= -1) return n;
    Err.Out("CScenarioDraw::SetState %sの画像番号%dは使えません", field, n);
    return -1;
}

} // namespace

void CScenarioDraw::GetState(SScenarioDrawState* out)
{
    if (!out) return;
    out->nAutoPlayReload = m_nAutoPlayReload;
    out->nAutoPlayCount = m_nAutoPlayCount;
    for (int s = 0; s < kStandCharaCount; ++s) {
        SScenarioDrawState::SStandChara& chara = out->aStandChara[s];
        chara.nImage = m_anStandChara[s];
        SaveFade(m_aStandCharaFade[s], chara.fade);
        chara.nTransition = m_anStandCharaTrans[s];
    }
    // Only face mark 0 is saved; the other face marks are not part of the state.
    out->nFaceMark = m_anFaceMark[0];
    out->nNamePlate = m_nNamePlate;
    out->nBG = m_nBG;
    SaveFade(m_BGFade, out->bgFade);
    out->nBGTransition = m_nBGTrans;
    out->nBGM = m_nBGM;
    out->nBGMLoop = m_bBGMLoop ? 1 : 0;
    for (int k = 0; k < kGameOptionCount; ++k)
        out->anGameOption[k] = m_anGameOption[k];
    // Every effect layer is written, enabled or not, so a restore sees the disabled ones as well.
    for (int j = 0; j < kLayerCount; ++j) {
        const SScenarioEffectLayer& layer = m_aEffectLayer[j];
        SScenarioDrawState::SEffectLayer& saved = out->aEffect[j];
        saved.nEnable = layer.bEnable ? 1 : 0;
        saved.nKind = layer.nKind;
        saved.nBackground = layer.nBackground;
        saved.nStart = layer.counter.GetStart();
        saved.nEnd = layer.counter.GetEnd();
        saved.nStep = layer.counter.GetStep();
        saved.nCurrent = layer.counter.Get();
    }
}

void CScenarioDraw::GetState(int (&context)[SScenarioDrawState::kContextWords])
{
    // The state is zero-filled first, so any field GetState leaves unset goes into the context as
    // 0.
    SScenarioDrawState state{};
    GetState(&state);
    state.ToContext(context);
}

void CScenarioDraw::SetState(const int (&context)[SScenarioDrawState::kContextWords])
{
    SScenarioDrawState state{};
    state.FromContext(context);
    SetState(&state);
}

int CScenarioDraw::GetGameOption(int k) const
{
    // An index outside 0..kGameOptionCount-1 reads as 0 instead of failing.
    return k >= 0 && k < kGameOptionCount ? m_anGameOption[k] : 0;
}

void CScenarioDraw::SetState(const SScenarioDrawState* in)
{
    if (!in) return;
    m_nAutoPlayReload = in->nAutoPlayReload;
    m_nAutoPlayCount = in->nAutoPlayCount;
    for (int s = 0; s < kStandCharaCount; ++s) {
        const SScenarioDrawState::SStandChara& chara = in->aStandChara[s];
        m_anStandChara[s] = LoadImageNumber(chara.nImage, "立ちキャラ");
        LoadFade(chara.fade, m_aStandCharaFade[s]);
        m_anStandCharaTrans[s] = chara.nTransition;
    }
    m_anFaceMark[0] = LoadImageNumber(in->nFaceMark, "FaceMark");
    m_nNamePlate = LoadImageNumber(in->nNamePlate, "NamePlate");
    m_nBG = LoadImageNumber(in->nBG, "BG");
    LoadFade(in->bgFade, m_BGFade);
    m_nBGTrans = in->nBGTransition;

    // Restoring the state also starts the saved BGM, so calling SetState has an audible effect.
    PlayBGM(in->nBGM, in->nBGMLoop != 0);

    for (int k = 0; k < kGameOptionCount; ++k)
        m_anGameOption[k] = in->anGameOption[k];

    for (int j = 0; j < kLayerCount; ++j) {
        const SScenarioDrawState::SEffectLayer& saved = in->aEffect[j];
        SScenarioEffectLayer& layer = m_aEffectLayer[j];
        layer.bEnable = saved.nEnable != 0;
        // A disabled layer keeps its previous kind, effect, background and counter; only its
        // enable flag changes.
        if (!layer.bEnable) continue;
        layer.nKind = saved.nKind;
        // Add is given a fresh effect from the factory for the saved kind. It is given null when
        // there is no factory or the factory does not know the kind, and the layer then stays
        // enabled but runs no effect.
        m_aEffect[j].Add(m_lpEffectFactory ? m_lpEffectFactory->CreateEffect(saved.nKind) : nullptr);
        m_alpEffectPlane[j] = nullptr;
        layer.nBackground = LoadImageNumber(saved.nBackground, "EFFECT");
        if (layer.nBackground != -1 && m_aEffect[j]) {
            CPlaneBase* plane = GetLoaderPlane(m_lpBGLoader.get(), layer.nBackground);
            m_alpEffectPlane[j] = plane;
            m_aEffect[j]->SetPlane(plane);
        }
        // The counter is given its range, reset, and then put at the saved position.
        layer.counter.Set(saved.nStart, saved.nEnd, saved.nStep);
        layer.counter.Reset();
        layer.counter.SetCurrent(saved.nCurrent);
    }

    // The listener is told of the restored BG and each stand chara, with pointers to the members,
    // so it can adjust them before the first draw. A fade running back counts as a chara going
    // out, any other as one coming in. The slot is passed as a copy, so a change to it does not
    // reach the engine.
    if (m_lpTransListener) {
        m_lpTransListener->OnBGChange(&m_nBGTrans, &m_BGFade, &m_nBG);
        for (int s = 0; s < kStandCharaCount; ++s) {
            int slot = s;
            if (m_aStandCharaFade[s].IsGoingBack())
                m_lpTransListener->OnStandCharaOut(&m_anStandCharaTrans[s], &m_aStandCharaFade[s],
                                                   &m_anStandChara[s], &slot);
            else
                m_lpTransListener->OnStandCharaIn(&m_anStandCharaTrans[s], &m_aStandCharaFade[s],
                                                  &m_anStandChara[s], &slot);
        }
    }
}

void CScenarioDraw::AgeResources()
{
    if (m_nAgeCount == INT_MAX) m_nAgeCount = 0; // wraps on a multiple of 64
    ++m_nAgeCount;
    // Only every eighth call does any work. (m_nAgeCount / 8) % 8 picks the cache in turn, so
    // count 8 ages the SC loader, 16 the face loader, … and 64 the BG loader. Each cache is
    // therefore aged once every 64 calls.
    if (m_nAgeCount % 8 != 0) return;
    CLoadCache* caches[8] = {m_lpBGLoader.get(),   m_lpSCLoader.get(),     m_lpFaceLoader.get(),
                             m_lpNameLoader.get(), m_lpButtonLoader.get(), m_lpSELoader.get(),
                             m_lpBGMLoader.get(),  m_lpVoiceLoader.get()};
    CLoadCache* cache = caches[(m_nAgeCount / 8) % 8];
    // An absent loader only skips its own turn; the rotation goes on.
    if (!cache) return;
    cache->IncAge();
    cache->ReleaseByAge(5);
}

void CScenarioDraw::ReleaseResources()
{
    // The image loaders are released by level with INT_MAX as the level. The sound loaders below
    // are instead aged once and freed by age, BGM with a limit of 1 and the others with 5.
    for (CPlaneLoaderBasePre* loader : {m_lpBGLoader.get(), m_lpSCLoader.get(), m_lpFaceLoader.get(),
                                        m_lpNameLoader.get(), m_lpButtonLoader.get()})
        if (loader) loader->ReleaseByLevel(INT_MAX);
    if (m_lpSELoader) {
        m_lpSELoader->IncAge();
        m_lpSELoader->ReleaseByAge(5);
    }
    if (m_lpBGMLoader) {
        m_lpBGMLoader->IncAge();
        m_lpBGMLoader->ReleaseByAge(1);
    }
    if (m_lpVoiceLoader) {
        m_lpVoiceLoader->IncAge();
        m_lpVoiceLoader->ReleaseByAge(5);
    }
}
