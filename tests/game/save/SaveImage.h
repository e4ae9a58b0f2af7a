#pragma once

// A writer of save files of our own, independent of CSaveData: the fields in
// the file's order with the documented defaults, written for any version, so
// that tests can make old, odd and broken files and compare what the game
// writes byte for byte.
#include "log/CErrorLog.h"
#include "file/FilePath.h"
#include "file/TempTree.h"
#include "fakes/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ByteWriter
{
  public:
    ByteWriter& Int(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    ByteWriter& Byte(int v)
    {
        m_bytes.push_back(static_cast<char>(v));
        return *this;
    }
    ByteWriter& Str(const std::string& s)
    {
        m_bytes += s;
        m_bytes.push_back('\0');
        return *this;
    }
    ByteWriter& Ints(const std::vector<int>& v)
    {
        Int(static_cast<std::int32_t>(v.size()));
        for (int e : v)
            Int(e);
        return *this;
    }
    ByteWriter& Bytes(const std::vector<int>& v)
    {
        Int(static_cast<std::int32_t>(v.size()));
        for (int e : v)
            Byte(e);
        return *this;
    }
    ByteWriter& Strs(const std::vector<std::string>& v)
    {
        Int(static_cast<std::int32_t>(v.size()));
        for (const std::string& e : v)
            Str(e);
        return *this;
    }
    const std::string& Get() const { return m_bytes; }

  private:
    std::string m_bytes;
};

// Every field of the save file, at the defaults of a first start (arrays
// zero-filled to their lengths, lists empty).
struct SaveImage
{
    int version = 2;
    int timeMode = 2, fpsMode = 2, padType = 0, useBGM = 0;
    int useVoice = 1, useSE = 1;
    int bgmVolume = 9, voiceVolume = 10, seVolume = 10, cddaDrive = 0;
    std::vector<int> cg = std::vector<int>(200, 0);
    int story = 0, scenario = 0, line = 0;
    std::vector<int> context = std::vector<int>(256, 0);
    std::vector<int> flag = std::vector<int>(32, 0);
    std::vector<int> data = std::vector<int>(256, 0);
    int shown[6] = {0, 0, 0, 0, 0, 0};
    std::string sceneName;
    int maskNo = 0, thrustItem = -1;
    std::vector<int> kurae;
    int gauge = 5, standHidden = 0;
    std::vector<std::string> selectItems, destination, speaking;
    std::vector<int> showNo;
    std::vector<std::string> showLabel;
    int highestStory = 1;
    std::vector<int> heardTopics;
    int displayMode = 0;
    int inspectArmed = 0, selectMode = 0, recordState = 0, windowVisible = 0, cursorMode = 0;

    // The file as a game of that version writes it: Version to heardTopics, then
    // DisplayMode from version 1, then the last five from version 2.
    std::string Bytes() const
    {
        ByteWriter w;
        w.Int(version).Int(timeMode).Int(fpsMode).Int(padType).Int(useBGM).Byte(useVoice).Byte(useSE);
        w.Int(bgmVolume).Int(voiceVolume).Int(seVolume).Int(cddaDrive).Bytes(cg);
        w.Int(story).Int(scenario).Int(line).Ints(context).Bytes(flag).Bytes(data);
        for (int s : shown)
            w.Byte(s);
        w.Str(sceneName).Int(maskNo).Int(thrustItem).Ints(kurae).Int(gauge).Byte(standHidden);
        w.Strs(selectItems).Strs(destination).Strs(speaking).Ints(showNo).Strs(showLabel);
        w.Int(highestStory).Ints(heardTopics);
        if (version >= 1) w.Int(displayMode);
        if (version >= 2)
            w.Byte(inspectArmed).Int(selectMode).Int(recordState).Byte(windowVisible).Int(cursorMode);
        return w.Get();
    }
};

// Little-endian int at an offset of a file image.
inline std::int32_t IntAt(const std::string& bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    return static_cast<std::int32_t>(v);
}

// Writes v over the four bytes at an offset.
inline std::string PatchInt(std::string bytes, std::size_t offset, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return bytes;
}

// A scratch folder as the kit's current directory, and the error log caught.
class SaveFolderTest : public ::testing::Test
{
  protected:
    SaveFolderTest()
        : tree(std::string("save-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          log(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
    }
    void SetUp() override
    {
        m_savedDir = GetCurrentDir();
        SetCurrentDir(tree.Kit());
    }
    void TearDown() override { SetCurrentDir(m_savedDir); }

    TempTree tree;
    LogCapture log;

  private:
    std::string m_savedDir;
};
