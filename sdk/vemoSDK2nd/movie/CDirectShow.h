#pragma once

// The streaming media service a movie player plays through. Construction
// initialises the thread's component services and asks whether the
// streaming player exists here (platform/movie/MoviePlayerSetting.h); the
// answer is kept, and also becomes the process-wide availability flag that
// CMovie reads to choose its player.
class CDirectShow
{
  public:
    CDirectShow();
    virtual ~CDirectShow();
    CDirectShow(const CDirectShow&) = delete;
    CDirectShow& operator=(const CDirectShow&) = delete;

    // Whether this object got the service.
    bool HasInterface() const { return m_bInterface; }
    // The answer of the last construction (true before any).
    static bool IsAvailable();

  private:
    bool m_bInterface = false;
    bool m_bCOMInitialized = false;
};
