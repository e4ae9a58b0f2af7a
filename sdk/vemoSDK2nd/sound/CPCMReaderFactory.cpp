#include "sound/CPCMReaderFactory.h"

#include "log/CErrorLog.h"
#include "sound/CztRawWave.h"
#include "sound/ztACMtoPCM.h"
#include "sound/ztDirectShowAudio.h"

std::set<smart_ptr<CAudioPlugin>, CPCMReaderFactory::PluginNameLess> CPCMReaderFactory::s_plugins;
CCriticalSection CPCMReaderFactory::s_lock;
int CPCMReaderFactory::s_decoderOrder = 0;

namespace {

// Opens the reader; a reader that cannot read the file is released.
zeltLib::IztPCMstream* TryOpen(zeltLib::IztPCMstream* reader, const std::string& filename)
{
    if (!reader) return nullptr;
    if (reader->Open(filename.c_str())) return reader;
    reader->Release();
    return nullptr;
}

} // namespace

zeltLib::IztPCMstream* CPCMReaderFactory::CreateReader(const std::string& filename)
{
    // Plug-ins are added at start-up, before any sound is loaded.
    for (const smart_ptr<CAudioPlugin>& plugin : s_plugins)
        if (zeltLib::IztPCMstream* reader = TryOpen(plugin->CreateReader(), filename)) return reader;

    if (zeltLib::IztPCMstream* reader = TryOpen(new zeltLib::CztRawWave(), filename)) return reader;

    if (s_decoderOrder == 0 || s_decoderOrder == 1) {
        for (int i = 0; i < 2; ++i) {
            const bool media = (i == 0) == (s_decoderOrder == 0);
            zeltLib::IztPCMstream* candidate =
                media ? static_cast<zeltLib::IztPCMstream*>(zeltLib::ztDirectShowAudio::Create())
                      : static_cast<zeltLib::IztPCMstream*>(new zeltLib::ztACMtoPCM());
            if (zeltLib::IztPCMstream* reader = TryOpen(candidate, filename)) return reader;
        }
    }
    Err.Out("CPCMReaderFactory::CreateReader Openできない-%s", filename.c_str());
    return nullptr;
}

void CPCMReaderFactory::AddPlugin(smart_ptr<CAudioPlugin> plugin)
{
    if (plugin.isNull()) return;
    s_lock.Enter();
    if (s_plugins.find(plugin) == s_plugins.end()) s_plugins.insert(plugin);
    s_lock.Leave();
}

void CPCMReaderFactory::AddPluginFile(const char* filename)
{
    s_lock.Enter();
    {
        smart_ptr<CAudioPlugin> plugin(new CAudioPlugin(filename));
        AddPlugin(plugin);
    }
    s_lock.Leave();
}
