#pragma once

// A load cache's definition table (as sound and plane loaders take it) built
// from file names, with the levels given or 0; the names live as long as the
// table.
#include "file/SLOAD_CACHE.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fakes {

struct LoadTable
{
    explicit LoadTable(std::vector<std::string> names, std::vector<int> levels = {})
        : m_names(std::move(names))
    {
        for (std::size_t i = 0; i < m_names.size(); ++i)
            m_table.push_back({m_names[i].c_str(), i < levels.size() ? levels[i] : 0});
        m_table.push_back({nullptr, 0});
    }
    // n names "<prefix><i>.wav": files that do not exist, for which the sound
    // loaders make sound objects that play nothing.
    static std::vector<std::string> Numbered(const std::string& prefix, int n)
    {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back(prefix + std::to_string(i) + ".wav");
        return names;
    }
    SLOAD_CACHE* get() { return m_table.data(); }

    std::vector<std::string> m_names;
    std::vector<SLOAD_CACHE> m_table;
};

} // namespace fakes
