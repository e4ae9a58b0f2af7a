#pragma once

#include "util/mediator.h"

class CSELoader;

// Told by the sound-effect loader when it starts an effect. The default does
// nothing.
class CSELoaderListener : public mediator<CSELoader>
{
  public:
    virtual ~CSELoaderListener() {}
    virtual void OnPlay(int index) { (void)index; }
};
