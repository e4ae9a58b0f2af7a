/*
 * Builds the main icon picture at run time from a square RGBA byte array generated into the build
 * folder.
 */
#include "game/app/IconResources.h"

#include <cstddef>

namespace icon {

// Written by demo/gen/icon.py into the build folder.
extern const int kMainIconSize;
extern const unsigned char kMainIconRgba[];

platform::IconPicture MainIcon()
{
    platform::IconPicture picture;
    picture.width = kMainIconSize;
    picture.height = kMainIconSize;
    picture.pixels.resize(static_cast<std::size_t>(kMainIconSize) * kMainIconSize);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const unsigned char* p = kMainIconRgba + i * 4;
        // Packs bytes R, G, B, A as ARGB: bytes 10 20 30 FF become 0xFF102030. The array must hold
        // size × size × 4 bytes.
        picture.pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                            static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    return picture;
}

} // namespace icon
