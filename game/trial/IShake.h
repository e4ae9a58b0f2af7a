#pragma once

// The press button (shake the witness) as the scenario draw and its commands drive
// it (the object is found by id and converted to this interface).
class IShake
{
  public:
    virtual ~IShake() {}

    virtual void OnDraw() = 0;
    virtual void OnMove() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    // The panel slides into view (Show) or out of it (Hide).
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() = 0;
};
