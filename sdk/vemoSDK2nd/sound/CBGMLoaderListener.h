#pragma once

#include "util/mediator.h"

class CBGMLoader;

// Told by a music loader when it starts an entry (OnPlay) or resumes one
// (OnReplay). The default does nothing.
class CBGMLoaderListener : public mediator<CBGMLoader>
{
  public:
    virtual ~CBGMLoaderListener() {}
    virtual void OnPlay(int index) { (void)index; }
    virtual void OnReplay(int index) { (void)index; }
};
