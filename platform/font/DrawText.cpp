/*
 * Draws and measures text on a DrawContext using the Font, colours and background mode the context
 * holds. A context stored as 32-bit pixels with red in the third byte is handed to Font::TextOut
 * directly. Any other format of at least two bytes per pixel goes through a staging step. The
 * reachable area is widened into a 32-bit scratch image, drawn there, and only the pixels the font
 * changed are narrowed back. Channel turns each colour mask into the shift and width that this
 * conversion needs.
 */
#include "platform/font/DrawText.h"

#include "platform/font/Font.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// One colour channel of a pixel format, found from its mask.
struct Channel
{
    DWORD mask = 0;
    int shift = 0;
    int bits = 0;

    // Finds the position and width of the mask's run of set bits. Example: 0xF800 gives shift 11
    // and bits 5. A zero mask leaves both at 0 and makes Widen and Narrow return 0.
    explicit Channel(DWORD m) : mask(m)
    {
        if (m == 0) return;
        shift = std::countr_zero(m);
        bits = std::popcount(m >> shift);
    }
    // The channel as 8 bits, low bits shifted in as zeros.
    BYTE Widen(DWORD pixel) const
    {
        if (mask == 0) return 0;
        const DWORD v = (pixel & mask) >> shift;
        // Example with 5 bits: a channel value of 0x1F becomes 0xF8. A channel wider than 8 bits
        // keeps only its top 8.
        return static_cast<BYTE>(bits >= 8 ? v >> (bits - 8) : v << (8 - bits));
    }
    // 8 bits into the channel, low bits dropped.
    DWORD Narrow(BYTE c) const
    {
        if (mask == 0) return 0;
        // Example with 5 bits: 0xFF becomes 0x1F, then moves to the mask's position (0xF800 for a
        // shift of 11). The final mask keeps a wide channel from spilling over.
        const DWORD v = bits >= 8 ? DWORD{c} << (bits - 8) : DWORD{c} >> (8 - bits);
        return (v << shift) & mask;
    }
};

TextPaint PaintOf(const DrawContext& dc)
{
    TextPaint paint;
    paint.rgbText = dc.GetTextColor();
    paint.nBackMode = dc.GetBkMode();
    paint.rgbBack = dc.GetBkColor();
    return paint;
}

bool IsDirect(const PixelFormat& f)
{
    // In the little-endian word that ReadPixel builds, these masks put blue, green and red in
    // bytes 0, 1 and 2. That is the layout Font::TextOut writes.
    return f.bitCount == 32 && f.redMask == 0xFF0000 && f.greenMask == 0x00FF00 && f.blueMask == 0x0000FF;
}

// Assembles a pixel of 1 to 4 bytes, lowest address into the lowest byte, so the masks compare
// against one word.
DWORD ReadPixel(const BYTE* p, int bytes)
{
    DWORD v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= DWORD{p[i]} << (8 * i);
    return v;
}

void WritePixel(BYTE* p, int bytes, DWORD v)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

} // namespace

bool TextOut(DrawContext* dc, int x, int y, std::string_view sjis)
{
    if (!dc || !dc->Bits() || dc->Width() <= 0 || dc->Height() <= 0) return false;
    const Font* font = dc->GetFont();
    if (!font || !font->IsValid()) return false;
    const PixelFormat& format = dc->Format();
    const TextPaint paint = PaintOf(*dc);

    if (IsDirect(format)) {
        TextTarget target;
        target.lpBits = dc->Bits();
        target.nWidth = dc->Width();
        target.nHeight = dc->Height();
        target.nPitch = dc->Pitch();
        target.rcClip = {0, 0, dc->Width(), dc->Height()};
        font->TextOut(target, x, y, sjis, paint);
        return true;
    }
    const int bytes = BytesPerPixel(format);
    // Fewer than two bytes per pixel (palette formats) cannot be staged this way, so nothing is
    // drawn.
    if (bytes < 2) return false;

    // The part of the context the text can reach, copied out as 32-bit pixels.
    const RECT ink = font->GetInkBox(x, y, sjis);
    // The ink box may lie partly or wholly outside the context. Only its overlap with the context
    // is copied.
    const int left = std::max<int>(ink.left, 0), top = std::max<int>(ink.top, 0);
    const int right = std::min<int>(ink.right, dc->Width()), bottom = std::min<int>(ink.bottom, dc->Height());
    // Text that falls entirely outside the context still counts as a successful draw.
    if (left >= right || top >= bottom) return true;
    const int w = right - left, h = bottom - top;
    const Channel red(format.redMask), green(format.greenMask), blue(format.blueMask);

    std::vector<BYTE> scratch(static_cast<std::size_t>(w) * h * 4);
    auto row = [&](int r) {
        // Points at pixel (left, top + r). The pitch is multiplied in ptrdiff_t, so a negative
        // pitch for bottom-up storage also works.
        return dc->Bits() + static_cast<std::ptrdiff_t>(top + r) * dc->Pitch() + left * bytes;
    };
    for (int r = 0; r < h; ++r) {
        const BYTE* src = row(r);
        BYTE* out = &scratch[static_cast<std::size_t>(r) * w * 4];
        for (int c = 0; c < w; ++c, src += bytes, out += 4) {
            const DWORD v = ReadPixel(src, bytes);
            out[0] = blue.Widen(v);
            out[1] = green.Widen(v);
            out[2] = red.Widen(v);
            out[3] = 0xA5; // never written by text output, so a drawn pixel always differs
        }
    }

    TextTarget target;
    target.lpBits = scratch.data();
    target.nWidth = w;
    target.nHeight = h;
    target.nPitch = w * 4;
    target.rcClip = {0, 0, w, h};
    // Moves the origin so scratch pixel (0, 0) is context pixel (left, top). Example: text at x =
    // -3 is clipped to left = 0 and drawn at -3 in the scratch, where the target's clip cuts it
    // off.
    font->TextOut(target, x - left, y - top, sjis, paint);

    for (int r = 0; r < h; ++r) {
        BYTE* dst = row(r);
        const BYTE* in = &scratch[static_cast<std::size_t>(r) * w * 4];
        for (int c = 0; c < w; ++c, dst += bytes, in += 4) {
            // Pixels the font left alone keep the marker byte and are skipped. Their original low
            // bits, lost when widening, are therefore never written back.
            if (in[3] == 0xA5) continue;
            WritePixel(dst, bytes, blue.Narrow(in[0]) | green.Narrow(in[1]) | red.Narrow(in[2]));
        }
    }
    return true;
}

bool GetTextExtentPoint32(DrawContext* dc, std::string_view sjis, SIZE* size)
{
    SIZE extent = {0, 0};
    // A null context, no font or an invalid font all report false. The output still receives 0 x 0
    // when a pointer is given.
    const Font* font = dc ? dc->GetFont() : nullptr;
    const bool ok = font && font->IsValid();
    if (ok) extent = font->GetTextExtent(sjis);
    if (size) *size = extent;
    return ok;
}

} // namespace platform
