#pragma once

// A moving-picture object that a button listener may hold. The kit makes
// none: a listener keeps the holder and otherwise behaves as without it.
class CPlaneTransiter
{
  public:
    virtual ~CPlaneTransiter() {}
};
