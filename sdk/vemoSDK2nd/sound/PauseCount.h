#pragma once

// The pause count of the players (MIDI, movies): 0 while not paused; each
// further Stop while paused deepens the pause by one step away from zero, so
// that as many Replays are needed before play resumes.
inline void DeepenPause(int& count)
{
    if (count > 0)
        ++count;
    else if (count < 0)
        --count;
}
