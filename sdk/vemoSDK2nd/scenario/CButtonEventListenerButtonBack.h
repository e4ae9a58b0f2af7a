#pragma once

#include "sprite/CGUINormalButtonListener.h"
#include "util/mediator.h"

class CScenarioDraw;

// The message window's Back button: a click shows the page before the one
// on view from the back log; its lit image shows while the log is viewed.
class CButtonEventListenerButtonBack : public CGUINormalButtonListener, public mediator<CScenarioDraw>
{
  public:
    void OnClick() override;
    CPlaneBase* GetButtonPlane(bool pressed) override;
};
