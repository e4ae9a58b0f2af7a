#pragma once

#include "log/CErrorLog.h"

// Fuzz targets feed the parsers malformed data on purpose: the error log keeps
// its messages in memory and writes no file. Called at the top of each input;
// only the first call changes anything.
inline void QuietErrorLog()
{
    static const bool quiet = [] {
        Err.SetMode(0);
        return true;
    }();
    (void)quiet;
}
