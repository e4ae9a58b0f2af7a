/*
 * Shows the staff picture. After the guard time, a click, right click or key 5 plays sound 2 and
 * jumps to scene 3 with transition 21.
 */
#include "game/scene/CSceneStaff.h"

#include "draw/CFastPlane.h"

void CSceneStaff::OnInit()
{
    SetFrameRate(30);
    LoadPicture(bgPlane, "data/images/staff/credit.bmp", "CSceneStaff");
    ResetKeys();
}

int CSceneStaff::OnDraw(CPlaneBase* plane)
{
    DrawPicture(plane, bgPlane.get());
    return 0;
}

int CSceneStaff::OnMove(CPlaneBase* plane)
{
    if (IsGuardTime()) return 0;
    if (IsLeftPushed() || IsRightPushed() || IsKeyPushed(5)) {
        PlaySE(2);
        LeaveWithTransition(plane, 21, Leave::Jump, 3);
    }
    return 0;
}
