#pragma once

// The interface of everything audible: whole-file sounds, stream sounds, MIDI
// and movies. Positions and lengths are milliseconds; volumes are hundredths
// of a decibel of attenuation, 0 (full) down to -10000 (silence). Operations
// answer 0 for success and a small positive code for the step that failed; a
// position query answers -1 when there is no position.
//
// Pause and Replay: Pause stops without rewinding and Replay resumes where it
// stopped (looped when the loop flag is then set). How nested pauses count is
// up to each kind of sound.
class CSoundBase
{
  public:
    virtual ~CSoundBase() {}

    // Loads or prepares the named file; a previous file is released first.
    virtual int Open(const char* filename) = 0;
    // Releases what Open acquired; the object can be opened again.
    virtual int Close() = 0;
    // Starts from the beginning, looped when the loop flag is set.
    virtual int Play() = 0;
    virtual int Replay() = 0;
    // Stops and rewinds to the beginning.
    virtual int Stop() = 0;
    virtual int Pause() = 0;
    // Audible now (false while paused or stopped).
    virtual bool IsPlay() = 0;
    virtual bool IsLoopPlay() = 0;
    // Takes effect at the next Play or resume.
    virtual int SetLoopPlay(bool loop) = 0;
    virtual int GetCurrentPos() = 0;
    virtual int SetCurrentPos(int ms) = 0;
    virtual int GetLength() = 0;
    virtual int SetVolume(int volume) = 0;
    virtual int GetVolume() = 0;

    // Splits ms into hours (not reduced), minutes, seconds and milliseconds.
    // -1 for a negative ms (the outputs are left alone), else 0.
    virtual int MsToHMS(int ms, int& hours, int& minutes, int& seconds, int& milliseconds);
    // The milliseconds of hours, minutes, seconds and milliseconds (minutes
    // and seconds may be 60 or more). -1 when an input is negative or the sum
    // does not fit an int (the output is left alone), else 0.
    virtual int HMSToMs(int& ms, int hours, int minutes, int seconds, int milliseconds);
};
