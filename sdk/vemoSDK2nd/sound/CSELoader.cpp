/*
 * Sound effects are started through per-entry request counters rather than directly. Play,
 * PlayIfStopped, PlayLoopIfStopped and PlayRepeat write m_anRequest. Step, once per frame, starts
 * each entry holding m_nMark, counts positive counters down and runs negative ones through the
 * entry's m_repeat timer. Sounds are created on demand by GetSound through the CLoadCache hooks,
 * each fed this loader's reader factory. InnerResize and InnerReleaseAll keep m_sounds,
 * m_anRequest and m_repeat sized to m_nSize.
 */
#include "sound/CSELoader.h"

#include <climits>

CSELoader::CSELoader()
{
    // A default factory, so effects load before SetPCMReaderFactory is ever called.
    m_factory.New();
    m_listener.New();
    if (m_listener) m_listener->SetOutClass(this);
}

CSELoader::~CSELoader()
{
    InnerReleaseAll();
}

bool CSELoader::CheckEntry(int n, const char* operation) const
{
    // A number is accepted only once the request table exists, so every call made before it is
    // allocated is rejected and logged.
    if (n >= 0 && n < m_nSize && m_anRequest.get() != nullptr) return true;
    LogOutOfRange("CSELoader", operation, n);
    return false;
}

int CSELoader::IncAge()
{
    for (int i = 0; i < m_nSize; ++i) {
        // Only loaded entries are asked whether they play, so aging never loads a sound; a playing
        // effect keeps its age.
        const bool playing = m_abLoaded[i] && m_sounds[i].get() && m_sounds[i]->IsPlay();
        // Capped so an entry idle for a very long time cannot overflow.
        if (!playing && m_anAge[i] < INT_MAX) ++m_anAge[i];
    }
    return m_nSize;
}

void CSELoader::SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory)
{
    if (factory.get() == m_factory.get()) return;
    // InnerLoad hands the factory to each sound as it loads, so sounds already loaded keep the
    // previous one.
    m_factory = factory;
}

smart_ptr<CPCMReaderFactory> CSELoader::GetPCMReaderFactory()
{
    return m_factory;
}

void CSELoader::SetSEListener(smart_ptr<CSELoaderListener> listener)
{
    m_listener = listener;
    if (m_listener) m_listener->SetOutClass(this);
}

smart_ptr<CSELoaderListener> CSELoader::GetSEListener()
{
    return m_listener;
}

CSound* CSELoader::GetSound(int n)
{
    if (!CheckEntry(n, "GetSound")) return nullptr;
    Load(n, -1);
    // Each access makes the entry young again, so effects in use outlive idle ones when the cache
    // ages.
    m_anAge[n] = 0;
    return m_sounds[n].get();
}

void CSELoader::Play(int n)
{
    if (m_bMute || !CheckEntry(n, "Play")) return;
    // Only an idle counter takes the mark: a pending mark, a positive guard or a negative repeat
    // count all make this call a no-op.
    if (m_anRequest[n] == 0) m_anRequest[n] = m_nMark;
    // Clears a loop flag that PlayLoopIfStopped may have left, even when no new request was made.
    if (CSound* sound = GetSound(n)) sound->SetLoopPlay(false);
}

void CSELoader::RequestIfStopped(int n, bool loop)
{
    CSound* sound = GetSound(n);
    // With the counter at 0 and the effect silent, the mark is set; if it still plays, nothing is
    // requested, but the loop flag below is updated anyway.
    if (m_anRequest[n] == 0 && !(sound && sound->IsPlay())) m_anRequest[n] = m_nMark;
    if (sound) sound->SetLoopPlay(loop);
}

void CSELoader::PlayIfStopped(int n)
{
    if (m_bMute || !CheckEntry(n, "PlayIfStopped")) return;
    RequestIfStopped(n, false);
}

void CSELoader::PlayLoopIfStopped(int n)
{
    if (m_bMute || !CheckEntry(n, "PlayLoopIfStopped")) return;
    RequestIfStopped(n, true);
}

void CSELoader::PlayRepeat(int n, int times, int interval)
{
    if (m_bMute || !CheckEntry(n, "PlayRepeat")) return;
    // For example times 3 gives -3; each start in Step raises it by one, and after the third start
    // it is 0 and the entry is idle.
    m_anRequest[n] = -times;
    // Already at its end: the first run starts at the next step.
    m_repeat[n].Set(0, interval, 1);
    m_repeat[n].Reset();
    m_repeat[n].SetCurrent(interval);
    if (CSound* sound = GetSound(n)) sound->SetLoopPlay(false);
}

