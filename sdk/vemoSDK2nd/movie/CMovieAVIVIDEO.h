#pragma once

#include "app/CTimer.h"
#include "dib/CDIB32.h"
#include "draw/CFastPlane.h"
#include "draw/CLayer.h"
#include "platform/Types.h"
#include "util/smart_ptr.h"

class CMovieAVI;

// The picture of the AVI player: a screen layer that, before every draw,
// decodes the video sample due at the owner's position into its 32-bit DIB
// (only when it differs from the sample shown: frames are skipped or repeated
// to follow the clock), copies it into the frame plane of the display's
// layout and draws that onto the back plane like the streaming player.
class CMovieAVIVIDEO : public CLayer
{
  public:
    explicit CMovieAVIVIDEO(CMovieAVI* owner);
    ~CMovieAVIVIDEO() override;

    void OnDrawFastDraw(CFastDraw* screen) override;
    // The picture due now onto the DirectDraw screen's plane (OnDrawDIB).
    void OnDrawDraw1(CDirectDraw* screen) override;
    // The sample due now drawn from the DIB onto the target DIB as onto the
    // back plane. Nothing without a target.
    void OnDrawDIB(CDIB32* target);

    // 0, or -1 when the file has no video or no plane of its size can be
    // made (logged where the stream's size is wrong).
    int Open();
    virtual int Close();
    virtual int Play();
    virtual int Replay();
    virtual int Stop();
    virtual int Pause() { return Stop(); }
    virtual bool IsPlay() { return m_bPlaying; }
    virtual void SetPos(int x, int y) { CLayer::SetPos(x, y); }

    void SetTimer(const smart_ptr<CTimer>& timer) { m_lpTimer = timer; }
    void SetTarget(int width, int height, bool stretch);
    // The sample due now into the DIB: 0, or 1 when it cannot be decoded.
    int UpdateFrame();
    // The DIB copied into the frame plane when it changed since the last copy.
    CFastPlane* GetPlane();
    CDIB32* GetDIB() { return &m_DIB; }
    int GetFrameWidth() const { return m_nWidth; }
    int GetFrameHeight() const { return m_nHeight; }
    LONG GetLastSample() const { return m_nLastSample; }

  private:
    // The sample due now onto the target: from the DIB, or from the frame
    // plane (a fast plane's sources are fast planes).
    void DrawFrame(CPlaneBase* target, bool fromDIB);

    CFastPlane m_FramePlane;
    CDIB32 m_DIB;
    smart_ptr<CTimer> m_lpTimer;
    CMovieAVI* m_lpOwner;
    LONG m_nLastSample = -1;
    int m_nPauseCount = 0;
    bool m_bEnabled = false;
    bool m_bOpened = false;
    bool m_bPlaying = false;
    bool m_bPlaneCurrent = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nTargetWidth = 0;
    int m_nTargetHeight = 0;
    bool m_bStretch = false;
    LONG m_nLength = 0;
};
