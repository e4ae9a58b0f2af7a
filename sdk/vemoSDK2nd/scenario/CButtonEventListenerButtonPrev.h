#pragma once

#include "sprite/CGUINormalButtonListener.h"
#include "util/mediator.h"

class CScenarioDraw;

// The message window's Prev button: a click switches skip mode (entered only
// while skip is allowed); its lit image shows while skip mode is on.
class CButtonEventListenerButtonPrev : public CGUINormalButtonListener, public mediator<CScenarioDraw>
{
  public:
    void OnClick() override;
    CPlaneBase* GetButtonPlane(bool pressed) override;
};
