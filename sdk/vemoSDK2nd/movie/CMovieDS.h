#pragma once

#include "dib/CDIB32.h"
#include "draw/CFastPlane.h"
#include "draw/CLayer.h"
#include "movie/CMovieBase.h"

#include <memory>
#include <string>

class CDirectShow;
namespace platform {
class MoviePlayer;
}

// The streaming movie player (platform/movie/MoviePlayer.h): the file plays in
// real time, its sound on the mixer's wave line, and every time the screen
// presents its layers the picture due at the movie's clock is fetched into the
// frame plane (in the display's layout) and drawn onto the back plane.
//
// The movie is a file on disk (archives are not searched). Results are 0, or
// -1 when there is no movie or the step failed. The end of the stream stops
// the player; it never loops. Stop and Pause save the position (the pause
// count becomes 1), Replay resumes there, Play starts from 0.
//
// Main thread only.
class CMovieDS : public CMovieBase, public CLayer
{
  public:
    CMovieDS();
    ~CMovieDS() override;

    // -1 for a null name, when the streaming player is not available, or when
    // the file cannot be played (logged).
    int Open(const char* filename) override;
    int Close() override;
    int Play() override;
    int Replay() override;
    int Stop() override;
    int Pause() override { return Stop(); }
    // Running, and not at the end (the end found here stops the player).
    bool IsPlay() override;
    bool IsLoopPlay() override { return m_bLoop; }
    // 1 when the flag already had that value, else 0.
    int SetLoopPlay(bool loop) override;
    int GetCurrentPos() override;
    int SetCurrentPos(int ms) override;
    int GetLength() override;
    // -1 without sound; 1 for a volume outside -10000..0.
    int SetVolume(int volume) override;
    int GetVolume() override;

    void SetPos(int x, int y) override { CLayer::SetPos(x, y); }
    bool& GetDrawFlag() override { return m_bDraw; }
    CFastPlane* GetPlane() override;
    CDIB32* GetDIB() override;
    void SetSize(int width, int height, bool stretch) override;
    bool& GetAspectFlag() override { return m_bAspect; }
    bool& GetCenterFlag() override { return m_bCenter; }
    bool HasAudio() override { return m_bHasAudio; }
    bool HasVideo() override { return m_bHasVideo; }

    // The picture due now onto the screen's back plane.
    void OnDrawFastDraw(CFastDraw* screen) override;
    // The picture due now onto the DirectDraw screen's plane (OnDrawDIB).
    void OnDrawDraw1(CDirectDraw* screen) override;
    // The picture due now copied into the frame DIB, and the DIB drawn onto
    // the target DIB as onto the back plane. Nothing without a target.
    void OnDrawDIB(CDIB32* target);

    // The stream (null while no movie is open).
    platform::MoviePlayer* GetMoviePlayer() const { return m_lpPlayer.get(); }

  private:
    // Fetches the picture due into the frame plane; false at the end of the
    // stream (the player is then stopped).
    bool UpdateFrame();

    CFastPlane m_FramePlane;
    CDIB32 m_DIB;
    bool m_bDraw = false;
    bool m_bAspect = false;
    std::string m_strFileName;
    int m_nPauseCount = 0;
    bool m_bLoop = false;
    bool m_bAvailable = false;
    int m_nVideoWidth = 0;
    int m_nVideoHeight = 0;
    int m_nTargetWidth = 0;
    int m_nTargetHeight = 0;
    bool m_bStretch = false;
    bool m_bCenter = false;
    int m_nVolume = 0;
    bool m_bHasVideo = false;
    bool m_bHasAudio = false;
    DWORD m_dwSavedTime = 0; // ms
    std::unique_ptr<platform::MoviePlayer> m_lpPlayer;
    std::unique_ptr<CDirectShow> m_lpDirectShow;
};
