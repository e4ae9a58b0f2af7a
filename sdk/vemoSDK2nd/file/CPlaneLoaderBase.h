#pragma once

#include "file/CPlaneLoaderBasePre.h"
#include "util/SOwnedPtr.h"

#include <new>
#include <vector>

// The plane loader for planes of class T (the fast plane): one owned plane
// per entry, made and loaded (with the load flag set) when the entry is
// loaded, deleted when it is released or the table changes.
template <class T> class CPlaneLoaderBase : public CPlaneLoaderBasePre
{
  public:
    CPlaneLoaderBase() = default;
    ~CPlaneLoaderBase() override
    {
        ReleaseByLevel(0x7fffffff);
        m_aPlanes.clear();
    }

    CPlaneBase* GetPlane(int index) override
    {
        if (m_lpListener.get()) m_lpListener->OnLoad(&index);
        Load(index, -1);
        if (index < 0 || index >= m_nSize || static_cast<std::size_t>(index) >= m_aPlanes.size())
            return nullptr;
        m_anAge[index] = 0;
        return m_aPlanes[index].get();
    }

    void SetColorKey(int red, int green, int blue) override
    {
        m_nKeyRed = red;
        m_nKeyGreen = green;
        m_nKeyBlue = blue;
        m_bColorKey = true;
    }

  protected:
    int InnerRelease(int index) override
    {
        if (static_cast<std::size_t>(index) < m_aPlanes.size()) m_aPlanes[index].Free();
        return 0;
    }

    int InnerLoad(int index) override
    {
        if (static_cast<std::size_t>(index) >= m_aPlanes.size()) return 1;
        m_aPlanes[index].Free();
        T* plane = new (std::nothrow) T;
        m_aPlanes[index] = SOwnedPtr<T>(plane, true);
        if (!plane) return 1;
        const int r = plane->Load(m_lpTable[index].name, true);
        if (m_bColorKey) plane->SetColorKeyRGB(m_nKeyRed, m_nKeyGreen, m_nKeyBlue);
        return r;
    }

    void InnerResize() override { m_aPlanes.resize(m_nSize > 0 ? static_cast<std::size_t>(m_nSize) : 0); }

    void InnerReleaseAll() override
    {
        ReleaseByLevel(0x7fffffff);
        m_aPlanes.clear();
    }

    std::vector<SOwnedPtr<T>> m_aPlanes;
    bool m_bColorKey = false;
    int m_nKeyRed = 0;
    int m_nKeyGreen = 0;
    int m_nKeyBlue = 0;
};
