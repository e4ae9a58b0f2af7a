#pragma once

#include "draw/CFastPlane.h"
#include "game/effect/CEffectBase.h"
#include "game/effect/SEffectFlake.h"

#include <deque>

// What the snow and the rising lights share: one picture, drawn for every
// flake at the flake's size, and a collection of flakes whose number follows
// the layer's value. Each frame, in collection order, a flake is drawn and
// then moved.
class CFlakeEffect : public CEffectBase
{
  public:
    // Resizes the collection to the value (ResizeParticles), then draws and
    // moves each active flake.
    void OnDraw(CPlaneBase* plane, int value) override;

    // For tests: the flakes and the value last given.
    const std::deque<SEffectFlake>& GetFlakes() const { return m_aFlake; }
    int GetCount() const { return m_nCount; }

  protected:
    explicit CFlakeEffect(const char* name) : CEffectBase(name) {}
    // One new flake and the given number of move steps on it, so that the
    // effect starts with its flake somewhere on its way. Called by the
    // derived constructor once the picture is loaded.
    void Start(int moves);
    // A new flake (also a flake that left the screen starting again).
    virtual SEffectFlake NewFlake() = 0;
    // Draws the flake's picture stretched to size; the blit's result.
    virtual int DrawFlake(CFastPlane& target, const SEffectFlake& flake, const SIZE& size) = 0;
    // The flake's name of the blit, for the log.
    virtual const char* DrawOperation() const = 0;
    // One frame's move of a flake.
    virtual void MoveFlake(SEffectFlake& flake) = 0;

    CFastPlane m_Picture;

  private:
    int m_nCount = 1;
    std::deque<SEffectFlake> m_aFlake;
};
