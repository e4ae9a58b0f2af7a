#pragma once

#include "file/CLoadCache.h"
#include "sound/CBGMLoaderListener.h"
#include "sound/CPCMReaderFactory.h"
#include "sound/CSoundBase.h"
#include "sound/CVolumeFader.h"
#include "util/SOwnedPtr.h"
#include "util/auto_array.h"
#include "util/smart_ptr.h"

#include <string>
#include <vector>

// The load cache of numbered music or speech: one sound object per entry of a
// definition list, made on first use, and at most one entry current (the one
// last started). Entries whose file extension is "mid" (in any case) play
// through the MIDI player; the others are decoded whole (CSound) unless the
// streaming switch is set, which makes them stream (CStreamSound).
//
// Entry numbers come from data (lists, scripts): a number outside the list is
// ignored with a line in the error log (once for each operation and number
// until the list changes). Main thread only.
class CBGMLoader : public CLoadCache
{
  public:
    // Shares the fader; an empty holder makes a fader of its own.
    explicit CBGMLoader(smart_ptr<CVolumeFader> fader = smart_ptr<CVolumeFader>());
    ~CBGMLoader() override;

    int LoadListFile(const std::string& fileName) override;
    // 1 when the table has no entries (the MIDI marks stay as they were), else 0.
    int SetTable(SLOAD_CACHE* table) override;
    // Ages every entry that is not playing; returns the size.
    int IncAge() override;

    virtual void SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory);
    virtual smart_ptr<CPCMReaderFactory> GetPCMReaderFactory();
    virtual void SetBGMListener(smart_ptr<CBGMLoaderListener> listener);
    virtual smart_ptr<CBGMLoaderListener> GetBGMListener();

    // The entry's sound, made on first use (its level is left alone); null for
    // a number outside the list. The loader keeps owning it.
    CSoundBase* GetSound(int n);
    // Stops the current entry and starts n looping; nothing when n is current
    // already (even if it has ended).
    void PlayLoop(int n);
    // The same, not looping.
    void Play(int n);
    // Stops the current entry and ends its fade where it stands.
    void Stop();
    // Resumes the paused entry (none is ever paused by the loader itself).
    void Replay();
    bool IsPlay(int n);
    smart_ptr<CVolumeFader> GetFader() { return m_fader; }
    int GetCurrent() const { return m_nCurrent; }
    bool IsMidi(int n) const;

    // Set by the owner before entries are loaded: non-MIDI entries stream.
    bool m_bStreaming = false;

  protected:
    int InnerRelease(int index) override;
    int InnerLoad(int index) override;
    void InnerResize() override;
    void InnerReleaseAll() override;

  private:
    void StartEntry(int n, bool loop);
    bool CheckEntry(int n, const char* operation) const;

    int m_nCurrent = -1;
    int m_nPaused = -1;
    bool m_bLoop = true;
    std::vector<SOwnedPtr<CSoundBase>> m_sounds;
    auto_array<bool> m_abMidi;
    int m_nMidiCount = 0;
    smart_ptr<CVolumeFader> m_fader;
    bool m_bMute = false;
    smart_ptr<CPCMReaderFactory> m_factory;
    smart_ptr<CBGMLoaderListener> m_listener;
};
