#pragma once

// The part of the game's state that the menu scenes (galleries, scenario
// select, load, story and debug mode) read and set. The application object
// answers it over its own fields; tests give a plain fake.
class IGameState
{
  public:
    virtual ~IGameState() = default;

    // How many chapters the scenario select offers, and the highest number
    // reached (kept in the save data).
    virtual int& StoryNo() = 0;
    virtual int& HighestStoryNo() = 0;
    virtual int& Chapter() = 0;
    virtual int& Part() = 0;
    virtual int& Line() = 0;
    // The story screen's two step counters (index 0 or 1).
    virtual int& StoryCounter(int index) = 0;

    // Whether picture mark n (0 to 199) is set; false outside.
    virtual bool IsPictureUnlocked(int mark) = 0;
    // Sets picture mark n (0 to 199); a number outside changes nothing.
    virtual void UnlockPicture(int mark) = 0;
    // The background entry the image view shows and how many pictures of the
    // chosen gallery cell are still to come.
    virtual int& GalleryPicture() = 0;
    virtual int& GalleryLeft() = 0;

    // The menu's back-to-title request.
    virtual bool IsTitleRequest() = 0;
    virtual void ClearTitleRequest() = 0;
    // Debug mode: the flag and with it the frame-rate display.
    virtual void SetDebugFlag(bool on) = 0;
    virtual bool IsDebugFlag() = 0;

    // Flags, court-record flags and heard topics cleared for a new game.
    virtual void ClearGameState() = 0;
    // The save data's snapshot back into the game state.
    virtual void RestoreGameState() = 0;
};
