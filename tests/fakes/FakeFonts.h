#pragma once

// For fuzz targets that lay out text: the fake font backend, installed once
// for the process, and an error log that remembers messages without writing
// a log file.
#include "log/CErrorLog.h"
#include "platform/font/FakeFontBackend.h"
#include "platform/font/Font.h"

namespace fakes {

inline void UseFakeFontsAndNoLogFile()
{
    static const bool installed = [] {
        Err.SetMode(0); // remember messages only; write no log file
        platform::SetFontBackend(new platform::FakeFontBackend);
        return true;
    }();
    (void)installed;
}

} // namespace fakes
