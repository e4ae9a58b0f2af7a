#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

// The walk over a metafile's records that comes before anything draws them:
// the first filter of hostile files, in our own code. It checks what libwmf
// would believe (each record inside the file, the end record, the points,
// text and bitmaps a record counts inside it), refuses what would make libwmf
// draw far more than a page (bitmaps stretched over more than
// kMaxMetafilePixels, text whose longest run times the square of its largest
// font does, the default's kDefaultTextHeight among the fonts, pens wider
// than kMaxMetafilePenWidth, all measured in pixels at the mapping of the
// moment) and decides the page: its size and the mapping the picture starts
// with (platform/display/MetafileMapping.h). What libwmf is then given is a
// normalised copy: the metafile header with the file's size and largest
// record as they are, no placeable header, every record that changes the
// mapping replaced by explicit records of the mapping it leaves (anisotropic
// window origin and extent, viewport extent), and every font of height 0
// given the height libwmf draws text at before a font is chosen
// (kDefaultTextHeight).
//
// The walk is bounded as the drawing is: the copy is measured before it is
// made, and the walk stops as soon as the copy would pass the size the
// painter takes or the time runs out, so a file of small records that each
// grow the copy (a restore of the saved state becomes the mapping told again)
// costs neither the memory nor the time of its whole copy.
namespace platform::pictures {

// libwmf draws text at this height (in the metafile's units at the mapping of
// the moment) before the metafile chooses a font. Its own drawing of a font
// of height 0 never ends (its opaque box around the text has no bounds), so
// the copy gives such a font this height too.
inline constexpr int kDefaultTextHeight = 12;

// What the walk may spend: the copy is refused as soon as it would hold more
// than maxCopyBytes, the walk as soon as the deadline (platform/Clock.h's
// MonotonicMs) has come.
struct MetafileWalkLimits
{
    std::size_t maxCopyBytes;
    long long deadlineMs;
};

struct MetafilePlan
{
    // The page in pixels; both 0 when it reaches from (0, 0) as far as the
    // drawing does (a metafile without the placeable header that sets no
    // window extent), which only drawing can tell.
    int width = 0;
    int height = 0;
    // The normalised copy for libwmf, of exactly its size.
    std::vector<BYTE> records;
};

// The plan for drawing the metafile; false with *why set when it is refused.
bool PlanMetafile(const BYTE* data, std::size_t size, const MetafileWalkLimits& limits, MetafilePlan* plan,
                  std::string* why);

} // namespace platform::pictures
