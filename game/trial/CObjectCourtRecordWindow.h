#pragma once

#include "game/object/CObjectSimple.h"
#include "game/scene/CSpriteEx.h"

class CCourtRecordTable;
class CPlaneBase;
class CObjectCourtRecordType;
class ITrialHost;

// The court-record picture window (factory type 13): slides in from the
// right and pages through the held entries of one kind, each shown as its
// list picture (data picture number = the entry's table index). Its target is
// the court record; it makes its tab (type 12) when it starts.
//
// Cursor modes: 0 browse, 1 and 2 present (against a testimony, for a
// "kurae"), 3 selection. A push on the picture it shows closes the window
// (not in mode 2); the tab's present button presents the shown entry.
class CObjectCourtRecordWindow : public CObjectSimple
{
  public:
    CObjectCourtRecordWindow();

    void OnInit() override;
    // Makes the tab at (0, -92), visible, started.
    void OnStart() override;
    void OnMove() override;
    void OnDraw() override;

    virtual void Show();
    virtual void Hide();
    // Show, for a saved game that had the window open: the page is not told
    // (its input and the panels are as the game was saved).
    void ShowAsSaved();
    // One held entry of the kind back or on, wrapping around the table, with
    // a slide; nothing with one such entry or none.
    virtual void ShowPrev();
    virtual void ShowNext();
    // The kind, and the first held entry of it from the shown one on
    // (wrapping); none: the index stays.
    virtual void SetKind(int k);
    virtual int GetKind() { return kind; }
    virtual void SetCursorMode(int m);
    virtual int GetCursorMode() { return cursorMode; }
    virtual void SetIndex(int i) { index = i; }
    // The kind and the entry as a saved game had them, without the search
    // for a held entry that SetKind makes (an index outside the table is
    // left out).
    void SetEntry(int k, int i);
    virtual int GetIndex() { return index; }
    // Sends the shown entry to the scenario draw by the cursor mode.
    virtual void Present();

    void SetScenarioDraw(ITrialHost* host) { scenarioDraw = host; }
    ITrialHost* GetScenarioDraw() const { return scenarioDraw; }
    // The tab, when it lives.
    CObjectCourtRecordType* GetTab();
    bool IsSliding() const { return slideIn > 0 || slideOut > 0; }
    int GetSlideDir() const { return slideDir; }
    int GetSlideOffset() const { return slideOffset; }
    int GetPrevIndex() const { return prevIndex; }
    // Whether entry i exists, is of the kind shown and held.
    bool IsShownEntry(int i);
    // The picture shown now (the shown entry's list picture), null when
    // none; and the rectangle a push closes the window in: the picture where
    // it is drawn, at the window's position; without a picture (a kind with
    // no entry held), the frame sprite's size there.
    CPlaneBase* ShownPicture();
    RECT GetPictureRect();

  private:
    const CCourtRecordTable* Table() const;
    // Held entries of the kind.
    int CountHeld();
    void Step(int direction);
    void SendEvent(int code, int value);
    void PlaySE(int no);
    void MakeBubble();

    CSpriteEx frame;
    ITrialHost* scenarioDraw;
    int tabId;
    int slideIn;
    int slideOut;
    int bubbleCountdown;
    int bubbleAt;
    int kind;
    int index;
    int prevKind;
    int prevIndex;
    int slideDir;
    int slideOffset;
    int cursorMode;
};
