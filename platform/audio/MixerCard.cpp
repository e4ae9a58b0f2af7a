/*
 * Models a sound card's mixer inside the process. Each handle from MixerCard::Open keeps a shared,
 * immutable copy of the card layout that was current when it opened, and it answers questions
 * about destinations, sources and controls from that copy. Line and control ids are computed from
 * positions in the layout, and FindLine and FindControl decode them again. Volume reads and writes
 * go straight to the line volumes of SharedMixer(), so every open handle sees the same values. One
 * process-wide mutex guards the replaceable layout and the injected faults that all handles share.
 */
#include "platform/audio/MixerCard.h"

#include "platform/audio/SoundDevice.h"

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

// Guards g_layout and g_faults. It is held only while those are read or copied, never while the
// shared mixer is called.
std::mutex g_lock;
// Null until first needed, or after SetMixerCardLayout(nullptr); CurrentLayout then builds the
// default card.
std::shared_ptr<const MixerCardLayout> g_layout;
MixerCardFaults g_faults;

// Answers the injected code when a failure of this kind is pending.
UINT Injected(MixerCardFault MixerCardFaults::*kind)
{
    std::lock_guard<std::mutex> guard(g_lock);
    MixerCardFault& fault = g_faults.*kind;
    // Each call uses up one pending failure: with count 2, the next two calls of that kind answer
    // fault.code and the third answers kMixerOk. Callers invoke this only after their own argument
    // checks, so a rejected argument does not use up an injected failure.
    if (fault.count <= 0) return kMixerOk;
    --fault.count;
    return fault.code;
}

std::shared_ptr<const MixerCardLayout> CurrentLayout()
{
    std::lock_guard<std::mutex> guard(g_lock);
    // Built lazily, so a null layout always stands for the default card. The returned pointer
    // keeps this copy alive for handles even after the layout is replaced.
    if (!g_layout) g_layout = std::make_shared<const MixerCardLayout>(DefaultMixerCardLayout());
    return g_layout;
}

// Line ids: (destination + 1) << 16, plus source + 1 for a source.
// Control ids: line id << 8 | control index.
DWORD LineId(DWORD destination, int source)
{
    // Destination 0 gives 0x10000, and its source 1 gives 0x10002. The +1 keeps 0 free, so
    // FindLine can tell a destination (low half 0) from a source and can reject id 0.
    return ((destination + 1) << 16) | static_cast<DWORD>(source + 1);
}

MixerLineInfo Describe(const MixerCardLine& line, DWORD destination, int source)
{
    MixerLineInfo info;
    info.destination = destination;
    // A source of -1 marks a destination: its info reports source 0 and counts its sources as
    // connections, while a source reports no connections.
    info.source = source < 0 ? 0 : static_cast<DWORD>(source);
    info.lineId = LineId(destination, source);
    info.componentType = line.componentType;
    info.channels = line.channels;
    info.connections = source < 0 ? static_cast<DWORD>(line.sources.size()) : 0;
    info.controls = static_cast<DWORD>(line.controls.size());
    return info;
}

MixerCardLine VolumeLine(DWORD type, MixerLine target)
{
    MixerCardLine line;
    line.componentType = type;
    line.channels = 2;
    // Only a volume control here; DefaultMixerCardLayout adds the mute control to the speakers
    // afterwards.
    line.controls = {kMixerControlVolume};
    line.target = static_cast<int>(target);
    return line;
}

} // namespace

MixerCardLayout DefaultMixerCardLayout()
{
    MixerCardLine speakers = VolumeLine(kMixerLineSpeakers, MixerLine::Master);
    // The mute control is listed, but GetValues and SetValues answer kMixerInvalidControl for it
    // because it is not a volume control.
    speakers.controls.push_back(kMixerControlMute);
    speakers.sources = {VolumeLine(kMixerLineWaveOut, MixerLine::Wave),
                        VolumeLine(kMixerLineSynthesizer, MixerLine::Synthesizer),
                        VolumeLine(kMixerLineCompactDisc, MixerLine::CompactDisc)};
    MixerCardLayout layout;
    layout.destinations = {speakers};
    return layout;
}

void SetMixerCardLayout(const MixerCardLayout* layout)
{
    std::lock_guard<std::mutex> guard(g_lock);
    // Copies the caller's layout, so the caller may free it afterwards. Handles already open keep
    // the copy they took at Open.
    g_layout = layout ? std::make_shared<const MixerCardLayout>(*layout) : nullptr;
}

void SetMixerCardFaults(const MixerCardFaults& faults)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_faults = faults;
}

UINT MixerCard::DeviceCount()
{
    return GetOutputMode() == OutputMode::Missing ? 0 : 1;
}

UINT MixerCard::Open(UINT device, std::unique_ptr<MixerCard>* out)
{
    if (!out) return kMixerInvalidParam;
    // Cleared first, so every failure, an injected one included, leaves *out null.
    out->reset();
    if (device >= DeviceCount()) return kMixerBadDeviceId;
    if (const UINT code = Injected(&MixerCardFaults::open)) return code;
    std::unique_ptr<MixerCard> card(new MixerCard());
    // Pins the layout current now; later SetMixerCardLayout calls do not change what this handle
    // sees.
    card->m_layout = CurrentLayout();
    card->m_bOpen = true;
    *out = std::move(card);
    return kMixerOk;
}

