#pragma once

// A plane's picture written as a PNG file, for tests that leave what they drew
// in the build folder to be looked at.
#include "draw/CFastPlane.h"
#include "platform/font/PngWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Every pixel of the plane (its colour, whatever its layout) into an 8-bit RGB
// PNG at path; the folders on the way are made. False when it was not written.
inline bool WritePlanePng(CFastPlane& plane, const std::string& path)
{
    int width = 0, height = 0;
    plane.GetSize(&width, &height);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = plane.GetPixelColor(x, y);
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return png::Write(path, width, height, rgb);
}
