/*
 * Loads a reader plug-in as a shared library and hands out readers from the entry it exports. The
 * constructor and InitPlugin turn the name into a full path and open the library only when
 * IsInsideGameFolder accepts that path. The open library is kept in m_hModule. CreateReader looks
 * up the entry symbol on every call and asks it for a reader of the plug-in interface. FreePlugin
 * drops the library; it runs before every load and at destruction.
 */
#include "sound/CAudioPlugin.h"

#include "log/CErrorLog.h"
#include "file/FilePath.h"
#include "platform/SharedLibrary.h"
#include "platform/text/ShiftJis.h"
#include "sound/AudioReaderPlugin.h"

namespace {

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when the full path lies inside the game folder: it begins with the
// kit's current directory (letters in any case, as the file system matches
// them) and no component of the rest climbs out with "..".
bool IsInsideGameFolder(const std::string& full)
{
    const std::string folder = GetCurrentDir();
    if (folder.empty() || full.size() <= folder.size()) return false;
    for (std::size_t i = 0; i < folder.size(); ++i)
        if (LowerAscii(full[i]) != LowerAscii(folder[i])) return false;
    std::size_t start = folder.size();
    // The loop runs one step past the end so that the last component is checked too. For example,
    // with folder "C:\game" and full path "C:\game\..\x", the component ending at the second
    // backslash is "..", so the path is refused.
    for (std::size_t i = start; i <= full.size(); ++i) {
        // A Shift JIS lead byte is skipped together with its trail byte, so a trail byte equal to
        // '\' is not taken for a separator.
        if (i < full.size() && platform::IsSjisLeadByte(static_cast<unsigned char>(full[i])) &&
            i + 1 < full.size()) {
            ++i;
            continue;
        }
        if (i == full.size() || full[i] == '\\' || full[i] == '/') {
            if (full.compare(start, i - start, "..") == 0) return false;
            start = i + 1;
        }
    }
    return true;
}

} // namespace

CAudioPlugin::CAudioPlugin(const char* filename)
{
    InitPlugin(filename);
}

CAudioPlugin::~CAudioPlugin()
{
    FreePlugin();
}

void CAudioPlugin::InitPlugin(const char* filename)
{
    FreePlugin();
    m_strFileName = MakeFullPath(filename ? filename : "");
    std::string why;
    // A path outside the folder opens nothing, so m_hModule stays null and the same log line
    // follows as for a failed load.
    if (IsInsideGameFolder(m_strFileName)) m_hModule = platform::SharedLibrary::Open(m_strFileName, &why);
    if (!m_hModule) Err.Out("CAudioPlugin::InitPlugin \"%s\"のロードに失敗", m_strFileName.c_str());
}

void CAudioPlugin::FreePlugin()
{
    m_hModule.reset();
}

zeltLib::IztPCMstream* CAudioPlugin::CreateReader()
{
    if (!m_hModule) return nullptr;
    auto* create = reinterpret_cast<AudioReaderPluginCreateInstance*>(
        m_hModule->Symbol(zeltLib::kAudioReaderPluginEntry));
    if (!create) return nullptr;
    zeltLib::IztPCMstream* reader = nullptr;
    create(&reader, zeltLib::kAudioReaderPluginInterface);
    return reader;
}
