#pragma once

#include "file/CLoadCache.h"
#include "sound/CPCMReaderFactory.h"
#include "sound/CSound.h"
#include "util/SOwnedPtr.h"
#include "util/smart_ptr.h"

#include <vector>

// The load cache of plain numbered sounds (whole-file sounds), started by
// their users. Entry numbers come from data: a number outside the list gives
// null with a line in the error log (once for each number until the list
// changes). Main thread only.
class CSoundLoader : public CLoadCache
{
  public:
    CSoundLoader();
    ~CSoundLoader() override;

    virtual void SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory);
    virtual smart_ptr<CPCMReaderFactory> GetPCMReaderFactory();

    // The entry's sound, loaded on first use. Null when that first load fails;
    // afterwards the entry counts as loaded and its (silent) sound is given.
    CSound* GetSound(int n);

  protected:
    int InnerRelease(int index) override;
    int InnerLoad(int index) override;
    void InnerResize() override;
    void InnerReleaseAll() override;

  private:
    std::vector<SOwnedPtr<CSound>> m_sounds;
    smart_ptr<CPCMReaderFactory> m_factory;
};
