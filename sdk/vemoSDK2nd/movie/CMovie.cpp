/*
 * Picks one player by movie mode when constructed and forwards every operation to it unchanged;
 * results and returned references are the player's own.
 */
#include "movie/CMovie.h"

#include "movie/CDirectShow.h"
#include "movie/CMovieAVI.h"
#include "movie/CMovieDS.h"
#include "movie/CMovieNull.h"

CMovie::CMovie()
{
    switch (GetMovieMode()) {
    case 0:
        m_lpPlayer = std::make_unique<CMovieNull>();
        break;
    case 1:
        m_lpPlayer = std::make_unique<CMovieDS>();
        // The availability flag is read after the streaming player exists; when the flag is false,
        // that player is destroyed and CMovieAVI takes its place.
        if (!CDirectShow::IsAvailable()) m_lpPlayer = std::make_unique<CMovieAVI>();
        break;
    case 2:
        m_lpPlayer = std::make_unique<CMovieAVI>();
        break;
    default:
        // No player: the movie is silent.
        m_lpPlayer = std::make_unique<CMovieNull>();
        break;
    }
}

CMovie::~CMovie() = default;

// Every call dereferences m_lpPlayer, which each branch of the constructor sets, so it is never
// null here.
int CMovie::Open(const char* filename)
{
    return m_lpPlayer->Open(filename);
}
int CMovie::Close()
{
    return m_lpPlayer->Close();
}
int CMovie::Play()
{
    return m_lpPlayer->Play();
}
int CMovie::Replay()
{
    return m_lpPlayer->Replay();
}
int CMovie::Stop()
{
    return m_lpPlayer->Stop();
}
int CMovie::Pause()
{
    return m_lpPlayer->Pause();
}
bool CMovie::IsPlay()
{
    return m_lpPlayer->IsPlay();
}
bool CMovie::IsLoopPlay()
{
    return m_lpPlayer->IsLoopPlay();
}
int CMovie::SetLoopPlay(bool loop)
{
    return m_lpPlayer->SetLoopPlay(loop);
}
int CMovie::GetCurrentPos()
{
    return m_lpPlayer->GetCurrentPos();
}
int CMovie::SetCurrentPos(int ms)
{
    return m_lpPlayer->SetCurrentPos(ms);
}
int CMovie::GetLength()
{
    return m_lpPlayer->GetLength();
}
int CMovie::SetVolume(int volume)
{
    return m_lpPlayer->SetVolume(volume);
}
int CMovie::GetVolume()
{
    return m_lpPlayer->GetVolume();
}
void CMovie::SetPos(int x, int y)
{
    m_lpPlayer->SetPos(x, y);
}
// The reference is the player's own flag, so writing through it changes the player's drawing.
bool& CMovie::GetDrawFlag()
{
    return m_lpPlayer->GetDrawFlag();
}
// Whatever the player does on this call happens as well; CMovieAVI, for one, advances its frame
// here.
CFastPlane* CMovie::GetPlane()
{
    return m_lpPlayer->GetPlane();
}
CDIB32* CMovie::GetDIB()
{
    return m_lpPlayer->GetDIB();
}
void CMovie::SetSize(int width, int height, bool stretch)
{
    m_lpPlayer->SetSize(width, height, stretch);
}
bool& CMovie::GetAspectFlag()
{
    return m_lpPlayer->GetAspectFlag();
}
bool& CMovie::GetCenterFlag()
{
    return m_lpPlayer->GetCenterFlag();
}
bool CMovie::HasAudio()
{
    return m_lpPlayer->HasAudio();
}
bool CMovie::HasVideo()
{
    return m_lpPlayer->HasVideo();
}
