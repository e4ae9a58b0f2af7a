#pragma once

#include "util/smart_ptr.h"

class CTextDrawBase;
class CTextDrawContext;

// The name plate as the scenario draw drives it.
class INamePlate
{
  public:
    virtual ~INamePlate() {}

    virtual void OnDraw() = 0;
    virtual void OnMove() = 0;
    virtual void SetTextDrawContext(smart_ptr<CTextDrawContext> context) = 0;
    virtual void SetTextDraw(smart_ptr<CTextDrawBase> textDraw) = 0;
    // Line n of the name list; -1 hides the name.
    virtual void SetNameNo(int n) = 0;
    virtual void SetPos(int x, int y) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
};
