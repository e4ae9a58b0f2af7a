#pragma once

#include "input/CMouse.h"

// The mouse with a snapshot per frame: Update (once per frame, before the
// frame's input is read) takes the position and buttons, and for the rest of
// the frame every query answers from it, with push and release edges between
// the last two snapshots. A guard count of 2 set at construction is lowered
// by every update, and while it is not 0 IsRPush, IsLPush, IsRRelease and
// IsLRelease report nothing: so the first update reports no edge, and the
// second may.
class CMouseEx : public CMouse
{
  public:
    CMouseEx();

    int GetXY(int& x, int& y) override;
    bool IsRButton() override;
    bool IsLButton() override;
    int GetInfo(int& x, int& y, int& buttons) override;
    void GetPushedButtons(bool& left, bool& right) override;
    // Forgets the snapshot's buttons: no edge until an update sees a button down.
    void ResetPushed() override;
    void ResetButton() { ResetPushed(); }
    // Sets the snapshot's position and moves the cursor there; 0.
    int SetXY(int x, int y) override;

    virtual bool IsRPush();
    virtual bool IsLPush();
    // The buttons released between the last two snapshots; returns left.
    virtual int GetReleasedButtons(bool& left, bool& right);
    virtual bool IsRRelease();
    virtual bool IsLRelease();
    // Takes the frame's snapshot; 0.
    virtual int Update();
    virtual bool IsGuardTime();
    // The guard count: pushes and releases report nothing until that many
    // updates have lowered it to 0 (a negative count is taken as 0).
    void SetGuardTime(int frames);

  protected:
    bool m_bLatchedRButton;
    bool m_bLatchedLButton;
    int m_nLatchedButtons;
    int m_nLatchedX;
    int m_nLatchedY;
    int m_nGuard;
};
