#pragma once

// The adventure scene's rules that need no scene: where the game goes when a
// part ends, which pictures count as seen, and the court-record held flags
// carried through the DATA bytes between parts and saves.
#include <vector>

class CCourtRecordTable;
class ScenarioFileTable;

namespace adventure {

// Scene numbers the adventure leaves for.
constexpr int kSceneEdDemo = 2;
constexpr int kSceneTitle = 3;
constexpr int kSceneAdventure = 5;
constexpr int kSceneSelect = 14;
// The transition of every scene change the adventure makes with one, except
// the reload's.
constexpr int kLeaveTransition = 25;
constexpr int kReloadTransition = 21;
// From chapter 4 on a part's end leads to the ending demo, a new chapter to
// the adventure itself instead of the scenario select.
constexpr int kFinalChapter = 4;

// Where the game goes when the text of a part has ended.
struct SPartEnd
{
    int scene = kSceneTitle;
    bool transition = false; // transition kLeaveTransition
    bool stopBGM = false;    // the audio manager's BGM stops first (ending demo)
    // The game state afterwards.
    int chapter = 0;
    int part = 0;
    int storyNo = 0;
};

// Game over goes to the title with a transition. Otherwise the next part of
// the chapter when the table has a file for it (the adventure anew below
// chapter 4, else the ending demo; no transition); else the first part of the
// next chapter (the scenario select below chapter 4, else the adventure; story
// number chapter + 2; with a transition); else the title without one. A part
// never looks into the next chapter's row, and a chapter past the table has
// no next chapter.
SPartEnd NextAfterPart(const ScenarioFileTable& table, int chapter, int part, int storyNo, bool gameOver);

// Each non-zero game option is a picture number: its mark := 1. Numbers
// outside the marks are logged and skipped.
void MarkPicturesSeen(const int* options, int optionCount, unsigned char* marks, int markCount);

// Record i's held flag into DATA[i] and back. Records past the DATA bytes are
// refused (logged once); DATA shorter than the table is grown to hold them.
void HeldFlagsToData(const CCourtRecordTable& table, std::vector<unsigned char>& data);
void HeldFlagsFromData(CCourtRecordTable& table, const std::vector<unsigned char>& data);

} // namespace adventure
