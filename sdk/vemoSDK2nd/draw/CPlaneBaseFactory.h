#pragma once

#include "util/smart_ptr.h"

class CPlaneBase;

// Makes planes for CreatePlane in place of the kinds it knows.
class CPlaneBaseFactory
{
  public:
    // A new plane owned by the caller, or null.
    virtual CPlaneBase* CreatePlane() = 0;
    virtual ~CPlaneBaseFactory();
};

// The process-wide holder CreatePlane asks first; empty (and not owning) until
// a program fills it. The kit never does.
smart_ptr<CPlaneBaseFactory>& PlaneBaseFactory();

// A new, empty plane owned by the caller: the installed factory's, or else the
// kind that suits the current thread's screen: a CPlane for a DirectDraw
// screen (draw kind 1), a CDIB32 for a DIB screen (kind 2), a CFastPlane for a
// fast screen (kind 3). Null without a screen.
CPlaneBase* CreatePlane();
