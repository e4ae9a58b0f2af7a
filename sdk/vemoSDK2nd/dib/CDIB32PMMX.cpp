/*
 * Defaults the vector plane's constructor and destructor; its blits are defined in CDIB32Blt.cpp.
 */
#include "dib/CDIB32PMMX.h"

CDIB32PMMX::CDIB32PMMX() = default;

CDIB32PMMX::~CDIB32PMMX() = default;
