#pragma once

// The present button (open the court record to present) as the scenario draw and its commands drive
// it (the object is found by id and converted to this interface).
class IThrust
{
  public:
    virtual ~IThrust() {}

    virtual void OnDraw() = 0;
    virtual void OnMove() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    // The panel slides into view (Show) or out of it (Hide).
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() = 0;
};
