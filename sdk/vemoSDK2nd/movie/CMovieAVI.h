#pragma once

#include "app/CTimer.h"
#include "movie/CMovieBase.h"
#include "util/smart_ptr.h"

#include <memory>
#include <string>

class CMovieAVIAUDIO;
class CMovieAVIVIDEO;
namespace platform {
class MovieFile;
}

// The movie player used when the streaming player is not available: the file
// is read sample by sample (platform/movie/MovieFile.h) and two companions
// follow one clock (a CTimer shared by all three): the picture layer
// CMovieAVIVIDEO shows the video sample due at the clock's time, and the
// thread CMovieAVIAUDIO keeps a looping sound buffer of about four seconds
// filled with the sound from there.
//
// Positions are milliseconds on that clock. Stop and Pause save the position
// (the pause count becomes 1), Replay resumes there, Play starts from 0. A
// movie that did not open plays nothing and never counts as playing. When the
// clock reaches the length of the video, the movie stops (it never loops).
//
// Main thread only; the audio thread only refills its buffer and is stopped
// before the main thread touches the sound again.
class CMovieAVI : public CMovieBase
{
  public:
    CMovieAVI();
    ~CMovieAVI() override;

    // 0; -1 for an empty name, a file that cannot be read, a file without
    // video, or a video without a usable size or rate (logged).
    int Open(const char* filename) override;
    int Close() override;
    // -1 when no movie is open, else 0.
    int Play() override;
    int Replay() override;
    int Stop() override;
    int Pause() override { return Stop(); }
    // Playing, and not at the end (the end found here stops the movie).
    bool IsPlay() override;
    bool IsLoopPlay() override { return m_bLoop; }
    // 1 when the flag already had that value, else 0.
    int SetLoopPlay(bool loop) override;
    int GetCurrentPos() override;
    int SetCurrentPos(int ms) override;
    int GetLength() override { return m_nLength; }
    // With sound the buffer's result; else -1 (the value is kept for the
    // next movie).
    int SetVolume(int volume) override;
    int GetVolume() override;

    void SetPos(int x, int y) override;
    bool& GetDrawFlag() override { return m_bDraw; }
    CFastPlane* GetPlane() override;
    CDIB32* GetDIB() override;
    void SetSize(int width, int height, bool stretch) override;
    bool& GetAspectFlag() override { return m_bAspect; }
    bool& GetCenterFlag() override { return m_bCenter; }
    bool HasAudio() override { return m_bHasAudio; }
    bool HasVideo() override { return m_bHasVideo; }

    // What the companions read.
    platform::MovieFile* GetFile() const { return m_lpFile.get(); }
    // Stops the movie when its clock has reached the length: true then.
    bool CheckEnd();
    CMovieAVIVIDEO* GetVideo() const { return m_lpVideo.get(); }
    CMovieAVIAUDIO* GetAudio() const { return m_lpAudio.get(); }

  private:
    CMovieAVI(const CMovieAVI&) = delete;
    CMovieAVI& operator=(const CMovieAVI&) = delete;

    std::unique_ptr<CMovieAVIVIDEO> m_lpVideo;
    std::unique_ptr<CMovieAVIAUDIO> m_lpAudio;
    std::string m_strFileName;
    smart_ptr<CTimer> m_lpTimer;
    std::unique_ptr<platform::MovieFile> m_lpFile;
    int m_nLength = 0;
    double m_dFps = 0;
    double m_dFpms = 0;
    int m_nSavedPos = 0;
    int m_nOffset = 0;
    bool m_bOpened = false;
    int m_nPauseCount = 0;
    bool m_bAspect = false;
    bool m_bCenter = false;
    bool m_bHasVideo = false;
    bool m_bHasAudio = false;
    bool m_bLoop = false;
    bool m_bPlaying = false;
    bool m_bDraw = true;
    int m_nX = 0;
    int m_nY = 0;
    int m_nTargetWidth = 0;
    int m_nTargetHeight = 0;
    bool m_bStretch = false;
    int m_nVolume = 0;
};
