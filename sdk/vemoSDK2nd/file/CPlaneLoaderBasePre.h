#pragma once

#include "file/CLoadCache.h"

class CPlaneBase;

// A load cache of images: each entry of its definition list names an image
// file, and GetPlane(n) gives the plane of entry n, loaded on first use.
// Users hold plane loaders through this base.
class CPlaneLoaderBasePre : public CLoadCache
{
  public:
    // The listener may change the index first; the entry is loaded when it is
    // not (its level stays) and its age starts again. The entry's plane, or
    // null (an index outside the table, or no memory for the plane). A failed
    // load leaves an empty plane, given until the entry is released.
    virtual CPlaneBase* GetPlane(int index) = 0;
    // Planes loaded from now on get this colour key; planes already loaded
    // keep theirs.
    virtual void SetColorKey(int red, int green, int blue) = 0;
};
