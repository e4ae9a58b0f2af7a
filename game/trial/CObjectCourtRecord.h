#pragma once

#include "game/object/CObjectSimple.h"
#include "game/scene/CSpriteEx.h"
#include "game/trial/ICourtRecord.h"

#include <string>

class CObjectCourtRecordWindow;
class CPlaneBase;
class ITrialHost;

// The court record (factory type 14): the record button at the right edge
// of the screen, the controller of the window (type 13, made when the record
// starts) with its arrow and detail buttons, the full-screen detail picture,
// the testimony cursors, and the executor of the scenario's court-record
// commands.
//
// Command (op, arg):
//   0    open the window in cursor mode 1     8    open in cursor mode 2
//   1    entry arg held and shown (browse)    4/5  entry arg held := 1 / 0
//   2/6  the item picture at (16, 16) / (448, 16) showing data picture arg
//   3/7  the item picture fades out
//   100  testimony-start banner               200  cross-examination banner
//   101  the under-testimony mark shown       102  the mark hidden
// Other ops, and entry numbers outside the table, do nothing. The item
// picture (type 18) has the record as its target: it is not drawn while the
// window is open.
class CObjectCourtRecord : public CObjectSimple, public ICourtRecord
{
  public:
    CObjectCourtRecord();

    void OnInit() override;
    // Makes the window (type 13) at (640, 86), hidden, started.
    void OnStart() override;
    void OnMove() override;
    void OnDraw() override;

    // The window reports: closed = 1 when it starts hiding.
    virtual void OnWindowEvent(int closed, int ignored);

    void SetVisible(bool visible) override;
    bool IsVisible() override;
    void Show() override;
    void Hide() override;
    bool IsShown() override;
    void Command(int op, int arg) override;
    void Wait(int who, int unused) override;
    void Objection(int who, int unused) override;
    void OnSelect(int code, int n) override;
    void SetCursorMode(int mode) override;
    void SetBackLabel(const std::string& label) override;
    std::string GetBackLabel() const override { return backLabel; }
    bool IsTestimonyCaptionShown() override;
    void SetRecordState(int s) override;
    int GetRecordState() override;
    void RequestWindowShow(bool on) override;
    void GetWindowEntry(int& kind, int& index) override;
    void RequestWindowEntry(int kind, int index) override;
    bool IsWindowVisible() override;
    void RequestWindowCursorMode(int mode) override;
    int GetWindowCursorMode() override;

    // Set by the adventure scene right after creation; not owned.
    void SetScenarioDraw(ITrialHost* host) { scenarioDraw = host; }
    CObjectCourtRecordWindow* GetWindow();
    CPlaneBase* GetOverlay() const { return overlay; }
    int GetPictureId() const { return pictureId; }
    int GetMarkId() const { return markId; }
    // 0 none, 1 next cursor, 2 back cursor, 3 both.
    int GetCursorMode() const override { return cursorMode; }
    int GetLabelMotion() const { return labelMotion; }
    // The buttons' rectangles: the arrows (0 back, 1 on), the detail button,
    // the cursors (0 back, 1 next).
    RECT GetArrowRect(int i);
    RECT GetDetailRect();
    RECT GetCursorRect(int i);

  private:
    // Shows the window in the cursor mode, open on the kind it shows.
    void Open(int mode);
    // recordState by the window's kind: 1 items, 2 people.
    void SetStateByKind();
    // The label follows the window's kind (closed: motion 3).
    void SetLabelByKind();
    void SetLabel(int motion);
    // The define index of the entry the window shows, -1 none.
    int ShownDefine();
    void HandlePush(int mx, int my);
    void ShowItemPicture(int px, int py, int no);
    void FadeItemPicture();
    void Bubble(int who, int kind);
    CGameObject* Banner(int type, int px, int py);
    void PlaySE(int no);

    CSpriteEx body;
    CSpriteEx shadow;
    CSpriteEx label;
    CSpriteEx arrowBody;
    CSpriteEx arrowShadow;
    CSpriteEx arrowLabels[2];
    CSpriteEx detailBody;
    CSpriteEx detailShadow;
    CSpriteEx detailLabel;
    CSpriteEx cursors[2];
    CPlaneBase* overlay;
    int windowId;
    ITrialHost* scenarioDraw;
    int slideIn;
    int slideOut;
    int recordState;
    int cursorMode;
    std::string backLabel;
    int markId;
    int pictureId;
    bool shown;
    bool showWindowRequest;
    int windowCursorRequest;
    int windowKindRequest = -1;
    int windowIndexRequest = -1;
    int labelMotion;
};
