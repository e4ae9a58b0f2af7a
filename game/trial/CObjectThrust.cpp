/*
 * A push sends the host CourtRecordCommand(0, 0), then plays sound effect 1.
 */
#include "game/trial/CObjectThrust.h"

#include "game/trial/ITrialHost.h"

CObjectThrust::CObjectThrust() : CTrialButton(14, "CObjectThrust") {}

void CObjectThrust::OnPush()
{
    if (scenarioDraw != nullptr) scenarioDraw->CourtRecordCommand(0, 0);
    PlaySE(1);
}
