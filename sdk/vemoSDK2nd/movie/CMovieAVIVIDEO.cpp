/*
 * Decodes the owner's video into a 32-bit DIB and draws it as a screen layer. Each draw first lets
 * the owner check for the end. It then maps the owner's current position to a sample and decodes
 * that sample only when it differs from the last one, so frames repeat or skip to follow the
 * clock. The frame plane is refreshed from the DIB lazily, only when a fast-plane target needs it.
 * Play, Stop and Replay only move the playing flag and the pause count; the decoded sample follows
 * the owner's position either way.
 */
#include "movie/CMovieAVIVIDEO.h"

#include "log/CErrorLog.h"
#include "draw/CDirectDraw.h"
#include "draw/CFastDraw.h"
#include "movie/CMovieAVI.h"
#include "movie/MovieDraw.h"
#include "platform/movie/MovieFile.h"
#include "sound/PauseCount.h"

// The owner supplies the file, the clock, the end check and the draw, aspect and centre flags; it
// is dereferenced on every open and draw, so it must be valid then.
CMovieAVIVIDEO::CMovieAVIVIDEO(CMovieAVI* owner) : m_lpOwner(owner) {}

CMovieAVIVIDEO::~CMovieAVIVIDEO()
{
    Close();
}

int CMovieAVIVIDEO::Open()
{
    platform::MovieFile* file = m_lpOwner->GetFile();
    // No file or no video stream gives -1 with nothing changed.
    if (file == nullptr || !file->HasVideo()) return -1;
    const platform::MovieStreamInfo& info = file->VideoInfo();
    if (info.width <= 0 || info.height <= 0) return -1;
    m_nWidth = info.width;
    m_nHeight = info.height;
    // Both buffers take the stream's size: the plane in system memory, and the DIB backed by a DIB
    // section whose bits UpdateFrame hands to the decoder.
    m_FramePlane.SetSystemMemory(true);
    if (CDIB32Base* dib = m_DIB.GetDIB32BasePtr()) dib->UseDIBSection(true);
    if (m_FramePlane.Create(m_nWidth, m_nHeight) != 0 || m_DIB.Create(m_nWidth, m_nHeight) != 0) return -1;
    m_bEnabled = true;
    m_bOpened = true;
    m_nLength = info.length;
    if (m_nLength <= 0) {
        Err.Out("CMovieAVI::Open サイズが異常");
        return -1;
    }
    return 0;
}

int CMovieAVIVIDEO::Close()
{
    Stop();
    m_bEnabled = false;
    m_bOpened = false;
    // -1 marks that nothing has been decoded, and a stale plane forces the next GetPlane to copy.
    m_nLastSample = -1;
    m_bPlaneCurrent = false;
    return 0;
}

int CMovieAVIVIDEO::Play()
{
    // Stop runs first so a playing layer's pause state is settled; the count is then cleared,
    // leaving nothing for Replay to undo.
    Stop();
    m_nPauseCount = 0;
    m_bPlaying = true;
    return 0;
}

int CMovieAVIVIDEO::Replay()
{
    // Only a paused layer (count above 0) resumes, and only on the call that brings the count to
    // 0; a count of 2 needs two Replay calls.
    if (m_nPauseCount == 0) return 0;
    if (--m_nPauseCount != 0 || m_bPlaying) return 0;
    m_bPlaying = true;
    return 0;
}

int CMovieAVIVIDEO::Stop()
{
    // DeepenPause works on the count before the check, so a layer already stopped still goes
    // through it; a playing one always ends with a count of exactly 1.
    DeepenPause(m_nPauseCount);
    if (!m_bPlaying) return 0;
    m_nPauseCount = 1;
    m_bPlaying = false;
    return 0;
}

void CMovieAVIVIDEO::SetTarget(int width, int height, bool stretch)
{
    m_nTargetWidth = width;
    m_nTargetHeight = height;
    m_bStretch = stretch;
}

int CMovieAVIVIDEO::UpdateFrame()
{
    platform::MovieFile* file = m_lpOwner->GetFile();
    if (!m_bEnabled || file == nullptr) return 0;
    // This is the sample due at the owner's clock. If it equals the one last decoded, the DIB
    // already holds it (a repeated frame), so nothing is done and 0 is returned.
    const LONG sample = file->TimeToSample(m_lpOwner->GetCurrentPos());
    if (sample == m_nLastSample) return 0;
    CDIB32Base* dib = m_DIB.GetDIB32BasePtr();
    if (dib == nullptr || dib->GetBits() == nullptr) {
        Err.Out("CPlaneAVI: GetDC error");
        return 1;
    }
    const SSurfaceInfo* info = dib->GetSurfaceInfo();
    platform::FrameTarget target;
    // The decoder writes straight into the DIB's bits as 32-bit BGRX, row by row at the DIB's
    // pitch.
    target.pixels = info->lpBits;
    target.pitch = info->lPitch;
    target.width = m_nWidth;
    target.height = m_nHeight;
    target.format = platform::kFormatBgrx32;
    if (!file->DecodeFrame(sample, target)) return 1;
    // The sample is recorded only on success, so a failed decode is tried again on the next draw;
    // the plane is marked stale for GetPlane.
    m_nLastSample = sample;
    m_bPlaneCurrent = false;
    return 0;
}

CFastPlane* CMovieAVIVIDEO::GetPlane()
{
    // The DIB-to-plane copy is done at most once per decoded sample, however often the plane is
    // asked for.
    if (!m_bPlaneCurrent) {
        m_FramePlane.BltFromDIB32(&m_DIB, 0, 0);
        m_bPlaneCurrent = true;
    }
    return &m_FramePlane;
}

void CMovieAVIVIDEO::OnDrawFastDraw(CFastDraw* screen)
{
    // Drawing needs a screen, the owner's draw flag and an opened video.
    if (screen == nullptr || !m_lpOwner->GetDrawFlag() || !m_bEnabled) return;
    DrawFrame(screen->GetSecondary(), false);
}

void CMovieAVIVIDEO::OnDrawDraw1(CDirectDraw* screen)
{
    OnDrawDIB(screen ? screen->GetPlane() : nullptr);
}

void CMovieAVIVIDEO::OnDrawDIB(CDIB32* target)
{
    if (target == nullptr || !m_lpOwner->GetDrawFlag() || !m_bEnabled) return;
    DrawFrame(target, true);
}

void CMovieAVIVIDEO::DrawFrame(CPlaneBase* target, bool fromDIB)
{
    // The end of the movie stops it; its last picture stays.
    m_lpOwner->CheckEnd();
    // Decoding happens here, once per draw; if it fails, the previous picture is drawn again.
    UpdateFrame();
    const SMovieBlt blt = CalcMovieBlt(m_nWidth, m_nHeight, m_nTargetWidth, m_nTargetHeight, GetX(), GetY(),
                                       m_bStretch, m_lpOwner->GetAspectFlag(), m_lpOwner->GetCenterFlag());
    // A DIB target takes the DIB directly; a fast plane only takes a fast plane, so the frame
    // plane is refreshed first.
    if (fromDIB)
        DrawMovieFrame(target, &m_DIB, blt);
    else
        DrawMovieFrame(target, GetPlane(), blt);
}
