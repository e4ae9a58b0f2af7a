/*
 * Defaults the constructor and destructor; every operation comes from CDIB32PMMX.
 */
#include "dib/CDIB32P6.h"

CDIB32P6::CDIB32P6() = default;

CDIB32P6::~CDIB32P6() = default;
