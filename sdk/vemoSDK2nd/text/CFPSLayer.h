#pragma once

#include "draw/CHDCLayer.h"
#include "text/CFont.h"

#include <string>

class CFrameRateTimer;

// The frame-rate display: "FPS:measured/target" (the measured rate never
// above the target), with the skipped frames when that is asked for, at the
// layer's position, in size 25, colour 0x80C080 with a 0x408040 shadow. The
// game shows and hides it with the enabled flag.
class CFPSLayer : public CHDCLayer
{
  public:
    explicit CFPSLayer(CFrameRateTimer* timer);

    void OnDrawHDC(HDC dc) override;

    void SetShowSkipFrame(bool show) { m_bShowSkipFrame = show; }
    // The text of the last draw.
    const std::string& GetText() const { return m_Font.GetText(); }

  private:
    CFrameRateTimer* m_lpTimer;
    bool m_bShowSkipFrame = false;
    CFont m_Font;
};
