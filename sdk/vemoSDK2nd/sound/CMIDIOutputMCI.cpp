/*
 * Plays one MIDI file through the platform MIDI sequencer, which is opened only when needed. Open
 * reads the file and makes a temporary file without touching the device. OpenDevice opens the
 * sequencer on the system path of the file's name when Play or Replay first needs it. Stop saves
 * the position and sets the pause count, so a Replay resumes from there. WndProc, on the
 * sequencer's completion notice, plays again when looping and stops otherwise. Close stops, drops
 * the device and forgets the saved position.
 */
#include "sound/CMIDIOutputMCI.h"

#include "app/AppWindow.h"
#include "log/CErrorLog.h"
#include "log/ErrorLogOnce.h"
#include "file/FilePath.h"
#include "platform/files/FileSystem.h"
#include "platform/midi/MidiSequencer.h"
#include "sound/PauseCount.h"

CMIDIOutputMCI::CMIDIOutputMCI()
{
    AddWndProcHook(this);
}

CMIDIOutputMCI::~CMIDIOutputMCI()
{
    Close();
    RemoveWndProcHook(this);
}

int CMIDIOutputMCI::Open(const char* filename)
{
    // Closing first makes a reopen drop the previous file and device.
    Close();
    const std::string name = filename ? filename : "";
    if (m_File.Read(name) != 0) {
        Err.OutString("CMIDIOutputMCI::Openで読み込むファイルが無い" + name);
        return 1;
    }
    if (m_File.MakeTempFile() != 0) {
        Err.Out("CMIDIOutputMCI::OpenでCreateTemporaryに失敗");
        return 2;
    }
    return 0;
}

int CMIDIOutputMCI::Close()
{
    m_File.Close();
    if (!m_lpDevice) return 0;
    if (m_bPlaying) Stop();
    m_lpDevice.reset();
    m_nSavedPos = 0;
    return 0;
}

int CMIDIOutputMCI::OpenDevice()
{
    if (m_lpDevice) return 0;
    std::string path, why;
    const std::string name = m_File.GetName();
    // The name becomes a full kit path and then a system path. If either step fails, the device
    // stays null and the error path below is taken.
    if (!name.empty() && platform::KitToSystemPath(MakeFullPath(name), &path))
        m_lpDevice = platform::MidiSequencer::Open(path, &why);
    if (!m_lpDevice) {
        // The file that could not be played is named once (a piece is played
        // again and again); the device's failure follows at each try.
        if (!name.empty()) ErrOutOnce("CMIDIOutput::OpenDevice %sを開けない(%s)", name.c_str(), why.c_str());
        Err.Out("CMIDIOutput::MIDIデバイスがオープンできない。");
        return 1;
    }
    return 0;
}

int CMIDIOutputMCI::Play()
{
    m_nPauseCount = 0;
    if (OpenDevice() != 0) return 1;
    // A piece already playing is stopped first; Play then always starts from position 0.
    Stop();
    if (!m_lpDevice->Play(0, GetAppHWnd())) return 2;
    m_bPlaying = true;
    return 0;
}

int CMIDIOutputMCI::Replay()
{
    // A count of 0 means nothing is paused. Each Replay lowers the count, and only the call that
    // reaches 0 resumes, from m_nSavedPos.
    if (m_nPauseCount == 0) return 0;
    if (--m_nPauseCount > 0) return 0;
    if (!m_lpDevice) return 1;
    if (OpenDevice() != 0) return 1;
    if (m_bPlaying) return 0;
    if (!m_lpDevice->Play(static_cast<DWORD>(m_nSavedPos), GetAppHWnd())) return 2;
    m_nPauseCount = 0;
    m_bPlaying = true;
    return 0;
}

int CMIDIOutputMCI::Stop()
{
    DeepenPause(m_nPauseCount);
    if (!m_lpDevice) return 1;
    if (!m_bPlaying) return 0;
    // A stop while playing sets the count to exactly 1, so a single Replay resumes.
    m_nPauseCount = 1;
    DWORD position = 0;
    const bool statusRead = m_lpDevice->ReadPosition(&position);
    if (statusRead) {
        m_nSavedPos = static_cast<int>(position);
    } else {
        Err.Out("CMIDIOutput::MIDIデバイスステータスが読み出せない。");
        // An unreadable position is saved as 0, so a later Replay restarts the piece from the
        // beginning.
        m_nSavedPos = 0;
    }
    if (!m_lpDevice->Stop()) {
        Err.Out("CMIDIOutput::MIDIデバイスが停止できない。");
        return 2;
    }
    // The device has stopped, so the piece no longer plays even when its
    // position could not be saved; the result still reports the lost position.
    m_bPlaying = false;
    return statusRead ? 0 : 2;
}

int CMIDIOutputMCI::SetLoopPlay(bool loop)
{
    m_bLoop = loop;
    return 0;
}

int CMIDIOutputMCI::GetCurrentPos()
{
    if (!m_lpDevice) return -1;
    DWORD position = 0;
    if (!m_lpDevice->ReadPosition(&position)) {
        Err.Out("CMIDIOutputMCI::GetCurrentPosでMCI_STATUS(MCI_STATUS_POSITION)に失敗");
        return -1;
    }
    return static_cast<int>(position);
}

int CMIDIOutputMCI::SetCurrentPos(int ms)
{
    if (!m_lpDevice) return -1;
    // A negative position is refused before it is cast to DWORD.
    if (ms < 0 || !m_lpDevice->Seek(static_cast<DWORD>(ms))) {
        Err.Out("Err SetCurrentPos");
        return -1;
    }
    // While playing, the sequencer restarts from the new position; when stopped, the seek only
    // moves it.
    if (m_bPlaying && !m_lpDevice->Play(platform::MidiSequencer::kFromCurrent, GetAppHWnd())) return 2;
    return 0;
}

int CMIDIOutputMCI::GetLength()
{
    if (!m_lpDevice) return -1;
    return static_cast<int>(m_lpDevice->LengthMs());
}

int CMIDIOutputMCI::SetVolume(int)
{
    // Volume is not supported here: setting it gives -1, and reading it gives 0.
    return -1;
}

int CMIDIOutputMCI::GetVolume()
{
    return 0;
}

int CMIDIOutputMCI::GetDeviceID() const
{
    return m_lpDevice ? static_cast<int>(m_lpDevice->DeviceId()) : -1;
}

LRESULT CMIDIOutputMCI::WndProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg != MM_MCINOTIFY || wParam != MCI_NOTIFY_SUCCESSFUL || !m_lpDevice ||
        lParam != static_cast<LPARAM>(m_lpDevice->DeviceId()))
        return 0;
    if (m_bLoop) {
        // Looping restarts through Play, which resets the pause count and starts from position 0.
        Play();
    } else {
        Stop();
    }
    return 1;
}
