#pragma once

// What a frame of the run harness shows a player, so that a replay's
// checkpoints say more than a hash. Looked at twice for a frame:
//
// - before it runs (FrameShows::Before): the adventure scene's page as the
//   frame will draw it (a frame draws first and then moves, so the state
//   before the frame is the one its picture shows): the interface, whether a
//   message window is shown, whether the page's text must be on the screen
//   (the engine's show and window flags, the interface, the windows, the page
//   lock) and the ink of the glyphs the type-writer has revealed, taken from
//   the page plane with the place the text goes (less the glyphs under an
//   object drawn above the text);
// - after it ran (FrameShows::After): whether those glyphs stand out on the
//   back plane, whether the picture is all black, whether a scene transition
//   covers the frame, and what the audio manager has playing (music, a voice,
//   a looping effect) on mixer lines that are not turned down to nothing.
#include "../app/AppHarness.h"

#include "draw/CFastPlane.h"
#include "game/object/CGameObject.h"
#include "game/object/CGameObjectRegistry.h"
#include "game/scene/CSceneAdventure.h"
#include "game/scene/CSceneTransiter.h"
#include "game/trial/CObjectMessageWindow.h"
#include "platform/audio/Mixer.h"
#include "text/CTextDrawBase.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace flowshow {

// The engine's and the game's fields that decide where the page's text goes
// (protected in the draw; read through member pointers formed here, without
// touching the object).
struct DrawFields : CMyScenarioDraw
{
    static bool Show(CMyScenarioDraw& d) { return d.*(&DrawFields::m_bShow); }
    static bool Parts(CMyScenarioDraw& d) { return d.*(&DrawFields::m_bShowWindow); }
    static bool Skip(CMyScenarioDraw& d) { return d.*(&DrawFields::m_bSkip); }
    static int Lock(CMyScenarioDraw& d) { return d.*(&DrawFields::lockFrames); }
    static const std::vector<int>& Windows(CMyScenarioDraw& d) { return d.*(&DrawFields::mesWindowIds); }
    // The page is shown whole and waits for the push that turns it.
    static bool Waiting(CMyScenarioDraw& d)
    {
        return d.*(&DrawFields::m_bWaiting) && d.*(&DrawFields::m_bTextRevealed);
    }
    // The page-end mark: whether the layout places one and where, the
    // counter of its blend ratio, and whether the page waits for a click
    // that turns it (shown whole, the last input step waited, no lock
    // holding the page, the window not hidden by the player, the page input
    // on).
    static bool MarkPlaced(CMyScenarioDraw& d) { return d.*(&DrawFields::m_bNextMark); }
    static POINT MarkAt(CMyScenarioDraw& d)
    {
        return POINT{d.*(&DrawFields::m_nNextMarkX), d.*(&DrawFields::m_nNextMarkY)};
    }
    static const CRootCounter& MarkRatio(CMyScenarioDraw& d) { return d.*(&DrawFields::nextMarkCounter); }
    static bool WaitsForClick(CMyScenarioDraw& d)
    {
        return d.*(&DrawFields::m_bWaiting) && d.*(&DrawFields::m_bTextRevealed) && Lock(d) == 0 && Show(d) &&
               d.IsPageInputOn();
    }
};

// A loader's loaded flags and ages, read without loading anything.
struct CacheFields : CLoadCache
{
    static bool Loaded(CLoadCache& c, int n) { return (c.*(&CacheFields::m_abLoaded))[n]; }
    static int& Age(CLoadCache& c, int n) { return (c.*(&CacheFields::m_anAge))[n]; }
};

// Colour distance: the sum of the channels' differences.
inline int Distance(COLORREF a, COLORREF b)
{
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    return d;
}

// One row of a glyph's ink: the first run of pixels with alpha in that row of
// the glyph's rectangle, their colours, and whether the page plane has an
// ink-free pixel just before and just after the run.
struct SInkRow
{
    int y = 0, first = 0;
    std::vector<COLORREF> colours;
    bool before = false, after = false;
};
struct SGlyphInk
{
    RECT rect; // in the page plane
    std::vector<SInkRow> rows;
};

