#pragma once

#include <string>

// The choice list as the scenario draw and its commands drive it (the
// object is found by id and converted to this interface).
class ISelect
{
  public:
    virtual ~ISelect() {}

    virtual void OnDraw() = 0;
    virtual void OnMove() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    // The list shows 20 frames after Show; Hide hides it in the next move
    // step.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() = 0;
    // Item index (0 to 4) shows the text; the count becomes index + 1.
    // Other indexes are logged and change nothing.
    virtual void SetItem(int index, const std::string& text) = 0;
    // A flagged item shows the chosen mark.
    virtual void SetItemFlag(int index, bool flag) = 0;
    // The item's text; empty for an item without one.
    virtual std::string GetItemText(int index) = 0;
    virtual int GetCount() = 0;
};
