#pragma once

#include "platform/display/FakeDisplayBackend.h"
#include "platform/window/FakeDesktopBackend.h"

// The platform's fake display and desktop backends, installed on first use
// for the rest of the test binary. Without faults set they answer as the
// system does, so tests that set none are not affected; a fault set on a
// device or surface ends with it, and tests undo the others they set.
platform::FakeDisplayBackend& FakeDisplay();
platform::FakeDesktopBackend& FakeDesktop();
