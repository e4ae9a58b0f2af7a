/*
 * Runs one SDL playback stream, fed by the shared mixer, and keeps it open only while at least one
 * SoundDevice holds it. AcquireOutput and ReleaseOutput count holders under a lock: the first
 * holder opens and unpauses the SDL device, and the last one closes it. Initialize takes one hold
 * per device and the destructor gives it back, and buffer calls are refused until Initialize has
 * succeeded. The output mode is read when the first hold is taken, so Manual counts holders
 * without opening SDL.
 */
#include "platform/audio/SoundDevice.h"

#include "platform/Sdl.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

namespace platform {
namespace {

std::atomic<OutputMode> g_mode{OutputMode::Device};

// The output is shared by every initialised device and counted.
std::mutex g_outputLock;
int g_outputUsers = 0;
SDL_AudioDeviceID g_deviceId = 0;

// SDL calls this on its audio thread with len in bytes; a 16-bit stereo frame is 4 bytes, so 4096
// bytes ask the mixer for 1024 frames.
void Pull(void*, Uint8* stream, int len)
{
    // SDL hands out its own (aligned) buffer in the format asked for: S16 stereo.
    SharedMixer().Render(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 4);
}

AudioResult AcquireOutput()
{
    std::lock_guard<std::mutex> guard(g_outputLock);
    // Only the first holder opens anything; later holders, and every holder in Manual mode, just
    // add to the count.
    if (g_outputUsers == 0 && g_mode.load() != OutputMode::Manual) {
        if (!AcquireAudio()) return AudioResult::NoDriver;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kOutputRate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(kOutputPeriodFrames);
        want.callback = Pull;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware takes.
        g_deviceId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        // A failed open gives back what AcquireAudio took and leaves the count at zero, so a later
        // Initialize tries again from scratch.
        if (g_deviceId == 0) {
            ReleaseAudio();
            return AudioResult::NoDriver;
        }
        SDL_PauseAudioDevice(g_deviceId, 0);
    }
    ++g_outputUsers;
    return AudioResult::Ok;
}

void ReleaseOutput()
{
    std::lock_guard<std::mutex> guard(g_outputLock);
    // A release with no holder is ignored, so the count never goes below zero.
    if (g_outputUsers == 0) return;
    // A zero id means Manual mode opened nothing, so ReleaseAudio is skipped to match the
    // AcquireAudio that never happened.
    if (--g_outputUsers == 0 && g_deviceId != 0) {
        SDL_CloseAudioDevice(g_deviceId);
        g_deviceId = 0;
        ReleaseAudio();
    }
}

} // namespace

Mixer& SharedMixer()
{
    // Never destroyed: the output thread may still pull from it while the
    // process exits.
    static Mixer* mixer = new Mixer(kOutputRate, kOutputPeriodFrames);
    return *mixer;
}

void SetOutputMode(OutputMode mode)
{
    g_mode.store(mode);
}
OutputMode GetOutputMode()
{
    return g_mode.load();
}

std::shared_ptr<SoundDevice> SoundDevice::Create(AudioResult* result)
{
    if (g_mode.load() == OutputMode::Missing) {
        if (result) *result = AudioResult::NoDriver;
        return nullptr;
    }
    if (result) *result = AudioResult::Ok;
    return std::shared_ptr<SoundDevice>(new SoundDevice());
}

SoundDevice::~SoundDevice()
{
    // m_outputHeld is set only after AcquireOutput succeeded, so a device whose Initialize failed
    // gives back no one else's hold.
    if (m_outputHeld) ReleaseOutput();
}

AudioResult SoundDevice::Initialize()
{
    if (m_initialized) return AudioResult::Ok;
    AudioResult r = AcquireOutput();
    if (r != AudioResult::Ok) return r;
    m_outputHeld = true;
    m_initialized = true;
    return AudioResult::Ok;
}

AudioResult SoundDevice::CreateBuffer(const BufferDesc& desc, std::shared_ptr<SoundBuffer>* out)
{
    if (!m_initialized) {
        // The out pointer is cleared so the caller never keeps a stale buffer on failure.
        if (out) out->reset();
        return AudioResult::Uninitialized;
    }
    return SharedMixer().CreateBuffer(desc, out);
}

AudioResult SoundDevice::DuplicateBuffer(const SoundBuffer& source, std::shared_ptr<SoundBuffer>* out)
{
    if (!m_initialized) {
        if (out) out->reset();
        return AudioResult::Uninitialized;
    }
    return SharedMixer().DuplicateBuffer(source, out);
}

} // namespace platform