// The ink of the first `revealed` glyphs of a page plane; spaces (glyphs
// without ink) are left out.
inline std::vector<SGlyphInk> GlyphInk(CFastPlane& page, const std::vector<RECT>& glyphs, int revealed)
{
    int width = 0, height = 0;
    page.GetSize(&width, &height);
    const auto inked = [&](int x, int y) { return x >= 0 && x < width && page.GetAlphaAt(x, y) > 0; };
    std::vector<SGlyphInk> ink;
    for (int i = 0; i < revealed && i < static_cast<int>(glyphs.size()); ++i) {
        const RECT& r = glyphs[i];
        SGlyphInk glyph{r, {}};
        for (int y = std::max<int>(r.top, 0); y < r.bottom && y < height; ++y) {
            int x = r.left;
            while (x < r.right && !inked(x, y))
                ++x;
            if (x >= r.right) continue;
            SInkRow row{y, x, {}, x > 0, false};
            for (; inked(x, y); ++x)
                row.colours.push_back(page.GetPixelColor(x, y));
            row.after = x < width;
            if (row.before || row.after) glyph.rows.push_back(row);
        }
        if (!glyph.rows.empty()) ink.push_back(glyph);
    }
    return ink;
}

// How many of the glyphs stand out on the screen with the page plane's
// top-left corner at (px, py): a glyph does when most of its ink pixels are
// on the screen nearer their colour than the screen pixels beside the run
// (where the page plane has no ink) are.
inline int GlyphsSeen(CFastPlane& screen, const std::vector<SGlyphInk>& ink, int px, int py)
{
    int seen = 0;
    for (const SGlyphInk& glyph : ink) {
        int pixels = 0, nearer = 0;
        for (const SInkRow& row : glyph.rows) {
            const int y = py + row.y, last = row.first + static_cast<int>(row.colours.size()) - 1;
            for (std::size_t i = 0; i < row.colours.size(); ++i) {
                const COLORREF colour = row.colours[i];
                int beside = 3 * 255;
                if (row.before)
                    beside = std::min(beside, Distance(screen.GetPixelColor(px + row.first - 1, y), colour));
                if (row.after)
                    beside = std::min(beside, Distance(screen.GetPixelColor(px + last + 1, y), colour));
                const int on =
                    Distance(screen.GetPixelColor(px + row.first + static_cast<int>(i), y), colour);
                ++pixels;
                nearer += on + 24 < beside;
            }
        }
        seen += nearer * 2 > pixels;
    }
    return seen;
}

// What the objects drawn above the message text cover (layers 3 and 4: the
// court record, banners, objection bubbles): each visible object's place and
// drawn size, a few pixels wider all round.
inline std::vector<RECT> CoveringRects()
{
    std::vector<RECT> rects;
    CGameObjectRegistry::Walk([&](CGameObjectBase& base) {
        auto* object = dynamic_cast<CGameObject*>(&base);
        if (!object || !object->IsAlive() || !object->IsVisible() || !object->HasMoved()) return;
        const int state = object->GetState();
        if (state != eState_Start && state != eState_Active && state != eState_State4 &&
            state != eState_Ended)
            return;
        if (object->GetLayerKey() != 3 && object->GetLayerKey() != 4) return;
        int x = 0, y = 0, w = 0, h = 0, dw = 0, dh = 0;
        object->GetScreenPos(x, y);
        object->GetSize(w, h);
        object->GetDrawSize(dw, dh);
        constexpr int kMargin = 4;
        rects.push_back(
            RECT{x - kMargin, y - kMargin, x + std::max(w, dw) + kMargin, y + std::max(h, dh) + kMargin});
    });
    return rects;
}

