/*
 * Drives a platform movie player both as a sound with a picture and as a screen layer. Open
 * resolves the name to a full path and then a system path, and opens the player. When the video
 * has a size, Open also creates a frame plane and a DIB of that size; without them the movie plays
 * as sound only. Each draw asks the player for the picture due, decoded into the locked frame
 * plane, then draws the plane (fast draw) or a DIB copy (DIB screens). Stop saves the player's
 * position, Replay seeks back to it once the pause count returns to 0, and the end of the stream
 * stops the player.
 */
#include "movie/CMovieDS.h"

#include "log/CErrorLog.h"
#include "draw/CDirectDraw.h"
#include "draw/CFastDraw.h"
#include "file/FilePath.h"
#include "movie/CDirectShow.h"
#include "movie/MovieDraw.h"
#include "platform/files/FileSystem.h"
#include "platform/movie/MoviePlayer.h"
#include "sound/PauseCount.h"

CMovieDS::CMovieDS() : m_lpDirectShow(std::make_unique<CDirectShow>())
{
    // Availability is checked once; while it is false, every Open fails after storing the full
    // path.
    m_bAvailable = CDirectShow::IsAvailable();
}

CMovieDS::~CMovieDS()
{
    Close();
    m_lpDirectShow.reset();
}

int CMovieDS::Open(const char* filename)
{
    if (filename == nullptr) return -1;
    // Any open movie is closed first, so a failed Open leaves none open.
    Close();
    m_strFileName = MakeFullPath(filename);
    if (!m_bAvailable || !m_lpDirectShow->HasInterface()) return -1;
    std::string path;
    // A path that cannot be converted leaves the player null and ends in the logged error below.
    if (platform::KitToSystemPath(m_strFileName, &path))
        m_lpPlayer = platform::MoviePlayer::Open(path, nullptr);
    if (!m_lpPlayer) {
        Close();
        Err.Out("メディアファイルが開けない %s", filename);
        return -1;
    }
    m_nVideoWidth = m_lpPlayer->HasVideo() ? m_lpPlayer->Width() : 0;
    m_nVideoHeight = m_lpPlayer->HasVideo() ? m_lpPlayer->Height() : 0;
    // Video counts only once both buffers of its size exist. An audio-only file, or one whose
    // buffers cannot be made, still opens with 0 and draws nothing.
    m_bHasVideo = false;
    m_bDraw = false;
    if (m_nVideoWidth > 0 && m_nVideoHeight > 0) {
        m_FramePlane.SetSystemMemory(true);
        if (CDIB32Base* dib = m_DIB.GetDIB32BasePtr()) dib->UseDIBSection(true);
        // Without a screen there is no plane of the display's layout, and so
        // no picture to show.
        if (m_FramePlane.Create(m_nVideoWidth, m_nVideoHeight) == 0 &&
            m_DIB.Create(m_nVideoWidth, m_nVideoHeight) == 0) {
            m_bDraw = true;
            m_bHasVideo = true;
        }
    }
    m_bHasAudio = m_lpPlayer->HasAudio();
    return 0;
}

int CMovieDS::Close()
{
    // Stop needs the player, so it runs before the player is released; the saved time is kept.
    Stop();
    m_bDraw = false;
    m_bHasVideo = false;
    m_bHasAudio = false;
    m_lpPlayer.reset();
    m_FramePlane.Release();
    m_DIB.Release();
    return 0;
}

int CMovieDS::Play()
{
    if (!m_lpPlayer) return -1;
    Stop();
    // Play always restarts from 0, whatever position was saved.
    m_lpPlayer->Seek(0);
    m_lpPlayer->Run();
    m_nPauseCount = 0;
    return 0;
}

int CMovieDS::Stop()
{
    if (!m_lpPlayer) return -1;
    // After DeepenPause, a player that is not running gives -1; a running one is stopped, its
    // position saved for Replay and the count set to 1.
    DeepenPause(m_nPauseCount);
    if (!m_lpPlayer->IsRunning()) return -1;
    m_nPauseCount = 1;
    m_lpPlayer->Stop();
    m_dwSavedTime = m_lpPlayer->PositionMs();
    return 0;
}

int CMovieDS::Replay()
{
    if (!m_lpPlayer) return -1;
    if (m_nPauseCount == 0) return 0;
    // Playback resumes only on the call that brings the count to 0 with the player idle; a count
    // of 2 needs two Replay calls.
    if (--m_nPauseCount > 0 || m_lpPlayer->IsRunning()) return 0;
    // On the idle player, Stop only passes the count through DeepenPause; the count is set to 0
    // once the player runs again.
    Stop();
    m_lpPlayer->Seek(m_dwSavedTime);
    m_lpPlayer->Run();
    m_nPauseCount = 0;
    return 0;
}

