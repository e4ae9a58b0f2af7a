/*
 * Carries out the script commands that the three script scenes share, and draws their pictures.
 * LoadScript and StepScript advance the script through CSceneScript, which calls back the command
 * methods here. Those methods only set flags, phases, positions and timers, and the drawing
 * methods read them each frame. DrawLayers moves the cut-in and layer phases and the scroll
 * positions as it draws, so drawing once a frame is also what animates them. FinishFade ends a
 * fade once its timer passes 3000 ms and then runs the next script step.
 */
#include "game/scene/CScriptScene.h"

#include "log/CErrorLog.h"
#include "app/CFrameRateTimer.h"
#include "draw/CFastPlane.h"
#include "draw/CMouseLayer.h"
#include "effect/transition/Transitions.h"
#include "game/scene/CSceneControl.h"
#include "game/scene/CSceneTransiter.h"
#include "game/scene/IGameState.h"
#include "game/scene/ISceneOwner.h"
#include "game/script/CScriptSceneHost.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int kFadeMs = 3000;

int ClampToInt(std::int64_t v)
{
    // Saturates instead of wrapping: a 64-bit value outside the int range becomes the int minimum
    // or maximum.
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A script's whole-pixel value in 16.16 fixed point, kept inside an int.
int ToFixed(int pixels)
{
    // For example, 10 pixels give 655360, while 40000 pixels would pass 2^31 and are held at the
    // int maximum.
    return ClampToInt(static_cast<std::int64_t>(pixels) * 65536);
}

// A script's scrolling speed: -99 to 99 are whole pixels a frame, other
// values hundredths of a pixel.
int ScrollSpeed(int v)
{
    // For example, 3 gives 196608, which is 3 px a frame; the product always fits an int in this
    // range.
    if (v > -100 && v < 100) return v * 65536;
    // For example, 150 gives 150 * 65536 / 100 = 98304, which is 1.5 px a frame.
    return ClampToInt(static_cast<std::int64_t>(v) * 65536 / 100);
}

// A phase of the cut-in or a layer: the ratio it is drawn at now, then the
// next phase (it rests at 256; 512 and beyond switch it off).
int StepPhase(int& phase)
{
    // Up to 256 the phase itself is the ratio, and past it the ratio mirrors back down, so 272
    // draws at 240 and 496 at 16. A phase that lands on 256 stays there until a script sets 272,
    // and 496 + 16 reaches 512, which wraps to 0.
    const int r = phase <= 256 ? phase : 512 - phase;
    if (phase != 256) phase += 16;
    if (phase >= 512) phase = 0;
    return r;
}

} // namespace

// The background and the cut-in get a plane here, which is why the drawing code reaches them
// without a null check; a layer's plane is made only when a picture is first loaded into it.
CScriptScene::CScriptScene(std::span<const SScriptCommand> commands, SStyle style, IScriptSceneHost* host)
    : script(commands), m_style(style), m_lpHost(host)
{
    bgPlane.Add(new CFastPlane);
    cutInPlane.Add(new CFastPlane);
}

CScriptScene::~CScriptScene() = default;

IScriptSceneHost& CScriptScene::Host()
{
    // With no host given, one over the owner is made on first use and kept in m_lpOwnHost, so it
    // lives as long as the scene.
    if (!m_lpHost) {
        m_lpOwnHost = std::make_unique<CScriptSceneHost>(GetOutClass());
        m_lpHost = m_lpOwnHost.get();
    }
    return *m_lpHost;
}

// Layer pictures and phases, the background and the cut-in picture are left as they are; only
// layer scrolling, positions and speeds go back to zero.
void CScriptScene::ResetScriptState(int fps)
{
    // A missing owner or timer leaves the frame rate unchanged.
    if (ISceneOwner* owner = GetOutClass())
        if (CFrameRateTimer* timer = owner->GetFrameTimer()) timer->SetFPS(static_cast<DWORD>(fps));
    fadingIn = fadingOut = false;
    black = true;
    textScroll = true;
    textY = 452;
    writeIndex = topIndex = 0;
    stepCount = 0;
    cutInPhase = 0;
    endCount = 0;
    ended = false;
    for (SLayer& layer : layers) {
        layer.layerScroll = false;
        layer.layerX = layer.layerY = 0;
        layer.layerVX = layer.layerVY = 0;
    }
    fillColour = 0;
}

