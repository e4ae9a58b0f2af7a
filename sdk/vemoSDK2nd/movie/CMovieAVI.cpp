/*
 * Opens the movie file, builds video and audio companions that share one timer, and derives the
 * length in milliseconds from the video's rate, scale and frame count. The position is the timer's
 * value plus an offset: Stop saves it, Replay restarts the timer from the saved position, and
 * SetCurrentPos moves the offset.
 */
#include "movie/CMovieAVI.h"

#include "log/CErrorLog.h"
#include "file/FilePath.h"
#include "movie/CMovieAVIAUDIO.h"
#include "movie/CMovieAVIVIDEO.h"
#include "platform/files/FileSystem.h"
#include "platform/movie/MovieFile.h"
#include "sound/PauseCount.h"

#include <climits>

CMovieAVI::CMovieAVI()
{
    // The timer is made once and handed to both companions in Open, so all three read one clock.
    m_lpTimer.New();
}

CMovieAVI::~CMovieAVI()
{
    Close();
}

int CMovieAVI::Open(const char* filename)
{
    Close();
    const std::string name = filename ? filename : "";
    m_strFileName = name.empty() ? std::string() : MakeFullPath(name);
    if (m_strFileName.empty()) return -1;
    std::string path;
    // A name that cannot be turned into a system path leaves m_lpFile empty, and Open then fails
    // below.
    if (platform::KitToSystemPath(m_strFileName, &path)) m_lpFile = platform::MovieFile::Open(path, nullptr);
    if (!m_lpFile) {
        Err.Out("CMovieAVI::Open AviFile Open Error");
        return -1;
    }
    m_lpVideo = std::make_unique<CMovieAVIVIDEO>(this);
    m_lpAudio = std::make_unique<CMovieAVIAUDIO>(this);
    // Sound that fails to open is no error; only missing video makes Open fail, with m_bOpened
    // left false.
    if (m_lpVideo->Open() == 0) {
        m_bHasVideo = true;
        m_lpVideo->SetTimer(m_lpTimer);
    }
    if (m_lpAudio->Open() == 0) {
        m_bHasAudio = true;
        m_lpAudio->Init();
        m_lpAudio->SetTimer(m_lpTimer);
    }
    if (!m_bHasVideo) {
        Err.Out("CMovieAVI::Open StreamOpenError");
        return -1;
    }
    const platform::MovieStreamInfo& info = m_lpFile->VideoInfo();
    // A stream without a rate has no time; its length cannot be told either.
    if (info.rate == 0 || info.scale == 0 || info.length <= 0) {
        Err.Out("CMovieAVI::Open サイズが異常");
        return -1;
    }
    // Example: rate 30000 and scale 1001 give 29.97 fps, so 300 frames last 300 / 29.97 * 1000 ≈
    // 10010 ms.
    m_dFps = static_cast<double>(info.rate) / static_cast<double>(info.scale);
    m_dFpms = m_dFps * 0.001;
    const double length = static_cast<double>(info.length) / m_dFps * 1000;
    if (!(length < static_cast<double>(INT_MAX))) {
        Err.Out("CMovieAVI::Open サイズが異常");
        return -1;
    }
    m_nLength = static_cast<int>(length);
    m_lpVideo->SetPos(m_nX, m_nY);
    m_lpVideo->SetTarget(m_nTargetWidth, m_nTargetHeight, m_bStretch);
    if (m_bHasAudio) m_lpAudio->SetVolume(m_nVolume);
    m_bOpened = true;
    return 0;
}

int CMovieAVI::Close()
{
    Stop();
    m_bDraw = false;
    m_bOpened = false;
    m_bPlaying = false;
    m_bHasVideo = false;
    m_bHasAudio = false;
    // The audio thread reads the file: it goes first, the file last.
    m_lpAudio.reset();
    m_lpVideo.reset();
    m_lpFile.reset();
    m_nLength = 0;
    return 0;
}

