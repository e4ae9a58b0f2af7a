#pragma once

#include "game/trial/SCourtRecordData.h"
#include "util/smart_ptr.h"

#include <string>
#include <vector>

// The court record's definitions for the whole game: the base names of the
// data pictures ("data/interface/data_define.txt", also the list of the data
// plane loader, so a define index is a picture number) and one record per
// accepted line of "data/interface/data_detail.txt", with its held flag.
//
// Both files are read line by line. Reading a file stops at its end and at
// the first line longer than 511 bytes (that line and the ones after it are
// not read). A line is skipped when its first byte is "/", CR or LF, or its
// second byte is "/". A file that cannot be read leaves its list empty.
class CCourtRecordTable
{
  public:
    static constexpr const char* kDefineFile = "data/interface/data_define.txt";
    static constexpr const char* kDetailFile = "data/interface/data_detail.txt";
    // The longest line read; a longer one ends the file's list.
    static constexpr std::size_t kMaxLine = 511;

    // Reads the two files of the game.
    CCourtRecordTable();
    // Reads the two files named (for tests and other data folders).
    CCourtRecordTable(const std::string& defineFile, const std::string& detailFile);

    // Record i, shared (the caller may change its held flag); empty outside
    // the table.
    smart_ptr<SCourtRecordData> Get(int i) const;
    int GetCount() const { return static_cast<int>(records.size()); }
    // The define names, in file order.
    const std::vector<smart_ptr<std::string>>& GetDefines() const { return defines; }

    // Whether i names a record.
    bool IsIndex(int i) const { return i >= 0 && i < GetCount(); }

  private:
    void ReadDefines(const std::string& file);
    void ReadDetails(const std::string& file);

    std::vector<smart_ptr<std::string>> defines;
    std::vector<smart_ptr<SCourtRecordData>> records;
};
