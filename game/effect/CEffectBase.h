#pragma once

#include "scenario/CScenarioEffect.h"

#include <string>

class CFastPlane;
class CPlaneBase;

// What the game's scenario effects share: they draw on fast planes (the
// screen's back plane), and an effect that cannot draw says so in the error
// log once, not once a frame.
class CEffectBase : public CScenarioEffect
{
  public:
    // name: the class name that begins the effect's log messages.
    explicit CEffectBase(const char* name) : m_lpszName(name) {}

  protected:
    // The plane as a fast plane; null (logged once) for a plane of another
    // kind or no plane.
    CFastPlane* FastTarget(CPlaneBase* plane);
    // Whether a blit succeeded (result 0); otherwise the operation and its
    // result are logged once.
    bool Drawn(int result, const char* operation);
    // Loads an effect picture into the plane; a failure is logged once and
    // leaves the plane empty. Whether it loaded.
    bool LoadPicture(CFastPlane& plane, const char* fileName);
    // Logs (once) that a particle effect was asked for more particles than
    // it keeps.
    void LogParticleBound(int value);
    // Writes "<name><text>" to the error log, the first time only.
    void LogOnce(const std::string& text);

    const char* Name() const { return m_lpszName; }

  private:
    const char* m_lpszName;
    bool m_bLogged = false;
};
