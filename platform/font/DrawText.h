#pragma once

#include "platform/display/DrawContext.h"
#include "platform/Types.h"

#include <string_view>

// Text on a drawing context, with the context's text state (DrawContext:
// selected font, text colour, background mode and colour), as TextOutA and
// GetTextExtentPoint32A did on a device context.
namespace platform {

// Writes the text with the cell's top-left corner at (x, y), clipped to the
// context (Font::TextOut). 32-bit contexts whose red is the third byte are
// written directly. Contexts of 16, 24 bits and the other 32-bit order are
// written through a 32-bit copy of the area the text can reach: their pixels
// are widened into it (shifting in zeros), the text is drawn there, and every
// pixel the text changed is narrowed back (dropping low bits); the others
// stay exactly as they were. So a bi-level font leaves each pixel either the
// text colour in the context's format or untouched.
// False (nothing drawn) without a context, a valid selected font or pixels, or
// for a context of another depth (8-bit palettes).
bool TextOut(DrawContext* dc, int x, int y, std::string_view sjis);

// The extent of the text in the selected font (Font::GetTextExtent). False,
// and 0 x 0, without a context or a valid selected font.
bool GetTextExtentPoint32(DrawContext* dc, std::string_view sjis, SIZE* size);

} // namespace platform