// The top-left corner of a bubble's text: the text plane centred in the
// bubble's tiles of 32 pixels (styles 0 and 2 draw one column and one row
// fewer than their frame needs, at least 3 x 2; style 1 at least 3 x 3).
inline POINT BubbleTextPlace(CObjectMessageWindow& w, int textWidth, int textHeight)
{
    int width = 0, height = 0;
    w.GetFrameSize(width, height);
    int cols = (width + 31) / 32, rows = (height + 31) / 32;
    if (w.GetStyle() == 1) {
        cols = std::max(cols, 3);
        rows = std::max(rows, 3);
    } else {
        cols = std::max(cols - 1, 3);
        rows = std::max(rows - 1, 2);
    }
    int x = 0, y = 0;
    w.GetScreenPos(x, y);
    return POINT{x + (32 * cols - textWidth) / 2, y + (32 * rows - textHeight) / 2};
}

// The adventure scene's page as a frame draws it.
struct SPage
{
    const CScene* scene = nullptr; // the adventure scene looked at; null for another scene
    int interfaceNo = -1;
    bool window = false;     // a message window is visible
    bool textWanted = false; // the page's text is on the screen
    std::vector<SGlyphInk> ink;
    POINT place{0, 0};  // where the text goes: the message origin or the bubble's text
    POINT origin{0, 0}; // the engine's message origin
    bool bubble = false;
    int covered = 0; // revealed glyphs left out: an object above the text covers them
};

// The message windows of the page: whether one is visible, and the bubble
// that speaks (visible, a bubble style, the current window or locked).
struct SWindows
{
    bool shown = false;
    CObjectMessageWindow* bubble = nullptr;
    bool operator==(const SWindows&) const = default;
};
inline SWindows LookAtWindows(CMyScenarioDraw& draw)
{
    SWindows w;
    for (int id : DrawFields::Windows(draw)) {
        auto* window = dynamic_cast<CObjectMessageWindow*>(GameObjectFindLive(id));
        if (!window || !window->IsVisible()) continue;
        w.shown = true;
        if (window->GetStyle() >= 0 && window->GetStyle() <= 2 &&
            (window->GetWindowNo() == draw.GetCurrentWindow() || window->IsLocked()))
            w.bubble = window;
    }
    return w;
}

inline SPage LookAtPage(CSceneAdventure& scene)
{
    SPage p;
    p.scene = &scene;
    CMyScenarioDraw& draw = scene.GetDraw();
    p.interfaceNo = draw.GetInterfaceNo();
    const bool show = DrawFields::Show(draw);
    const SWindows windows = LookAtWindows(draw);
    p.window = windows.shown;
    smart_ptr<CTextDrawBase> text = draw.GetTextDraw();
    CFastPlane* page = text ? dynamic_cast<CFastPlane*>(text->GetPlane()) : nullptr;
    if (!page) return p;
    // The type-writer shows the glyphs below its count; auto-play and skip
    // show them all.
    const int glyphs = text->GetGlyphCount();
    const int typed = draw.GetMessageCount();
    const bool typing = typed < glyphs && draw.GetAutoPlay() == 0 && !DrawFields::Skip(draw);
    p.ink = GlyphInk(*page, text->GetGlyphList(), typing ? typed : glyphs);
    int x = 0, y = 0;
    draw.GetMessagePos(&x, &y);
    p.origin = p.place = POINT{x, y};
    if (p.interfaceNo == 2) {
        // The bubble types the text out; no window while a lock runs.
        p.textWanted = show && DrawFields::Lock(draw) == 0 && windows.bubble;
        if (windows.bubble) {
            int width = 0, height = 0;
            page->GetSize(&width, &height);
            p.place = BubbleTextPlace(*windows.bubble, width, height);
            p.bubble = true;
        }
    } else {
        // The engine draws the text at its origin: over the whole picture in
        // interface 0, only in a shown window in interface 1.
        p.textWanted = show && DrawFields::Parts(draw) && (p.interfaceNo == 0 || p.window);
    }
    // Glyphs under an object drawn above the text are covered by design.
    const std::vector<RECT> covers = CoveringRects();
    const auto under = [&](const SGlyphInk& g) {
        return std::any_of(covers.begin(), covers.end(), [&](const RECT& c) {
            return p.place.x + g.rect.left < c.right && c.left < p.place.x + g.rect.right &&
                   p.place.y + g.rect.top < c.bottom && c.top < p.place.y + g.rect.bottom;
        });
    };
    const std::size_t all = p.ink.size();
    p.ink.erase(std::remove_if(p.ink.begin(), p.ink.end(), under), p.ink.end());
    p.covered = static_cast<int>(all - p.ink.size());
    p.textWanted = p.textWanted && !p.ink.empty();
    return p;
}

