/*
 * Plays compact-disc audio tracks through the platform CD device and a window hook. Open makes up
 * to two attempts to open the drive, or one when an open drive is being reopened. ReadTables then
 * fills the track start and length tables from index 1, with index 0 of the length table holding
 * the disc length; a failed read closes the drive again. Play turns tracks into an MSF range and
 * remembers it. WndProc plays that range again or stops when the device reports completion.
 * m_bOpen and m_bPlaying gate the calls.
 */
#include "sound/CCDDA.h"

#include "app/AppWindow.h"
#include "log/CErrorLog.h"
#include "platform/cd/CdAudio.h"

CCDDA::CCDDA()
{
    AddWndProcHook(this);
    m_hWnd = GetAppHWnd();
}

CCDDA::~CCDDA()
{
    if (m_bOpen) Close();
    RemoveWndProcHook(this);
}

LRESULT CCDDA::WndProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Only a successful completion notice for this player's own device ends the range; every other
    // message passes on with 0.
    if (uMsg != MM_MCINOTIFY || wParam != MCI_NOTIFY_SUCCESSFUL || m_nDeviceID == -1 ||
        lParam != static_cast<LPARAM>(m_nDeviceID))
        return 0;
    if (m_bLoop) {
        // Plays the remembered range again from its start.
        PlayDW(m_dwPlayFrom, m_dwPlayTo, false);
    } else {
        Stop();
    }
    return 1;
}

int CCDDA::Open(const std::string& drive)
{
    m_strDrive = drive;
    int attempts = 2;
    if (m_bOpen) {
        Close();
        attempts = 1;
    }
    const char letter = drive.empty() ? '\0' : drive[0];
    std::unique_ptr<platform::CdAudioDrive> device;
    // Each attempt decrements the counter, and the loop ends as soon as a device opens.
    while (!device && attempts-- > 0)
        device = platform::OpenCdAudio(letter);
    if (!device) {
        Err.Out("CCDDA::OpenでMCI_OPENに失敗");
        return 1;
    }
    m_lpDrive = std::move(device);
    m_nDeviceID = static_cast<int>(m_lpDrive->DeviceId());
    m_bOpen = true;
    const int result = ReadTables();
    if (result != 0) Close();
    return result;
}

int CCDDA::ReadTables()
{
    DWORD count = 0;
    // A disc holds at most 99 tracks; a device that claims more is not read.
    if (!m_lpDrive->TrackCount(&count) || count >= static_cast<DWORD>(kTableSize)) {
        Err.Out("CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_NUMBER_OF_TRACKS)に失敗");
        return 2;
    }
    m_nTrackCount = static_cast<int>(count);
    if (!m_lpDrive->DiscLength(&m_dwLength[0])) {
        Err.Out("CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_LENGTH)に失敗");
        return 3;
    }
    for (int i = 1; i <= m_nTrackCount; ++i) {
        if (!m_lpDrive->TrackStart(i, &m_dwStart[i])) {
            Err.Out("CCDDA::OpenでMCI_STATUS(MCI_STATUS_POSITION)に失敗");
            return 4;
        }
        if (!m_lpDrive->TrackLength(i, &m_dwLength[i])) {
            Err.Out("CCDDA::OpenでMCI_STATUS(MCI_STATUS_LENGTH)に失敗");
            return 5;
        }
    }
    return 0;
}

int CCDDA::Close()
{
    if (!m_bOpen) return 0;
    if (m_bPlaying) Stop();
    if (!m_lpDrive) return 1;
    m_lpDrive.reset();
    m_nDeviceID = -1;
    m_bOpen = false;
    return 0;
}

int CCDDA::Play(int first, int last)
{
    m_nPauseCount = 0;
    if (!m_bOpen && Open(m_strDrive) != 0) {
        Err.Out("CCDDA::Playで、Openに失敗。");
        return 1;
    }
    // The tables hold tracks 1 to the count; a first track outside them is
    // refused like a last track past the count.
    if (last > m_nTrackCount || first < 1 || first > m_nTrackCount) {
        Err.Out("CCDDA::Playで再生トラックが最大トラック数を超えています");
        return 2;
    }
    bool played;
    m_dwPlayFrom = m_dwStart[first];
    // When first and last both lie before the final track, the range ends at the start of the
    // track after last. For example, tracks 2..3 on a 5-track disc play from start[2] to start[4].
    // Otherwise the range runs to the disc end, stored as kToEnd.
    if (first < m_nTrackCount && last < m_nTrackCount) {
        m_dwPlayTo = m_dwStart[last + 1];
        played = m_lpDrive->Play(m_dwPlayFrom, m_dwPlayTo, m_hWnd);
    } else {
        m_dwPlayTo = kToEnd;
        played = m_lpDrive->Play(m_dwPlayFrom, platform::CdAudioDrive::kToEnd, m_hWnd);
    }
    if (!played) {
        Err.Out("CCDDA::PlayでMCI_PLAYに失敗");
        return 3;
    }
    m_bPlaying = true;
    return 0;
}

