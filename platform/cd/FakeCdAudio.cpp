/*
 * A test double for the CD audio system whose drives all act on one disc state held by the
 * FakeCdAudio: track lengths in frames, fault settings, call records and a single play in
 * progress. Each Drive keeps a raw pointer back to the FakeCdAudio, so the fake must outlive every
 * drive it opens. Play records the call, applies faults and checks the range, then sets the
 * position and end. Only Advance moves the position on, and EndPlay clears the play and posts
 * MM_MCINOTIFY with the playing drive's id. Positions are kept as frames inside and converted to
 * MSF words at the interface.
 */
#include "platform/cd/FakeCdAudio.h"

#include "platform/window/Window.h"

namespace platform {

namespace {
constexpr DWORD kFramesPerSecond = 75;
// 150 frames, so track 1 starts at 0:02:00.
constexpr DWORD kLeadInFrames = 2 * kFramesPerSecond;
} // namespace

class FakeCdAudio::Drive : public CdAudioDrive
{
  public:
    // The drive counts as open until its destructor runs; OpenDrives reports this count.
    Drive(FakeCdAudio* disc, UINT id) : m_lpDisc(disc), m_nId(id) { ++m_lpDisc->m_nOpenDrives; }
    ~Drive() override
    {
        // Only the drive that started the current play aborts it on close; a play started by
        // another drive keeps running.
        if (m_lpDisc->m_bPlaying && m_lpDisc->m_nPlayingId == m_nId) m_lpDisc->EndPlay(MCI_NOTIFY_ABORTED);
        --m_lpDisc->m_nOpenDrives;
    }

    UINT DeviceId() const override { return m_nId; }
    bool TrackCount(DWORD* count) override
    {
        if (m_lpDisc->m_faults.failTrackCount) return false;
        *count = static_cast<DWORD>(m_lpDisc->m_lengths.size());
        return true;
    }
    bool DiscLength(DWORD* msf) override
    {
        if (m_lpDisc->m_faults.failDiscLength) return false;
        DWORD total = 0;
        for (DWORD l : m_lpDisc->m_lengths)
            total += l;
        *msf = FramesToMsf(total);
        return true;
    }
    bool TrackStart(int track, DWORD* msf) override
    {
        // Valid refuses track 0 first, so the fault setting's default of 0 matches no track.
        if (!Valid(track) || m_lpDisc->m_faults.failTrackStart == track) return false;
        *msf = m_lpDisc->TrackStartMsf(track);
        return true;
    }
    bool TrackLength(int track, DWORD* msf) override
    {
        if (!Valid(track) || m_lpDisc->m_faults.failTrackLength == track) return false;
        *msf = FramesToMsf(m_lpDisc->m_lengths[static_cast<std::size_t>(track - 1)]);
        return true;
    }
    bool Play(DWORD fromMsf, DWORD toMsf, HWND window) override
    {
        FakeCdAudio& d = *m_lpDisc;
        // Every call is recorded before any check, so PlayCalls also lists refused plays.
        d.m_plays.push_back({fromMsf, toMsf, window});
        if (d.m_faults.failPlay > 0) {
            --d.m_faults.failPlay;
            return false;
        }
        const DWORD from = MsfToFrames(fromMsf);
        // kToEnd stands for the disc's end; for example, three tracks of 1000 frames end at frame
        // 3150.
        const DWORD to = toMsf == kToEnd ? MsfToFrames(d.DiscEndMsf()) : MsfToFrames(toMsf);
        // An empty range (from == to) is accepted, and a reversed range or one past the disc's end
        // is refused. A refused play leaves any current play running, because EndPlay only comes
        // after this check.
        if (from > to || to > MsfToFrames(d.DiscEndMsf())) return false;
        // Any earlier play, from this drive or another, ends with the superseded notice before the
        // new range takes over.
        d.EndPlay(MCI_NOTIFY_SUPERSEDED);
        d.m_bPlaying = true;
        d.m_dwPosition = from;
        d.m_dwEnd = to;
        // Drops the fraction of a frame that Advance carried over from the previous play.
        d.m_dwFrameThousandths = 0;
        d.m_hNotify = window;
        d.m_nPlayingId = m_nId;
        return true;
    }
    bool Stop() override
    {
        // Counted even when nothing plays; EndPlay then does nothing.
        ++m_lpDisc->m_nStops;
        m_lpDisc->EndPlay(MCI_NOTIFY_ABORTED);
        return true;
    }

  private:
    bool Valid(int track) const
    {
        return track >= 1 && static_cast<std::size_t>(track) <= m_lpDisc->m_lengths.size();
    }

