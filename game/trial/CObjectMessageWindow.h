#pragma once

#include "game/object/CObjectSimple.h"
#include "game/scene/CSpriteEx.h"
#include "game/trial/IMesWindow.h"
#include "util/smart_ptr.h"

class CFastPlane;
class CPlaneBase;
class CTextDrawBase;
class ITrialHost;

// One message window (factory type 4; the adventure scene makes three): the
// plain window of the window layout (style 3), or a speech bubble (styles 0
// to 2) for speaker window 0 (left), 1 (centre) or 2 (right) that sizes its
// frame of 32 x 32 tiles to the text of its text drawer, centres itself on
// its speaker's point, shows itself two frames after its text changed, and
// types the text out glyph by glyph as the scenario draw reveals it.
//
// Once the whole text is shown (or auto-play or skip runs) the text is drawn
// from a cache: an alpha plane copied from the alpha text plane, so that the
// cached picture is exactly the last glyph-by-glyph one. A new page of the
// text drawer forgets the cache, whatever the size of its text.
class CObjectMessageWindow : public CObjectSimple, public IMesWindow
{
  public:
    static constexpr int kTiles = 11; // 9 frame tiles (3 x 3), 2 tails
    static constexpr int kTileSize = 32;

    CObjectMessageWindow();
    ~CObjectMessageWindow() override;

    void OnInit() override;
    void OnMove() override;
    // Layer 1.
    void OnDraw() override;

    void SetTextDraw(smart_ptr<CTextDrawBase> textDraw) override;
    void SetScenarioDraw(ITrialHost* host) override;
    void SetLock(bool lock) override;
    void SetStyle(int style) override;
    void SetWindowNo(int n) override;
    void SetPos(int px, int py) override;
    // Hiding also forgets the cache and the measured text size, so that the
    // next text is measured afresh.
    void SetVisible(bool visible) override;
    bool IsVisible() override;
    void SetAutoClose(bool on) override;

    int GetStyle() const override { return style; }
    bool IsLocked() const override { return locked; }
    bool IsAutoClose() const override { return autoClose; }
    int GetWindowNo() const { return windowNo; }
    void GetFrameSize(int& w, int& h) const
    {
        w = frameWidth;
        h = frameHeight;
    }
    bool IsCached() const { return cached; }
    int GetShowCountdown() const { return showCountdown; }
    // The tiles of the frame: columns and rows for the style and frame size.
    void GetTileCounts(int& cols, int& rows) const;
    // Where the text goes for a text plane of tw x th.
    void GetTextPos(int tw, int th, int& tx, int& ty) const;

  private:
    // The text plane's size; 0 x 0 without a text drawer or plane.
    void MeasureText(int& w, int& h);
    // Whether the window is not the scenario's current speaker and not
    // locked (it then hides itself).
    bool IsOutOfTurn();
    void DrawFrame(int cols, int rows);
    void DrawText();
    void ForgetText();

    int frameWidth;
    int frameHeight;
    int style;
    CSpriteEx tiles[3][kTiles];
    CSpriteEx plainBack;
    CSpriteEx plainFrame;
    int windowNo;
    int lastTextWidth;
    int lastTextHeight;
    int showCountdown;
    smart_ptr<CTextDrawBase> textDraw;
    ITrialHost* scenarioDraw;
    smart_ptr<CFastPlane> textCache;
    bool cached;
    unsigned cachedPage; // the text drawer's page the cache was copied from
    bool locked;
    bool autoClose;
};
