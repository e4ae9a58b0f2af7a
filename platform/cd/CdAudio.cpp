#include "platform/cd/CdAudio.h"

namespace platform {

namespace {

// This machine has no CD drive, so no drive opens.
class NoCdAudio : public CdAudioSystem
{
  public:
    std::unique_ptr<CdAudioDrive> Open(char) override { return nullptr; }
};

NoCdAudio g_noDrive;
CdAudioSystem* g_system = nullptr;

} // namespace

std::unique_ptr<CdAudioDrive> OpenCdAudio(char driveLetter)
{
    return (g_system ? g_system : &g_noDrive)->Open(driveLetter);
}

bool IsCdAudioDrive(char driveLetter)
{
    return (g_system ? g_system : &g_noDrive)->HasDrive(driveLetter);
}

void SetCdAudioSystem(CdAudioSystem* system)
{
    g_system = system;
}

} // namespace platform
