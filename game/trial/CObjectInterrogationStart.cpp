/*
 * Passes the banner's fixed-text pictures, name and flag to CTrialBanner.
 */
#include "game/trial/CObjectInterrogationStart.h"

CObjectInterrogationStart::CObjectInterrogationStart()
    : CTrialBanner({19, 20, 15, "CObjectInterrogationStart", true})
{
}