int CCDDA::PlayDW(DWORD from, DWORD to, bool keepFrom)
{
    if (!m_bOpen) {
        Err.Out("CCDDA::PlayDWが、Openされていないのに呼び出されました");
        return 1;
    }
    if (!m_lpDrive) return 1;
    // An empty range plays nothing and leaves the playing flag unchanged.
    if (from == to) return 0;
    if (!m_lpDrive->Play(from, to == kToEnd ? platform::CdAudioDrive::kToEnd : to, m_hWnd)) {
        Err.Out("CCDDA::PlayDWでMCI_PLAYに失敗");
        return 2;
    }
    if (!keepFrom) m_dwPlayFrom = from;
    m_dwPlayTo = to;
    m_bPlaying = true;
    return 0;
}

int CCDDA::Stop()
{
    if (!m_bOpen) {
        Err.Out("CCDDA::Stopが、Openされていないのに呼び出されました");
        return 1;
    }
    if (!m_bPlaying) return 2;
    // The flag is cleared before the device check, so a missing device still ends the playing
    // state.
    m_bPlaying = false;
    if (!m_lpDrive) return 1;
    m_lpDrive->Stop();
    return 0;
}

int CCDDA::Replay()
{
    if (!m_bOpen) return 1;
    if (m_nPauseCount == 0) return 0;
    // Only the call that brings the count from 1 to 0 resumes. It plays from m_dwSavedPos to the
    // remembered end and keeps play-from, so a loop still restarts at the range start.
    if (--m_nPauseCount == 0) PlayDW(m_dwSavedPos, m_dwPlayTo, true);
    return 0;
}

int CCDDA::MSFToSeconds(DWORD pos)
{
    // For example, 0x00002A03 is 3 minutes and 42 seconds, which gives 222.
    return static_cast<int>(pos & 0xFF) * 60 + static_cast<int>((pos >> 8) & 0xFF);
}

int CCDDA::PosToTrackTime(DWORD pos, int& track, int& hours, int& minutes, int& seconds, int& milliseconds)
{
    if (!m_bOpen) return -1;
    const int at = MSFToSeconds(pos);
    int n = 0;
    // Counts the tracks whose start is at or before the position. With starts at 0 s, 200 s and
    // 400 s and a position of 250 s, the loop stops at n = 2. A position before track 1 gives 0.
    while (n < m_nTrackCount && MSFToSeconds(m_dwStart[n + 1]) <= at)
        ++n;
    track = n;
    // The disc minutes are split into hours and minutes; for example, 75 gives 1 h 15 min.
    const int discMinutes = static_cast<int>(pos & 0xFF);
    hours = discMinutes / 60;
    minutes = discMinutes % 60;
    seconds = static_cast<int>((pos >> 8) & 0xFF);
    milliseconds = 0;
    return 0;
}

int CCDDA::TrackTimeToPos(DWORD& pos, int track, int hours, int minutes, int seconds, int)
{
    if (!m_bOpen || track > m_nTrackCount || track < 1) return -1;
    const long long t = static_cast<long long>(hours) * 3600 + static_cast<long long>(minutes) * 60 + seconds;
    if (MSFToSeconds(m_dwLength[track]) < t) return -1;
    const long long s = MSFToSeconds(m_dwStart[track]) + t;
    // Seconds go into byte 1 and minutes into byte 0, with frames 0. For example, a start of 222 s
    // plus 30 s gives 252 s: 4 min 12 s, which is 0x0C04. Minutes past 255 wrap.
    pos = static_cast<DWORD>(((s % 60) & 0xFF) << 8 | ((s / 60) & 0xFF));
    return 0;
}
