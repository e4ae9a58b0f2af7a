#include "game/trial/CObjectMessageWindow.h"

#include "draw/CFastPlane.h"
#include "effect/quad/ScreenPlane.h"
#include "game/trial/ITrialHost.h"
#include "game/trial/TrialDraw.h"
#include "text/CTextDrawBase.h"

#include <algorithm>

namespace {
// The fixed-window motions of the frame tiles (the nine tiles are
// consecutive) and of the two tails, per bubble style. They follow the 28
// motions the other trial objects bind in the same set (0 and 1 the plain
// window, 2 to 27 plate, record, panels, marks and cursors), so that the
// bubbles have tiles of their own instead of sharing those numbers.
constexpr int kFirstTileMotion[3] = {28, 37, 28};
constexpr int kTailMotion[3][2] = {{46, 47}, {46, 47}, {48, 49}};
constexpr int kTailRight = 9; // tail near the right end of the bottom row
constexpr int kTailLeft = 10; // near the left end
// The tail side (movable object's direction word) that puts the tail right.
constexpr int kDirectionRight = 4;

int CeilTiles(int n)
{
    return (n + CObjectMessageWindow::kTileSize - 1) / CObjectMessageWindow::kTileSize;
}
} // namespace

CObjectMessageWindow::CObjectMessageWindow()
    : frameWidth(256), frameHeight(128), style(-1), windowNo(-1), lastTextWidth(0), lastTextHeight(0),
      showCountdown(0), scenarioDraw(nullptr), cached(false), cachedPage(0), locked(false), autoClose(false)
{
}

CObjectMessageWindow::~CObjectMessageWindow() {}

void CObjectMessageWindow::OnInit()
{
    CObjectSimple::OnInit();
    SetSpriteSet(trial::kSetFixWindow);
    IObjectOwner* owner = GetOutClass();
    trial::CheckSpriteSet(owner, trial::kSetFixWindow, "CObjectMessageWindow", "SPRITE_FIXWINDOW");
    for (int s = 0; s < 3; ++s) {
        for (int t = 0; t < 9; ++t)
            trial::BindMotion(tiles[s][t], owner, trial::kSetFixWindow, kFirstTileMotion[s] + t);
        trial::BindMotion(tiles[s][kTailRight], owner, trial::kSetFixWindow, kTailMotion[s][0]);
        trial::BindMotion(tiles[s][kTailLeft], owner, trial::kSetFixWindow, kTailMotion[s][1]);
    }
    trial::BindMotion(plainBack, owner, trial::kSetFixWindow, 1);
    trial::BindMotion(plainFrame, owner, trial::kSetFixWindow, 0);
    SetDestroyOffScreen(false);
    layerKey = 1;
    visible = false;
    frameWidth = 256;
    frameHeight = 128;
    style = -1;
    windowNo = -1;
    lastTextWidth = lastTextHeight = 0;
    showCountdown = 0;
    cached = false;
    locked = false;
    autoClose = false;
}

void CObjectMessageWindow::SetTextDraw(smart_ptr<CTextDrawBase> draw)
{
    textDraw = draw;
}

void CObjectMessageWindow::SetScenarioDraw(ITrialHost* host)
{
    scenarioDraw = host;
}

void CObjectMessageWindow::SetLock(bool lock)
{
    locked = lock;
}

void CObjectMessageWindow::SetStyle(int s)
{
    style = s;
    cached = false;
    lastTextWidth = lastTextHeight = 0;
}

void CObjectMessageWindow::SetWindowNo(int n)
{
    if (n < 0 || n > 2) return;
    windowNo = n;
    cached = false;
    lastTextWidth = lastTextHeight = 0;
    showCountdown = 0;
}

void CObjectMessageWindow::SetPos(int px, int py)
{
    CGameObject::SetPos(px, py);
}

void CObjectMessageWindow::SetVisible(bool v)
{
    visible = v;
    if (!v) ForgetText();
}

bool CObjectMessageWindow::IsVisible()
{
    return visible;
}

void CObjectMessageWindow::SetAutoClose(bool on)
{
    autoClose = on;
}

void CObjectMessageWindow::ForgetText()
{
    cached = false;
    lastTextWidth = lastTextHeight = 0;
}

void CObjectMessageWindow::MeasureText(int& w, int& h)
{
    w = h = 0;
    CPlaneBase* plane = textDraw.isNull() ? nullptr : textDraw->GetPlane();
    if (plane != nullptr) plane->GetSize(&w, &h);
}

bool CObjectMessageWindow::IsOutOfTurn()
{
    return scenarioDraw->GetCurrentWindow() != windowNo && !locked;
}