    FakeCdAudio* m_lpDisc;
    UINT m_nId;
};

FakeCdAudio::FakeCdAudio(std::string driveLetters, std::vector<DWORD> trackLengthsMsf)
    : m_strDrives(std::move(driveLetters))
{
    for (DWORD msf : trackLengthsMsf)
        m_lengths.push_back(MsfToFrames(msf));
}

FakeCdAudio::~FakeCdAudio() = default;

bool FakeCdAudio::HasDrive(char driveLetter)
{
    if (driveLetter == '\0') return false;
    // OR-ing 0x20 folds ASCII letters to lower case, so 'd' matches "D".
    for (char c : m_strDrives)
        if ((c | 0x20) == (driveLetter | 0x20)) return true;
    return false;
}

std::unique_ptr<CdAudioDrive> FakeCdAudio::Open(char driveLetter)
{
    ++m_nOpenAttempts;
    // A failing open still counts in m_nOpenAttempts and uses up one of the failures.
    if (m_faults.failOpen > 0) {
        --m_faults.failOpen;
        return nullptr;
    }
    if (m_strDrives.empty()) return nullptr;
    if (driveLetter != '\0') {
        bool found = false;
        for (char c : m_strDrives)
            found = found || (c | 0x20) == (driveLetter | 0x20);
        if (!found) return nullptr;
    }
    // Ids count up from 1 and are not reused, even after a drive closes.
    return std::make_unique<Drive>(this, m_nNextId++);
}

void FakeCdAudio::EndPlay(WPARAM how)
{
    if (!m_bPlaying) return;
    m_bPlaying = false;
    // The notice goes to the window given in Play, with the playing drive's id in lParam. Clearing
    // m_hNotify keeps anything from being posted twice.
    if (m_hNotify) PostMessage(m_hNotify, MM_MCINOTIFY, how, static_cast<LPARAM>(m_nPlayingId));
    m_hNotify = nullptr;
}

void FakeCdAudio::Advance(DWORD ms)
{
    if (!m_bPlaying) return;
    // Frames in thousandths, so that many small steps add up exactly.
    const unsigned long long scaled =
        m_dwFrameThousandths + static_cast<unsigned long long>(ms) * kFramesPerSecond;
    // For example, 10 ms gives 750 thousandths and no frame yet; another 10 ms makes 1500, which
    // is one frame with 500 carried over.
    const DWORD frames = static_cast<DWORD>(scaled / 1000);
    m_dwFrameThousandths = static_cast<DWORD>(scaled % 1000);
    // Compared as a difference so the position never passes m_dwEnd; reaching the end exactly also
    // ends the play with the successful notice.
    if (frames >= m_dwEnd - m_dwPosition) {
        m_dwPosition = m_dwEnd;
        EndPlay(MCI_NOTIFY_SUCCESSFUL);
    } else {
        m_dwPosition += frames;
    }
}

DWORD FakeCdAudio::TrackStartMsf(int track) const
{
    // Adds the lengths of the tracks before `track` to the lead-in. The sum stops at the last
    // track, so any number above the count gives the disc's end.
    DWORD at = kLeadInFrames;
    for (int i = 1; i < track && static_cast<std::size_t>(i) <= m_lengths.size(); ++i)
        at += m_lengths[static_cast<std::size_t>(i - 1)];
    return FramesToMsf(at);
}

DWORD FakeCdAudio::DiscEndMsf() const
{
    // This is the start of the track after the last one; for example, lengths of 1000 and 500
    // frames give frame 1650, which is 0:22:00.
    return TrackStartMsf(static_cast<int>(m_lengths.size()) + 1);
}

DWORD FakeCdAudio::Position() const
{
    return FramesToMsf(m_dwPosition);
}

DWORD FakeCdAudio::MsfToFrames(DWORD msf)
{
    // Uses 75 frames per second; for example, 1:02:10 is 62 * 75 + 10 = 4660 frames.
    return (static_cast<DWORD>(MsfMinutes(msf)) * 60 + static_cast<DWORD>(MsfSeconds(msf))) *
               kFramesPerSecond +
           static_cast<DWORD>(MsfFrames(msf));
}

DWORD FakeCdAudio::FramesToMsf(DWORD frames)
{
    const DWORD seconds = frames / kFramesPerSecond;
    return MakeMsf(static_cast<int>(seconds / 60), static_cast<int>(seconds % 60),
                   static_cast<int>(frames % kFramesPerSecond));
}

} // namespace platform
