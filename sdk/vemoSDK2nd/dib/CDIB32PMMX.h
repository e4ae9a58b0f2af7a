#pragma once

#include "dib/CDIB32P5.h"

// The implementation of a 32-bit DIB plane whose variant operations run
// vector code (the processor's MMX class and up).
class CDIB32PMMX : public CDIB32P5
{
  public:
    CDIB32PMMX();
    ~CDIB32PMMX() override;
    CDIB32_BLIT_VARIANTS(override)
    CDIB32_RECT_VARIANTS(override)
};
