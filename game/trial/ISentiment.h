#pragma once

// The sentiment gauge as the scenario draw and its commands drive it (the
// object is found by id and converted to this interface).
class ISentiment
{
  public:
    virtual ~ISentiment() {}

    virtual void OnDraw() = 0;
    virtual void OnMove() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    // The gauge slides down into view (Show) or up out of it (Hide).
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The gauge slides back from the left (ShowSub) or 190 pixels to the
    // left, out of the present button's way (HideSub).
    virtual void ShowSub() = 0;
    virtual void HideSub() = 0;
    // Moved (or moving) to the left by HideSub.
    virtual bool IsAside() = 0;
    virtual bool IsShown() = 0;
    // One icon more (at most 5) or less (at least 0; sound effect 20 always).
    virtual void Inc() = 0;
    virtual void Dec() = 0;
    virtual int Get() = 0;
    // The icon count as given, unchecked (a saved game restores it this way;
    // Set(7) draws seven icons).
    virtual void Set(int n) = 0;
};
