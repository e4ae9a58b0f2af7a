/*
 * Keeps one owned CSound per entry of the CLoadCache list. Each sound is built by InnerLoad when
 * the cache asks for it and shares the loader's PCM reader factory. GetSound checks the number,
 * has the cache load the entry and gives the sound. InnerResize keeps the slot vector the size of
 * the entry count.
 */
#include "sound/CSoundLoader.h"

#include "log/CErrorLog.h"

#include <climits>

CSoundLoader::CSoundLoader()
{
    m_factory.New();
}

CSoundLoader::~CSoundLoader()
{
    InnerReleaseAll();
}

void CSoundLoader::SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory)
{
    if (factory.get() == m_factory.get()) return;
    m_factory = factory;
}

smart_ptr<CPCMReaderFactory> CSoundLoader::GetPCMReaderFactory()
{
    return m_factory;
}

CSound* CSoundLoader::GetSound(int n)
{
    if (n < 0 || n >= m_nSize) {
        Err.Out("CSoundLoader::GetSound 番号%dは範囲外です(件数%d)", n, m_nSize);
        return nullptr;
    }
    // A nonzero answer from Load gives null; the range check above has already rejected numbers
    // outside the list.
    if (Load(n, -1) != 0) return nullptr;
    // The entry's age goes back to 0 on every access.
    m_anAge[n] = 0;
    return m_sounds[n].get();
}

int CSoundLoader::InnerLoad(int n)
{
    // The slot's previous sound is freed before a new one takes its place, so a reload never keeps
    // two sounds for one entry.
    m_sounds[n].Free();
    CSound* sound = new CSound();
    m_sounds[n] = SOwnedPtr<CSound>(sound, true);
    // The factory is handed over before Load so that this load already reads through the loader's
    // readers.
    sound->SetPCMReaderFactory(m_factory);
    return sound->Load(m_lpTable[n].name);
}

int CSoundLoader::InnerRelease(int n)
{
    if (n >= 0 && n < static_cast<int>(m_sounds.size())) m_sounds[n].Free();
    return 0;
}

void CSoundLoader::InnerResize()
{
    // A negative entry count gives an empty vector instead of a huge size_t.
    m_sounds.resize(static_cast<std::size_t>(m_nSize > 0 ? m_nSize : 0));
}

void CSoundLoader::InnerReleaseAll()
{
    // Releases every level through the cache first, then frees whatever slots are left and drops
    // the vector itself.
    ReleaseByLevel(INT_MAX);
    for (SOwnedPtr<CSound>& sound : m_sounds)
        sound.Free();
    m_sounds.clear();
}