MixerCard::~MixerCard() = default;

UINT MixerCard::Close()
{
    if (!m_bOpen) return kMixerInvalidHandle;
    // An injected failure leaves the handle open, so it can still be used and closed again.
    if (const UINT code = Injected(&MixerCardFaults::close)) return code;
    m_bOpen = false;
    return kMixerOk;
}

UINT MixerCard::GetDestinationCount(DWORD* count) const
{
    if (!m_bOpen) return kMixerInvalidHandle;
    if (!count) return kMixerInvalidParam;
    if (const UINT code = Injected(&MixerCardFaults::caps)) return code;
    *count = static_cast<DWORD>(m_layout->destinations.size());
    return kMixerOk;
}

UINT MixerCard::GetDestination(DWORD index, MixerLineInfo* out) const
{
    if (!m_bOpen) return kMixerInvalidHandle;
    if (!out || index >= m_layout->destinations.size()) return kMixerInvalidParam;
    if (const UINT code = Injected(&MixerCardFaults::destination)) return code;
    *out = Describe(m_layout->destinations[index], index, -1);
    return kMixerOk;
}

UINT MixerCard::GetSource(DWORD destination, DWORD index, MixerLineInfo* out) const
{
    if (!m_bOpen) return kMixerInvalidHandle;
    if (!out || destination >= m_layout->destinations.size() ||
        index >= m_layout->destinations[destination].sources.size())
        return kMixerInvalidParam;
    if (const UINT code = Injected(&MixerCardFaults::source)) return code;
    *out = Describe(m_layout->destinations[destination].sources[index], destination, static_cast<int>(index));
    return kMixerOk;
}

const MixerCardLine* MixerCard::FindLine(DWORD lineId) const
{
    // The inverse of LineId: 0x10002 gives destination 0 and source 2, which is sources[1]. A high
    // half of 0 would wrap destination around, so it is rejected explicitly.
    const DWORD destination = (lineId >> 16) - 1;
    const DWORD source = lineId & 0xFFFF;
    if ((lineId >> 16) == 0 || destination >= m_layout->destinations.size()) return nullptr;
    const MixerCardLine& line = m_layout->destinations[destination];
    if (source == 0) return &line;
    return source - 1 < line.sources.size() ? &line.sources[source - 1] : nullptr;
}

const MixerCardLine* MixerCard::FindControl(DWORD controlId, DWORD* kind) const
{
    // Control id 0x1000201 splits into line id 0x10002 and control index 1.
    const MixerCardLine* line = FindLine(controlId >> 8);
    const DWORD index = controlId & 0xFF;
    if (!line || index >= line->controls.size()) return nullptr;
    *kind = line->controls[index];
    return line;
}

UINT MixerCard::GetControls(DWORD lineId, std::vector<MixerControlInfo>* out) const
{
    if (!m_bOpen) return kMixerInvalidHandle;
    const MixerCardLine* line = FindLine(lineId);
    if (!out || !line) return kMixerInvalidParam;
    if (const UINT code = Injected(&MixerCardFaults::controls)) return code;
    out->clear();
    // The control index has only 8 bits in the id, so at most 256 controls per line are listed.
    for (std::size_t i = 0; i < line->controls.size() && i < 0x100; ++i) {
        MixerControlInfo control;
        control.controlId = (lineId << 8) | static_cast<DWORD>(i);
        control.controlType = line->controls[i];
        out->push_back(control);
    }
    return kMixerOk;
}

UINT MixerCard::GetValues(DWORD controlId, DWORD channels, DWORD* values) const
{
    if (!m_bOpen) return kMixerInvalidHandle;
    DWORD kind = 0;
    const MixerCardLine* line = FindControl(controlId, &kind);
    if (!line || kind != kMixerControlVolume) return kMixerInvalidControl;
    if (!values || channels == 0 || channels > 2 || channels > line->channels) return kMixerInvalidParam;
    if (const UINT code = Injected(&MixerCardFaults::getValues)) return code;
    WORD left = 0, right = 0;
    // A line with target -1 has a volume control but no mixer line behind it, so it reads as 0 on
    // both channels.
    if (line->target >= 0) SharedMixer().GetLineVolume(static_cast<MixerLine>(line->target), &left, &right);
    values[0] = left;
    if (channels == 2) values[1] = right;
    return kMixerOk;
}

UINT MixerCard::SetValues(DWORD controlId, DWORD channels, const DWORD* values)
{
    if (!m_bOpen) return kMixerInvalidHandle;
    DWORD kind = 0;
    const MixerCardLine* line = FindControl(controlId, &kind);
    if (!line || kind != kMixerControlVolume) return kMixerInvalidControl;
    if (!values || channels == 0 || channels > 2 || channels > line->channels) return kMixerInvalidParam;
    if (const UINT code = Injected(&MixerCardFaults::setValues)) return code;
    // With one channel, the right side takes the left value, so both channels of the mixer line
    // are set.
    const WORD left = static_cast<WORD>(std::min<DWORD>(values[0], 0xFFFF));
    const WORD right = channels == 2 ? static_cast<WORD>(std::min<DWORD>(values[1], 0xFFFF)) : left;
    // With target -1 the call succeeds but changes nothing.
    if (line->target >= 0) SharedMixer().SetLineVolume(static_cast<MixerLine>(line->target), left, right);
    return kMixerOk;
}

} // namespace platform
