/*
 * Links a frame to its constructing thread's application record until it is destroyed.
 */
#include "app/CAppFrame.h"

#include "app/CAppManager.h"

CAppFrame::CAppFrame()
{
    CAppManager::SetAppFrame(this);
}
CAppFrame::~CAppFrame()
{
    CAppManager::ResetAppFrame(this);
}
