#pragma once

#include "dib/CDIB32.h"
#include "game/effect/CEffectBase.h"
#include "platform/Types.h"

// Effect kind 8, noise: every frame each of the 640 x 480 pixels of the
// effect's buffer, in order, gets the grey of the next noise value, and the
// buffer is drawn onto the plane through the DIB exchange (so every layout
// and pitch of plane gets it, cut to the plane). The value is not used.
class CEffect8 : public CEffectBase
{
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    CEffect8();
    void OnDraw(CPlaneBase* plane, int value) override;

    // One step of the noise: seed := seed x 9 + 5 (32-bit wrap-around); the
    // value is bits 16-23 of the new seed.
    static BYTE NextNoise(DWORD& seed)
    {
        seed = seed * 9u + 5u;
        return static_cast<BYTE>(seed >> 16);
    }

  private:
    DWORD m_dwSeed = 0; // each effect starts its noise from 0
    CDIB32 m_Buffer;    // the fourth byte of every pixel stays 0
};
