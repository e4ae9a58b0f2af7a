/*
 * Tests the load cache through a subclass that records every loader hook it is asked to run and
 * exposes the protected per-entry arrays for names, levels, ages and loaded flags. Tables reach
 * the cache in three ways: a definition list on disk, a list held in a registered memory block, or
 * SetTable with a null- or empty-name-terminated array. Each test then drives loads, releases,
 * level and age sweeps, listener remapping and bad indexes. The call log shows hooks run only when
 * an entry's loaded state really changes, and log captures show which refusals reach the error log
 * and how often.
 */
#include "log/CErrorLog.h"
#include "file/CFile.h"
#include "file/CLoadCache.h"
#include "file/FilePath.h"
#include "file/TempTree.h"
#include "fakes/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A loader that records what the cache asks of it.
class RecordingCache : public CLoadCache
{
  public:
    // Hook calls in order, such as "load 1", "release all" or "resize 5"; tests clear it after
    // setting a table so only the calls under test remain.
    std::vector<std::string> calls;
    // Returned by InnerLoad, so a test can make the loader report an error; LoadAndRelease shows
    // Load passes it back yet still marks the entry loaded.
    int loadResult = 0;

    // The get operation a loader offers: the listener may change the index,
    // then the entry is loaded and its age starts again.
    int Get(int index)
    {
        // The listener sees the index before Load does, so a rewritten index is the one loaded, as
        // RemapListener shows with 5 becoming 1.
        m_lpListener->OnLoad(&index);
        const int r = Load(index, -1);
        // Ages are reset only inside the table: Load refuses other indexes and the arrays hold
        // m_nSize entries, so with the empty table in the repeated-refusal test nothing is
        // written.
        if (index >= 0 && index < m_nSize) m_anAge[index] = 0;
        return r;
    }
    // These readers index the protected arrays unchecked; callers keep i below GetSize().
    std::string Name(int i) const { return m_lpTable[i].name; }
    int Level(int i) const { return m_anLevel[i]; }
    int Age(int i) const { return m_anAge[i]; }
    bool Loaded(int i) const { return m_abLoaded[i]; }
    std::vector<int> Levels() const
    {
        std::vector<int> v;
        for (int i = 0; i < m_nSize; ++i)
            v.push_back(m_anLevel[i]);
        return v;
    }
    std::vector<int> LoadedIndexes() const
    {
        std::vector<int> v;
        for (int i = 0; i < m_nSize; ++i)
            if (m_abLoaded[i]) v.push_back(i);
        return v;
    }

  protected:
    int InnerLoad(int i) override
    {
        calls.push_back("load " + std::to_string(i));
        return loadResult;
    }
    int InnerRelease(int i) override
    {
        calls.push_back("release " + std::to_string(i));
        return 0;
    }
    // Logs the size already in force, so "resize 5" shows the store was resized after the
    // five-entry table was taken.
    void InnerResize() override { calls.push_back("resize " + std::to_string(m_nSize)); }
    void InnerReleaseAll() override { calls.push_back("release all"); }
};

class RemapListener : public CLoadCacheListener
{
  public:
    void OnLoad(int* index) override
    {
        // Any other index passes through unchanged.
        if (*index == 5) *index = 1;
    }
};

// A definition list held in memory, read through a registered block.
class MemoryList
{
  public:
    // The bytes are owned here so the registered block stays valid until the destructor; the
    // returned name is accepted by LoadListFile in place of a path.
    explicit MemoryList(const std::string& text) : m_bytes(text.begin(), text.end())
    {
        m_name = CFile::RegisterMemoryBlock(m_bytes.data(), static_cast<DWORD>(m_bytes.size()));
    }
    // Unregisters by the same data pointer that was registered.
    ~MemoryList() { CFile::UnregisterMemoryBlock(m_bytes.data()); }
    const std::string& Name() const { return m_name; }

  private:
    std::vector<char> m_bytes;
    std::string m_name;
};

} // namespace