struct SShown
{
    SPage page;              // as drawn (page.scene null: not the adventure scene)
    bool pageBefore = false; // the page was read before the frame (else after it)
    bool newScene = false;   // the frame began a scene
    bool transition = false; // a scene transition covers the frame
    int glyphsSeen = 0;      // of page.ink, at page.place
    int glyphsAtOrigin = 0;  // in the bubble interface: seen at the engine's origin too
    bool black = false;      // every pixel of the back plane is 0
    bool music = false, voice = false, loopEffect = false; // playing, on lines not turned off

    int Glyphs() const { return static_cast<int>(page.ink.size()); }
    // Text is checked where the page was read as the frame drew it and no
    // transition covers it.
    bool TextChecked() const { return page.scene && pageBefore && !transition; }
    bool TextSeen() const { return Glyphs() > 0 && glyphsSeen * 10 >= Glyphs() * 9; }
    bool NoTextSeen() const { return glyphsSeen * 10 <= Glyphs(); }
    bool SoundWanted() const { return music || voice || loopEffect; }
};

// The words of a checkpoint line; `peak` is the loudest sample of the
// frame's mixed sound.
inline std::string Describe(const SShown& s, int peak)
{
    std::string line;
    if (s.page.scene) {
        line += " interface " + std::to_string(s.page.interfaceNo);
        line += s.page.window ? " window shown" : " window hidden";
        line += s.page.textWanted ? " text" : " no-text";
        line += " glyphs " + std::to_string(s.glyphsSeen) + "/" + std::to_string(s.Glyphs());
        if (s.page.covered) line += " covered " + std::to_string(s.page.covered);
    }
    if (s.newScene) line += " scene-start";
    if (s.transition) line += " transition";
    if (s.black) line += " black";
    if (s.music) line += " music";
    if (s.voice) line += " voice";
    if (s.loopEffect) line += " loop-effect";
    line += peak == 0 ? " silent" : " audible";
    return line;
}

inline bool AllBlack(CFastPlane& plane)
{
    if (plane.Lock() != 0) return false;
    const SSurfaceInfo* info = plane.GetSurfaceInfo();
    const auto* bytes = static_cast<const unsigned char*>(info->lpBits);
    const std::size_t size = static_cast<std::size_t>(info->lPitch) * info->rcRect.bottom;
    bool black = true;
    for (std::size_t i = 0; i < size && black; ++i)
        black = bytes[i] == 0;
    plane.Unlock();
    return black;
}

// Whether a mixer line (and the master line) lets sound through.
inline bool LineOpen(platform::MixerLine line)
{
    WORD left = 0, right = 0, masterLeft = 0, masterRight = 0;
    platform::SharedMixer().GetLineVolume(line, &left, &right);
    platform::SharedMixer().GetLineVolume(platform::MixerLine::Master, &masterLeft, &masterRight);
    return (left || right) && (masterLeft || masterRight);
}

