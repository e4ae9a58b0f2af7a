#pragma once

// Stand-ins for the scenario engine's collaborators in fuzz targets: planes
// without pixels whose blits check that no position reaches the int limits,
// a plane loader of such planes and a text object that draws nothing.
#include "draw/CPlaneBase.h"
#include "file/CPlaneLoaderBasePre.h"
#include "text/CTextDrawBase.h"

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fuzzfakes {

inline void CheckPosition(int x, int y)
{
    if (x < -(1 << 25) || x > (1 << 25) || y < -(1 << 25) || y > (1 << 25)) std::abort();
}

class Plane : public CPlaneBase
{
  public:
    Plane(int w, int h, bool loaded = true) : m_w(w), m_h(h), m_loaded(loaded) {}
    int ColorKeyBlt(CPlaneBase*, int x, int y, const RECT*, const SIZE*, const RECT*) override
    {
        return Note(x, y);
    }
    int CopyBlt(CPlaneBase*, int x, int y, const RECT*, const SIZE*, const RECT*) override
    {
        return Note(x, y);
    }
    int ColorKeyBlendBltRGB(CPlaneBase*, int x, int y, DWORD, DWORD, const RECT*, const SIZE*,
                            const RECT*) override
    {
        return Note(x, y);
    }
    int BlendBltRGB(CPlaneBase*, int x, int y, DWORD, DWORD, const RECT*, const SIZE*, const RECT*) override
    {
        return Note(x, y);
    }
    int RatioBlt(CPlaneBase*, int x, int y, int) override { return Note(x, y); }
    int MosaicBlt(int, const RECT*) override { return 0; }
    int FlushBlt(const RECT* rc) override { return rc ? Note(rc->left, rc->top) : 0; }
    void GetSize(int* w, int* h) override
    {
        *w = m_w;
        *h = m_h;
    }
    bool IsLoaded() override { return m_loaded; }
    int Clear(const RECT*) override { return 0; }
    int TransparentBlt(CPlaneBase*, int x, int y, const RECT*, const SIZE*, const RECT*) override
    {
        return Note(x, y);
    }
    int TransparentBlendBlt(CPlaneBase*, int x, int y, int, const RECT*, const SIZE*, const RECT*) override
    {
        return Note(x, y);
    }
    int Load(std::string, bool) override { return 0; }
    int LoadByDepth(std::string, std::string, bool) override { return 0; }
    int Release() override { return 0; }
    int SetColorKeyRGB(int, int, int) override { return 0; }
    int SetColorKeyPos(int, int) override { return 0; }

  private:
    int Note(int x, int y)
    {
        CheckPosition(x, y);
        return 0;
    }
    int m_w, m_h;
    bool m_loaded;
};

// A loader of `count` pictures made by `make` from their number; a definition
// list named to it is not read.
class Loader : public CPlaneLoaderBasePre
{
  public:
    using Maker = std::function<std::unique_ptr<Plane>(int)>;
    Loader(int count, Maker make) : m_make(std::move(make)) { SetSize(count); }
    ~Loader() override { m_planes.clear(); }
    CPlaneBase* GetPlane(int i) override
    {
        if (i < 0 || i >= m_nSize) return nullptr;
        Load(i, -1);
        m_anAge[i] = 0;
        return m_planes[static_cast<std::size_t>(i)].get();
    }
    void SetColorKey(int, int, int) override {}
    int LoadListFile(const std::string&) override { return 0; }

  protected:
    int InnerLoad(int i) override
    {
        m_planes[static_cast<std::size_t>(i)] = m_make(i);
        return 0;
    }
    int InnerRelease(int i) override
    {
        m_planes[static_cast<std::size_t>(i)].reset();
        return 0;
    }
    void InnerResize() override { m_planes.resize(static_cast<std::size_t>(m_nSize)); }
    void InnerReleaseAll() override { m_planes.clear(); }

  private:
    Maker m_make;
    std::vector<std::unique_ptr<Plane>> m_planes;
};

class Text : public CTextDrawBase
{
  public:
    CPlaneBase* GetPlane() override { return m_page.get(); }
    void DrawChar(CTextDrawContext&, int, RECT&) override {}
    int CreatePlane(int w, int h) override
    {
        m_page = std::make_unique<Plane>(w, h);
        return 0;
    }

  private:
    std::unique_ptr<Plane> m_page;
};

} // namespace fuzzfakes
