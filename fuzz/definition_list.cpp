// Builds a load cache's table from an arbitrary definition list held in
// memory, then loads, ages and releases entries, some by indexes outside the
// table (refused and logged).
#include "log/CErrorLog.h"
#include "file/CFile.h"
#include "file/CLoadCache.h"
#include "fuzz/support/QuietLog.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
class Cache : public CLoadCache
{
  public:
    ~Cache() override { InnerReleaseAll(); }
    unsigned touched = 0;

  protected:
    int InnerLoad(int index) override
    {
        touched += static_cast<unsigned>(std::strlen(m_lpTable[index].name));
        return 0;
    }
    int InnerRelease(int) override { return 0; }
    void InnerResize() override {}
    void InnerReleaseAll() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietErrorLog();
    std::vector<std::uint8_t> block(data, data + size);
    const std::string name = CFile::RegisterMemoryBlock(block.data(), static_cast<DWORD>(block.size()));
    {
        Cache cache;
        if (cache.LoadListFile(name) == 0) {
            const int n = cache.GetSize();
            for (int i = -1; i <= n; ++i)
                cache.Load(i, i % 3 - 1);
            cache.IncAge();
            cache.ReleaseByLevel(0);
            cache.ReleaseByAge(1);
            for (int i = -1; i <= n; ++i)
                cache.Release(i);
        }
    }
    CFile::UnregisterMemoryBlock(block.data());
    return 0;
}
