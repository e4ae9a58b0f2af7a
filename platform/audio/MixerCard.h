#pragma once

// The sound card's mixer as the kit sees it: a model inside the process, never
// the system's own mixer. The card (device 0) has one destination, the
// speakers, whose volume is the master line, and three sources of it: the wave
// output, the synthesizer and the CD audio. Every line has one volume control
// of 0..0xFFFF per channel (two channels). The controls are the line volumes
// of SharedMixer(), so what the kit sets is what the audio core applies (master
// to everything, wave to every sound buffer, synthesizer to MIDI, CD to the CD
// stand-in).
//
// What the kit may rely on:
// - There is one mixer device, none while the output mode is Missing (a machine
//   without sound).
// - Any number of handles may be open at once; they all see the same lines.
// - Operations answer 0 or one of the codes below; a failed call changes
//   nothing.
// - Lines and controls are described by value. A line id names one line of the
//   card, a control id one control of a line.
// - Writing a control with one channel sets both channels of its line to the
//   first value. Values above 0xFFFF are cut to 0xFFFF.
// - Tests may replace the card (lines missing, a mono line, other controls)
//   and make the next calls of a kind fail with a chosen code.
#include "platform/Types.h"

#include <memory>
#include <vector>

namespace platform {

// Result codes of the card's operations.
constexpr UINT kMixerOk = 0;
constexpr UINT kMixerError = 1;
constexpr UINT kMixerBadDeviceId = 2;
constexpr UINT kMixerAllocated = 4;
constexpr UINT kMixerInvalidHandle = 5;
constexpr UINT kMixerNoDriver = 6;
constexpr UINT kMixerNoMemory = 7;
constexpr UINT kMixerInvalidFlag = 10;
constexpr UINT kMixerInvalidParam = 11;
constexpr UINT kMixerInvalidControl = 1025;

// Kinds of lines.
constexpr DWORD kMixerLineSpeakers = 4;     // a destination
constexpr DWORD kMixerLineWaveOut = 0x1008; // sources
constexpr DWORD kMixerLineSynthesizer = 0x1004;
constexpr DWORD kMixerLineCompactDisc = 0x1005;
constexpr DWORD kMixerLineAuxiliary = 0x1009;

// Kinds of controls.
constexpr DWORD kMixerControlVolume = 0x50030001;
constexpr DWORD kMixerControlMute = 0x20010002;

struct MixerLineInfo
{
    DWORD destination = 0; // index of the destination (of the line itself, or the one it feeds)
    DWORD source = 0;      // index among the destination's sources; 0 for a destination
    DWORD lineId = 0;
    DWORD componentType = 0;
    DWORD channels = 0;
    DWORD connections = 0; // sources of a destination; 0 for a source
    DWORD controls = 0;
};

struct MixerControlInfo
{
    DWORD controlId = 0;
    DWORD controlType = 0;
    DWORD items = 0; // 0 for a control with one value per channel
};

// A card as tests describe it.
struct MixerCardLine
{
    DWORD componentType = 0;
    DWORD channels = 2;
    std::vector<DWORD> controls; // control kinds, in order
    int target = -1;             // the SharedMixer line its volume controls drive (MixerLine), -1 none
    std::vector<MixerCardLine> sources;
};

struct MixerCardLayout
{
    std::vector<MixerCardLine> destinations;
};

// The card described above.
MixerCardLayout DefaultMixerCardLayout();
// Replaces the card (null: the default card again). Handles opened before keep
// the card they opened.
void SetMixerCardLayout(const MixerCardLayout* layout);

// Failures to inject: the next N calls of each kind answer the code.
struct MixerCardFault
{
    int count = 0;
    UINT code = kMixerError;
};
struct MixerCardFaults
{
    MixerCardFault open, close, caps, destination, source, controls, getValues, setValues;
};
void SetMixerCardFaults(const MixerCardFaults& faults);

class MixerCard
{
  public:
    // Mixer devices present: 1, or 0 while the output mode is Missing.
    static UINT DeviceCount();
    static UINT Open(UINT device, std::unique_ptr<MixerCard>* out);
    ~MixerCard();
    MixerCard(const MixerCard&) = delete;
    MixerCard& operator=(const MixerCard&) = delete;

    // Ends the handle; later calls answer kMixerInvalidHandle.
    UINT Close();
    UINT GetDestinationCount(DWORD* count) const;
    UINT GetDestination(DWORD index, MixerLineInfo* out) const;
    UINT GetSource(DWORD destination, DWORD index, MixerLineInfo* out) const;
    UINT GetControls(DWORD lineId, std::vector<MixerControlInfo>* out) const;
    // channels values (1 or 2, at most the line's channel count).
    UINT GetValues(DWORD controlId, DWORD channels, DWORD* values) const;
    UINT SetValues(DWORD controlId, DWORD channels, const DWORD* values);

  private:
    MixerCard() = default;
    const MixerCardLine* FindLine(DWORD lineId) const;
    const MixerCardLine* FindControl(DWORD controlId, DWORD* kind) const;

    std::shared_ptr<const MixerCardLayout> m_layout;
    bool m_bOpen = false;
};

} // namespace platform
