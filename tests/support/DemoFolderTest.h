#pragma once

// Tests that read the demo data folder the build makes (build/<preset>/
// demo-out) with the kit's readers: the game's 640 x 480 16-bit screen, the
// kit's current folder at the demo data, and sound output in manual mode so
// that sounds load without a device.
#include "draw/DrawTestSupport.h"
#include "file/FilePath.h"
#include "platform/audio/SoundDevice.h"
#include "platform/files/FileSystem.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline std::string DemoOut()
{
    return BuildPath("demo-out");
}

class DemoFolderTest : public drawtest::ScreenTest
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::is_directory(DemoOut() + "/data")) << DemoOut() << " was not made";
        ScreenTest::SetUp();
        SetDisplay(3, 640, 480);
        m_strSavedDir = GetCurrentDir();
        SetCurrentDir(platform::SystemToKitPath(DemoOut()));
        m_savedMode = platform::GetOutputMode();
        platform::SetOutputMode(platform::OutputMode::Manual);
    }
    void TearDown() override
    {
        platform::SetOutputMode(m_savedMode);
        SetCurrentDir(m_strSavedDir);
        ScreenTest::TearDown();
    }

    std::string m_strSavedDir;
    platform::OutputMode m_savedMode = platform::OutputMode::Device;
};
