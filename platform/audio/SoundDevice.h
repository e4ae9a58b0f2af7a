#pragma once

// The process's sound output: one shared Mixer (44,100 Hz, 16-bit stereo,
// 1024-frame periods) and the SDL audio device that pulls from it, opened while
// at least one initialised SoundDevice exists.
//
// What the kit may rely on:
// - SoundDevice::Create gives a device object (the stand-in for creating the
//   sound object); Initialize starts the output (the stand-in for initialising
//   it). Buffers can be created only on an initialised device, otherwise
//   Uninitialized. Any number of devices may exist; they all share SharedMixer().
// - Initialize fails with NoDriver when SDL cannot open an audio device; the
//   game then runs without sound.
// - SDL_AUDIODRIVER=dummy plays nothing (tests, CI); SDL_AUDIODRIVER=disk with
//   SDL_DISKAUDIOFILE=<path> writes the mixed output there as raw 16-bit
//   little-endian stereo at 44,100 Hz.
// - Output modes for tests: Manual makes Initialize succeed without opening SDL,
//   so nothing renders unless the test calls SharedMixer().Render (deterministic
//   cursors); Missing makes Create fail with NoDriver (a machine without sound).
#include "platform/audio/Mixer.h"

#include <memory>

namespace platform {

constexpr DWORD kOutputRate = 44100;
constexpr DWORD kOutputPeriodFrames = 1024;

// The mixer every SoundDevice creates its buffers in; its line volumes are the
// process's mixer lines. It lives until the process ends.
Mixer& SharedMixer();

enum class OutputMode { Device, Manual, Missing };
void SetOutputMode(OutputMode mode); // takes effect for devices initialised afterwards
OutputMode GetOutputMode();

class SoundDevice
{
  public:
    static std::shared_ptr<SoundDevice> Create(AudioResult* result);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens the output (once per device; a second call answers Ok).
    AudioResult Initialize();
    bool IsInitialized() const { return m_initialized; }

    AudioResult CreateBuffer(const BufferDesc& desc, std::shared_ptr<SoundBuffer>* out);
    AudioResult DuplicateBuffer(const SoundBuffer& source, std::shared_ptr<SoundBuffer>* out);

  private:
    SoundDevice() = default;
    bool m_initialized = false;
    bool m_outputHeld = false;
};

} // namespace platform
