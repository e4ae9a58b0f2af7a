#pragma once

#include <string>

class CCourtRecordTable;

// What the trial objects ask of the game's scenario draw, which implements
// this interface. The objects hold it as a plain pointer (the scenario draw
// outlives them: the adventure scene kills its objects before it releases the
// draw); tests give them a recording fake.
class ITrialHost
{
  public:
    virtual ~ITrialHost() {}

    // ---- what the message windows read each frame
    // The speaker window 0..2, or -1 for none.
    virtual int GetCurrentWindow() = 0;
    // The show flag: clear while the player has hidden the text windows.
    virtual bool IsShowFlag() = 0;
    // The type-writer count: glyphs of the page revealed so far.
    virtual int GetMessageCount() = 0;
    // Auto-play frames (0 off) and skip mode.
    virtual int GetAutoPlay() = 0;
    virtual bool IsSkipMode() = 0;

    // ---- page input
    // The trial-input flag: the court record's cursors act only while set.
    virtual bool IsPageInputOn() = 0;
    virtual void SetPageInputOn(bool on) = 0;
    // Frames until the trial-input flag is set again.
    virtual void SetInputResumeFrames(int frames) = 0;
    // Turns the page; 0, or non-zero when the text has ended.
    virtual int NextPage() = 0;
    // Rewinds and skips to the page holding the label.
    virtual void JumpLabel(const std::string& label) = 0;

    // ---- what the trial objects report back
    // Code 0..7; value = the chosen entry for codes 2, 3 and 6, else 0.
    virtual void OnTrialEvent(int code, int value) = 0;
    virtual void OnPress(int a, int b) = 0;
    virtual void CourtRecordCommand(int op, int arg) = 0;
    virtual void JumpSpeaking(int n, int ignored) = 0;
    virtual void JumpSpeakingOther(int command, int choice) = 0;

    // ---- the court-record definitions and held flags
    virtual CCourtRecordTable& GetCourtRecordTable() = 0;
};
