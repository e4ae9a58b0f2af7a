#pragma once

#include "platform/Types.h"

#include <string>

// What a thread body asks of its window: title (Shift-JIS), class name,
// client size, style bits and its place.
struct SWindowOption
{
    std::string caption;
    std::string className;
    int width = 0;
    int height = 0;
    DWORD style = 0;
    // A framed window is centred on the screen once made; otherwise it stays
    // where the desktop puts a new window (toward the top-left corner).
    bool centred = true;
};
