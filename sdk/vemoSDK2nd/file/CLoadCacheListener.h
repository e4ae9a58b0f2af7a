#pragma once

// Told by a loader before it loads an entry; it may change the index that is
// about to be loaded. The default changes nothing.
class CLoadCacheListener
{
  public:
    virtual void OnLoad(int* index) { (void)index; }
    virtual ~CLoadCacheListener() {}
};
