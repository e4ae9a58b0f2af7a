// Reads arbitrary bytes as a scenario text with tag markup and lays out each
// of its pages, with and without drawing, then skips through the pages and
// seeks into the text. The first bytes choose the settings (wrap width,
// spacing, vertical writing, prohibited characters, a gaiji set, replacement
// strings, a condition listener). Reading must stay inside the text, every
// command position must point into it, the glyph list must match what was
// drawn, and every page must end.
#include "log/CErrorLog.h"
#include "fakes/FakeFonts.h"
#include "platform/font/FakeFontBackend.h"
#include "platform/font/Font.h"
#include "text/CScenarioIfListener.h"
#include "sprite/CSpriteChara.h"
#include "text/CTextDrawBase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class Listener : public CScenarioIfListener
{
  public:
    explicit Listener(unsigned bits) : m_bits(bits) {}
    bool IsTrue(int n) override { return (m_bits >> (static_cast<unsigned>(n) % 8u)) & 1u; }

  private:
    unsigned m_bits;
};

class Recorder : public CTextDrawBase
{
  public:
    CPlaneBase* GetPlane() override { return nullptr; }
    void DrawChar(CTextDrawContext& context, int character, RECT&) override
    {
        Check(context);
        if (character < 0) std::abort(); // gaiji go to DrawGaiji
        ++drawn;
    }
    int CreatePlane(int width, int height) override
    {
        if (width <= 0 || height <= 0) std::abort();
        return 0;
    }
    int DrawGaiji(SSpriteFrame* frame, int, int) override
    {
        if (frame == nullptr) std::abort();
        ++drawn;
        return 0;
    }

    void Check(const CTextDrawContext& c) const
    {
        if (c.m_lpszCurrent < begin || c.m_lpszCurrent > end) std::abort();
    }
    void CheckCommands() const
    {
        for (const char* p : GetCommandList())
            if (p <= begin || p > end) std::abort();
        if (m_aSelect.size() > 2u * kMaxSelectRegions) std::abort();
    }

    const char* begin = nullptr;
    const char* end = nullptr;
    std::size_t drawn = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fakes::UseFakeFontsAndNoLogFile();

    if (size < 4) return 0;
    const std::uint8_t options = data[0], width = data[1], spacing = data[2], flags = data[3];
    std::vector<char> text(data + 4, data + size);
    text.push_back(0);

    Recorder r;
    r.begin = text.data();
    r.end = text.data() + text.size() - 1;
    CTextDrawContext& c = r.GetPageContext();
    c.SetText(text.data());
    c.m_nWidth = 40 + width * 4;
    c.m_nCharSpacing = (spacing & 15) - 4;
    c.m_nLineSpacing = spacing >> 4;
    if (options & 1) c.SetFontSize(8 + (options >> 3));
    r.SetVertical(options & 2);
    if (options & 4) r.SetProhibitString("\x81\x42\x81\x41\x81\x76)");
    if (flags & 1) r.SetIfListener(smart_ptr<CScenarioIfListener>(new Listener(flags >> 1)));
    if (flags & 2) {
        auto* strings = new std::vector<std::string>{"", "A", "\x82\xA0\x82", "<BR>"};
        r.SetReplaceString(smart_ptr<std::vector<std::string>>(strings));
    }
    if (flags & 4) {
        auto* gaiji = new CSpriteChara;
        gaiji->m_aSpriteBase.Resize(3);
        gaiji->m_nSpriteMax = 3;
        SSpriteFrame f;
        f.rcRect = {0, 0, 20, 24};
        gaiji->m_aSpriteBase[0].Add(f); // motion 1 has no frame
        f.rcRect = {5, 5, 1, 1};
        gaiji->m_aSpriteBase[2].Add(f);
        r.SetGaiji(smart_ptr<CSpriteChara>(gaiji));
    }

    // Every page, laid out without and with drawing.
    for (int page = 0; page < 64; ++page) {
        const int measured = r.LayoutPage(false);
        r.CheckCommands();
        r.Check(r.GetContext());
        const std::size_t glyphs = r.GetGlyphList().size();
        r.drawn = 0;
        const int drew = r.LayoutPage(true);
        r.CheckCommands();
        r.Check(r.GetContext());
        if (drew != measured && !(flags & 1)) std::abort();
        if (drew == 0 && !(flags & 1) && r.drawn != r.GetGlyphList().size()) std::abort();
        if (drew == 0 && !(flags & 1) && !r.GetGlyphList().empty() && glyphs != r.GetGlyphList().size())
            std::abort();
        if (drew != 0) break;
        r.SetPageContext(r.GetContext());
    }

    // Skipping through the text, then seeking into it.
    r.GetPageContext().SetText(text.data());
    for (int page = 0; page < 64; ++page) {
        const int result = r.SkipPage();
        r.CheckCommands();
        r.Check(r.GetContext());
        if (result != 0) break;
        r.SetPageContext(r.GetContext());
    }
    const int offset = static_cast<int>((options * 131u + width) % (text.size() + 2));
    if (r.SeekReadOffset(offset) == 0) {
        if (r.GetPageContext().GetReadOffset() < offset) std::abort();
        r.Check(r.GetPageContext());
        r.LayoutPage(true);
        r.Check(r.GetContext());
    }
    return 0;
}
