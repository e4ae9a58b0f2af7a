#pragma once

// A text object that draws no glyphs. Its page plane is made by a maker
// function when the layout asks for a page of a size (none: the page stays as
// set), or set together with the page's glyph rectangles by SetPage.
#include "draw/CPlaneBase.h"
#include "text/CTextDrawBase.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fakes {

class TextObject : public CTextDrawBase
{
  public:
    using PageMaker = std::function<std::unique_ptr<CPlaneBase>(int width, int height)>;
    explicit TextObject(PageMaker make = nullptr) : m_make(std::move(make)) {}

    CPlaneBase* GetPlane() override { return m_lpPage.get(); }
    void DrawChar(CTextDrawContext&, int, RECT&) override {}
    int CreatePlane(int width, int height) override
    {
        if (m_make) m_lpPage = m_make(width, height);
        return 0;
    }
    // The page plane and the glyph rectangles it holds.
    void SetPage(std::unique_ptr<CPlaneBase> page, std::vector<RECT> glyphs)
    {
        m_lpPage = std::move(page);
        m_aGlyph = std::move(glyphs);
    }

  private:
    PageMaker m_make;
    std::unique_ptr<CPlaneBase> m_lpPage;
};

} // namespace fakes
