/*
 * Keeps a motion's frames by value in a vector; GetFrame returns a pointer into it, which a later
 * Add or Clear can invalidate.
 */
#include "sprite/CSpriteBase.h"

CSpriteBase::CSpriteBase()
{
    Clear();
}

CSpriteBase::~CSpriteBase()
{
    Clear();
}

void CSpriteBase::Clear()
{
    m_aFrame.clear();
}

void CSpriteBase::Add(const SSpriteFrame& frame)
{
    m_aFrame.push_back(frame);
}

SSpriteFrame* CSpriteBase::GetFrame(int i)
{
    if (i < 0 || i >= GetFrameCount()) return nullptr;
    return &m_aFrame[static_cast<std::size_t>(i)];
}

int CSpriteBase::GetFrameCount() const
{
    return static_cast<int>(m_aFrame.size());
}
