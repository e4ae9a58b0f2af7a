/*
 * Decides once per process whether MIDI sounds use a sequencer-backed device or a null device.
 * Every CSoundBase call of a CMIDIOutput is forwarded to the device that instance owns. The first
 * construction, or the first after RestartProbe, checks platform::MidiOutputAvailable and sets the
 * mode to 0 when no output exists. Later constructions reuse the mode. g_instances records each
 * living instance.
 */
#include "sound/CMIDIOutput.h"

#include "platform/midi/MidiSequencer.h"
#include "sound/CMIDIOutputMCI.h"
#include "sound/CSoundNullDevice.h"

#include <set>

namespace {

int g_nMIDIMode = 2;
bool g_bProbePending = true;
// Every living MIDI sound. Never destroyed, so that sounds destroyed at
// process exit can still leave it.
std::set<CMIDIOutput*>& g_instances = *new std::set<CMIDIOutput*>();

} // namespace

CMIDIOutput::CMIDIOutput()
{
    if (g_bProbePending) {
        g_bProbePending = false;
        if (!platform::MidiOutputAvailable()) g_nMIDIMode = 0;
    }
    // Mode 2 selects the MCI device; any other value selects the null device. Each instance owns
    // its device and deletes it when destroyed.
    if (g_nMIDIMode == 2) {
        m_lpDevice = new CMIDIOutputMCI;
    } else {
        m_lpDevice = new CSoundNullDevice;
    }
    m_bOwned = true;
    g_instances.insert(this);
}

CMIDIOutput::~CMIDIOutput()
{
    g_instances.erase(this);
    if (m_bOwned) delete m_lpDevice;
}

int CMIDIOutput::GetMIDIMode()
{
    return g_nMIDIMode;
}

void CMIDIOutput::RestartProbe()
{
    g_bProbePending = true;
    // The mode goes back to 2, so only a probe that finds no output lowers it.
    g_nMIDIMode = 2;
}

int CMIDIOutput::Open(const char* filename)
{
    return m_lpDevice->Open(filename);
}
int CMIDIOutput::Close()
{
    return m_lpDevice->Close();
}
int CMIDIOutput::Play()
{
    return m_lpDevice->Play();
}
int CMIDIOutput::Replay()
{
    return m_lpDevice->Replay();
}
int CMIDIOutput::Stop()
{
    return m_lpDevice->Stop();
}
int CMIDIOutput::Pause()
{
    return m_lpDevice->Pause();
}
bool CMIDIOutput::IsPlay()
{
    return m_lpDevice->IsPlay();
}
bool CMIDIOutput::IsLoopPlay()
{
    return m_lpDevice->IsLoopPlay();
}
int CMIDIOutput::SetLoopPlay(bool loop)
{
    return m_lpDevice->SetLoopPlay(loop);
}
int CMIDIOutput::GetCurrentPos()
{
    return m_lpDevice->GetCurrentPos();
}
int CMIDIOutput::SetCurrentPos(int ms)
{
    return m_lpDevice->SetCurrentPos(ms);
}
int CMIDIOutput::GetLength()
{
    return m_lpDevice->GetLength();
}
int CMIDIOutput::SetVolume(int volume)
{
    return m_lpDevice->SetVolume(volume);
}
int CMIDIOutput::GetVolume()
{
    return m_lpDevice->GetVolume();
}
