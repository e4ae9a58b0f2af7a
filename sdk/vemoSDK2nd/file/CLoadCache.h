#pragma once

#include "file/CLoadCacheListener.h"
#include "file/SLOAD_CACHE.h"
#include "util/auto_array.h"
#include "util/smart_ptr.h"

#include <set>
#include <string>

// The base of the kit's resource loaders: a numbered table of entries (file
// name and level) whose resources are loaded on demand and released by index,
// by level or by age. Subclasses load, release and store the resources.
//
// Indexes come from data (definition lists, scripts): one outside 0..size-1 is
// refused with a line in the error log, never used. Data asks again every
// frame, so each refusal is logged once until the table changes.
class CLoadCache
{
  public:
    CLoadCache();

    // Builds the table from a definition list: one entry per line, a file name
    // up to the first blank and an optional signed level (0 when missing);
    // empty lines and lines beginning with "//" are skipped. 0 done (or refused
    // while resets are disabled), 1 the file could not be read or has a line of
    // 255 characters or more (logged with the file's name; the old table then
    // stays).
    virtual int LoadListFile(const std::string& fileName);
    // Takes a table (not owned) up to its first entry with a null or empty
    // name; every resource is released. 0.
    virtual int SetTable(SLOAD_CACHE* table);
    // A level other than -1 becomes the entry's level and resets its age. An
    // entry not loaded is marked loaded and InnerLoad's result returned; a
    // loaded one gives 0.
    virtual int Load(int index, int level);
    // Releases a loaded entry (its age becomes 0) and returns InnerRelease's
    // result; 0 when it was not loaded.
    virtual int Release(int index);
    // Releases the entries from <= i < to whose level is at most level.
    virtual void ReleaseByLevelRange(int from, int to, int level);
    virtual void ReleaseByLevel(int level);
    // Releases the entries from <= i < to whose age is at least age.
    virtual void ReleaseByAgeRange(int from, int to, int age);
    virtual void ReleaseByAge(int age);
    // Every entry's age + 1; returns the size.
    virtual int IncAge();
    virtual int GetSize() { return m_nSize; }
    virtual void SetListener(smart_ptr<CLoadCacheListener> listener);
    virtual smart_ptr<CLoadCacheListener> GetListener();
    // While false, a new table is refused once entries exist.
    virtual void EnableReset(bool enable);
    // Does not release the resources: each subclass's destructor does.
    virtual ~CLoadCache();
    // Releases every resource, then makes n entries, none loaded, with level
    // and age 0.
    virtual void SetSize(int n);

  protected:
    virtual int InnerRelease(int index) = 0;
    virtual int InnerLoad(int index) = 0;
    virtual void InnerResize() = 0;
    virtual void InnerReleaseAll() = 0;

    // True for an index of the table; otherwise logs the refusal for the
    // named operation.
    bool CheckIndex(int index, const char* operation) const;
    // Logs "<owner>::<operation> 番号<index>は範囲外です(件数<size>)", each
    // distinct line once until the table changes (SetSize).
    void LogOutOfRange(const char* owner, const char* operation, int index) const;

    int m_nSize;
    SLOAD_CACHE* m_lpTable;
    auto_array<bool> m_abLoaded;
    auto_array<int> m_anLevel;
    auto_array<int> m_anAge;
    auto_array<SLOAD_CACHE> m_aListTable;
    auto_array<std::string> m_astrListName;
    bool m_bResetEnabled;
    smart_ptr<CLoadCacheListener> m_lpListener;

  private:
    // The refusals logged for the current table.
    mutable std::set<std::string> m_loggedRefusals;

    CLoadCache(const CLoadCache&) = delete;
    CLoadCache& operator=(const CLoadCache&) = delete;
};
