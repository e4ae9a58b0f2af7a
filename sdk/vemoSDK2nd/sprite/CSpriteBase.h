#pragma once

#include "sprite/SSpriteFrame.h"

#include <vector>

// One motion of a sprite set: an ordered list of frames.
class CSpriteBase
{
  public:
    CSpriteBase();
    virtual ~CSpriteBase();

    // Removes every frame.
    void Clear();
    // Appends a copy of the frame.
    void Add(const SSpriteFrame& frame);
    // Frame i of the motion; null for a number outside 0 ... count - 1.
    SSpriteFrame* GetFrame(int i);
    int GetFrameCount() const;

  private:
    std::vector<SSpriteFrame> m_aFrame;
};
