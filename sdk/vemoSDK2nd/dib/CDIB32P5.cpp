/*
 * Defaults the integer plane's constructor and destructor; its blits are defined in CDIB32Blt.cpp.
 */
#include "dib/CDIB32P5.h"

CDIB32P5::CDIB32P5() = default;

CDIB32P5::~CDIB32P5() = default;