int CMovieAVI::Play()
{
    if (!m_bOpened) return -1;
    // Stop saves a position and sets the pause count; both are discarded here, so playback starts
    // from 0.
    Stop();
    m_nPauseCount = 0;
    m_bPlaying = true;
    m_lpTimer->Reset();
    m_nOffset = 0;
    if (m_lpAudio) m_lpAudio->Play();
    if (m_lpVideo) m_lpVideo->Play();
    return 0;
}

int CMovieAVI::Stop()
{
    DeepenPause(m_nPauseCount);
    if (!m_bPlaying) return 0;
    m_nPauseCount = 1;
    m_lpTimer->Pause();
    // The position is read after the timer is paused, so it is the time at which playing stopped.
    m_nSavedPos = GetCurrentPos();
    m_bPlaying = false;
    if (m_lpAudio) m_lpAudio->Stop();
    if (m_lpVideo) m_lpVideo->Stop();
    return 0;
}

int CMovieAVI::Replay()
{
    if (m_nPauseCount == 0) return 0;
    // Resumes only when this call brings the count to 0, the movie is stopped and a movie is open.
    if (--m_nPauseCount != 0 || m_bPlaying || !m_bOpened) return 0;
    // The timer restarts from 0, so the offset carries the saved position; GetCurrentPos adds the
    // two.
    m_nOffset = m_nSavedPos;
    m_nPauseCount = 0;
    m_bPlaying = true;
    m_lpTimer->Reset();
    if (m_lpVideo) m_lpVideo->Replay();
    if (m_lpAudio) m_lpAudio->Replay();
    return 0;
}

bool CMovieAVI::CheckEnd()
{
    if (!m_bPlaying || GetCurrentPos() < m_nLength) return false;
    Stop();
    return true;
}

bool CMovieAVI::IsPlay()
{
    if (!m_bOpened || !m_bPlaying) return false;
    return !CheckEnd();
}

int CMovieAVI::SetLoopPlay(bool loop)
{
    const bool same = m_bLoop == loop;
    m_bLoop = loop;
    return same ? 1 : 0;
}

int CMovieAVI::GetCurrentPos()
{
    return static_cast<int>(m_lpTimer->Get()) + m_nOffset;
}

int CMovieAVI::SetCurrentPos(int ms)
{
    // The offset is chosen so that the timer's current value plus the offset equals ms: a timer at
    // 1200 and ms 500 give an offset of -700.
    m_nOffset = ms - static_cast<int>(m_lpTimer->Get());
    // A stopped movie resumes from there.
    m_nSavedPos = ms;
    if (m_lpAudio && m_bPlaying) m_lpAudio->SetCurrentPos(ms);
    return 0;
}

int CMovieAVI::SetVolume(int volume)
{
    m_nVolume = volume;
    if (m_bHasAudio && m_lpAudio) return m_lpAudio->SetVolume(volume);
    return -1;
}

int CMovieAVI::GetVolume()
{
    if (m_bHasAudio && m_lpAudio) return m_lpAudio->GetVolume();
    return m_nVolume;
}

void CMovieAVI::SetPos(int x, int y)
{
    m_nX = x;
    m_nY = y;
    if (m_lpVideo) m_lpVideo->SetPos(x, y);
}

void CMovieAVI::SetSize(int width, int height, bool stretch)
{
    if (width > 0) m_nTargetWidth = width;
    if (height > 0) m_nTargetHeight = height;
    m_bStretch = stretch;
    if (m_lpVideo) m_lpVideo->SetTarget(m_nTargetWidth, m_nTargetHeight, m_bStretch);
}

CFastPlane* CMovieAVI::GetPlane()
{
    if (!m_bHasVideo || !m_lpVideo) return nullptr;
    // Each call brings the frame up to the clock before the surface is returned.
    m_lpVideo->UpdateFrame();
    return m_lpVideo->GetPlane();
}

CDIB32* CMovieAVI::GetDIB()
{
    if (!m_bHasVideo || !m_lpVideo) return nullptr;
    m_lpVideo->UpdateFrame();
    return m_lpVideo->GetDIB();
}
