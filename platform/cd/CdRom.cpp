/*
 * Reads CD tables of contents and raw audio sectors through libcdio and its paranoia library.
 * CdRomDevices lists device paths sorted and without repeats, OpenCdRom wraps a libcdio handle in
 * LibcdioRom, and that object reads the table straight from the handle. The paranoia drive and
 * reader are set up only on the first ReadAudio and freed before the handle in the destructor.
 */
#include "platform/cd/CdRom.h"

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

class LibcdioRom final : public CdRom
{
  public:
    explicit LibcdioRom(CdIo_t* cdio) : m_cdio(cdio) {}
    ~LibcdioRom() override
    {
        if (m_paranoia) cdio_paranoia_free(m_paranoia);
        // Closing the paranoia drive leaves the libcdio handle to us.
        if (m_drive) cdio_cddap_close_no_free_cdio(m_drive);
        cdio_destroy(m_cdio);
    }
    LibcdioRom(const LibcdioRom&) = delete;
    LibcdioRom& operator=(const LibcdioRom&) = delete;

    bool ReadToc(CdToc* toc) override
    {
        const track_t first = cdio_get_first_track_num(m_cdio);
        const track_t count = cdio_get_num_tracks(m_cdio);
        // A table with no tracks or more than 99 is refused.
        if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0 || count > 99)
            return false;
        CdToc t;
        for (int i = 0; i < count; ++i) {
            const track_t track = static_cast<track_t>(first + i);
            const lsn_t start = cdio_get_track_lsn(m_cdio, track);
            if (start == CDIO_INVALID_LSN) return false;
            t.starts.push_back(start);
            t.audio.push_back(cdio_get_track_format(m_cdio, track) == TRACK_FORMAT_AUDIO);
        }
        const lsn_t end = cdio_get_track_lsn(m_cdio, CDIO_CDROM_LEADOUT_TRACK);
        if (end == CDIO_INVALID_LSN) return false;
        // The lead-out start ends the table, so it holds one start more than tracks and each track
        // runs up to the next start.
        t.starts.push_back(end);
        // A table whose starts do not rise is not a disc we can play.
        if (!std::is_sorted(t.starts.begin(), t.starts.end()) || t.starts.front() < 0) return false;
        *toc = std::move(t);
        return true;
    }

    bool ReadAudio(std::int32_t sector, int count, std::int16_t* out) override
    {
        if (!StartParanoia()) return false;
        // m_nNext is the sector after the last good read, so consecutive reads skip the seek; -1
        // after a failure or a fresh reader forces one.
        if (sector != m_nNext) cdio_paranoia_seek(m_paranoia, sector, SEEK_SET);
        for (int i = 0; i < count; ++i) {
            // Each sector is read with a retry limit of 3.
            const std::int16_t* samples = cdio_paranoia_read_limited(m_paranoia, nullptr, 3);
            if (samples == nullptr) {
                // The sectors read before the failure stay in out.
                m_nNext = -1;
                return false;
            }
            // Each raw sector is interleaved 16-bit stereo, so out moves on by 2 * kCdSectorFrames
            // samples a sector and must hold count sectors.
            std::memcpy(out + static_cast<std::size_t>(i) * 2 * kCdSectorFrames, samples,
                        CDIO_CD_FRAMESIZE_RAW);
        }
        m_nNext = sector + count;
        return true;
    }

  private:
    bool StartParanoia()
    {
        if (m_paranoia) return true;
        if (!m_drive) {
            m_drive = cdio_cddap_identify_cdio(m_cdio, CDDA_MESSAGE_FORGETIT, nullptr);
            if (!m_drive) return false;
            // A drive that fails to open stays in m_drive, where the destructor closes it.
            if (cdio_cddap_open(m_drive) != 0) return false;
        }
        m_paranoia = cdio_paranoia_init(m_drive);
        if (!m_paranoia) return false;
        // Full correction, but a sector that cannot be read is an error
        // rather than an endless retry.
        cdio_paranoia_modeset(m_paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
        m_nNext = -1;
        return true;
    }

    CdIo_t* m_cdio;
    cdrom_drive_t* m_drive = nullptr;
    cdrom_paranoia_t* m_paranoia = nullptr;
    std::int32_t m_nNext = -1;
};

} // namespace

std::vector<std::string> CdRomDevices()
{
    std::vector<std::string> devices;
    char** list = cdio_get_devices(DRIVER_DEVICE);
    if (list == nullptr) return devices;
    for (char** p = list; *p != nullptr; ++p)
        devices.emplace_back(*p);
    cdio_free_device_list(list);
    // Sorting makes the order of devices, and so their letters, the same from call to call; unique
    // drops repeated paths.
    std::sort(devices.begin(), devices.end());
    devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
    return devices;
}

std::unique_ptr<CdRom> OpenCdRom(const std::string& device)
{
    CdIo_t* cdio = cdio_open(device.c_str(), DRIVER_DEVICE);
    if (cdio == nullptr) return nullptr;
    return std::make_unique<LibcdioRom>(cdio);
}

} // namespace platform
