/*
 * Keeps the flakes. Start seeds the collection with one flake advanced a number of moves. Each
 * frame OnDraw brings the collection to the value's count, then draws and moves every active
 * flake.
 */
#include "game/effect/CFlakeEffect.h"

#include "game/effect/EffectParticles.h"

void CFlakeEffect::Start(int moves)
{
    m_aFlake.push_back(NewFlake());
    for (int i = 0; i < moves; ++i)
        MoveFlake(m_aFlake.back());
}

void CFlakeEffect::OnDraw(CPlaneBase* plane, int value)
{
    if (ResizeParticles(m_aFlake, m_nCount, value, [this] { return NewFlake(); })) LogParticleBound(value);
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    int w = 0, h = 0;
    m_Picture.GetSize(&w, &h);
    // Without a usable picture the flakes still move, so they keep their places on the way.
    const bool visible = m_Picture.IsLoaded() && w > 0 && h > 0;
    for (SEffectFlake& flake : m_aFlake) {
        if (!flake.active) continue;
        if (visible) {
            const SIZE size{SEffectFlake::DrawnLength(w, flake.size),
                            SEffectFlake::DrawnLength(h, flake.size)};
            Drawn(DrawFlake(*target, flake, size), DrawOperation());
        }
        MoveFlake(flake);
    }
}