TEST(LoadCache, DefinitionListGivesNamesAndLevels)
{
    // The fixture: CR LF lines with comments, an empty line, a missing level,
    // a negative level with words after it and Shift-JIS names (表 and ソ end
    // in the byte 5C). Read from a tree whose names differ in case.
    TempTree tree("definition-list");
    // The tree holds mixed-case names while the test asks for lower case with backslashes, so the
    // lookup must ignore case and separator style.
    std::filesystem::create_directories(tree.Path(u8"Data/Interface"));
    std::filesystem::copy_file(FixturePath("files/BG_Define.txt"),
                               tree.Path(u8"Data/Interface/BG_Define.txt"));
    const std::string saved = GetCurrentDir();
    SetCurrentDir(tree.Kit());
    RecordingCache cache;
    EXPECT_EQ(cache.LoadListFile("data\\interface\\bg_define.txt"), 0);
    // Restored before the ASSERT below, since a failing ASSERT returns and would leave the current
    // directory pointing into the temporary tree.
    SetCurrentDir(saved);
    ASSERT_EQ(cache.GetSize(), 5);
    const char* names[] = {"bg001.bmp", "bg002.bmp", "BG003.BMP", "表示.bmp", "ソ.bmp"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cache.Name(i), names[i]) << i;
    // A missing level reads as 0, and a negative level followed by words keeps only the number,
    // -3.
    EXPECT_EQ(cache.Levels(), (std::vector<int>{1, 0, -3, 2, 4}));
    // Reading a list first releases everything, then resizes the store to the new count.
    EXPECT_EQ(cache.calls, (std::vector<std::string>{"release all", "resize 5"}));
}

TEST(LoadCache, ListShapes)
{
    // Each case gives list text, the expected return, names and levels; 251 'n' plus " 12" makes a
    // 254-character line and is accepted, while 252 makes 255 and is refused, leaving the table
    // set below.
    struct Case
    {
        const char* name;
        std::string text;
        int result;
        std::vector<std::string> names;
        std::vector<int> levels;
    } const cases[] = {
        {"only comments and empty lines", "// a\r\n\r\n//b 3\r\n", 0, {}, {}},
        {"a blank-led line ends the table", "a.bmp 1\r\n b.bmp 2\r\nc.bmp 3\r\n", 0, {"a.bmp"}, {1}},
        {"last line without a break", "a.bmp 1\r\nb.bmp -7", 0, {"a.bmp", "b.bmp"}, {1, -7}},
        {"unreadable level", "a.bmp x\r\nb.bmp\t+4\r\n", 0, {"a.bmp", "b.bmp"}, {0, 4}},
        {"a single slash is a name", "/a 1\r\n", 0, {"/a"}, {1}},
        {"a lone CR stays inside the line", "a.bmp\r2\r\n", 0, {"a.bmp"}, {2}},
        {"254 characters", std::string(251, 'n') + " 12\r\n", 0, {std::string(251, 'n')}, {12}},
        {"255 characters", std::string(252, 'n') + " 12\r\n", 1, {"kept.bmp"}, {9}},
    };
    for (const Case& c : cases) {
        RecordingCache cache;
        // A one-entry table, kept.bmp at level 9, is set first so a refused list can be seen to
        // leave the old table in place.
        SLOAD_CACHE first[] = {{"kept.bmp", 9}, {nullptr, 0}};
        cache.SetTable(first);
        cache.calls.clear();
        MemoryList list(c.text);
        LogCapture log;
        EXPECT_EQ(cache.LoadListFile(list.Name()), c.result) << c.name;
        // A refused list is logged on one line that names it.
        const auto lines = log.Lines();
        // A refused list writes exactly one log line; an accepted one writes none.
        EXPECT_EQ(lines.size(), c.result == 0 ? 0u : 1u) << c.name;
        if (c.result != 0 && !lines.empty())
            EXPECT_NE(lines[0].find(list.Name()), std::string::npos) << c.name;
        ASSERT_EQ(cache.GetSize(), static_cast<int>(c.names.size())) << c.name;
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(cache.Name(static_cast<int>(i)), c.names[i]) << c.name;
        EXPECT_EQ(cache.Levels(), c.levels) << c.name;
        if (c.result == 0 && c.names.empty()) {
            // Everything released, no store resize.
            EXPECT_EQ(cache.calls, std::vector<std::string>{"release all"}) << c.name;
        }
    }
    RecordingCache cache;
    LogCapture log;
    // A list that cannot be read returns 1 and logs one line naming the file.
    EXPECT_EQ(cache.LoadListFile("no-such-list.txt"), 1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "CLoadCache::LoadListFile no-such-list.txtのファイル読み込み時のエラー"});
}

