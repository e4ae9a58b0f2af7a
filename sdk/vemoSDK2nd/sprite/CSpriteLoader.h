#pragma once

#include "file/CLoadCache.h"
#include "sprite/CSpriteChara.h"
#include "util/auto_array.h"

// The load cache of sprite sets: each entry of its definition list names a
// sprite definition file, whose set is read on the first request and cleared
// when the entry is released.
class CSpriteLoader : public CLoadCache
{
  public:
    CSpriteLoader();
    ~CSpriteLoader() override;

    // The motion array of set i, read on the first request (the entry's level
    // and age stay). Null when the request reads the file and the reading
    // fails, for an index outside the table, and when the set has no motions.
    // A set whose reading failed keeps what the lines before the failing one
    // built and is not read again until its entry is released: the requests
    // in between get those motions (null when no "#SpriteMax" was read). The
    // pointer stays valid until the entry is released.
    CSpriteBase* GetSprite(int i);
    // Set i itself, without reading it; null for an index outside the table.
    CSpriteChara* GetChara(int i);

  protected:
    int InnerRelease(int index) override;
    int InnerLoad(int index) override;
    void InnerResize() override;
    void InnerReleaseAll() override;

    auto_array<CSpriteChara> m_aSpriteChara;
};
