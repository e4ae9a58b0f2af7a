#pragma once

#include <optional>
#include <string>

// What a scene script's commands do, as the scene that plays the script
// carries them out. The interpreter (CSceneScript) reads the arguments and
// calls one operation per command line; each scene accepts only the commands
// of its own table (SceneScriptCommands.h), so it implements only those.
//
// A number argument that is missing or malformed arrives as 0, a missing text
// as the empty text; an argument that the scene stores straight into one of
// its fields (the cut-in's and the layers' places, speeds and phases, the
// text position and size) arrives as nullopt, and the field keeps its value.
class IScriptTarget
{
  public:
    virtual ~IScriptTarget() = default;

    virtual void Black() {}
    virtual void Background(const std::string& /*file*/) {}
    virtual void BGMFadeOut() {}
    virtual void BGMReset() {}
    virtual void BGMStop() {}
    virtual void BGMOnce(int /*entry*/) {}
    virtual void BGM(int /*entry*/) {}
    virtual void Music(const std::string& /*file*/) {}
    virtual void Preload(const std::string& /*file*/) {}
    virtual void FillColour(int /*r*/, int /*g*/, int /*b*/) {}
    virtual void SE(int /*entry*/) {}
    virtual void SoundWait() {}
    virtual void SoundNext() {}
    virtual void Sound(int /*entry*/) {}
    virtual void Voice(int /*entry*/) {}
    virtual void FadeIn() {}
    virtual void FadeOut() {}
    virtual void CutIn(const std::string& /*file*/, std::optional<int> /*x*/, std::optional<int> /*y*/) {}
    virtual void CutOut() {}
    // The layer number is nullopt when the line has none.
    virtual void LayerIn(std::optional<int> /*layer*/, const std::string& /*file*/, std::optional<int> /*x*/,
                         std::optional<int> /*y*/, std::optional<int> /*phase*/)
    {
    }
    virtual void LayerOut(std::optional<int> /*layer*/) {}
    virtual void LayerScrollOn(std::optional<int> /*layer*/, std::optional<int> /*vx*/,
                               std::optional<int> /*vy*/)
    {
    }
    virtual void LayerScrollOff(std::optional<int> /*layer*/) {}
    virtual void TextPos(std::optional<int> /*y*/) {}
    virtual void TextHalf() {}
    virtual void TextClear() {}
    virtual void TextScrollOn() {}
    virtual void TextScrollOff() {}
    virtual void TextSize(std::optional<int> /*size*/) {}
    virtual void PictureMark(int /*n*/) {}

    // A text line, its backslash-n pairs already turned into line feeds.
    virtual void Text(const std::string& /*text*/) {}
    // Asked before each line is read: true holds the script this step (the
    // ending demo waiting for its sound).
    virtual bool HoldStep() { return false; }
    // The script has no more lines (also after a line too long to read).
    virtual void ScriptEnded() {}
};
