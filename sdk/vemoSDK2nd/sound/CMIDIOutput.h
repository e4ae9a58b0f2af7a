#pragma once

#include "sound/CSoundBase.h"

// The MIDI sound the loaders create: every operation goes to a device chosen
// once for the process. The first CMIDIOutput probes the machine's MIDI
// output; with one, each CMIDIOutput plays through its own CMIDIOutputMCI,
// without one (no soundfont, no sound output) through a silent null device
// that answers every operation without a sound or a message.
//
// Main thread only.
class CMIDIOutput : public CSoundBase
{
  public:
    CMIDIOutput();
    ~CMIDIOutput() override;

    int Open(const char* filename) override;
    int Close() override;
    int Play() override;
    int Replay() override;
    int Stop() override;
    int Pause() override;
    bool IsPlay() override;
    bool IsLoopPlay() override;
    int SetLoopPlay(bool loop) override;
    int GetCurrentPos() override;
    int SetCurrentPos(int ms) override;
    int GetLength() override;
    int SetVolume(int volume) override;
    int GetVolume() override;

    // The device the operations go to.
    CSoundBase* GetDevice() const { return m_lpDevice; }

    // The process-wide device kind: 2 the sequencer, 0 the null device (any
    // other value is taken as 0).
    static int GetMIDIMode();
    // Test hook: the next construction probes again.
    static void RestartProbe();

  private:
    CMIDIOutput(const CMIDIOutput&) = delete;
    CMIDIOutput& operator=(const CMIDIOutput&) = delete;

    bool m_bOwned = false;
    CSoundBase* m_lpDevice = nullptr;
};
