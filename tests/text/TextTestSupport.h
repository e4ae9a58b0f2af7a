#pragma once

// Shared helpers of the text tests: the fake font backend installed for a
// test, and a 32-bit picture with a drawing context whose untouched pixels
// keep a marker value.
#include "platform/display/DrawContext.h"
#include "platform/display/PixelFormat.h"
#include "platform/font/FakeFontBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace texttest {

// Fake glyphs (platform/font/FakeFontBackend.h): a font of height h has a
// cell of h rows, single-byte advances h / 2 and double-byte advances h, and
// ink the advance x cell box less one pixel on every side.
class FakeFontTest : public ::testing::Test
{
  protected:
    void SetUp() override { Install({}); }
    void TearDown() override { platform::SetFontBackend(nullptr); }
    void Install(const platform::FakeFontBackend::Settings& s)
    {
        m_lpBackend = std::make_unique<platform::FakeFontBackend>(s);
        platform::SetFontBackend(m_lpBackend.get());
    }
    std::unique_ptr<platform::FakeFontBackend> m_lpBackend;
};

struct Picture
{
    static constexpr std::uint32_t kMarker = 0x5A3C1E0Fu;

    int width;
    int height;
    std::vector<std::uint8_t> bytes;
    platform::DrawContext dc;

    Picture(int w, int h)
        : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4),
          dc(bytes.data(), w * 4, w, h, platform::kFormatBgrx32)
    {
        for (int i = 0; i < w * h; ++i)
            std::memcpy(&bytes[static_cast<std::size_t>(i) * 4], &kMarker, 4);
    }
    Picture(const Picture&) = delete;

    std::uint32_t At(int x, int y) const
    {
        std::uint32_t v;
        std::memcpy(&v, &bytes[(static_cast<std::size_t>(y) * width + x) * 4], 4);
        return v;
    }
};

// A COLORREF as the pixel text output writes it: bytes blue, green, red, 0.
inline std::uint32_t PixelOf(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

} // namespace texttest
