#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CSaveData;

// The save file on disk ("savedata.dat" in the current directory) and the
// rules that keep a player's file from being lost:
//
// - A missing file gives the defaults; the caller writes them at once.
// - A file whose contents cannot be used (too short, cut off, a version above
//   2, a list count the rest cannot hold, a string without its 0, arrays
//   shorter than the game reads, a chapter or part outside the scenario table)
//   gives the defaults; the file is first kept as "<name>.bad" and the reason
//   logged, then the caller may write the defaults over it.
// - A file that is there but cannot be read (permissions, an I/O error, a
//   folder of that name) gives the defaults and is never written over: Save
//   refuses until the next Load. The same holds when the ".bad" copy of an
//   unusable file cannot be made.
// - A failed write is logged and reported; the previous file stays whole (the
//   new one is written beside it and renamed over it).
//
// At start-up: Load, and on any result but eLoad_Read, Save the defaults at
// once (refused, and so harmless, for a file that must not be written over).
// At exit and on the player's save: Save; a non-zero result means the file on
// disk does not hold the data.
class CSaveFile
{
  public:
    static constexpr const char* kFileName = "savedata.dat";
    // Far beyond any file the game writes; a larger one is refused before its
    // lists are built.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    enum ELoadResult {
        eLoad_Read,      // the file's contents are in the data
        eLoad_Missing,   // no file: defaults
        eLoad_Rejected,  // unusable contents: defaults, the file kept as ".bad"
        eLoad_Unreadable // the file could not be read: defaults, Save refuses
    };

    explicit CSaveFile(const std::string& name = kFileName);

    // Reads the file into data; on any result but eLoad_Read, data holds the
    // defaults (every field as constructed, arrays zero-filled to their
    // lengths) and the reason is logged (a missing file is not a fault and is
    // not logged).
    ELoadResult Load(CSaveData& data);
    // Writes data as a version-2 file. 0 written; 1 the write failed (logged,
    // the old file unchanged); 2 refused because the file read by Load must
    // not be written over (logged).
    int Save(CSaveData& data);

    // The checks and reading of Load on bytes in memory (also refused: a file
    // above kMaxFileSize): true when data now
    // holds the file's contents; false with the reason (data unchanged). List
    // cuts are logged here.
    static bool Parse(const std::vector<unsigned char>& bytes, CSaveData& data, std::string* reason);

    // False after a Load that found a file it must not write over.
    bool IsWritable() const { return m_bWritable; }
    const std::string& GetName() const { return m_strName; }

  private:
    std::string m_strName;
    bool m_bWritable;
};
