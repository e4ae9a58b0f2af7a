#pragma once

// The engine of ScenarioTest with a scripted mouse and keyboard, the fake
// font backend for the kit's page layout, and scenario and configuration
// files written into the test's scratch folder.
#include "ScenarioTestSupport.h"

#include "input/CVirtualKey.h"
#include "platform/files/FileSystem.h"
#include "platform/font/FakeFontBackend.h"
#include "support/ScriptedInput.h"

#include <filesystem>
#include <memory>

namespace scenariotest {

// Scan codes of the keys the tests press.
constexpr int kEnterKey = 28;     // bound to the decide key (virtual key 5)
constexpr int kBackspaceKey = 14; // bound to the cancel key (virtual key 6)
constexpr int kLeftCtrlKey = 0x1D;
constexpr int kRightCtrlKey = 0x9D;
// Mouse button bits.
constexpr int kRightButton = 1;
constexpr int kLeftButton = 2;

class PlayTest : public ScenarioTest
{
  protected:
    void SetUp() override
    {
        ScenarioTest::SetUp();
        m_lpFont = std::make_unique<platform::FakeFontBackend>();
        platform::SetFontBackend(m_lpFont.get());
        mouse = new ScriptedMouse;
        mouse->SetGuard(0);
        engine->SetMouse(smart_ptr<CMouseEx>(mouse));
        keys = new CVirtualKey;
        keys->AddDevice(&keyboard);
        keys->AddKey(5, &keyboard, kEnterKey);
        keys->AddKey(6, &keyboard, kBackspaceKey);
        engine->SetKey(smart_ptr<CVirtualKey>(keys));
    }
    void TearDown() override
    {
        ScenarioTest::TearDown();
        platform::SetFontBackend(nullptr);
    }

    // Writes a file (the test's literals are Shift-JIS) into the scratch
    // folder and gives its kit path.
    static std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = ScratchPath(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return platform::SystemToKitPath(path);
    }

    // One frame as the game runs it, with the mouse buttons held in it: the
    // input snapshots, OnDraw, OnMove, OnInput (its result).
    int Frame(int buttons = 0)
    {
        mouse->SetButtons(buttons);
        mouse->Update();
        keys->Input();
        engine->OnDraw(&screen);
        engine->OnMove(&screen);
        return engine->OnInput();
    }

    ScriptedMouse* mouse = nullptr;
    ScriptedKeyboard keyboard;
    CVirtualKey* keys = nullptr;
    RecordingPlane screen{"screen", 640, 480, &journal};

  private:
    std::unique_ptr<platform::FakeFontBackend> m_lpFont;
};

} // namespace scenariotest
