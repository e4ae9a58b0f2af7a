/*
 * Keeps three parallel per-entry arrays (loaded flag, level and age), sized together by SetSize,
 * and drives the subclass hooks from them. LoadListFile builds an owned table and hands it to
 * SetTable, which counts the entries and calls SetSize. Load and Release flip the flag before
 * calling InnerLoad or InnerRelease, and each sweep goes through Release.
 */
#include "file/CLoadCache.h"

#include "log/CErrorLog.h"
#include "file/CFile.h"
#include "file/Scanner.h"

#include <climits>
#include <new>

namespace {
bool IsEntryLine(const char* line)
{
    // line[1] is only read when line[0] is '/', so it is at worst the terminator.
    return line[0] != 0 && !(line[0] == '/' && line[1] == '/');
}
} // namespace

CLoadCache::CLoadCache() : m_nSize(0), m_lpTable(nullptr), m_bResetEnabled(true)
{
    m_lpListener.Add(new (std::nothrow) CLoadCacheListener);
}

CLoadCache::~CLoadCache() {}

bool CLoadCache::CheckIndex(int index, const char* operation) const
{
    if (index >= 0 && index < m_nSize) return true;
    LogOutOfRange("CLoadCache", operation, index);
    return false;
}

void CLoadCache::LogOutOfRange(const char* owner, const char* operation, int index) const
{
    const std::string line = std::string(owner) + "::" + operation + " 番号" + std::to_string(index) +
                             "は範囲外です(件数" + std::to_string(m_nSize) + ")";
    // insert reports a new element only the first time, so a repeated identical refusal is not
    // logged again.
    if (m_loggedRefusals.insert(line).second) Err.OutString(line);
}

int CLoadCache::LoadListFile(const std::string& fileName)
{
    // With resets disabled and a table present, the file is not even read.
    if (!m_bResetEnabled && m_nSize != 0) return 0;
    CFile file;
    if (file.Read(fileName) != 0) {
        Err.Out("CLoadCache::LoadListFile %sのファイル読み込み時のエラー", fileName.c_str());
        return 1;
    }

    char line[256];
    int count = 0;
    // The first pass only counts entries so that both arrays can be sized before parsing; number
    // is the 1-based line used in the message.
    for (int number = 1;; ++number) {
        const int result = file.ReadLine(line, sizeof line);
        if (result == 1) break;
        if (result != 0) {
            Err.Out("CLoadCache::LoadListFile %sの%d行目が長すぎます(255文字以上)", fileName.c_str(), number);
            return 1;
        }
        if (IsEntryLine(line)) ++count;
    }

    auto_array<SLOAD_CACHE> table;
    auto_array<std::string> names;
    // One extra slot holds the closing entry with a null name, where SetTable stops: 3 entries
    // give 4 slots.
    table.Resize(count + 1);
    names.Resize(count);
    if (table.get() == nullptr || (count > 0 && names.get() == nullptr)) return 1;

    file.Rewind();
    int i = 0;
    // The i < count guard keeps the second pass inside the arrays sized by the first.
    while (i < count && file.ReadLine(line, sizeof line) == 0) {
        if (!IsEntryLine(line)) continue;
        char* cursor = line;
        names[i] = ScanWord(&cursor);
        // The name points into names[i], so the names array must live as long as the table.
        table[i].name = names[i].c_str();
        int level = 0;
        if (ScanNumber(&cursor, &level) != 0) level = 0;
        table[i].level = level;
        ++i;
    }
    table[count].name = nullptr;
    table[count].level = 0;

    // The old table stays alive until the resources made from it are released.
    const int result = SetTable(table.get());
    m_aListTable = table;
    m_astrListName = names;
    return result;
}

int CLoadCache::SetTable(SLOAD_CACHE* table)
{
    if (!m_bResetEnabled && m_nSize != 0) return 0;
    m_lpTable = table;
    int n = 0;
    while (table != nullptr && table[n].name != nullptr && table[n].name[0] != 0)
        ++n;
    SetSize(n);
    for (int i = 0; i < m_nSize; ++i) {
        m_anLevel[i] = table[i].level;
        m_anAge[i] = 0;
    }
    return 0;
}

void CLoadCache::SetSize(int n)
{
    // Releasing comes first, while m_nSize and the flags still describe the loaded entries that
    // the hooks walk.
    InnerReleaseAll();
    m_loggedRefusals.clear();
    m_abLoaded.Free();
    m_anLevel.Free();
    m_anAge.Free();
    m_nSize = 0;
    if (n <= 0) return;
    m_abLoaded.Resize(n);
    m_anLevel.Resize(n);
    m_anAge.Resize(n);
    // Any failed allocation leaves no arrays, size 0 and no InnerResize call, rather than a
    // partial table.
    if (m_abLoaded.get() == nullptr || m_anLevel.get() == nullptr || m_anAge.get() == nullptr) {
        m_abLoaded.Free();
        m_anLevel.Free();
        m_anAge.Free();
        Err.Out("CLoadCache::SetSize %d件の表を確保できません", n);
        return;
    }
    m_nSize = n;
    InnerResize();
}

int CLoadCache::Load(int index, int level)
{
    if (!CheckIndex(index, "Load")) return 1;
    // -1, as GetPlane passes, keeps the level and age as they are.
    if (level != -1) {
        m_anLevel[index] = level;
        m_anAge[index] = 0;
    }
    if (m_abLoaded[index]) return 0;
    // The flag is set before InnerLoad, so a failed load still counts as loaded and is not retried
    // until released.
    m_abLoaded[index] = true;
    return InnerLoad(index);
}

int CLoadCache::Release(int index)
{
    if (!CheckIndex(index, "Release")) return 1;
    if (!m_abLoaded[index]) return 0;
    m_abLoaded[index] = false;
    m_anAge[index] = 0;
    return InnerRelease(index);
}

void CLoadCache::ReleaseByLevelRange(int from, int to, int level)
{
    if (from < 0) from = 0;
    // The range is clipped to the table; when from >= to nothing happens.
    if (to > m_nSize) to = m_nSize;
    for (int i = from; i < to; ++i)
        if (m_anLevel[i] <= level) Release(i);
}

void CLoadCache::ReleaseByLevel(int level)
{
    ReleaseByLevelRange(0, m_nSize, level);
}

void CLoadCache::ReleaseByAgeRange(int from, int to, int age)
{
    if (from < 0) from = 0;
    if (to > m_nSize) to = m_nSize;
    for (int i = from; i < to; ++i)
        if (m_anAge[i] >= age) Release(i);
}

void CLoadCache::ReleaseByAge(int age)
{
    ReleaseByAgeRange(0, m_nSize, age);
}

int CLoadCache::IncAge()
{
    for (int i = 0; i < m_nSize; ++i)
        if (m_anAge[i] < INT_MAX) ++m_anAge[i];
    return m_nSize;
}

void CLoadCache::SetListener(smart_ptr<CLoadCacheListener> listener)
{
    m_lpListener = listener;
}

smart_ptr<CLoadCacheListener> CLoadCache::GetListener()
{
    return m_lpListener;
}

void CLoadCache::EnableReset(bool enable)
{
    m_bResetEnabled = enable;
}
