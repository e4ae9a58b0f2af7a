#include "sound/CPCMReaderFactory.h"

#include "log/CErrorLog.h"
#include "log/ErrorLogOnce.h"
#include "file/ArchiveLookup.h"
#include "file/FilePath.h"
#include "platform/files/FileSystem.h"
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

// Whether the kit reads the file's data from somewhere other than a disk file
// of that name: a registered memory block ("!" names) or an archive of an
// enclosing directory. The media decoder opens disk files only, so it is not
// offered such a file: it could only fail, and its two log lines on every load
// of an archived compressed sound would hide a real failure. A name found
// nowhere is still offered to every reader (and each logs its failure).
bool IsDataOffDisk(const std::string& filename)
{
    if (!filename.empty() && filename[0] == '!') return true;
    const std::string full = MakeFullPath(filename);
    if (std::FILE* f = platform::OpenFile(full, "rb")) {
        std::fclose(f);
        return false;
    }
    SArchiveEntry entry;
    if (!FindInArchives(full, &entry)) return false;
    std::fclose(entry.lpArchive);
    return true;
}

} // namespace

zeltLib::IztPCMstream* CPCMReaderFactory::CreateReader(const std::string& filename)
{
    // Plug-ins are added at start-up, before any sound is loaded.
    for (const smart_ptr<CAudioPlugin>& plugin : s_plugins)
        if (zeltLib::IztPCMstream* reader = TryOpen(plugin->CreateReader(), filename)) return reader;

    if (zeltLib::IztPCMstream* reader = TryOpen(new zeltLib::CztRawWave(), filename)) return reader;

    if (s_decoderOrder == 0 || s_decoderOrder == 1) {
        const bool offDisk = IsDataOffDisk(filename);
        for (int i = 0; i < 2; ++i) {
            const bool media = (i == 0) == (s_decoderOrder == 0);
            if (media && offDisk) continue;
            zeltLib::IztPCMstream* candidate =
                media ? static_cast<zeltLib::IztPCMstream*>(zeltLib::ztDirectShowAudio::Create())
                      : static_cast<zeltLib::IztPCMstream*>(new zeltLib::ztACMtoPCM());
            if (zeltLib::IztPCMstream* reader = TryOpen(candidate, filename)) return reader;
        }
    }
    ErrOutOnce("CPCMReaderFactory::CreateReader Openできない-%s", filename.c_str());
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
