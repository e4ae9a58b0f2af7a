/*
 * Rain: a deque of drops kept at the layer's value, each blended over the plane with a keyed
 * two-ratio blit, then moved down.
 */
#include "game/effect/CEffect3.h"

#include "game/effect/EffectParticles.h"
#include "platform/Rand.h"

CEffect3::CEffect3() : CEffectBase("CEffect3")
{
    LoadPicture(m_Picture, kPicture);
    m_aDrop.push_back(NewDrop());
}

SEffectDrop CEffect3::NewDrop()
{
    SEffectDrop d;
    d.minSpeed = 15;
    d.speedRange = 30;
    d.picture = &m_Picture;
    d.active = true;
    d.speed = platform::Rand() % 30 + 15;
    d.x = platform::Rand() % 640;
    d.y = platform::Rand() % 480;
    return d;
}

void CEffect3::OnDraw(CPlaneBase* plane, int value)
{
    // Resized before the target check, so the count follows the value even when nothing is drawn.
    if (ResizeParticles(m_aDrop, m_nCount, value, [this] { return NewDrop(); })) LogParticleBound(value);
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    // Without the picture no blend is made, but the drops still fall.
    const bool visible = m_Picture.IsLoaded();
    for (SEffectDrop& drop : m_aDrop) {
        if (!drop.active) continue;
        // The fast plane has no blend of separate channel weights; with equal
        // weights in every channel the two-ratio keyed blend is the same sum.
        const int r = drop.Strength();
        if (visible) Drawn(target->KeyBlendBlt2(drop.picture, drop.x, drop.y, r, 255 - r), "KeyBlendBlt2");
        if (drop.y > 500) {
            // Respawn puts y at -100 to -81, above the screen, unlike NewDrop's on-screen spread.
            drop.speed = platform::Rand() % drop.speedRange + drop.minSpeed;
            drop.x = platform::Rand() % 640;
            drop.y = platform::Rand() % 20 - 100;
        }
        drop.y += drop.speed;
    }
}