int CScriptScene::LoadScript(const std::string& path)
{
    const int result = script.Load(path);
    ended = false;
    // The first step runs at once, so commands before the first wait take effect before the first
    // frame is drawn.
    if (result == 0)
        StepScript();
    else
        endCount = 1; // an empty script: it has ended at once
    return result;
}

void CScriptScene::StepScript()
{
    // Once ended is set, no more lines are read, whatever wait is pending.
    if (ended) return;
    script.Step(*this);
}

void CScriptScene::HideCursor()
{
    ISceneOwner* owner = GetOutClass();
    if (CMouseLayer* cursor = owner ? owner->GetMouseLayer() : nullptr) {
        cursor->Enable(true);
        cursor->SetHidden(true);
    }
}

void CScriptScene::ClearPlane(CPlaneBase* plane)
{
    if (!plane) return;
    // Only a CFastPlane has its fill colour set; any other plane is cleared without it.
    if (auto* fast = dynamic_cast<CFastPlane*>(plane)) fast->SetFillColor(fillColour);
    plane->Clear();
}

void CScriptScene::DrawLayers(CPlaneBase* plane, int ratio)
{
    if (!plane) return;
    // Black wins over a loaded background, and the cut-in and layers are still drawn over the
    // cleared plane.
    if (black) {
        ClearPlane(plane);
    } else if (bgPlane->IsLoaded()) {
        // At ratio 256 the background is a straight copy; below it, it is blended over either the
        // fill colour or the last frame, as the style chooses. With no background loaded and black
        // false, the plane is left as it was.
        if (ratio == 256) {
            plane->CopyBlt(bgPlane.get(), 0, 0);
        } else {
            if (m_style.clearBeforeBlend) ClearPlane(plane);
            plane->BlendBlt(bgPlane.get(), 0, 0, ratio);
        }
    }
    DrawCutIn(plane);
    DrawPictureLayers(plane);
}

void CScriptScene::DrawCutIn(CPlaneBase* plane)
{
    // The phase advances even when the picture failed to load, so the cut-in still runs its course
    // back to 0.
    if (cutInPhase == 0) return;
    const int r = StepPhase(cutInPhase);
    if (cutInPlane->IsLoaded())
        TransitionLineJitter(plane, cutInPlane.get(), cutInX, cutInY, r, m_style.cutInMode, 255, nullptr);
}

void CScriptScene::DrawPictureLayers(CPlaneBase* plane)
{
    for (SLayer& layer : layers) {
        if (layer.layerPhase != 0) {
            const int r = StepPhase(layer.layerPhase);
            // Positions are 16.16, and >> 16 is an arithmetic shift in C++20, so -1.5 px (-98304)
            // gives -2.
            if (layer.plane.get() && layer.plane->IsLoaded())
                TransitionLineJitter(plane, layer.plane.get(), layer.layerX >> 16, layer.layerY >> 16, r, 1,
                                     255, nullptr);
        }
        if (!layer.layerScroll) continue;
        // The layer moves only after it has been drawn, so each frame shows where it stood at the
        // frame's start.
        layer.layerX = ClampToInt(static_cast<std::int64_t>(layer.layerX) + layer.layerVX);
        layer.layerY = ClampToInt(static_cast<std::int64_t>(layer.layerY) + layer.layerVY);
        // Scrolling stops by itself once y's whole-pixel part is 0 and x is not negative. For
        // example, a layer starting at y 480 px and moving at -2 px a frame stops after 240
        // frames.
        if ((layer.layerY >> 16) == 0 && layer.layerX >= 0) layer.layerScroll = false;
        // A layer more than 480 px above the top is switched off at once, without a going-out
        // phase.
        if ((layer.layerY >> 16) < -480) layer.layerPhase = 0;
    }
}

void CScriptScene::DrawAtFade(CPlaneBase* plane)
{
    if (!plane) return;
    // Once the scene has ended, the text is no longer drawn and any fade is ignored.
    if (ended) {
        DrawLayers(plane, 256);
        return;
    }
    int ratio = 256;
    if (fadingIn || fadingOut) {
        const unsigned r = FadeRatio();
        // A ratio past 256 means the 3000 ms are over but FinishFade has not run yet, so nothing
        // is drawn on this frame.
        if (r > 256) return;
        // At 1500 ms r is 128, giving ratio 128 whether fading in or out.
        ratio = fadingIn ? static_cast<int>(r) : 256 - static_cast<int>(r);
    }
    DrawLayers(plane, ratio);
    DrawTextLines(plane);
}

