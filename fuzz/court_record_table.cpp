// Reads the court-record tables from an arbitrary pair of files held in
// memory (the input split at its first zero byte: the define list before it,
// the detail list after it) and the name plate's name list from the whole
// input, then checks that every define index names a define.
#include "log/CErrorLog.h"
#include "file/CFile.h"
#include "game/trial/CCourtRecordTable.h"
#include "game/trial/CObjectNamePlate.h"
#include "fuzz/support/QuietLog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietErrorLog();
    const std::uint8_t* split = std::find(data, data + size, 0);
    std::vector<std::uint8_t> defines(data, split);
    std::vector<std::uint8_t> details(split == data + size ? split : split + 1, data + size);
    std::vector<std::uint8_t> whole(data, data + size);
    const std::string defineName =
        CFile::RegisterMemoryBlock(defines.data(), static_cast<DWORD>(defines.size()));
    const std::string detailName =
        CFile::RegisterMemoryBlock(details.data(), static_cast<DWORD>(details.size()));
    const std::string wholeName = CFile::RegisterMemoryBlock(whole.data(), static_cast<DWORD>(whole.size()));
    {
        const CCourtRecordTable table(defineName, detailName);
        const int defineCount = static_cast<int>(table.GetDefines().size());
        for (int i = 0; i < table.GetCount(); ++i) {
            const int index = table.Get(i)->defineIndex;
            if (index < -1 || index >= defineCount) std::abort();
        }
        CObjectNamePlate plate;
        plate.ReadNames(wholeName);
        for (const std::string& name : plate.GetNames())
            if (name.size() > CObjectNamePlate::kMaxName) std::abort();
    }
    CFile::UnregisterMemoryBlock(whole.data());
    CFile::UnregisterMemoryBlock(details.data());
    CFile::UnregisterMemoryBlock(defines.data());
    return 0;
}
