#pragma once

#include "movie/CMovieBase.h"

// The silent movie: every operation succeeds without a picture or a sound.
// Its flags are its own, so a caller may set them as on a real player.
class CMovieNull : public CMovieBase
{
  public:
    int Open(const char*) override { return 0; }
    int Close() override { return 0; }
    int Play() override { return 0; }
    int Replay() override { return 0; }
    int Stop() override { return 0; }
    int Pause() override { return 0; }
    bool IsPlay() override { return false; }
    bool IsLoopPlay() override { return m_bLoop; }
    int SetLoopPlay(bool loop) override
    {
        m_bLoop = loop;
        return 0;
    }
    int GetCurrentPos() override { return -1; }
    int SetCurrentPos(int) override { return -1; }
    int GetLength() override { return -1; }
    int SetVolume(int) override { return -1; }
    int GetVolume() override { return -10000; }

    void SetPos(int, int) override {}
    bool& GetDrawFlag() override { return m_bDraw; }
    CFastPlane* GetPlane() override { return nullptr; }
    CDIB32* GetDIB() override { return nullptr; }
    void SetSize(int, int, bool) override {}
    bool& GetAspectFlag() override { return m_bAspect; }
    bool& GetCenterFlag() override { return m_bCenter; }
    bool HasAudio() override { return false; }
    bool HasVideo() override { return false; }

  private:
    bool m_bLoop = false;
    bool m_bDraw = false;
    bool m_bAspect = false;
    bool m_bCenter = false;
};
