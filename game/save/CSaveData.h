#pragma once

#include "file/CArchive.h"

#include <string>
#include <vector>

class CSerialize;

// The contents of the save file "savedata.dat": the player's options and one
// snapshot of a game in progress. The file is this object's Serialize stream:
// no header of its own; the version at the front decides which trailing
// fields exist (1 added DisplayMode, 2 the last five snapshot fields). Every
// file written is version 2.
//
// Fields in file order (int 4 bytes little-endian, byte 1, string its bytes
// and a 0, list an int count and the elements). With the four arrays at their
// lengths (200, 256, 32, 256) the fields up to the six shown-state bytes sit
// at fixed offsets and a default file is 1,648 bytes:
//
//    0 Version        4 TimeMode       8 FpsMode       12 PadType
//   16 UseBGM        20 UseVoice (b)  21 UseSE (b)     22 BGMVolume
//   26 VoiceVolume   30 SEVolume      34 CDDADrive     38 CG (bytes)
//  242 Story        246 Scenario     250 Line         254 CONTEXT (ints)
// 1282 FLAG (bytes) 1318 DATA (bytes) 1578..1583 the six shown-state bytes
// 1584 sceneName, then maskNo, thrustItem, kuraeItems, sentimentGauge,
//      standCharaHidden, selectItems, destination, speaking, showNo,
//      showLabel, highestStory, heardTopics; DisplayMode (version 1 and up);
//      inspectArmed, selectMode, recordState, recordWindowVisible,
//      recordWindowCursorMode (version 2).
//
// Serialize itself trusts the stream as far as the archive's bounds go; the
// checks that make a loaded file safe to use (array lengths, version, chapter
// and part, list caps) are Validate's, which CSaveFile applies to every file
// it reads.
class CSaveData : public CArchive
{
  public:
    static constexpr int kVersion = 2;
    // The lengths the game's readers copy.
    static constexpr int kCGCount = 200;
    static constexpr int kContextCount = 256;
    static constexpr int kFlagCount = 32;
    static constexpr int kDataCount = 256;
    // The fixed arrays the snapshot's lists go back into.
    static constexpr int kMaxKuraeItems = 3;
    static constexpr int kMaxSelectItems = 5;
    static constexpr int kMaxDestinations = 5;
    static constexpr int kMaxSpeaking = 5;
    static constexpr int kMaxShowItems = 10;
    // The scenario file table has 6 chapters of 7 parts.
    static constexpr int kChapterCount = 6;
    static constexpr int kPartCount = 7;

    CSaveData();
    ~CSaveData() override;

    // Reads or writes every field in file order, depending on the archive's
    // mode; DisplayMode only from version 1, the last five fields only from
    // version 2. Version is 2 afterwards, so the next write is a version-2
    // file whatever was read.
    void Serialize(CSerialize& s) override;
    // ClearProgress, then Version := 2.
    virtual void Reset();
    // Reads (or writes) the options and progress fields Version to DATA and
    // DisplayMode as 32-bit values of the user's value store (CRegistryStore),
    // the arrays as "CG_%03d", "CONTEXT_%03d", "FLAG_%03d" and "DATA_%03d". A
    // value that is missing or not a 32-bit number reads as its default. 0 ok;
    // LoadRegistry: 1 the store exists but could not be read (every field read
    // as its default); SaveRegistry: 1 it could not be written (logged).
    virtual int LoadRegistry();
    virtual int SaveRegistry();
    // Zero-filled arrays at their lengths (CG 200, CONTEXT 256, FLAG 32, DATA
    // 256) and the snapshot's lists emptied; options and the other snapshot
    // fields keep their values.
    virtual void ClearProgress();

    // The snapshot fields (the position, the engine's words, the trial's
    // objects and lists, the highest story) of another object; the options,
    // the display mode and the picture marks stay as they are.
    void SetSnapshot(const CSaveData& from);

    // Checks a freshly loaded object before the game uses it: false with the
    // reason (for the error log) when the version is not 0 to 2, an array is
    // shorter than its readers copy, or the chapter and part lie outside the
    // scenario file table. Lists longer than the arrays they go back into are
    // cut to fit, each cut logged; that alone does not fail.
    bool Validate(std::string* reason);
    // Whether a chapter and part lie inside the scenario file table.
    static bool IsValidPosition(int chapter, int part);

    // Options.
    int Version;
    int TimeMode;
    int FpsMode;
    int PadType;
    int UseBGM; // 0 music files, 1 CD-audio tracks, 2 no BGM
    unsigned char UseVoice;
    unsigned char UseSE;
    int BGMVolume;                 // 0 to 10
    int VoiceVolume;               // 0 to 10
    int SEVolume;                  // 0 to 10
    int CDDADrive;                 // 0 automatic, n = drive letter n (1 = A)
    std::vector<unsigned char> CG; // picture marks, 1 = unlocked

    // Snapshot: position and engine state.
    int Story;    // chapter
    int Scenario; // part
    int Line;     // read offset in the scenario text
    std::vector<int> CONTEXT;
    std::vector<unsigned char> FLAG;
    std::vector<unsigned char> DATA; // court-record held flags

    // Snapshot: which trial objects were shown.
    unsigned char courtRecordShown;
    unsigned char shakeShown;
    unsigned char thrustShown;
    unsigned char sentimentShown;
    unsigned char selectShown;
    unsigned char questShown;

    // Snapshot: the scenario draw, its listener and the panels.
    std::string sceneName;
    int maskNo;
    int thrustItem;              // the item the thrust panel expects, -1 none
    std::vector<int> kuraeItems; // items to present, at most 3
    int sentimentGauge;          // 0 to 5
    unsigned char standCharaHidden;
    std::vector<std::string> selectItems; // the select panel's texts, at most 5
    std::vector<std::string> destination; // at most 5
    std::vector<std::string> speaking;    // at most 5
    std::vector<int> showNo;              // at most 10
    std::vector<std::string> showLabel;   // at most 10
    int highestStory;                     // highest story number reached
    std::vector<int> heardTopics;

    // Option, version 1 and up: 0 window, else the full-screen colour depth.
    int DisplayMode;

    // Snapshot, version 2 and up.
    unsigned char inspectArmed;
    int selectMode; // 0 none, 1 move, 2 talk
    int recordState;
    unsigned char recordWindowVisible;
    int recordWindowCursorMode;
};
