/*
 * Rising lights: the constructor brightens the picture by adding a copy onto it, NewFlake places a
 * light below the screen, and MoveFlake lifts it each frame until it starts again.
 */
#include "game/effect/CEffect5.h"

#include "platform/Rand.h"

CEffect5::CEffect5() : CFlakeEffect("CEffect5")
{
    if (LoadPicture(m_Picture, kPicture)) {
        CFastPlane copy;
        if (LoadPicture(copy, kPicture)) Drawn(m_Picture.AddKeyBlt(&copy, 0, 0), "AddKeyBlt");
    }
    Start(150);
}

SEffectFlake CEffect5::NewFlake()
{
    SEffectFlake f;
    f.active = true;
    f.picture = &m_Picture;
    f.baseX = platform::Rand() % 640;
    f.y = 500 - platform::Rand() % 10;
    f.speed = platform::Rand() % 4 + 2;
    f.phase = platform::Rand() % 512;
    f.swayShift = 14;
    f.size = SEffectFlake::SizeFromSpeed(f.speed);
    f.Sway();
    return f;
}

int CEffect5::DrawFlake(CFastPlane& target, const SEffectFlake& flake, const SIZE& size)
{
    return target.ColorKeyBlendBlt(flake.picture, flake.x, flake.y, 255, nullptr, &size);
}

void CEffect5::MoveFlake(SEffectFlake& flake)
{
    // The restart comes before the rise, so a restarted light already moves and sways on the same
    // frame.
    if (flake.y < -20) flake = NewFlake();
    flake.y -= flake.speed;
    flake.Sway();
    flake.phase = (flake.phase + 16) & 511;
}
