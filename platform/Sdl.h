#pragma once

// Starting and stopping SDL's subsystems. Each call pair is counted, so any
// number of users may hold a subsystem; the last release shuts it down. Under
// SDL_VIDEODRIVER=dummy and SDL_AUDIODRIVER=dummy (tests, CI) both succeed
// without a display or a sound device.
namespace platform {

// The video shows its windows on a screen: unless SDL_VIDEODRIVER names a
// driver, SDL may choose only among those that show them (x11, wayland,
// KMSDRM...), never "offscreen", so without a display this fails and
// SdlError says why.
bool AcquireVideo();
void ReleaseVideo();
bool AcquireAudio();
void ReleaseAudio();
// Joysticks (with SDL's event subsystem).
bool AcquireJoystick();
void ReleaseJoystick();

// The last SDL error text, for log lines.
const char* SdlError();

} // namespace platform
