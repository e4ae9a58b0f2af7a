/*
 * Sends the CD-audio calls to an installed CdAudioSystem or, when none is installed, to a built-in
 * one over the machine's CD-ROM devices. The built-in one lists the sorted devices, keeps at most
 * one per letter from D to Y, maps a letter to its index in that list and opens that device as a
 * streamed drive with the next device id.
 */
#include "platform/cd/CdAudio.h"

#include "platform/cd/CdRom.h"
#include "platform/cd/StreamedCdDrive.h"

namespace platform {

bool CdAudioSystem::HasDrive(char driveLetter)
{
    // Lower case is folded to upper; the null character never names a drive.
    const char upper = driveLetter >= 'a' && driveLetter <= 'z' ? driveLetter - 'a' + 'A' : driveLetter;
    return upper != '\0' && DriveLetters().find(upper) != std::string::npos;
}

namespace {

// The machine's CD drives (platform/cd/CdRom.h): the devices sorted by path
// get the letters from 'D' on, one each, so the first drive is always "D:"
// (at most 22 drives: "Z:" is the file system's root).
class MachineCdAudio : public CdAudioSystem
{
  public:
    std::unique_ptr<CdAudioDrive> Open(char driveLetter) override
    {
        const std::vector<std::string> devices = Devices();
        std::size_t index = 0;
        // The null character picks index 0, the first drive.
        if (driveLetter != '\0') {
            const char upper =
                driveLetter >= 'a' && driveLetter <= 'z' ? driveLetter - 'a' + 'A' : driveLetter;
            // Letters below D are refused here and letters past the last drive by the index check;
            // 'f' becomes index 2, the third device.
            if (upper < kFirstLetter) return nullptr;
            index = static_cast<std::size_t>(upper - kFirstLetter);
        }
        if (index >= devices.size()) return nullptr;
        // The id counter goes up by one on each open, starting at 1.
        return StreamedCdDrive::Open(OpenCdRom(devices[index]), m_nNextId++);
    }

    std::string DriveLetters() override
    {
        std::string letters;
        for (std::size_t i = 0; i < Devices().size(); ++i)
            letters += static_cast<char>(kFirstLetter + i);
        return letters;
    }

  private:
    static constexpr char kFirstLetter = 'D';
    // D to Y is 22 letters.
    static constexpr std::size_t kMaxDrives = 'Y' - 'D' + 1;

    static std::vector<std::string> Devices()
    {
        std::vector<std::string> devices = CdRomDevices();
        if (devices.size() > kMaxDrives) devices.resize(kMaxDrives);
        return devices;
    }

    UINT m_nNextId = 1;
};

MachineCdAudio g_machine;
CdAudioSystem* g_system = nullptr;

} // namespace

std::unique_ptr<CdAudioDrive> OpenCdAudio(char driveLetter)
{
    return (g_system ? g_system : &g_machine)->Open(driveLetter);
}

std::string CdAudioDriveLetters()
{
    return (g_system ? g_system : &g_machine)->DriveLetters();
}

bool IsCdAudioDrive(char driveLetter)
{
    return (g_system ? g_system : &g_machine)->HasDrive(driveLetter);
}

void SetCdAudioSystem(CdAudioSystem* system)
{
    g_system = system;
}

} // namespace platform
