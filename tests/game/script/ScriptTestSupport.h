#pragma once

// Fakes and helpers for the scene-script tests: a host that writes down what
// the scenes ask of the game, and scripts written as the data has them.
#include "file/CFile.h"
#include "file/FilePath.h"
#include "game/script/IScriptSceneHost.h"
#include "platform/files/FileSystem.h"
#include "support/TestPaths.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace scripttest {

// Joins the lines with CR LF, as the scripts of the data are written (the
// literals are Shift-JIS already: the sources are compiled to CP932).
inline std::string CrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A folder of the test's own that the kit's current directory points to
// while the object lives; Write puts a file into it.
class DataFolder
{
  public:
    explicit DataFolder(const std::string& name) : m_root(ScratchPath("scripts-" + name))
    {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        m_saved = GetCurrentDir();
        SetCurrentDir(platform::SystemToKitPath(m_root.string()) + "\\");
    }
    ~DataFolder()
    {
        SetCurrentDir(m_saved);
        std::filesystem::remove_all(m_root);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    void Write(const std::string& relative, const std::string& bytes)
    {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path m_root;
    std::string m_saved;
};

// Writes down every call ("PlayBGM 3", "StopBGM", ...); the inputs are set by the test.
class RecordingHost : public IScriptSceneHost
{
  public:
    void PlayBGM(int n) override { Note("PlayBGM " + std::to_string(n)); }
    void PlayBGMOnce(int n) override { Note("PlayBGMOnce " + std::to_string(n)); }
    void StopBGM() override { Note("StopBGM"); }
    void FadeOutBGM(int ms) override { Note("FadeOutBGM " + std::to_string(ms)); }
    void ResetBGMVolume() override { Note("ResetBGMVolume"); }
    void PlaySound(int n) override { Note("PlaySound " + std::to_string(n)); }
    void StopSound(int n) override { Note("StopSound " + std::to_string(n)); }
    bool IsSoundPlaying(int n) override { return playing.count(n) != 0; }
    void PlaySEIfStopped(int n) override { Note("PlaySEIfStopped " + std::to_string(n)); }
    void FlushSE() override { Note("FlushSE"); }
    void PlayVoice(int n) override { Note("PlayVoice " + std::to_string(n)); }
    void StopVoice() override { Note("StopVoice"); }
    bool IsSkipKeysDown() override { return keys5And7; }
    bool IsButtonPushed() override { return std::exchange(click, false); }
    void SetMouseGuard(int frames) override { Note("SetMouseGuard " + std::to_string(frames)); }
    void ResetKeys() override { Note("ResetKeys"); }
    void SetBrightness(int b) override { brightness.push_back(b); }
    bool TakeTitleRequest() override { return std::exchange(titleRequest, false); }

    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    std::vector<int> brightness;
    std::set<int> playing;
    bool keys5And7 = false;
    bool click = false; // one push, taken by the next query
    bool titleRequest = false;

  private:
    void Note(const std::string& call) { calls.push_back(call); }
};

} // namespace scripttest
