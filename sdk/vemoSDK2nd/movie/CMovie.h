#pragma once

#include "movie/CMovieBase.h"

#include <memory>

// The movie the game creates: every operation goes to a player chosen at
// construction by the movie mode (CMovieBase::GetMovieMode): 1 the streaming
// player CMovieDS, replaced by the AVI player CMovieAVI when the streaming
// player is not available; 2 CMovieAVI; 0 the silent CMovieNull. Another mode
// makes no player, and the movie then behaves as the silent one.
class CMovie : public CMovieBase
{
  public:
    CMovie();
    ~CMovie() override;

    int Open(const char* filename) override;
    int Close() override;
    int Play() override;
    int Replay() override;
    int Stop() override;
    int Pause() override;
    bool IsPlay() override;
    bool IsLoopPlay() override;
    int SetLoopPlay(bool loop) override;
    int GetCurrentPos() override;
    int SetCurrentPos(int ms) override;
    int GetLength() override;
    int SetVolume(int volume) override;
    int GetVolume() override;
    void SetPos(int x, int y) override;
    bool& GetDrawFlag() override;
    CFastPlane* GetPlane() override;
    CDIB32* GetDIB() override;
    void SetSize(int width, int height, bool stretch) override;
    bool& GetAspectFlag() override;
    bool& GetCenterFlag() override;
    bool HasAudio() override;
    bool HasVideo() override;

    // The player the operations go to.
    CMovieBase* GetPlayer() const { return m_lpPlayer.get(); }

  private:
    CMovie(const CMovie&) = delete;
    CMovie& operator=(const CMovie&) = delete;

    std::unique_ptr<CMovieBase> m_lpPlayer;
};
