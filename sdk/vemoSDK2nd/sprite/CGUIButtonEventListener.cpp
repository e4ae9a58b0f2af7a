/*
 * Default answers: every point is on the button, and drawing does nothing.
 */
#include "sprite/CGUIButtonEventListener.h"

bool CGUIButtonEventListener::HitTest(int, int)
{
    return true;
}

int CGUIButtonEventListener::OnDraw(CPlaneBase*, int, int, bool, bool)
{
    return 0;
}
