/*
 * Holds the process-wide movie mode, starting at 1, behind the static accessors.
 */
#include "movie/CMovieBase.h"

namespace {
int g_nMovieMode = 1;
}

int CMovieBase::GetMovieMode()
{
    return g_nMovieMode;
}

void CMovieBase::SetMovieMode(int mode)
{
    g_nMovieMode = mode;
}
