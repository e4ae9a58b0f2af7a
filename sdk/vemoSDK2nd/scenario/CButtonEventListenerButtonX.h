#pragma once

#include "sprite/CGUINormalButtonListener.h"
#include "util/mediator.h"

class CScenarioDraw;

// The message window's X button: a click hides the window (only the
// background is drawn until a click or the decide key shows it again).
class CButtonEventListenerButtonX : public CGUINormalButtonListener, public mediator<CScenarioDraw>
{
  public:
    void OnClick() override;
};
