#include "text/CTextDIB32.h"

#include "dib/CDIB32Base.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace {

// The pixels of a DIB: 32-bit words 0xAARRGGBB, rows top down.
struct Pixels
{
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;

    DWORD Get(int x, int y) const
    {
        DWORD v;
        std::memcpy(&v, bits + static_cast<std::ptrdiff_t>(y) * pitch + x * 4, 4);
        return v;
    }
    void Put(int x, int y, DWORD v) const
    {
        std::memcpy(bits + static_cast<std::ptrdiff_t>(y) * pitch + x * 4, &v, 4);
    }
};

Pixels PixelsOf(CDIB32& dib)
{
    Pixels p;
    CDIB32Base* impl = dib.GetDIB32BasePtr();
    if (!impl || !impl->GetBits()) return p;
    impl->GetSize(&p.width, &p.height);
    p.bits = impl->GetBits();
    p.pitch = impl->GetSurfaceInfo()->lPitch;
    return p;
}

// A scratch DIB in DIB-section mode, black: a new DIB section's pixels start
// zeroed. False when it cannot be made.
bool MakeScratch(CDIB32& dib, SIZE size)
{
    CDIB32Base* impl = dib.GetDIB32BasePtr();
    if (!impl) return false;
    impl->UseDIBSection(true);
    return impl->CreateSurface(size.cx, size.cy) == 0 && impl->GetDC() != nullptr;
}

HDC DCOf(CDIB32& dib)
{
    CDIB32Base* impl = dib.GetDIB32BasePtr();
    return impl ? impl->GetDC() : nullptr;
}

void SetAlphaFlag(CDIB32& dib, bool alpha)
{
    if (CDIB32Base* impl = dib.GetDIB32BasePtr()) impl->GetAlphaFlagRef() = alpha;
}

int Scaled(int v, int factor)
{
    return static_cast<int>(std::clamp<long long>(1LL * v * factor, INT_MIN, INT_MAX));
}

// Gives the font back as it was when the rendering started.
class FontKeeper
{
  public:
    explicit FontKeeper(CFont& font) : m_font(font), m_saved(font) {}
    ~FontKeeper() { m_font = m_saved; }
    FontKeeper(const FontKeeper&) = delete;
    FontKeeper& operator=(const FontKeeper&) = delete;

  private:
    CFont& m_font;
    const CFont m_saved;
};

// Vertical writing draws with the "@" form of the face; the shadow offset
// (sx, sy) is taken as (sy, -sx) upright, so that it lands at (sx, sy) after
// the turn.
void MakeVertical(CFont& font)
{
    if (font.GetFaceName().empty() || font.GetFaceName()[0] != '@')
        font.SetFaceName("@" + font.GetFaceName());
}
POINT TurnedOffset(const CFont& font)
{
    const int sx = font.GetShadowOffsetX();
    return {font.GetShadowOffsetY(), sx == INT_MIN ? INT_MAX : -sx};
}

// Averages blocks of factor x factor samples of the scratch (their blue
// bytes: white text on black) into the output, as the colour 0x00RRGGBB with
// that alpha, over the area both cover. Returns the area.
SIZE Average(const Pixels& scratch, int factor, const Pixels& out, DWORD rgb)
{
    const int w = std::min(out.width, scratch.width / factor);
    const int h = std::min(out.height, scratch.height / factor);
    const int samples = factor * factor;
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            int sum = 0;
            for (int a = 0; a < factor; ++a) {
                const BYTE* row = scratch.bits + static_cast<std::ptrdiff_t>(factor * i + a) * scratch.pitch;
                for (int b = 0; b < factor; ++b)
                    sum += row[(factor * j + b) * 4];
            }
            out.Put(j, i, (static_cast<DWORD>(sum / samples) << 24) | rgb);
        }
    }
    return {std::max(w, 0), std::max(h, 0)};
}

// Lays the text over its shadow: with the text's alpha A and the shadow's s,
// the shadow shows with c = s (255 - A) / 255; the pixel becomes the mean of
// both weighted A : c, with alpha A + c.
void Composite(const Pixels& text, const Pixels& shadow, SIZE area)
{
    const int w = std::min<int>(area.cx, shadow.width), h = std::min<int>(area.cy, shadow.height);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            const DWORD s = shadow.Get(j, i);
            if ((s >> 24) == 0) continue; // c = 0
            const DWORD t = text.Get(j, i);
            const DWORD a = t >> 24;
            const DWORD c = (s >> 24) * (255 - a) / 255;
            const DWORD d = a + c;
            if (d == 0 || c == 0) continue;
            DWORD out = d << 24;
            for (int shift = 0; shift < 24; shift += 8)
                out |= ((((t >> shift) & 0xFF) * a + ((s >> shift) & 0xFF) * c) / d) << shift;
            text.Put(j, i, out);
        }
    }
}

// Copies the upright image into the DIB turned 90 degrees clockwise: upright
// row r, column c goes to column (DIB width - 1 - r), row c.
void TurnInto(const Pixels& upright, const Pixels& dib)
{
    const int rows = std::min(upright.height, dib.width), cols = std::min(upright.width, dib.height);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            dib.Put(dib.width - 1 - r, c, upright.Get(c, r));
}

DWORD ToDIBOrder(int colour)
{
    const COLORREF c = static_cast<COLORREF>(colour);
    return (DWORD{GetRValue(c)} << 16) | (DWORD{GetGValue(c)} << 8) | GetBValue(c);
}

