#pragma once

#include "platform/font/FontBackend.h"

#include <map>

// A font backend for tests: every face draws plain rectangles with advances
// and boxes the test chooses, so layout arithmetic can be checked exactly.
// It goes through the same text layer as FreeType (caches, vertical turns,
// lines, background, colours, clipping).
//
// For a font of height h: the em is |h|. The cell is h for h > 0 and
// |h| * cellPercent / 100 (truncated) for h < 0. ascent = cell * ascentPercent
// / 100 (truncated), descent = cell - ascent.
// Advances: single-byte characters narrowAdvance (0: em / 2), double-byte ones
// wideAdvance (0: em), unless `advances` names the code; bold adds boldExtra.
// Ink: the rectangle of the advance x cell box shrunk by `inset` (left, top,
// right, bottom), boldExtra columns wider when bold; spaces (0x20 and the full-width
// space) have none. Antialiased faces draw the ink with antialiasCoverage,
// bi-level ones with 255. Italic changes nothing.
// Underline: `underlineThickness` rows from the row `ascent` (the first below
// the baseline); strike-out: one row at ascent / 2.
// The settings are copied into each face; install a new backend to change them.
namespace platform {

class FakeFontBackend : public FontBackend
{
  public:
    struct Settings
    {
        int cellPercent = 100;
        int ascentPercent = 80;
        int narrowAdvance = 0;
        int wideAdvance = 0;
        RECT inset = {1, 1, 1, 1};
        int boldExtra = 1;
        int antialiasCoverage = 128;
        int underlineThickness = 1;
        std::map<int, int> advances;
    };

    FakeFontBackend() = default;
    explicit FakeFontBackend(const Settings& settings) : m_settings(settings) {}

    std::unique_ptr<SizedFace> Open(const FaceRequest& request) override;

  private:
    Settings m_settings;
};

} // namespace platform
