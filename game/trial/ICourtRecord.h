#pragma once

#include <string>

// The court record as the scenario draw and its commands drive it.
class ICourtRecord
{
  public:
    virtual ~ICourtRecord() {}

    virtual void OnDraw() = 0;
    virtual void OnMove() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    // The record button slides in (Show) or out (Hide).
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() = 0;
    // The court-record commands of the scenario (see CObjectCourtRecord).
    virtual void Command(int op, int arg) = 0;
    // A speech bubble of the speaker (0 lawyer, 1 prosecutor, 2 the second
    // prosecutor) and trial event 4 (Wait) or 5 (Objection).
    virtual void Wait(int who, int unused) = 0;
    virtual void Objection(int who, int unused) = 0;
    // Code 0: the window opens in selection mode; code 100: DATA byte n
    // (0 to 255) := 1.
    virtual void OnSelect(int code, int n) = 0;
    // 0 no cursor, 1 next, 2 back, 3 both.
    virtual void SetCursorMode(int mode) = 0;
    virtual int GetCursorMode() const = 0;
    virtual void SetBackLabel(const std::string& label) = 0;
    virtual std::string GetBackLabel() const = 0;
    // The testimony's blinking caption is up.
    virtual bool IsTestimonyCaptionShown() = 0;
    // 0 closed, 1 open on items, 2 open on people; the button's label
    // follows.
    virtual void SetRecordState(int state) = 0;
    virtual int GetRecordState() = 0;
    // The next move step shows the window again as a saved game had it (its
    // slide, without telling the page, whose input stays as saved).
    virtual void RequestWindowShow(bool on) = 0;
    // The kind the window shows (0 items, 1 people) and its entry (an index
    // of the court-record table); the next move step gives them back to the
    // window as they were (an index outside the table is left out).
    virtual void GetWindowEntry(int& kind, int& index) = 0;
    virtual void RequestWindowEntry(int kind, int index) = 0;
    virtual bool IsWindowVisible() = 0;
    // The next move step passes the mode to the window.
    virtual void RequestWindowCursorMode(int mode) = 0;
    virtual int GetWindowCursorMode() = 0;
};
