#pragma once

#include "draw/CHDCLayer.h"

#include <string>

class CFrameRateTimer;

// The frame-rate display: "FPS:measured/target" (the measured rate never
// above the target), with the skipped frames when that is asked for, at the
// layer's position. The game shows and hides it with the enabled flag.
class CFPSLayer : public CHDCLayer
{
  public:
    explicit CFPSLayer(CFrameRateTimer* timer);

    void OnDrawHDC(HDC dc) override;

    void SetShowSkipFrame(bool show) { m_bShowSkipFrame = show; }
    // The text of the last draw.
    const std::string& GetText() const { return m_strText; }

  private:
    CFrameRateTimer* m_lpTimer;
    bool m_bShowSkipFrame = false;
    std::string m_strText;
};
