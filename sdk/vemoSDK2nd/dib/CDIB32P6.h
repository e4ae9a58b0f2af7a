#pragma once

#include "dib/CDIB32PMMX.h"

// The implementation of a 32-bit DIB plane whose variant operations run
// the vector code, chosen for processors that also have conditional moves.
class CDIB32P6 : public CDIB32PMMX
{
  public:
    CDIB32P6();
    ~CDIB32P6() override;
};
