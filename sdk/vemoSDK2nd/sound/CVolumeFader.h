#pragma once

#include "app/CAppIntervalTimer.h"
#include "app/CTimer.h"
#include "sound/CAudioMixer.h"

// Fades the volume of the mixer lines (0 master, 1 wave output, 2 synthesizer,
// 3 CD audio) over wall-clock time. It is an interval timer: while a line
// fades, every pass of the main thread's message pump runs one tick, which sets
// the line to its saved volume scaled by the time elapsed. The fader owns a
// mixer of its own, which saves every line's volume when the fader is built and
// puts it back when the fader is destroyed. Main thread only.
class CVolumeFader : public CAppIntervalTimer
{
  public:
    CVolumeFader() = default;
    ~CVolumeFader() override = default;

    // The tick: each fading line gets (1 - elapsed / duration) of its saved
    // volume (elapsed / duration while fading in); past the duration it gets
    // the end value and stops fading. A tick that finds every line idle stops
    // the timer.
    void OnTimer() override;

    // Starts a fade-out of the line over ms milliseconds: the line is set to
    // its full saved volume at once and the timer started. A fade of 0 ms ends
    // at once at silence. 0.
    int FadeOut(int line, DWORD ms);
    // Ends the line's fade and gives it back its saved volume. 0.
    int StopFade(int line);
    // Stops the timer and every fade; the lines keep the volume they reached.
    void Reset();

    bool IsFading(int line) const;
    CAudioMixer& GetMixer() { return m_mixer; }

  private:
    struct FadeLine
    {
        CTimer timer;
        DWORD duration = 0;
        bool fadingIn = false;
        bool fadingOut = false;
    };
    static bool IsLine(int line) { return line >= 0 && line < 4; }

    CAudioMixer m_mixer;
    FadeLine m_lines[4];
};