unsigned CScriptScene::FadeRatio()
{
    // Computed in 64 bits and capped, so a long-running timer cannot wrap back to a small ratio.
    // 3000 ms give 256, and 3012 ms give 257, the first value counted as finished.
    return static_cast<unsigned>(
        std::min<std::uint64_t>(std::uint64_t{fadeTimer.Get()} * 256 / kFadeMs, 0xFFFFFFFFu));
}

bool CScriptScene::IsSkipRequested()
{
    return Host().IsButtonPushed() || Host().IsSkipKeysDown();
}

bool CScriptScene::FinishFade()
{
    // Only one fade ends per call, and only after its ratio has passed 256. The last frame drawn
    // was therefore at full ratio when fading in, or at 0 when fading out.
    if (fadingIn && FadeRatio() > 256) {
        fadingIn = false;
        StepScript();
        return true;
    }
    if (fadingOut && FadeRatio() > 256) {
        fadingOut = false;
        // A fade-out ends on black, as the Black command does, before the script continues.
        bgPlane->Release();
        black = true;
        StepScript();
        return true;
    }
    return false;
}

void CScriptScene::SetLine(int entry, const std::string& text, int size, int weight)
{
    // The entry is not masked here, unlike in GetTextLine, so it must lie between 0 and 31.
    CTextFastPlane& line = textLines[entry];
    CFont* font = line.GetFont();
    font->SetText(text);
    font->SetSize(size);
    font->SetLineHeight(25);
    // A weight of 0 keeps the font's current weight.
    if (weight != 0) font->SetWeight(weight);
    font->SetShadowColor(0x104F44);
    font->SetColor(0xFFFFFF);
    line.UpdateTextDIB();
}

void CScriptScene::RecycleTop()
{
    // textY grows by one 28-pixel line as the top entry is blanked, and topIndex wraps around the
    // ring, e.g. 31 to 0.
    textY += 28;
    CTextFastPlane& top = textLines[topIndex];
    top.GetFont()->SetText("");
    top.UpdateTextDIB();
    topIndex = (topIndex + 1) % kTextLines;
}

void CScriptScene::ShowClosingBrightness()
{
    // Multiplying before dividing: count 1 gives 256 - 25 = 231, and count 10 gives 0.
    Host().SetBrightness(256 - endCount * 256 / 10);
}

void CScriptScene::JumpWithTransition(CPlaneBase* plane, int scene, int transition)
{
    Host().SetMouseGuard(kSceneChangeGuard);
    LeaveWithTransition(plane, transition, Leave::Jump, scene, kNoGuard);
}

void CScriptScene::SetPictureMark(int n)
{
    // A number out of range is logged and never reaches the game state.
    if (n < 0 || n >= kPictureMarks) {
        Err.Out("CScriptScene::SetPictureMarkで絵の番号(%d)が範囲外", n);
        return;
    }
    // The game's own marks: the gallery reads them and the save file is
    // written from them.
    ISceneOwner* owner = GetOutClass();
    if (IGameState* state = owner ? owner->GetGameState() : nullptr) state->UnlockPicture(n);
}

int CScriptScene::LoadPicture(smart_ptr<CFastPlane>& plane, const std::string& file)
{
    // A layer's plane is made on its first load and reused afterwards.
    if (!plane.get()) plane.Add(new CFastPlane);
    const int result = plane->Load(file, false);
    // A failed load is only logged; callers carry on, and drawing checks IsLoaded before using the
    // plane.
    if (result != 0) Err.Out("CScriptScene::LoadPictureで%sの読み込みに失敗(%d)", file.c_str(), result);
    return result;
}

CScriptScene::SLayer* CScriptScene::LayerOf(std::optional<int> n, const char* command)
{
    // An out-of-range number and a missing number are logged differently; both give null.
    if (n && *n >= 0 && *n < kLayers) return &layers[*n];
    if (n)
        Err.Out("CScriptScene::%sでレイヤー番号(%d)が範囲外", command, *n);
    else
        Err.Out("CScriptScene::%sでレイヤー番号がない", command);
    return nullptr;
}

void CScriptScene::Black()
{
    bgPlane->Release();
    black = true;
}

void CScriptScene::Background(const std::string& file)
{
    LoadPicture(bgPlane, file);
    black = false;
}

void CScriptScene::BGMFadeOut()
{
    Host().FadeOutBGM(800);
}

void CScriptScene::BGMReset()
{
    Host().StopBGM();
    Host().ResetBGMVolume();
}

void CScriptScene::BGMStop()
{
    Host().StopBGM();
}

