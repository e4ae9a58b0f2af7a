#pragma once

#include "game/scene/CSpriteEx.h"
#include "game/trial/CTrialPanel.h"
#include "game/trial/ISelect.h"
#include "text/CTextFastPlane.h"

#include <string>

// The choice list (factory type 19): up to five items every 64 pixels down,
// each a back plate (fixed-window motion 23) with its text centred in 400 x
// 45 (size 24, colour 0x32465A, rendered antialiased into an alpha plane so
// that it blends onto the plate) and, for a flagged item, the chosen mark
// (motion 27). It shows 20 frames after Show; while it shows and the
// scenario's trial input is on, the item under the mouse moves by 4 and a
// push on it jumps to its speaking (JumpSpeaking (i + 1, 0)), plays sound
// effect 1 and hides the list. Layer 2.
class CObjectSelect : public CTrialPanel, public ISelect
{
  public:
    CObjectSelect();

    // Where the adventure scene makes it.
    static constexpr POINT kBasePos = {120, 100};

    void OnInit() override;
    void OnMove() override;
    void OnDraw() override;
    void SetVisible(bool v) override { visible = v; }
    bool IsVisible() override { return visible; }
    void Show() override;
    void Hide() override;
    bool IsShown() override { return shown; }
    void SetItem(int index, const std::string& text) override;
    void SetItemFlag(int index, bool flag) override;
    std::string GetItemText(int index) override;
    int GetCount() override { return itemCount; }

    int GetHover() const { return hover; }
    // The item's text plane; null for an index outside the list.
    CTextFastPlane* GetItemPlane(int index);
    // Item i's rectangle (the back plate's frame size at (x, y + 64 i)).
    RECT GetItemRect(int index);

    static constexpr int kItems = 5;
    static constexpr int kItemPitch = 64;
    static constexpr int kTextBoxWidth = 400;
    static constexpr int kTextBoxHeight = 45;
    static constexpr int kFontSize = 24;
    static constexpr int kTextColor = 0x5A4632; // red 0x32, green 0x46, blue 0x5A

  private:
    static bool IsItemIndex(int index) { return index >= 0 && index < kItems; }

    CSpriteEx back;
    CSpriteEx chosenMark;
    CTextFastPlane items[kItems];
    int showCountdown;
    int hideCountdown;
    int itemCount;
    int hover;
    bool itemFlags[kItems];
};
