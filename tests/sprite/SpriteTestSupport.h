#pragma once

// Shared helpers of the sprite tests: a screen of 32-bit pixels for the test's
// thread, a scratch folder that is the kit's current directory, CR LF text
// files, 24-bit bitmaps, and the messages the sprite code logs.
#include "draw/CFastPlane.h"
#include "draw/DrawTestSupport.h"
#include "file/FilePath.h"
#include "platform/files/FileSystem.h"
#include "platform/Types.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace spritetest {

// The log texts, as Shift-JIS bytes (converted with Python's cp932 codec).
inline const std::string kUnknownA7 = "CSpriteChara::Load\x82\xc5"
                                      "a.txt\x82\xcc"
                                      "7\x8ds\x82\xc9\x95s\x96\xbe\x82\xc8\x96\xbd\x97\xdf";
inline const std::string kSpriteMaxFailed = "CSpriteChara::Load\x82\xc5#SpriteMax\x82\xc9\x8e\xb8\x94s";
inline const std::string kPlaneMissing =
    "CSpriteChara::Load #Plane\x82\xc5(missing.bmp)\x82\xcc\x93\xc7\x82\xdd"
    "\x8d\x9e\x82\xdd\x82\xc9\x8e\xb8\x94s";
inline const std::string kRectOver664 =
    "CSpriteChara::Load #Rect\x82\xc5\x8b\xe9\x8c`\x82\xaaPlane\x82\xcc\x83T\x83"
    "C\x83Y\x82\xf0\x83I\x81[\x83o\x81[(664 64 No=0)";

// The messages for a line whose numbers are out of range or missing.
inline std::string OutOfRange(const std::string& file, int line)
{
    return "CSpriteChara::Loadで" + file + "の" + std::to_string(line) + "行の数値が範囲外";
}
inline std::string Missing(const std::string& file, int line)
{
    return "CSpriteChara::Loadで" + file + "の" + std::to_string(line) + "行の数値が足りない";
}

// A screen of display type 7 (32-bit BGRx), so that colours survive exactly,
// and a scratch folder as the kit's current directory.
class SpriteTest : public drawtest::ScreenTest
{
  protected:
    void SetUp() override
    {
        drawtest::ScreenTest::SetUp();
        SetDisplay(7);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        m_root = ScratchPath("tree-" + name);
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        m_strSavedDir = GetCurrentDir();
        SetCurrentDir(platform::SystemToKitPath(m_root.string()) + "\\");
    }
    void TearDown() override
    {
        SetCurrentDir(m_strSavedDir);
        std::filesystem::remove_all(m_root);
        drawtest::ScreenTest::TearDown();
    }

    // A text file of the given lines, each ended by CR LF.
    void WriteLines(const std::string& name, const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        WriteFile(name, text);
    }
    void WriteFile(const std::string& name, const std::string& bytes)
    {
        std::ofstream out(m_root / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // A 24-bit bitmap (rows bottom up, padded to 4 bytes) of the colours.
    void WriteBmp(const std::string& name, int width, int height,
                  const std::function<COLORREF(int, int)>& colour)
    {
        const int pitch = (width * 3 + 3) & ~3;
        const unsigned long bits = static_cast<unsigned long>(pitch) * height;
        std::string f(54 + bits, '\0');
        auto put32 = [&](std::size_t at, unsigned long v) {
            for (int k = 0; k < 4; ++k)
                f[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
        };
        f[0] = 'B';
        f[1] = 'M';
        put32(2, 54 + bits);
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<unsigned long>(width));
        put32(22, static_cast<unsigned long>(height));
        f[26] = 1;
        f[28] = 24;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF c = colour(x, y);
                const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * pitch + x * 3;
                f[at] = static_cast<char>(GetBValue(c));
                f[at + 1] = static_cast<char>(GetGValue(c));
                f[at + 2] = static_cast<char>(GetRValue(c));
            }
        }
        WriteFile(name, f);
    }
    void WriteSolidBmp(const std::string& name, int width, int height, COLORREF c)
    {
        WriteBmp(name, width, height, [c](int, int) { return c; });
    }

    // A destination plane of the screen's format, filled with one colour.
    std::unique_ptr<CFastPlane> MakeTarget(int width, int height, COLORREF fill)
    {
        auto plane = MakePlane(7, width, height);
        plane->SetFillColor(fill);
        plane->Clear();
        return plane;
    }

    std::filesystem::path m_root;
    std::string m_strSavedDir;
};

} // namespace spritetest
