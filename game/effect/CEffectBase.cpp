/*
 * Helpers the effects share for checking their target plane, blit results and picture loads. Every
 * failure goes through LogOnce, so one flag per effect keeps the log to its first message.
 */
#include "game/effect/CEffectBase.h"

#include "log/CErrorLog.h"
#include "draw/CFastPlane.h"
#include "game/effect/EffectParticles.h"

CFastPlane* CEffectBase::FastTarget(CPlaneBase* plane)
{
    // Plane kind 3 is the fast plane (its GetPlaneKind is final).
    if (plane && plane->GetPlaneKind() == 3) return static_cast<CFastPlane*>(plane);
    LogOnce("::OnDrawで描画先が高速プレーンではありません");
    return nullptr;
}

bool CEffectBase::Drawn(int result, const char* operation)
{
    if (result == 0) return true;
    LogOnce(std::string("::OnDrawで") + operation + "に失敗:" + std::to_string(result));
    return false;
}

bool CEffectBase::LoadPicture(CFastPlane& plane, const char* fileName)
{
    const int r = plane.Load(fileName, false);
    if (r == 0) return true;
    plane.Release();
    LogOnce(std::string("で、") + fileName + "の読み込みに失敗しました。:" + std::to_string(r));
    return false;
}

void CEffectBase::LogParticleBound(int value)
{
    LogOnce("::OnDrawで粒の数" + std::to_string(value) + "を" + std::to_string(kMaxEffectParticles) +
            "に制限しました");
}

void CEffectBase::LogOnce(const std::string& text)
{
    // Only the first failure of any kind is written; later ones, even of other operations, are
    // dropped.
    if (m_bLogged) return;
    m_bLogged = true;
    Err.Out("%s%s", m_lpszName, text.c_str());
}