// What the audio manager has playing where it can be heard: music, a voice,
// a looping effect.
inline void LookAtSound(CAudioManager& audio, SShown& s)
{
    const auto current = [](CBGMLoader& loader) {
        const int n = loader.GetCurrent();
        return n >= 0 && n < loader.GetSize() && loader.IsPlay(n) ? n : -1;
    };
    CBGMLoader& music = *audio.GetBGMLoader();
    const int song = current(music);
    s.music = song >= 0 &&
              LineOpen(music.IsMidi(song) ? platform::MixerLine::Synthesizer : platform::MixerLine::Wave);
    const bool wave = LineOpen(platform::MixerLine::Wave);
    s.voice = wave && current(*audio.GetVoiceLoader()) >= 0;
    CSELoader& effects = *audio.GetSELoader();
    for (int n = 0; wave && n < effects.GetSize() && !s.loopEffect; ++n) {
        if (!CacheFields::Loaded(effects, n)) continue;
        // GetSound of a loaded entry only zeroes its age: kept as it was.
        const int age = CacheFields::Age(effects, n);
        CSound* sound = effects.GetSound(n);
        CacheFields::Age(effects, n) = age;
        s.loopEffect = sound && sound->IsPlay() && sound->IsLoopPlay();
    }
}

inline CSceneAdventure* Adventure(CAppMain& app)
{
    CSceneControl* control = app.GetSceneControl();
    return control ? dynamic_cast<CSceneAdventure*>(control->GetScene()) : nullptr;
}

// Looks at a frame before and after it runs.
class FrameShows
{
  public:
    // The frames a changed display is left to settle before it is looked at:
    // a shown window has begun to type its text by then.
    static constexpr int kSettleFrames = 3;

    // Before every frame: the scene and whether a transition runs; the page as
    // the frame will draw it when `look` is set, and in the adventure scene
    // kSettleFrames after its display changed (another interface, a message
    // window shown or hidden) when it has stayed so. Whether the page was
    // looked at.
    bool Before(CAppMain& app, bool look)
    {
        CSceneControl* control = app.GetSceneControl();
        m_lpScene = control ? control->GetScene() : nullptr;
        m_bTransiting = app.GetTransiter() && app.GetTransiter()->IsTransiting();
        CSceneAdventure* scene = Adventure(app);
        SDisplay display;
        if (scene) display = {scene, scene->GetDraw().GetInterfaceNo(), LookAtWindows(scene->GetDraw())};
        if (!(display == m_display))
            m_nStable = 0;
        else if (m_nStable >= 0)
            ++m_nStable;
        m_display = display;
        m_bPageKnown = look || (scene && m_nStable == kSettleFrames);
        m_page = scene && m_bPageKnown ? LookAtPage(*scene) : SPage{};
        return m_bPageKnown;
    }
    // What the frame showed. Without the page looked at before the frame (or
    // when the frame began another scene), the page is read as the frame
    // left it and its text is not checked.
    SShown After(CAppMain& app)
    {
        SShown s;
        CSceneControl* control = app.GetSceneControl();
        s.newScene = (control ? control->GetScene() : nullptr) != m_lpScene;
        s.pageBefore = m_bPageKnown && !s.newScene;
        s.page = m_page;
        if (!s.pageBefore) {
            CSceneAdventure* scene = Adventure(app);
            s.page = scene ? LookAtPage(*scene) : SPage{};
        }
        s.transition = m_bTransiting || (app.GetTransiter() && app.GetTransiter()->IsTransiting());
        CFastPlane* screen = app.GetScreen() ? app.GetScreen()->GetSecondary() : nullptr;
        if (screen) {
            s.black = AllBlack(*screen);
            s.glyphsSeen = GlyphsSeen(*screen, s.page.ink, s.page.place.x, s.page.place.y);
            if (s.page.bubble)
                s.glyphsAtOrigin = GlyphsSeen(*screen, s.page.ink, s.page.origin.x, s.page.origin.y);
        }
        if (CAudioManager* audio = app.GetAudioManager()) LookAtSound(*audio, s);
        return s;
    }

  private:
    // What decides the adventure scene's display.
    struct SDisplay
    {
        const CScene* scene = nullptr;
        int interfaceNo = -1;
        SWindows windows;
        bool operator==(const SDisplay&) const = default;
    };
    const CScene* m_lpScene = nullptr;
    bool m_bTransiting = false;
    bool m_bPageKnown = false;
    SPage m_page;
    SDisplay m_display;
    int m_nStable = -1; // frames the display has stayed as it is
};

} // namespace flowshow
