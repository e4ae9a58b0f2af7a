#pragma once

#include <vector>

// The game state the adventure scene reads and writes, as references into its
// owner (the application object; tests give a fake).
struct SAdventureState
{
    static constexpr int kContextCount = 256;
    static constexpr int kCGCount = 200;

    int& chapter; // Story
    int& part;    // Scenario
    int& line;    // read offset of the page start; 0 = start of a part
    int& storyNo;
    int* context; // kContextCount ints of engine state
    std::vector<unsigned char>& flag;
    std::vector<unsigned char>& data; // court-record held flags
    unsigned char* cg;                // kCGCount picture marks
    std::vector<int>& heardTopics;
    unsigned char& titleRequest;
    unsigned char& saveRequest;
    unsigned char& loadRequest;
    unsigned char debugFlag;
};

// What the adventure scene needs of its owner beyond the scenes' services.
class IAdventureOwner
{
  public:
    virtual ~IAdventureOwner() = default;
    virtual SAdventureState GetAdventureState() = 0;
    // Writes the save file from the save data: 0 written, else it failed.
    virtual int WriteSaveFile() = 0;
    // The save data's snapshot back into the game state.
    virtual void RestoreGameState() = 0;
};
