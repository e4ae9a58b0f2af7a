#pragma once

#include "platform/window/Icon.h"

// The program's icon resource "MAIN", which the window class shows: a golden
// balance on a dark blue tile, drawn at build time by demo/gen/icon.py.
namespace icon {

constexpr const char* kIconName = "MAIN";

platform::IconPicture MainIcon();

} // namespace icon
