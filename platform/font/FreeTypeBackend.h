#pragma once

#include "platform/font/FontBackend.h"

// The default font backend: faces found through fontconfig, glyphs rendered by
// FreeType from their outlines (bi-level: hinted for monochrome; antialiased:
// 256 grey levels). Metrics follow GDI: the cell is the face's ascender plus
// descender, scaled so that a positive height is the cell and a negative one
// the em; advances are the design advances rounded to whole pixels; italic
// shears the outline by 1/4 about the baseline; synthetic bold widens it.
// The cell is taken from the horizontal header rather than the larger Windows
// ascent and descent: for the IPA faces it equals the em, as it does for the
// faces the kit was designed with, so a text of size 16 has a 16-pixel em.
namespace platform {

std::unique_ptr<FontBackend> MakeFreeTypeBackend();

} // namespace platform
