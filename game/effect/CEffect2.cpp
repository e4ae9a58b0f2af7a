/*
 * Snow hooks for the flake effect: random new flakes, colour-keyed drawing shrunk to their size,
 * and a falling, swaying move.
 */
#include "game/effect/CEffect2.h"

#include "platform/Rand.h"

CEffect2::CEffect2() : CFlakeEffect("CEffect2")
{
    LoadPicture(m_Picture, kPicture);
    Start(150);
}

SEffectFlake CEffect2::NewFlake()
{
    SEffectFlake f;
    f.active = true;
    f.picture = &m_Picture;
    f.baseX = platform::Rand() % 640;
    f.y = platform::Rand() % 10 - 20;
    f.speed = platform::Rand() % 4 + 4;
    f.phase = platform::Rand() % 512;
    f.swayShift = 14;
    f.size = SEffectFlake::SizeFromSpeed(f.speed);
    f.Sway();
    return f;
}

int CEffect2::DrawFlake(CFastPlane& target, const SEffectFlake& flake, const SIZE& size)
{
    return target.ColorKeyBlt(flake.picture, flake.x, flake.y, nullptr, &size);
}

void CEffect2::MoveFlake(SEffectFlake& flake)
{
    // A recycled flake falls by its new speed in this same step.
    if (flake.y > 500) flake = NewFlake();
    flake.y += flake.speed;
    flake.Sway();
    // Masked to 511, so phase 504 + 16 = 520 wraps to 8.
    flake.phase = (flake.phase + 16) & 511;
}
