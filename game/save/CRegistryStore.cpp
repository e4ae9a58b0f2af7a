/*
 * Keeps named text values in a map and saves them as "name=value" lines in a file under the user's
 * configuration folder. Load clears the map and parses the file, and Save writes a remark line and
 * then every entry in name order. GetDWord and SetDWord read and write values of the form "dword:"
 * followed by hexadecimal digits, while other values pass through untouched.
 */
#include "game/save/CRegistryStore.h"

#include "log/CErrorLog.h"
#include "file/CFile.h"
#include "file/CSerialize.h"
#include "file/FilePath.h"
#include "platform/files/ConfigFolder.h"
#include "platform/files/FileStatus.h"

#include <cstdio>
#include <string_view>

namespace {

// Appended to the user configuration folder to form the store's path.
constexpr char kFolder[] = "\\QVX\\qestrovinal2";
constexpr char kFileName[] = "\\registry.txt";
constexpr char kDWord[] = "dword:";

// Returns -1 for any character that is not a hexadecimal digit, which makes GetDWord reject the
// value.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The folder part of a kit path (everything before the last backslash).
std::string FolderOf(const std::string& path)
{
    // Returns an empty folder when the path has no backslash.
    const std::string::size_type at = path.rfind('\\');
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

} // namespace

std::string CRegistryStore::GamePath()
{
    std::string folder;
    // An empty path here makes Load and Save log and fail.
    if (!platform::UserConfigFolder(&folder)) return std::string();
    return folder + kFolder + kFileName;
}

CRegistryStore::EReadResult CRegistryStore::Load(const std::string& path)
{
    // The map is cleared first, so a missing or unreadable file leaves no values.
    m_values.clear();
    if (path.empty()) {
        Err.Out("CRegistryStore::Loadで設定フォルダが見つかりません(XDG_CONFIG_HOMEもHOMEもありません)");
        return eRead_Unreadable;
    }
    const std::string full = MakeFullPath(path);
    if (!platform::PathExists(full)) return eRead_Missing;
    CFile file;
    const int result = file.Read(full);
    if (result != 0) {
        Err.Out("CRegistryStore::Loadで%sを読み込めません(%d)", full.c_str(), result);
        return eRead_Unreadable;
    }
    const std::string_view text(static_cast<const char*>(file.GetMemory()), file.GetSize());
    std::string_view::size_type start = 0;
    // Splits on '\n' and drops a trailing '\r'. Blank lines, lines starting with ';' and lines
    // without a name before '=' are skipped. The value is everything after the first '=', so
    // "a=b=c" stores "b=c" under "a", and a repeated name keeps its last value.
    while (start < text.size()) {
        std::string_view::size_type end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view::size_type eq = line.find('=');
        if (line.empty() || line[0] == ';' || eq == std::string_view::npos || eq == 0) continue;
        m_values[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
    }
    return eRead_Read;
}

int CRegistryStore::Save(const std::string& path) const
{
    if (path.empty()) {
        Err.Out("CRegistryStore::Saveで設定フォルダが見つかりません(XDG_CONFIG_HOMEもHOMEもありません)");
        return 1;
    }
    const std::string full = MakeFullPath(path);
    if (!platform::CreateFolders(FolderOf(full))) {
        Err.Out("CRegistryStore::Saveで%sのフォルダを作れません", full.c_str());
        return 1;
    }
    CSerialize out;
    // The remark line comes first; the entries follow in the map's sorted name order.
    std::string text = "; HKEY_CURRENT_USER\\Software\\QVX\\qestrovinal2\n";
    for (const auto& [name, value] : m_values)
        text += name + "=" + value + "\n";
    out.GetBuffer().assign(text.begin(), text.end());
    const int result = out.Save(full);
    if (result != 0) {
        Err.Out("CRegistryStore::Saveで%sに書き込めません(%d)", full.c_str(), result);
        return 1;
    }
    return 0;
}

bool CRegistryStore::GetDWord(const std::string& name, int* value) const
{
    const auto found = m_values.find(name);
    if (found == m_values.end()) return false;
    const std::string_view text = found->second;
    const std::string_view prefix = kDWord;
    // Accepts 1 to 8 digits after the prefix: "dword:" alone is rejected, and "dword:a" reads as
    // 10.
    if (text.size() <= prefix.size() || text.size() > prefix.size() + 8 ||
        text.substr(0, prefix.size()) != prefix)
        return false;
    unsigned int bits = 0;
    for (char c : text.substr(prefix.size())) {
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        // At most 8 digits fill exactly 32 bits, so the shift never loses digits; "dword:ffffffff"
        // reads as -1.
        bits = (bits << 4) | static_cast<unsigned int>(digit);
    }
    *value = static_cast<int>(bits);
    return true;
}

void CRegistryStore::SetDWord(const std::string& name, int value)
{
    char text[24];
    // Always writes 8 lowercase digits; -1 becomes "dword:ffffffff", which fits the 24-byte
    // buffer.
    std::snprintf(text, sizeof text, "%s%08x", kDWord, static_cast<unsigned int>(value));
    m_values[name] = text;
}
