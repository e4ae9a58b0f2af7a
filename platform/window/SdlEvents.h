#pragma once

// SDL's events as messages for the main thread's real windows: the close
// button (and SIGINT/SIGTERM) WM_CLOSE, focus WM_ACTIVATE and WM_ACTIVATEAPP,
// minimise and restore WM_SIZE, exposure WM_PAINT, keys WM_KEYDOWN/WM_KEYUP
// with virtual-key codes (platform/input/KeyScanCodes.h), mouse moves,
// buttons and the wheel. The message queue pumps them whenever the main
// thread looks at its queue.
namespace platform {

// Turns waiting SDL events into posted messages (main thread, while it has
// real windows; otherwise nothing). Carries out a pending activation first.
void PumpSdlEvents();

// Asks the main thread to show its first real window normally and bring it
// to the front the next time it pumps.
void RequestActivationOnPump();

} // namespace platform