void CScriptScene::BGMOnce(int entry)
{
    Host().PlayBGMOnce(entry);
}

void CScriptScene::BGM(int entry)
{
    Host().PlayBGM(entry);
}

void CScriptScene::Music(const std::string& file)
{
    if (music.Load(file) != 0) {
        Err.Out("CScriptScene::Musicで%sの読み込みに失敗", file.c_str());
        return;
    }
    music.SetLoopPlay(true);
    music.Play();
}

void CScriptScene::FillColour(int r, int g, int b)
{
    // Red goes in the low byte, so (255, 128, 0) gives 0x0080FF; each part is masked to 8 bits, so
    // 256 reads as 0.
    fillColour = static_cast<DWORD>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}

void CScriptScene::SE(int entry)
{
    Host().PlaySEIfStopped(entry);
    Host().FlushSE();
}

void CScriptScene::Sound(int entry)
{
    Host().PlaySound(entry);
}

void CScriptScene::FadeIn()
{
    // Starting either fade cancels the other and restarts the timer, so the ratio counts from 0
    // again.
    fadingIn = true;
    fadingOut = false;
    fadeTimer.Reset();
}

void CScriptScene::FadeOut()
{
    fadingOut = true;
    fadingIn = false;
    fadeTimer.Reset();
}

void CScriptScene::CutIn(const std::string& file, std::optional<int> x, std::optional<int> y)
{
    // A missing x or y keeps the last position; each given one is clamped.
    LoadPicture(cutInPlane, file);
    // Far outside the screen is as good as anywhere further.
    if (x) cutInX = std::clamp(*x, -65536, 65536);
    if (y) cutInY = std::clamp(*y, -65536, 65536);
    // Phase 16 starts the cut-in coming in, first drawn at ratio 16.
    cutInPhase = 16;
}

void CScriptScene::CutOut()
{
    // 272 starts the going-out half, first drawn at ratio 240.
    cutInPhase = 272;
}

void CScriptScene::LayerIn(std::optional<int> n, const std::string& file, std::optional<int> x,
                           std::optional<int> y, std::optional<int> phase)
{
    SLayer* layer = LayerOf(n, "LayerIn");
    if (!layer) return;
    LoadPicture(layer->plane, file);
    // Positions come in whole pixels and are stored in 16.16; without a phase, a layer that is off
    // stays off.
    if (x) layer->layerX = ToFixed(*x);
    if (y) layer->layerY = ToFixed(*y);
    // A phase outside one turn would never come back to 0.
    if (phase) layer->layerPhase = std::clamp(*phase, 0, 511);
}

void CScriptScene::LayerOut(std::optional<int> n)
{
    if (SLayer* layer = LayerOf(n, "LayerOut")) layer->layerPhase = 272;
}

void CScriptScene::LayerScrollOn(std::optional<int> n, std::optional<int> vx, std::optional<int> vy)
{
    SLayer* layer = LayerOf(n, "LayerScrollOn");
    if (!layer) return;
    // A speed that is not given keeps its value, and scrolling is turned on either way.
    if (vx) layer->layerVX = ScrollSpeed(*vx);
    if (vy) layer->layerVY = ScrollSpeed(*vy);
    layer->layerScroll = true;
}

void CScriptScene::LayerScrollOff(std::optional<int> n)
{
    SLayer* layer = LayerOf(n, "LayerScrollOff");
    if (!layer) return;
    layer->layerScroll = false;
    // The speeds are zeroed as well, so a later LayerScrollOn with no speeds leaves the layer
    // still.
    layer->layerVX = layer->layerVY = 0;
}

void CScriptScene::TextPos(std::optional<int> y)
{
    // Kept well inside an int, so that rising a pixel a frame cannot overflow it.
    if (y) textY = std::clamp(*y, -(1 << 24), 1 << 24);
}

void CScriptScene::TextHalf()
{
    // Every line is blanked, but writeIndex, topIndex and textY are kept.
    for (CTextFastPlane& line : textLines) {
        line.GetFont()->SetText("");
        line.UpdateTextDIB();
    }
}

void CScriptScene::TextClear()
{
    // The ring restarts at entry 0, and each line gets a single space instead of an empty text.
    writeIndex = topIndex = 0;
    for (CTextFastPlane& line : textLines) {
        line.GetFont()->SetText(" ");
        line.UpdateTextDIB();
    }
}

void CScriptScene::ScriptEnded()
{
    // Only the first end starts the count; a count already running is not restarted.
    if (endCount == 0) endCount = 1;
}
