#pragma once

// A plane loader whose entry i is the plane a maker function returns for i,
// made when the entry loads and deleted when it is released (so a pointer kept
// past a release is a use after free). Getting a plane tells the loader's
// listener, loads the entry and makes it young again; a definition list named
// to it is not read.
#include "draw/CPlaneBase.h"
#include "file/CPlaneLoaderBasePre.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fakes {

class PlaneLoader : public CPlaneLoaderBasePre
{
  public:
    using Maker = std::function<std::unique_ptr<CPlaneBase>(int index)>;
    PlaneLoader(int count, Maker make) : m_make(std::move(make)) { SetSize(count); }
    ~PlaneLoader() override { m_aPlane.clear(); }

    CPlaneBase* GetPlane(int index) override
    {
        if (m_lpListener.get()) m_lpListener->OnLoad(&index);
        if (index < 0 || index >= m_nSize) return nullptr;
        Load(index, -1);
        m_anAge[index] = 0;
        return m_aPlane[static_cast<std::size_t>(index)].get();
    }
    void SetColorKey(int, int, int) override {}
    int LoadListFile(const std::string&) override { return 0; }

    int Age(int i) const { return m_anAge[i]; }
    bool IsEntryLoaded(int i) const { return m_abLoaded[i]; }

  protected:
    int InnerLoad(int index) override
    {
        m_aPlane[static_cast<std::size_t>(index)] = m_make(index);
        return 0;
    }
    int InnerRelease(int index) override
    {
        m_aPlane[static_cast<std::size_t>(index)].reset();
        return 0;
    }
    void InnerResize() override { m_aPlane.resize(static_cast<std::size_t>(m_nSize)); }
    void InnerReleaseAll() override { m_aPlane.clear(); }

  private:
    Maker m_make;
    std::vector<std::unique_ptr<CPlaneBase>> m_aPlane;
};

} // namespace fakes
