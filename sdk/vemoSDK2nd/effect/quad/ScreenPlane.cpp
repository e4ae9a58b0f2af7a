/*
 * Defines the shared screen plane pointer, which stays null until the game assigns it.
 */
#include "effect/quad/ScreenPlane.h"

CFastPlane* g_screenPlane = nullptr;
