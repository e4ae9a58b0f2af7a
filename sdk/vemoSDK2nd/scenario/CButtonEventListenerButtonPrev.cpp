/*
 * A click toggles the engine's skip mode, which SetSkipMode refuses while skip is disabled; the
 * button shows lit while skip mode is on.
 */
#include "scenario/CButtonEventListenerButtonPrev.h"

#include "scenario/CScenarioDraw.h"

void CButtonEventListenerButtonPrev::OnClick()
{
    if (CScenarioDraw* engine = GetOutClass()) engine->SetSkipMode(!engine->IsSkipMode());
}

CPlaneBase* CButtonEventListenerButtonPrev::GetButtonPlane(bool pressed)
{
    CScenarioDraw* engine = GetOutClass();
    SetLit(engine != nullptr && engine->IsSkipMode());
    return CGUINormalButtonListener::GetButtonPlane(pressed);
}
