#pragma once

#include "app/CTimer.h"
#include "effect/transition/CPlaneFadeBlt.h"
#include "game/scene/CBaseScene.h"
#include "game/script/CSceneScript.h"
#include "game/script/IScriptTarget.h"
#include "sound/CSound.h"
#include "text/CTextFastPlane.h"
#include "util/smart_ptr.h"

#include <memory>
#include <span>
#include <string>

class CFastPlane;
class CPlaneBase;
class IScriptSceneHost;

// The common part of the three scenes that play a scene script (the ending
// demo, the end credits and the telop): the script and its waits, the
// picture fade of "#FadeIn" and "#FadeOut", the background, the cut-in, the
// 16 picture layers, the ring of 32 text lines, the closing fade's counter
// and the commands that all three carry out alike. Each scene adds its
// timing, its way of showing text and its exit.
class CScriptScene : public CBaseScene, protected IScriptTarget
{
  public:
    static constexpr int kTextLines = 32;
    static constexpr int kLayers = 16;
    static constexpr int kPictureMarks = 200;

    // One picture layer. Phase: 0 off, 16..256 coming in, 256 shown,
    // 272..511 going out. Position and speed in 16.16 fixed point.
    struct SLayer
    {
        smart_ptr<CFastPlane> plane;
        int layerPhase = 0;
        bool layerScroll = false;
        int layerX = 0, layerY = 0;
        int layerVX = 0, layerVY = 0;
    };

    ~CScriptScene() override;

    // What the scene shows, for tests and the run harness.
    bool IsEnded() const { return ended; }
    bool IsBlack() const { return black; }
    bool IsWaiting() const { return script.IsWaiting(); }
    int GetEndCount() const { return endCount; }
    int GetTextY() const { return textY; }
    int GetTopIndex() const { return topIndex; }
    int GetWriteIndex() const { return writeIndex; }
    int GetStepCount() const { return stepCount; }
    int GetCutInPhase() const { return cutInPhase; }
    bool IsFadingIn() const { return fadingIn; }
    bool IsFadingOut() const { return fadingOut; }
    CTextFastPlane& GetTextLine(int entry) { return textLines[entry & (kTextLines - 1)]; }
    const SLayer& GetLayer(int n) const { return layers[n & (kLayers - 1)]; }
    const CPlaneFadeBlt& GetTextFade() const { return textFade; }
    CFastPlane* GetBackground() { return bgPlane.get(); }
    DWORD GetFillColour() const { return fillColour; }

  protected:
    // How the scenes differ in drawing their pictures.
    struct SStyle
    {
        bool clearBeforeBlend; // the background is blended over the fill colour, not over the last frame
        int cutInMode;         // transition mode of the cut-in: 0 plain copy, 1 colour key
    };

    // A null host: the scene uses CScriptSceneHost over its owner.
    CScriptScene(std::span<const SScriptCommand> commands, SStyle style, IScriptSceneHost* host);

    IScriptSceneHost& Host();

    // The state every script scene starts with (frame rate, fades, text ring,
    // layers, fill colour 0); the scene's own OnInit then adds its part.
    void ResetScriptState(int fps);
    // Reads the script and runs its first step; the read result. A script
    // that cannot be read is an empty script: its closing fade starts.
    int LoadScript(const std::string& path);
    void StepScript();
    // Cursor enabled and hidden.
    void HideCursor();

    // The background, the cut-in and the picture layers at the ratio (256 full).
    void DrawLayers(CPlaneBase* plane, int ratio);
    // The ring of text lines.
    virtual void DrawTextLines(CPlaneBase* plane) = 0;
    // One new line of text in the ring.
    virtual void AddTextLine(const std::string& text) = 0;
    // The ending demo's and the end credits' frame: pictures and text at the
    // fade's ratio, nothing on the frame where a fade has passed its end,
    // only the pictures once the scene has ended.
    void DrawAtFade(CPlaneBase* plane);

    // The fade's ratio: elapsed ms of the fade timer * 256 / 3000.
    unsigned FadeRatio();
    // A left or right button push outside the guard time, or keys 5 and 7 held.
    bool IsSkipRequested();
    // Ends a fade whose ratio has passed 256 and runs a script step; true then.
    bool FinishFade();
    // Ring entry `entry` gets the text in the given look and renders it.
    void SetLine(int entry, const std::string& text, int size, int weight);
    // Recycles the top entry of the ring once it has scrolled off the top.
    void RecycleTop();
    void ClearPlane(CPlaneBase* plane);
    // The closing fade's brightness for the current counter.
    void ShowClosingBrightness();
    // The scene-change step with the guard set through the host: mouse guard
    // 15, the transition from this picture, then the jump to `scene`.
    void JumpWithTransition(CPlaneBase* plane, int scene, int transition);
    // Sets picture mark n (0-199) of the game.
    void SetPictureMark(int n);

    // Commands all three scenes carry out alike.
    void Black() override;
    void Background(const std::string& file) override;
    void BGMFadeOut() override;
    void BGMReset() override;
    void BGMStop() override;
    void BGMOnce(int entry) override;
    void BGM(int entry) override;
    void Music(const std::string& file) override;
    void FillColour(int r, int g, int b) override;
    void SE(int entry) override;
    void Sound(int entry) override;
    void FadeIn() override;
    void FadeOut() override;
    void CutIn(const std::string& file, std::optional<int> x, std::optional<int> y) override;
    void CutOut() override;
    void LayerIn(std::optional<int> layer, const std::string& file, std::optional<int> x,
                 std::optional<int> y, std::optional<int> phase) override;
    void LayerOut(std::optional<int> layer) override;
    void LayerScrollOn(std::optional<int> layer, std::optional<int> vx, std::optional<int> vy) override;
    void LayerScrollOff(std::optional<int> layer) override;
    void TextPos(std::optional<int> y) override;
    void TextHalf() override;
    void TextClear() override;
    void TextScrollOn() override { textScroll = true; }
    void TextScrollOff() override { textScroll = false; }
    void Text(const std::string& text) override { AddTextLine(text); }
    void ScriptEnded() override;

    bool ended = false;
    bool fadingIn = false, fadingOut = false;
    CTimer fadeTimer;
    bool black = true;
    CSceneScript script;
    CSound music;
    smart_ptr<CFastPlane> bgPlane;
    CTextFastPlane textLines[kTextLines];
    int textY = 452;
    int writeIndex = 0, topIndex = 0;
    CPlaneFadeBlt textFade;
    int stepCount = 0;
    smart_ptr<CFastPlane> cutInPlane;
    int cutInPhase = 0, cutInX = 0, cutInY = 0;
    int endCount = 0;
    bool textScroll = true;
    SLayer layers[kLayers];
    DWORD fillColour = 0;

  private:
    // The layer of a script's layer number; null (logged) outside 0-15.
    SLayer* LayerOf(std::optional<int> n, const char* command);
    int LoadPicture(smart_ptr<CFastPlane>& plane, const std::string& file);
    void DrawCutIn(CPlaneBase* plane);
    void DrawPictureLayers(CPlaneBase* plane);

    SStyle m_style;
    IScriptSceneHost* m_lpHost;
    std::unique_ptr<IScriptSceneHost> m_lpOwnHost;
};