SIZE MeasureOf(CFont& font)
{
    int w = 0, h = 0;
    font.GetSize(&w, &h);
    if (w <= 0 || h <= 0) return {1, 1};
    return {w, h};
}

// The font's text drawn factor times larger (at factor x, factor y), bi-level
// white on black, into a scratch DIB, and averaged into the output in the
// font's colour. A font without a text colour draws no text (only its shadow
// shows). The font is left with its text colour white and its shadow colour
// -1 (the caller gives it back). 0, or 2 when the scratch DIB cannot be made.
int AverageEnlarged(CFont& font, int x, int y, int factor, const Pixels& out, SIZE& area)
{
    const int colour = font.GetColor();
    const int size = font.GetFontSize(), lineHeight = font.GetLineHeight();
    font.SetShadowColor(-1);
    font.SetColor(colour == -1 ? -1 : 0xFFFFFF);
    font.SetQuality(4);
    font.SetSize(Scaled(size, factor));
    font.SetLineHeight(Scaled(lineHeight, factor));
    {
        CDIB32 scratch;
        if (!MakeScratch(scratch, MeasureOf(font))) return 2;
        font.OnDraw(DCOf(scratch), Scaled(x, factor), Scaled(y, factor));
        area = Average(PixelsOf(scratch), factor, out, ToDIBOrder(colour));
    }
    font.SetSize(size);
    font.SetLineHeight(lineHeight);
    return 0;
}

// The shadow: a copy of the font in the shadow colour, rendered the same way
// at the given position, laid under the output.
void CompositeShadow(const CFont& font, int shadow, POINT at, int factor, const Pixels& out, SIZE area)
{
    CTextDIB32 layer;
    *layer.GetFont() = font;
    layer.GetFont()->SetColor(shadow);
    layer.GetFont()->SetShadowColor(-1);
    layer.SetPos(at.x, at.y);
    if (factor == 2)
        layer.UpdateTextAA();
    else
        layer.UpdateTextAAFine();
    Composite(out, PixelsOf(layer), area);
}

} // namespace

CTextDIB32::CTextDIB32()
{
    if (CDIB32Base* impl = GetDIB32BasePtr()) impl->UseDIBSection(true);
}

CTextDIB32::~CTextDIB32() = default;

SIZE CTextDIB32::Measure()
{
    return MeasureOf(m_Font);
}

int CTextDIB32::SizeDIB(SIZE size)
{
    CDIB32Base* impl = GetDIB32BasePtr();
    if (!impl) return 1;
    if (impl->IsLoaded() && impl->GetBits()) return 0;
    return impl->Create(size.cx, size.cy) == 0 ? 0 : 1;
}

int CTextDIB32::UpdateText()
{
    return UpdatePlain();
}

int CTextDIB32::UpdateTextAA()
{
    return m_bVertical ? UpdateAntialiasedVertical(2) : UpdateAntialiased(2);
}

int CTextDIB32::UpdateTextAAFine()
{
    return m_bVertical ? UpdateAntialiasedVertical(4) : UpdateAntialiased(4);
}

int CTextDIB32::UpdatePlain()
{
    FontKeeper keep(m_Font);
    if (!m_bVertical) {
        if (SizeDIB(Measure()) != 0) return 1;
        m_Font.OnDraw(DCOf(*this), m_nX, m_nY);
        SetAlphaFlag(*this, false);
        return 0;
    }
    MakeVertical(m_Font);
    const POINT offset = TurnedOffset(m_Font);
    m_Font.SetShadowOffset(offset.x, offset.y);
    const SIZE size = Measure();
    if (SizeDIB({size.cy, size.cx}) != 0) return 1;
    CDIB32 upright;
    if (!MakeScratch(upright, size)) return 2;
    m_Font.OnDraw(DCOf(upright), m_nX, m_nY);
    TurnInto(PixelsOf(upright), PixelsOf(*this));
    SetAlphaFlag(*this, false);
    return 0;
}

int CTextDIB32::UpdateAntialiased(int factor)
{
    FontKeeper keep(m_Font);
    if (SizeDIB(Measure()) != 0) return 1;
    const int shadow = m_Font.GetShadowColor();
    const Pixels out = PixelsOf(*this);
    SIZE area;
    if (AverageEnlarged(m_Font, m_nX, m_nY, factor, out, area) != 0) return 2;
    if (shadow != -1)
        CompositeShadow(m_Font, shadow, {m_Font.GetShadowOffsetX(), m_Font.GetShadowOffsetY()}, factor, out,
                        area);
    SetAlphaFlag(*this, true);
    return 0;
}

int CTextDIB32::UpdateAntialiasedVertical(int factor)
{
    FontKeeper keep(m_Font);
    MakeVertical(m_Font);
    const SIZE size = Measure();
    if (SizeDIB({size.cy, size.cx}) != 0) return 1;
    const int shadow = m_Font.GetShadowColor();
    CDIB32 upright;
    if (!MakeScratch(upright, size)) return 2;
    const Pixels out = PixelsOf(upright);
    SIZE area;
    if (AverageEnlarged(m_Font, m_nX, m_nY, factor, out, area) != 0) return 2;
    if (shadow != -1) CompositeShadow(m_Font, shadow, TurnedOffset(m_Font), factor, out, area);
    TurnInto(out, PixelsOf(*this));
    SetAlphaFlag(*this, true);
    return 0;
}