bool CMovieDS::IsPlay()
{
    if (!m_lpPlayer || !m_lpPlayer->IsRunning()) return false;
    // The end is otherwise found only by fetching pictures, which a movie
    // without video (or not drawn) never does.
    if (m_lpPlayer->AtEnd()) {
        Stop();
        return false;
    }
    return true;
}

int CMovieDS::SetLoopPlay(bool loop)
{
    const bool same = m_bLoop == loop;
    m_bLoop = loop;
    return same ? 1 : 0;
}

int CMovieDS::GetCurrentPos()
{
    if (!m_lpPlayer) return -1;
    return static_cast<int>(m_lpPlayer->PositionMs());
}

int CMovieDS::SetCurrentPos(int ms)
{
    if (!m_lpPlayer || ms < 0) return -1;
    // The player is stopped for the seek and restarted only if it was running. The saved time
    // becomes the position actually reached, so a later Replay resumes there.
    const bool running = m_lpPlayer->IsRunning();
    m_lpPlayer->Stop();
    m_lpPlayer->Seek(static_cast<DWORD>(ms));
    m_dwSavedTime = m_lpPlayer->PositionMs();
    if (running) m_lpPlayer->Run();
    return 0;
}

int CMovieDS::GetLength()
{
    if (!m_lpPlayer) return -1;
    return static_cast<int>(m_lpPlayer->DurationMs());
}

int CMovieDS::SetVolume(int volume)
{
    if (!m_lpPlayer || !m_bHasAudio) return -1;
    // A volume the player refuses gives 1 and leaves the stored volume as it was; GetVolume reads
    // the player, not m_nVolume.
    if (!m_lpPlayer->SetVolume(volume)) return 1;
    m_nVolume = volume;
    return 0;
}

int CMovieDS::GetVolume()
{
    if (!m_lpPlayer || !m_bHasAudio) return -1;
    return static_cast<int>(m_lpPlayer->GetVolume());
}

void CMovieDS::SetSize(int width, int height, bool stretch)
{
    // Values of 0 or less keep the previous target; SetSize(0, 480, true) changes only the height
    // and the stretch flag.
    if (width > 0) m_nTargetWidth = width;
    if (height > 0) m_nTargetHeight = height;
    m_bStretch = stretch;
}

bool CMovieDS::UpdateFrame()
{
    // Callers reach this only with video, and video exists only while a player is open. An idle
    // player, or a plane that cannot be locked, keeps the last picture and returns true so it is
    // still drawn.
    if (!m_lpPlayer->IsRunning()) return true;
    platform::FrameTarget target;
    if (!LockFrameTarget(&m_FramePlane, m_nVideoWidth, m_nVideoHeight, &target)) return true;
    const platform::MovieUpdate result = m_lpPlayer->Update(target);
    // The plane is unlocked as soon as the decoder returns, before any draw reads it.
    m_FramePlane.Unlock();
    // At the end of the stream the player is stopped and this frame's draw is skipped.
    if (result == platform::MovieUpdate::EndOfStream) {
        Stop();
        return false;
    }
    return true;
}

CFastPlane* CMovieDS::GetPlane()
{
    if (!m_bHasVideo) return nullptr;
    UpdateFrame();
    return &m_FramePlane;
}

CDIB32* CMovieDS::GetDIB()
{
    if (!m_bHasVideo) return nullptr;
    // The DIB is refreshed only when a picture was fetched; at the end of the stream it keeps the
    // previous one.
    if (UpdateFrame()) m_FramePlane.BltToDIB32(&m_DIB, 0, 0);
    return &m_DIB;
}

void CMovieDS::OnDrawDraw1(CDirectDraw* screen)
{
    OnDrawDIB(screen ? screen->GetPlane() : nullptr);
}

void CMovieDS::OnDrawDIB(CDIB32* target)
{
    if (target == nullptr || !m_bHasVideo || !m_bDraw) return;
    if (!UpdateFrame()) return;
    // DIB screens draw from the DIB, so the plane's new picture is copied into it first.
    m_FramePlane.BltToDIB32(&m_DIB, 0, 0);
    const SMovieBlt blt = CalcMovieBlt(m_nVideoWidth, m_nVideoHeight, m_nTargetWidth, m_nTargetHeight, GetX(),
                                       GetY(), m_bStretch, m_bAspect, m_bCenter);
    DrawMovieFrame(target, &m_DIB, blt);
}

void CMovieDS::OnDrawFastDraw(CFastDraw* screen)
{
    if (screen == nullptr || !m_bHasVideo || !m_bDraw) return;
    if (!UpdateFrame()) return;
    const SMovieBlt blt = CalcMovieBlt(m_nVideoWidth, m_nVideoHeight, m_nTargetWidth, m_nTargetHeight, GetX(),
                                       GetY(), m_bStretch, m_bAspect, m_bCenter);
    // The frame plane is drawn directly because it is already in the display's layout.
    DrawMovieFrame(screen->GetSecondary(), &m_FramePlane, blt);
}
