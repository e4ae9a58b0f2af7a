#pragma once

#include "dib/CDIB32Base.h"

// The implementation of a 32-bit DIB plane whose variant operations run
// plain integer code.
class CDIB32P5 : public CDIB32Base
{
  public:
    CDIB32P5();
    ~CDIB32P5() override;
    CDIB32_BLIT_VARIANTS(override)
    CDIB32_RECT_VARIANTS(override)
};