TEST(LoadCache, LoadAndRelease)
{
    // The empty name ends the table, so "after" is never taken and the size is 4.
    SLOAD_CACHE table[] = {{"a", 0}, {"b", 1}, {"c", 2}, {"d", -1}, {"", 0}, {"after", 0}};
    RecordingCache cache;
    ASSERT_EQ(cache.SetTable(table), 0);
    ASSERT_EQ(cache.GetSize(), 4);
    cache.calls.clear();

    EXPECT_EQ(cache.Load(1, -1), 0);
    // A second Load of a loaded entry runs no hook.
    EXPECT_EQ(cache.Load(1, -1), 0); // already loaded: nothing
    EXPECT_EQ(cache.calls, std::vector<std::string>{"load 1"});
    cache.IncAge();
    // On a loaded entry a level other than -1 replaces the stored level and the age returns to 0
    // from the 1 given by IncAge, with no hook call.
    EXPECT_EQ(cache.Load(1, 5), 0); // only level and age change
    EXPECT_EQ(cache.Level(1), 5);
    EXPECT_EQ(cache.Age(1), 0);
    EXPECT_EQ(cache.calls.size(), 1u);

    cache.loadResult = 7;
    EXPECT_EQ(cache.Load(2, -1), 7); // the loader's error, yet marked loaded
    EXPECT_TRUE(cache.Loaded(2));
    EXPECT_EQ(cache.Load(2, -1), 0);
    cache.loadResult = 0;

    cache.calls.clear();
    // Releasing an entry that is not loaded returns 0 and runs no hook.
    EXPECT_EQ(cache.Release(0), 0); // not loaded: InnerRelease is not called
    EXPECT_EQ(cache.Release(2), 0);
    EXPECT_TRUE(cache.calls == std::vector<std::string>{"release 2"});
}

TEST(LoadCache, ReleaseByLevelAndByAge)
{
    // Levels are -2, 0, 1, 0 and 3; ReleaseByLevel(0) releases the three entries with level 0 or
    // below, leaving 2 and 4.
    SLOAD_CACHE table[] = {{"a", -2}, {"b", 0}, {"c", 1}, {"d", 0}, {"e", 3}, {nullptr, 0}};
    RecordingCache cache;
    cache.SetTable(table);
    for (int i = 0; i < 5; ++i)
        cache.Load(i, -1);
    cache.ReleaseByLevel(0);
    EXPECT_EQ(cache.LoadedIndexes(), (std::vector<int>{2, 4}));
    // Entry 2 is released while entry 4 stays, lying outside the index range given.
    cache.ReleaseByLevelRange(0, 3, 5);
    EXPECT_EQ(cache.LoadedIndexes(), (std::vector<int>{4}));

    // Ages: entries touched by a get start again; ReleaseByAge(3) after three
    // IncAge calls releases every entry not touched since.
    for (int i = 0; i < 5; ++i)
        cache.Load(i, -1);
    cache.IncAge();
    cache.Get(1);
    cache.IncAge();
    cache.Get(3);
    // Trace: IncAge puts every age at 1, Get(1) resets entry 1, IncAge again, Get(3) resets entry
    // 3, and this IncAge leaves 0, 2 and 4 at 3, entry 1 at 2 and entry 3 at 1; it returns 5 with
    // all five loaded.
    EXPECT_EQ(cache.IncAge(), 5);
    EXPECT_EQ(cache.Age(0), 3);
    EXPECT_EQ(cache.Age(1), 2);
    EXPECT_EQ(cache.Age(3), 1);
    // Releases the three entries aged 3 and keeps 1 and 3.
    cache.ReleaseByAge(3);
    EXPECT_EQ(cache.LoadedIndexes(), (std::vector<int>{1, 3}));
    // Entry 3, aged 1, falls inside the index range and goes; entry 1 lies outside it and stays.
    cache.ReleaseByAgeRange(2, 5, 1);
    EXPECT_EQ(cache.LoadedIndexes(), (std::vector<int>{1}));
}

TEST(LoadCache, ListenerMayChangeTheIndex)
{
    SLOAD_CACHE table[] = {{"a", 0}, {"b", 0}, {nullptr, 0}};
    RecordingCache cache;
    cache.SetTable(table);
    cache.calls.clear();
    EXPECT_FALSE(cache.GetListener().isNull()); // a default listener from the start
    cache.SetListener(smart_ptr<CLoadCacheListener>(new RemapListener));
    // Index 5 is outside the two-entry table, yet the remap makes it a valid load of entry 1.
    EXPECT_EQ(cache.Get(5), 0);
    EXPECT_EQ(cache.calls, std::vector<std::string>{"load 1"});
}

