/*
 * A click clears the engine's show flag; without an engine nothing happens.
 */
#include "scenario/CButtonEventListenerButtonX.h"

#include "scenario/CScenarioDraw.h"

void CButtonEventListenerButtonX::OnClick()
{
    if (CScenarioDraw* engine = GetOutClass()) engine->m_bShow = false;
}
