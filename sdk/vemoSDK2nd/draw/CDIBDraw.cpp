/*
 * Registers this object as the thread's second-kind screen for its lifetime.
 */
#include "draw/CDIBDraw.h"

#include "app/CAppManager.h"

CDIBDraw::CDIBDraw()
{
    CAppManager::SetDraw2(this);
}

CDIBDraw::~CDIBDraw()
{
    CAppManager::ResetDraw2(this);
}