void CObjectMessageWindow::OnMove()
{
    if (IsPaused() || scenarioDraw == nullptr) return;
    if (showCountdown > 0 && --showCountdown == 0) visible = true;

    int w = 0;
    int h = 0;
    if (style == 3) {
        // The plain window keeps the position SetPos gave it.
        MeasureText(w, h);
        if (w == lastTextWidth && h == lastTextHeight) return;
        lastTextWidth = w;
        lastTextHeight = h;
        if (w >= 32 && !visible && autoClose) visible = true;
        return;
    }
    if (IsOutOfTurn()) {
        SetVisible(false);
        return;
    }

    CObjectSimple::OnMove();
    CGameObject::SetPos((windowNo + 1) * 160, 32);
    if (windowNo == 0) direction = 8;
    if (windowNo == 2) direction = kDirectionRight;

    if (style >= 0 && style <= 2) {
        MeasureText(w, h);
        if (w != lastTextWidth || h != lastTextHeight) {
            lastTextWidth = w;
            lastTextHeight = h;
            frameWidth = w + 64;
            frameHeight = h + 64;
            SetOffset(-(w + 64) / 2, 0);
            showCountdown = 2;
            cached = false;
        }
    }
    // Keep the frame on the screen; the right and bottom limits win.
    x = std::max(x, 32);
    if (x + frameWidth > 608) x = 608 - frameWidth;
    y = std::max(y, 32);
    if (y + frameHeight > 448) y = 448 - frameHeight;
}

void CObjectMessageWindow::GetTileCounts(int& cols, int& rows) const
{
    cols = CeilTiles(frameWidth);
    rows = CeilTiles(frameHeight);
    if (style == 1) {
        cols = std::max(cols, 3);
        rows = std::max(rows, 3);
    } else {
        cols = std::max(cols - 1, 3);
        rows = std::max(rows - 1, 2);
    }
}

void CObjectMessageWindow::GetTextPos(int tw, int th, int& tx, int& ty) const
{
    int cols = 0;
    int rows = 0;
    GetTileCounts(cols, rows);
    tx = x + (kTileSize * cols - tw) / 2;
    ty = y + (kTileSize * rows - th) / 2;
}

void CObjectMessageWindow::OnDraw()
{
    if (!visible || style == -1 || scenarioDraw == nullptr || !scenarioDraw->IsShowFlag()) return;
    if (style == 3) {
        // The scenario engine draws this layout's text itself.
        trial::DrawKeyBlend(plainBack, x - 16, y - 16, 190);
        trial::DrawBody(plainFrame, x - 24, y - 26);
        return;
    }
    if (style < 0 || style > 2) return;
    if (IsOutOfTurn()) {
        SetVisible(false);
        return;
    }
    int cols = 0;
    int rows = 0;
    GetTileCounts(cols, rows);
    DrawFrame(cols, rows);
    DrawText();
}

void CObjectMessageWindow::DrawFrame(int cols, int rows)
{
    const bool tailRight = direction == kDirectionRight;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            int tile = (c == 0 ? 0 : c == cols - 1 ? 2 : 1) + (r == 0 ? 0 : r == rows - 1 ? 6 : 3);
            if (r == rows - 1 && style != 1) {
                if (tailRight && c == cols - 2) tile = kTailRight;
                if (!tailRight && c == 1) tile = kTailLeft;
            }
            trial::DrawKeyBlend(tiles[style][tile], x + kTileSize * c, y + kTileSize * r, 204);
        }
    }
}

void CObjectMessageWindow::DrawText()
{
    CPlaneBase* screen = g_screenPlane;
    CPlaneBase* textPlane = textDraw.isNull() ? nullptr : textDraw->GetPlane();
    if (cached && !textDraw.isNull() && textDraw->GetDrawnPages() != cachedPage) cached = false;
    CPlaneBase* source = cached ? static_cast<CPlaneBase*>(textCache.get()) : textPlane;
    if (source == nullptr) return;
    int tw = 0;
    int th = 0;
    source->GetSize(&tw, &th);
    int tx = 0;
    int ty = 0;
    GetTextPos(tw, th, tx, ty);

    if (cached) {
        if (screen != nullptr) screen->TransparentBlt(source, tx, ty);
        return;
    }
    const int count = scenarioDraw->GetMessageCount();
    const std::vector<RECT>& glyphs = textDraw->GetGlyphList();
    const int glyphCount = static_cast<int>(glyphs.size());
    if (count < glyphCount && scenarioDraw->GetAutoPlay() == 0 && !scenarioDraw->IsSkipMode()) {
        // Still typing: measure and centre again at the next move step.
        ForgetText();
        showCountdown = 0;
        if (screen == nullptr) return;
        for (int i = 0; i < count; ++i) {
            const RECT& r = glyphs[static_cast<std::size_t>(i)];
            screen->TransparentBlt(textPlane, tx + r.left, ty + r.top, &r);
        }
        return;
    }
    // The whole text shows from now on: keep it in the cache. A text plane
    // that is empty (0 x 0) leaves nothing to keep or draw.
    if (tw <= 0 || th <= 0) return;
    smart_ptr<CFastPlane> cache(new CFastPlane);
    // Made once per text: it keeps its pixels when a display change re-makes it.
    cache->SetKeepByCopy(true);
    if (cache->Create(tw, th, textPlane->IsAlpha()) != 0) return;
    cache->CopyBlt(textPlane, 0, 0);
    textCache = cache;
    cached = true;
    cachedPage = textDraw->GetDrawnPages();
    if (screen != nullptr) screen->TransparentBlt(textCache.get(), tx, ty);
}
