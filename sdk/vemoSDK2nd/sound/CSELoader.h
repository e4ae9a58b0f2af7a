#pragma once

#include "file/CLoadCache.h"
#include "sound/CPCMReaderFactory.h"
#include "sound/CSELoaderListener.h"
#include "sound/CSound.h"
#include "util/CRootCounterS.h"
#include "util/SOwnedPtr.h"
#include "util/auto_array.h"
#include "util/smart_ptr.h"

#include <vector>

// The load cache of numbered sound effects (whole-file sounds). A request
// does not start an effect at once: it marks the entry's request counter with
// the mark, and the per-frame Step starts the marked entries. After a start
// the counter counts down from mark - 1 to 0 over the following steps, and
// requests meanwhile are ignored, so one effect starts at most once in `mark`
// steps. PlayRepeat plays an effect a number of times with a pause of some
// steps after each run (a negative counter: the starts still due).
//
// Entry numbers come from data (lists, scripts): a number outside the list is
// ignored with a line in the error log (once for each operation and number
// until the list changes). Main thread only.
class CSELoader : public CLoadCache
{
  public:
    CSELoader();
    ~CSELoader() override;

    // Ages every entry that is not playing; returns the size.
    int IncAge() override;

    virtual void SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory);
    virtual smart_ptr<CPCMReaderFactory> GetPCMReaderFactory();
    virtual void SetSEListener(smart_ptr<CSELoaderListener> listener);
    virtual smart_ptr<CSELoaderListener> GetSEListener();

    // The entry's sound, loaded on first use (present even when its file
    // failed to load); null for a number outside the list.
    CSound* GetSound(int n);
    // Requests a start (unless a request, a guard or a repeat is in progress).
    void Play(int n);
    // Requests a start only when nothing is pending and the effect is silent.
    void PlayIfStopped(int n);
    // The same, looping.
    void PlayLoopIfStopped(int n);
    // Plays the effect `times` times, waiting `interval` steps after each end.
    void PlayRepeat(int n, int times, int interval);
    // Stops the effect and drops its request.
    void Stop(int n);
    // Drops the requests of the entries whose level is at most `level`;
    // returns the size.
    int ClearRequests(int level);
    // Once per frame: starts the requested effects and moves the counters.
    void Step();
    // Starts every requested effect now and drops every request.
    void PlayPending();

    int GetRequest(int n) const;
    // Whether the effect plays looping or is asked to start looping; an
    // entry never loaded is not (it is not loaded to tell).
    bool IsLooping(int n);

    // Set by the owner before use (5 from the constructor).
    int m_nMark = 5;

  protected:
    int InnerRelease(int index) override;
    int InnerLoad(int index) override;
    void InnerResize() override;
    void InnerReleaseAll() override;

  private:
    bool CheckEntry(int n, const char* operation) const;
    void RequestIfStopped(int n, bool loop);
    void Start(int n);

    std::vector<SOwnedPtr<CSound>> m_sounds;
    auto_array<int> m_anRequest;
    auto_array<CRootCounterS> m_repeat;
    bool m_bMute = false;
    smart_ptr<CPCMReaderFactory> m_factory;
    smart_ptr<CSELoaderListener> m_listener;
};
