#pragma once

// Reads a definition list the way every loader of the kit does (CLoadCache:
// CFile with its archive lookup and unscrambling, comments and empty lines
// skipped) and hands back its entries, without loading any of them.
#include "file/CLoadCache.h"

#include <string>
#include <utility>
#include <vector>

class ListReader : public CLoadCache
{
  public:
    // Entry n: the file name and the level.
    std::vector<std::pair<std::string, int>> Entries() const
    {
        std::vector<std::pair<std::string, int>> entries;
        for (int i = 0; i < m_nSize; ++i)
            entries.emplace_back(m_lpTable[i].name, m_anLevel[i]);
        return entries;
    }

  protected:
    int InnerRelease(int) override { return 0; }
    int InnerLoad(int) override { return 0; }
    void InnerResize() override {}
    void InnerReleaseAll() override {}
};
