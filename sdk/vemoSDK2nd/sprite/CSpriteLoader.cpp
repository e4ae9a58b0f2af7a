#include "sprite/CSpriteLoader.h"

CSpriteLoader::CSpriteLoader() {}

CSpriteLoader::~CSpriteLoader()
{
    InnerReleaseAll();
}

CSpriteBase* CSpriteLoader::GetSprite(int i)
{
    if (Load(i, -1) != 0) return nullptr;
    CSpriteChara* set = GetChara(i);
    return set != nullptr ? set->GetSpriteBase() : nullptr;
}

CSpriteChara* CSpriteLoader::GetChara(int i)
{
    if (i < 0 || i >= m_nSize || m_aSpriteChara.get() == nullptr) return nullptr;
    return &m_aSpriteChara[i];
}

int CSpriteLoader::InnerRelease(int index)
{
    if (CSpriteChara* set = GetChara(index)) set->Clear();
    return 0;
}

int CSpriteLoader::InnerLoad(int index)
{
    CSpriteChara* set = GetChara(index);
    if (set == nullptr) return 1;
    // On a failure the set keeps what the lines before the failing one built:
    // the entry stays marked loaded, so the file is not read again until it is
    // released, and GetSprite gives those motions in the meantime.
    return set->Load(m_lpTable[index].name);
}

void CSpriteLoader::InnerResize()
{
    m_aSpriteChara.Resize(m_nSize);
}

void CSpriteLoader::InnerReleaseAll()
{
    m_aSpriteChara.Free();
}
