// Reads arbitrary bytes as the save file "savedata.dat". A file the loader
// accepts must be safe for the game's readers (arrays at least as long as
// they copy, lists within the fixed arrays they go back into, a chapter and
// part inside the scenario table) and must come back unchanged through a save
// and a second load.
#include "log/CErrorLog.h"
#include "file/CSerialize.h"
#include "game/save/CSaveData.h"
#include "game/save/CSaveFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

std::vector<unsigned char> Store(CSaveData& data)
{
    CSerialize s;
    s.Serialize(data);
    return s.GetBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static const bool quiet = (Err.SetMode(0), true); // list cuts are logged; keep them off the disk
    (void)quiet;
    const std::vector<unsigned char> file(bytes, bytes + size);
    CSaveData data;
    std::string reason;
    if (!CSaveFile::Parse(file, data, &reason)) {
        Check(!reason.empty());
        return 0;
    }
    Check(data.CG.size() >= CSaveData::kCGCount && data.CONTEXT.size() >= CSaveData::kContextCount);
    Check(data.FLAG.size() >= CSaveData::kFlagCount && data.DATA.size() >= CSaveData::kDataCount);
    Check(data.kuraeItems.size() <= CSaveData::kMaxKuraeItems);
    Check(data.selectItems.size() <= CSaveData::kMaxSelectItems);
    Check(data.destination.size() <= CSaveData::kMaxDestinations);
    Check(data.speaking.size() <= CSaveData::kMaxSpeaking);
    Check(data.showNo.size() <= CSaveData::kMaxShowItems &&
          data.showLabel.size() <= CSaveData::kMaxShowItems);
    Check(CSaveData::IsValidPosition(data.Story, data.Scenario));
    Check(data.Version == CSaveData::kVersion);

    const std::vector<unsigned char> saved = Store(data);
    CSaveData again;
    Check(CSaveFile::Parse(saved, again, &reason));
    Check(Store(again) == saved);
    return 0;
}
