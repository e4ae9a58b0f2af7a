/*
 * Each of the four lines has its own timer, duration and direction. FadeOut arms a line and runs
 * one tick at once. Each OnTimer advances every fading line through the mixer and stops the
 * interval timer on the first tick that finds no line fading. Ratio turns elapsed time into a
 * fraction of the duration.
 */
#include "sound/CVolumeFader.h"

namespace {

// Elapsed time over the duration, at most 1 (a duration of 0 is over at once).
double Ratio(DWORD elapsed, DWORD duration, bool* done)
{
    // A zero duration gives 2, which is past the end, so the fade is done. For example, 300 of
    // 1000 ms gives 0.3, and a fade-out sets 0.7 of the saved volume.
    double r = duration == 0 ? 2.0 : static_cast<double>(elapsed) / static_cast<double>(duration);
    *done = r > 1;
    return *done ? 1.0 : r;
}

} // namespace

void CVolumeFader::OnTimer()
{
    // With no mixer open, nothing changes and the timer keeps running.
    if (!m_mixer.IsOpened()) return;
    bool idle = true;
    for (int i = 0; i < 4; ++i) {
        FadeLine& line = m_lines[i];
        bool done = false;
        if (line.fadingIn) {
            const double r = Ratio(line.timer.Get(), line.duration, &done);
            // The tick that finishes a line still sets its end value and counts as busy, so the
            // timer stops only on the following tick.
            if (done) line.fadingIn = false;
            m_mixer.SetVolumeRatio(i, r, 0);
            idle = false;
        } else if (line.fadingOut) {
            const double r = Ratio(line.timer.Get(), line.duration, &done);
            if (done) line.fadingOut = false;
            m_mixer.SetVolumeRatio(i, 1 - r, 0);
            idle = false;
        }
    }
    if (idle) Stop();
}

int CVolumeFader::FadeOut(int line, DWORD ms)
{
    if (!IsLine(line)) return 0;
    FadeLine& fade = m_lines[line];
    fade.timer.Reset();
    fade.fadingIn = false;
    fade.duration = ms;
    fade.fadingOut = true;
    // The immediate tick sets the line at once. With an elapsed time near 0 that is almost the
    // full volume; a 0 ms fade goes straight to silence.
    OnTimer();
    if (!IsActive()) Start();
    return 0;
}

int CVolumeFader::StopFade(int line)
{
    if (!IsLine(line)) return 0;
    m_lines[line].fadingIn = false;
    m_lines[line].fadingOut = false;
    // The saved volume comes back at once instead of the fraction the fade reached.
    m_mixer.RestoreVolume(line);
    return 0;
}

void CVolumeFader::Reset()
{
    Stop();
    for (FadeLine& line : m_lines) {
        line.fadingIn = false;
        line.fadingOut = false;
    }
}

bool CVolumeFader::IsFading(int line) const
{
    return IsLine(line) && (m_lines[line].fadingIn || m_lines[line].fadingOut);
}
