#include "game/effect/CEffect8.h"

#include "dib/CDIB32Base.h"
#include "draw/CFastPlane.h"

#include <cstring>

CEffect8::CEffect8() : CEffectBase("CEffect8")
{
    m_Buffer.Create(kWidth, kHeight);
}

void CEffect8::OnDraw(CPlaneBase* plane, int)
{
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    CDIB32Base* base = m_Buffer.GetDIB32BasePtr();
    if (!base || !base->GetBits()) {
        LogOnce("::OnDrawでバッファがありません");
        return;
    }
    const SSurfaceInfo* info = base->GetSurfaceInfo();
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = info->lpBits + static_cast<long long>(y) * info->lPitch;
        for (int x = 0; x < kWidth; ++x) {
            const DWORD v = NextNoise(m_dwSeed);
            const DWORD pixel = v | v << 8 | v << 16;
            std::memcpy(row + x * 4, &pixel, 4);
        }
    }
    Drawn(target->BltFromDIB32(&m_Buffer, 0, 0), "BltFromDIB32");
}