TEST(LoadCache, ResetCanBeDisabled)
{
    SLOAD_CACHE first[] = {{"a", 0}, {"b", 0}, {nullptr, 0}};
    SLOAD_CACHE second[] = {{"x", 0}, {nullptr, 0}};
    RecordingCache cache;
    cache.EnableReset(false);
    // With resets disabled a table is still taken while the cache has no entries.
    EXPECT_EQ(cache.SetTable(first), 0); // no entries yet: taken
    EXPECT_EQ(cache.GetSize(), 2);
    MemoryList list("x.bmp\r\n");
    // Returns 0 yet changes nothing, as the size and first name checked below show; the list read
    // after it is ignored the same way.
    EXPECT_EQ(cache.SetTable(second), 0);
    EXPECT_EQ(cache.LoadListFile(list.Name()), 0);
    EXPECT_EQ(cache.GetSize(), 2);
    EXPECT_EQ(cache.Name(0), "a");
    cache.EnableReset(true);
    // Once enabled again the same list replaces the table.
    EXPECT_EQ(cache.LoadListFile(list.Name()), 0);
    EXPECT_EQ(cache.GetSize(), 1);
    EXPECT_EQ(cache.Name(0), "x.bmp");
}

TEST(LoadCache, IndexesOutsideTheTableAreRefusedAndLogged)
{
    SLOAD_CACHE table[] = {{"a", 0}, {"b", 0}, {nullptr, 0}};
    RecordingCache cache;
    cache.SetTable(table);
    cache.calls.clear();
    struct Case
    {
        const char* operation;
        int index;
    } const cases[] = {{"Load", -1}, {"Load", 2}, {"Release", 99}, {"Release", -5}};
    for (const Case& c : cases) {
        // Resets the last message so the check below sees only this case's refusal.
        Err.OutString("");
        const int r = std::string(c.operation) == "Load" ? cache.Load(c.index, 3) : cache.Release(c.index);
        EXPECT_NE(r, 0) << c.operation << c.index;
        const std::string message = Err.GetLastMessage();
        EXPECT_NE(message.find(std::string("CLoadCache::") + c.operation), std::string::npos) << message;
        // The message names the operation and the refused index.
        EXPECT_NE(message.find(std::to_string(c.index)), std::string::npos) << message;
    }
    EXPECT_TRUE(cache.calls.empty());
    // Get refuses index 7 with 1 through Load.
    EXPECT_EQ(cache.Get(7), 1);
    // Nothing is loaded, so these show bounds past the table are cut without a refusal or a hook
    // call.
    cache.ReleaseByLevelRange(-3, 10, 100); // ranges are cut to the table
    cache.ReleaseByAgeRange(-3, 10, 0);
    EXPECT_TRUE(cache.calls.empty());
}

// Data that asks for missing entries every frame (a definition list of random
// bytes gives an empty table): each refusal is logged once, until the table
// changes.
TEST(LoadCache, ARefusalRepeatedEveryFrameIsLoggedOnce)
{
    LogCapture log("load-cache-repeat");
    SLOAD_CACHE none[] = {{nullptr, 0}};
    SLOAD_CACHE one[] = {{"a", 0}, {nullptr, 0}};
    RecordingCache cache;
    // An empty table: every Get below is refused, 3000 times per index, yet each index is logged
    // only once, with the count 0.
    cache.SetTable(none);
    for (int frame = 0; frame < 1000; ++frame)
        for (int index : {0, 4, 8})
            EXPECT_EQ(cache.Get(index), 1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "CLoadCache::Load 番号0は範囲外です(件数0)",
                               "CLoadCache::Load 番号4は範囲外です(件数0)",
                               "CLoadCache::Load 番号8は範囲外です(件数0)",
                           }));

    // Another table: the same numbers are a new cause; another operation too.
    cache.SetTable(one);
    for (int frame = 0; frame < 1000; ++frame) {
        EXPECT_EQ(cache.Get(0), 0);
        EXPECT_EQ(cache.Get(4), 1);
        EXPECT_EQ(cache.Release(4), 1);
    }
    // Setting a table again, even the same one, counts as a change, so the same refusal is logged
    // once more.
    cache.SetTable(one); // the same list read again
    EXPECT_EQ(cache.Get(4), 1);
    const auto lines = log.Lines();
    ASSERT_GE(lines.size(), 3u);
    // The first three lines are the empty-table refusals; the rest show index 4 logged once per
    // operation for the new table.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              (std::vector<std::string>{
                  "CLoadCache::Load 番号4は範囲外です(件数1)",
                  "CLoadCache::Release 番号4は範囲外です(件数1)",
                  "CLoadCache::Load 番号4は範囲外です(件数1)",
              }));
}
