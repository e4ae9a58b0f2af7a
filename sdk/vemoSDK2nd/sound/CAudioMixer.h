#pragma once

#include "platform/audio/MixerCard.h"
#include "platform/Types.h"
#include "util/auto_array.h"

#include <memory>

// The volumes of four lines of the sound card's mixer: 0 the master output,
// 1 the wave output, 2 the synthesizer (MIDI), 3 the compact disc. Volumes are
// 0..0xFFFF per channel; a balance runs from -0x7FFF to 0x8000, 0 centred,
// positive values lowering channel 1 and negative ones channel 0.
//
// The mixer reads every line's volume when it opens (at construction) and puts
// it back when it closes (at destruction), so the user's settings survive the
// game. A mixer that failed to open stays closed; its operations log and do
// nothing. Every failure goes to the error log. Main thread only.
class CAudioMixer
{
  public:
    CAudioMixer();
    virtual ~CAudioMixer();

    // 0 opened; 1 closing the previous handle failed, 2 no mixer device,
    // 3 the device would not open, 4 its lines could not be listed.
    int Open();
    // Puts back every line's saved volume and closes; 0, or 1 when the close failed.
    int Close();
    // 0 (whether or not the card took the values), -1 when the line cannot be used.
    int SetVolume(int line, unsigned volume, int balance);
    // ratio 1.0 = the volume found at open; balance is added to the balance
    // the line had at open. As SetVolume.
    int SetVolumeRatio(int line, double ratio, int balance);
    // The volumes read at open; 0.
    int GetOriginalVolume(int line, unsigned& channel0, unsigned& channel1);
    // 0 restored, 1 no mixer, 2 the line cannot be used, else the card refused.
    int RestoreVolume(int line);
    // 0 when the line can be used (its current values are then read).
    int CheckLine(int line);
    bool IsOpened() const { return m_bOpened; }

    // Logs the text for the card's result code, then the caller's text.
    void ReportError(UINT code, const char* text);

  private:
    CAudioMixer(const CAudioMixer&) = delete;
    CAudioMixer& operator=(const CAudioMixer&) = delete;

    int EnumLines();
    int GetMixerLineControl(const platform::MixerLineInfo& line);
    int ApplyVolume(int line, bool mono);
    static bool IsLine(int line) { return line >= 0 && line < 4; }

    bool m_bLinePresent[4] = {};
    unsigned m_dwSaved0[4] = {};
    unsigned m_dwSaved1[4] = {};
    std::unique_ptr<platform::MixerCard> m_lpMixer;
    unsigned m_uDevice = 0;
    DWORD m_dwDestinations = 0;
    platform::MixerLineInfo m_lines[4];
    platform::MixerControlInfo m_control;
    auto_array<DWORD> m_values;
    DWORD m_dwValueCount = 0;
    bool m_bOpened = false;
};