void CSELoader::Stop(int n)
{
    if (!CheckEntry(n, "Stop")) return;
    if (CSound* sound = GetSound(n)) sound->Stop();
    // Also ends a guard countdown or a repeat, so the effect can be requested again at once.
    m_anRequest[n] = 0;
}

int CSELoader::ClearRequests(int level)
{
    // Without a table nothing is cleared, but the size is still returned.
    if (m_anRequest.get() == nullptr) return m_nSize;
    for (int i = 0; i < m_nSize; ++i)
        if (m_anLevel[i] <= level) m_anRequest[i] = 0;
    return m_nSize;
}

void CSELoader::Start(int n)
{
    // The listener hears of the start before the sound plays, and may change the table meanwhile.
    if (m_listener) m_listener->OnPlay(n);
    if (CSound* sound = GetSound(n)) sound->Play();
}

void CSELoader::Step()
{
    if (m_bMute) return;
    for (int j = 0; j < m_nSize && m_anRequest.get() != nullptr; ++j) {
        // With mark 5, Play sets 5; this step starts the effect and the branch below lowers it to
        // 4. The next four steps reach 0, so the earliest new start comes five steps later.
        if (m_anRequest[j] == m_nMark) {
            Start(j);
            // A listener may have changed the table.
            if (j >= m_nSize || m_anRequest.get() == nullptr) break;
        }
        if (m_anRequest[j] > 0) {
            --m_anRequest[j];
        } else if (m_anRequest[j] < 0) {
            CSound* sound = GetSound(j);
            // While the previous run still plays, the pause between runs does not advance.
            if (sound && sound->IsPlay()) continue;
            m_repeat[j].Step(true);
            if (!m_repeat[j].IsEnd()) continue;
            Start(j);
            if (j >= m_nSize || m_anRequest.get() == nullptr) break;
            // Moves the count of starts still due toward 0.
            ++m_anRequest[j];
            // The pause before the next run is counted from the end of this one.
            m_repeat[j].Reset();
        }
    }
}

void CSELoader::PlayPending()
{
    if (m_bMute || m_anRequest.get() == nullptr) return;
    for (int i = 0; i < m_nSize; ++i)
        if (m_anRequest[i] == m_nMark) Start(i);
    for (int i = 0; i < m_nSize; ++i)
        m_anRequest[i] = 0;
}

int CSELoader::GetRequest(int n) const
{
    // Unlike CheckEntry, an out-of-range number is not logged here.
    return n >= 0 && n < m_nSize && m_anRequest.get() ? m_anRequest[n] : 0;
}

bool CSELoader::IsLooping(int n)
{
    // GetSound is not used, so the entry is neither loaded nor made young by asking.
    if (n < 0 || n >= m_nSize || m_anRequest.get() == nullptr || !m_abLoaded[n]) return false;
    CSound* sound = m_sounds[static_cast<std::size_t>(n)].get();
    return sound && sound->IsLoopPlay() && (sound->IsPlay() || m_anRequest[n] == m_nMark);
}

int CSELoader::InnerLoad(int n)
{
    m_sounds[n].Free();
    CSound* sound = new CSound();
    // The new sound stays in the table even when its load below fails, which is why GetSound can
    // return a sound with nothing loaded.
    m_sounds[n] = SOwnedPtr<CSound>(sound, true);
    sound->SetPCMReaderFactory(m_factory);
    // The result is CSound::Load's code (0, 1, 7, 8 or 10).
    return sound->Load(m_lpTable[n].name);
}

int CSELoader::InnerRelease(int n)
{
    // Checked against the vector rather than m_nSize, since the two may differ during a resize.
    if (n >= 0 && n < static_cast<int>(m_sounds.size())) m_sounds[n].Free();
    return 0;
}

void CSELoader::InnerResize()
{
    // A negative size leaves no entries.
    m_sounds.resize(static_cast<std::size_t>(m_nSize > 0 ? m_nSize : 0));
    m_anRequest.Resize(m_nSize);
    m_repeat.Resize(m_nSize);
    // INT_MAX covers every level, so no counter survives from the old list.
    ClearRequests(INT_MAX);
}

void CSELoader::InnerReleaseAll()
{
    // INT_MAX releases entries of every level before the vector and tables are dropped.
    ReleaseByLevel(INT_MAX);
    for (SOwnedPtr<CSound>& sound : m_sounds)
        sound.Free();
    m_sounds.clear();
    m_anRequest.Free();
    m_repeat.Free();
}
