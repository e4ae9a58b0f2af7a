#pragma once

#include "app/CCriticalSection.h"
#include "sound/CAudioPlugin.h"
#include "sound/IztPCMstream.h"
#include "util/smart_ptr.h"

#include <set>
#include <string>

// Picks the PCM reader for a file: the reader plug-ins first (in the order of
// their full file names), then uncompressed WAVE, then the two decoding
// readers (the media decoder and the stream converter, in the order that
// s_decoderOrder gives). The first reader whose Open succeeds wins. The media
// decoder reads disk files only: a file whose data comes from an archive or a
// memory block goes to the stream converter alone.
//
// A factory object has no state of its own: the plug-ins are shared by every
// factory of the process and live until it ends.
class CPCMReaderFactory
{
  public:
    struct PluginNameLess
    {
        bool operator()(const smart_ptr<CAudioPlugin>& a, const smart_ptr<CAudioPlugin>& b) const
        {
            return a->GetFileName() < b->GetFileName();
        }
    };

    CPCMReaderFactory() = default;
    virtual ~CPCMReaderFactory() {}

    // An opened reader for the file, or null (logged) when none can read it.
    // The caller disposes of the reader with Release.
    virtual zeltLib::IztPCMstream* CreateReader(const std::string& filename);
    // Adds a plug-in unless one of the same full file name is present.
    virtual void AddPlugin(smart_ptr<CAudioPlugin> plugin);
    // Loads the plug-in file and adds it (a plug-in that fails to load is kept
    // too and yields no readers).
    virtual void AddPluginFile(const char* filename);

    static std::set<smart_ptr<CAudioPlugin>, PluginNameLess> s_plugins;
    static CCriticalSection s_lock;
    // 0: the media decoder, then the stream converter; 1: the other way round;
    // any other value: neither.
    static int s_decoderOrder;
};
