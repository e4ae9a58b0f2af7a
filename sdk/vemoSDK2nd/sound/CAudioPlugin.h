#pragma once

#include "sound/IztPCMstream.h"

#include <memory>
#include <string>

namespace platform {
class SharedLibrary;
}

// One reader plug-in: a shared object of this machine (the game names it
// "sound/plugin/sound.dll") that exports the entry of sound/AudioReaderPlugin.h.
// Plug-ins are loaded only from inside the game folder (the kit's current
// directory); anything else, and a file that is not a loadable shared object
// (a Windows DLL, for one), is logged and yields no readers.
class CAudioPlugin
{
  public:
    explicit CAudioPlugin(const char* filename);
    virtual ~CAudioPlugin();

    // Unloads the present plug-in, then loads the named one.
    void InitPlugin(const char* filename);
    void FreePlugin();
    // A new reader from the plug-in (not yet opened); null when none is
    // loaded, it lacks the entry or it gives none.
    zeltLib::IztPCMstream* CreateReader();
    // The full file name.
    std::string GetFileName() const { return m_strFileName; }
    bool IsLoaded() const { return m_hModule != nullptr; }

  private:
    CAudioPlugin(const CAudioPlugin&) = delete;
    CAudioPlugin& operator=(const CAudioPlugin&) = delete;

    std::unique_ptr<platform::SharedLibrary> m_hModule;
    std::string m_strFileName;
};
