/*
 * Keeps one sound object per list entry, built on first use, and tracks the single current entry.
 * SetTable marks entries whose suffix is "mid". GetSound calls InnerLoad to build a MIDI,
 * whole-file or streaming sound, then resets the entry's age. StartEntry stops the current entry,
 * which also resets the shared fader, before it starts the new entry and tells the listener.
 * InnerResize, InnerRelease and InnerReleaseAll keep m_sounds sized to the table and empty it.
 * IncAge ages only entries that are not playing.
 */
#include "sound/CBGMLoader.h"

#include "log/CErrorLog.h"
#include "file/CFile.h"
#include "file/FilePath.h"
#include "sound/CSound.h"
#include "sound/CStreamSound.h"
#include "sound/CreateMidiSound.h"

CBGMLoader::CBGMLoader(smart_ptr<CVolumeFader> fader) : m_fader(fader)
{
    if (m_fader.isNull()) m_fader.New();
    m_factory.New();
    m_listener.New();
    // The listener is bound back to this loader so that it can reach the loader.
    if (m_listener) m_listener->SetOutClass(this);
}

CBGMLoader::~CBGMLoader()
{
    InnerReleaseAll();
}

bool CBGMLoader::CheckEntry(int n, const char* operation) const
{
    if (n >= 0 && n < m_nSize) return true;
    Err.Out("CBGMLoader::%s 番号%dは範囲外です(件数%d)", operation, n, m_nSize);
    return false;
}

int CBGMLoader::LoadListFile(const std::string& fileName)
{
    return CLoadCache::LoadListFile(fileName);
}

int CBGMLoader::SetTable(SLOAD_CACHE* table)
{
    CLoadCache::SetTable(table);
    const int n = GetSize();
    if (n == 0) return 1;
    m_abMidi.Resize(n);
    // When the resize yields no storage, the count stays 0, IsMidi answers false for every entry,
    // and each entry loads as a sampled sound.
    m_nMidiCount = m_abMidi.get() ? n : 0;
    for (int i = 0; i < m_nMidiCount; ++i) {
        std::string suffix = CFile::GetSuffixOf(m_lpTable[i].name);
        ToLowerMbcs(suffix);
        m_abMidi[i] = suffix == "mid";
    }
    return 0;
}

bool CBGMLoader::IsMidi(int n) const
{
    return n >= 0 && n < m_nMidiCount && n < m_nSize && m_abMidi[n];
}

int CBGMLoader::IncAge()
{
    for (int i = 0; i < m_nSize; ++i)
        if (!IsPlay(i) && m_anAge[i] < 0x7FFFFFFF) ++m_anAge[i];
    return m_nSize;
}

void CBGMLoader::SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory)
{
    if (factory.get() == m_factory.get()) return;
    m_factory = factory;
}

smart_ptr<CPCMReaderFactory> CBGMLoader::GetPCMReaderFactory()
{
    return m_factory;
}

void CBGMLoader::SetBGMListener(smart_ptr<CBGMLoaderListener> listener)
{
    m_listener = listener;
    if (m_listener) m_listener->SetOutClass(this);
}

smart_ptr<CBGMLoaderListener> CBGMLoader::GetBGMListener()
{
    return m_listener;
}

CSoundBase* CBGMLoader::GetSound(int n)
{
    if (!CheckEntry(n, "GetSound")) return nullptr;
    // A null slot means the entry has not been built yet, or its creation gave nothing; either way
    // it is built now. An age of 0 marks the entry as just used.
    if (m_sounds[n].get() == nullptr) InnerLoad(n);
    m_anAge[n] = 0;
    return m_sounds[n].get();
}

void CBGMLoader::PlayLoop(int n)
{
    if (!CheckEntry(n, "PlayLoop")) return;
    StartEntry(n, true);
}

void CBGMLoader::Play(int n)
{
    if (!CheckEntry(n, "Play")) return;
    StartEntry(n, false);
}

void CBGMLoader::StartEntry(int n, bool loop)
{
    // This early return also covers an entry that has finished playing, so starting the same entry
    // again needs a Stop first.
    if (n == m_nCurrent) return;
    Stop();
    CSoundBase* sound = GetSound(n);
    if (sound) sound->SetLoopPlay(loop);
    m_bLoop = loop;
    m_nCurrent = n;
    // When muted, the entry is recorded as current, but neither the listener nor the sound is
    // started.
    if (m_bMute) return;
    if (m_listener) m_listener->OnPlay(n);
    if (sound) sound->Play();
}

void CBGMLoader::Stop()
{
    m_nPaused = -1;
    if (m_nCurrent < 0) return;
    // The bound check guards against a current number left over after the table shrank.
    if (m_nCurrent < m_nSize && m_sounds[m_nCurrent].get()) m_sounds[m_nCurrent]->Stop();
    if (m_fader) m_fader->Reset();
    m_nCurrent = -1;
}

void CBGMLoader::Replay()
{
    // Nothing is paused unless an owner sets the paused entry; then it resumes.
    const int n = m_nPaused;
    m_nPaused = -1;
    if (n < 0 || n >= m_nSize) return;
    m_nCurrent = n;
    if (m_bMute) return;
    if (m_sounds[n].get()) m_sounds[n]->Replay();
    if (m_listener) m_listener->OnReplay(n);
}

bool CBGMLoader::IsPlay(int n)
{
    if (!CheckEntry(n, "IsPlay")) return false;
    if (!m_abLoaded[n] || m_sounds[n].get() == nullptr) return false;
    return m_sounds[n]->IsPlay();
}

int CBGMLoader::InnerLoad(int n)
{
    CSoundBase* sound = nullptr;
    if (IsMidi(n)) {
        sound = CreateMidiSound();
    } else if (!m_bStreaming) {
        CSound* whole = new CSound();
        whole->SetPCMReaderFactory(m_factory);
        sound = whole;
    } else {
        CStreamSound* stream = new CStreamSound();
        stream->SetPCMReaderFactory(m_factory);
        sound = stream;
    }
    m_sounds[n] = SOwnedPtr<CSoundBase>(sound, true);
    if (sound) sound->Open(m_lpTable[n].name);
    // The entry is marked loaded whatever Open returned.
    m_abLoaded[n] = true;
    return 0;
}

int CBGMLoader::InnerRelease(int n)
{
    if (n >= 0 && n < static_cast<int>(m_sounds.size())) m_sounds[n].Free();
    // Releasing the current entry clears the current number, so the next Play of that entry starts
    // it instead of being ignored.
    if (n == m_nCurrent) m_nCurrent = -1;
    return 0;
}

void CBGMLoader::InnerResize()
{
    m_sounds.resize(static_cast<std::size_t>(m_nSize > 0 ? m_nSize : 0));
}

void CBGMLoader::InnerReleaseAll()
{
    for (SOwnedPtr<CSoundBase>& sound : m_sounds)
        sound.Free();
    m_sounds.clear();
}
