#pragma once

#include "platform/Types.h"

#include <string>

// What a thread body asks of its window: title (Shift-JIS), class name,
// client size and style bits.
struct SWindowOption
{
    std::string caption;
    std::string className;
    int width = 0;
    int height = 0;
    DWORD style = 0;
};
