#pragma once

#include "dib/CDIB32.h"
#include "game/effect/CEffectBase.h"
#include "platform/Types.h"

// Effect kind 8, noise: every frame each of the 640 x 480 pixels of the
// noise picture, in order, gets the grey of the next noise value, and the
// picture is drawn onto the plane at (0, 0), cut to the plane. Planes of the
// plain layouts (types 3-8) are written directly through their own pitch and
// pixel format; others get the picture through the DIB exchange from the
// effect's buffer. The value is not used.
class CEffect8 : public CEffectBase
{
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    CEffect8() : CEffectBase("CEffect8") {}
    void OnDraw(CPlaneBase* plane, int value) override;

    // One step of the noise: seed := seed x 9 + 5 (32-bit wrap-around); the
    // value is bits 16-23 of the new seed.
    static BYTE NextNoise(DWORD& seed)
    {
        seed = seed * 9u + 5u;
        return static_cast<BYTE>(seed >> 16);
    }

  private:
    // One frame's noise values, a row at a time in order: put (y, the row's
    // 640 values).
    template <class Put> void Generate(Put put);

    DWORD m_dwSeed = 0; // each effect starts its noise from 0
    CDIB32 m_Buffer;    // made for planes of other layouts; fourth bytes 0
};
