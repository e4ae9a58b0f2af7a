#pragma once

#include "platform/window/Messages.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Message boxes and modal dialogs over the game window, in the shape of the
// calls the game makes: a Yes/No box, and a dialog made from a template whose
// procedure receives WM_INITDIALOG, WM_COMMAND, WM_VSCROLL and WM_CLOSE and
// reads and sets its controls (text, list, track bars, check boxes).
//
// UiHost keeps the open dialog's controls and delivers its messages; a host
// (the ImGui one on the real window, a scripted one in tests) shows the box
// or the dialog and turns what the user does into control changes and
// messages. Texts are Shift-JIS. Main thread only; boxes and dialogs are
// modal: the call returns when they close.
namespace platform {

constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_VSCROLL = 0x0115;
using INT_PTR = std::intptr_t;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// Message box styles the game uses.
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_TOPMOST = 0x00040000;

enum class ControlKind {
    Button,           // WM_COMMAND id when pressed
    DefaultButton,    // a button that Enter presses too (the dialog's default)
    Static,           // text only
    DropDownList,     // one entry chosen; WM_COMMAND id when it changes
    VerticalTrackBar, // WM_VSCROLL when it moves (lParam = the id)
    CheckBox,         // WM_COMMAND id when ticked or unticked
    GroupBox,         // a frame with a caption
};

// Height in pixels of the font of menus, boxes and dialogs; no character
// of it is wider.
constexpr int kDialogFontPixels = 16;

// A control; its rectangle is in pixels of the dialog's client area, and its
// text is drawn inside it: a track bar's label centred under the bar (a
// slider narrower than the rectangle, in its middle), a check box's label
// after the box (a square as tall as the rectangle), a group box's caption
// on its top edge.
struct DialogControl
{
    ControlKind kind;
    int id;
    std::string text;
    RECT rect;
};

struct DialogTemplate
{
    std::string caption;
    int width = 0;
    int height = 0;
    std::vector<DialogControl> controls;
};

// The dialog procedure: true when it handled the message.
using DialogProc = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

class UiHost
{
  public:
    virtual ~UiHost() = default;

    // A box with Yes and No (MB_DEFBUTTON2: No is the default): IDYES or IDNO.
    // Closing it otherwise answers the default.
    virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) = 0;
    // Runs the dialog until its procedure calls EndDialog; returns that value.
    INT_PTR DialogBox(HWND owner, const DialogTemplate& dialog, DialogProc proc);

    // ---- for the open dialog's procedure
    void EndDialog(INT_PTR result);
    // Queues WM_COMMAND id, delivered after the present message.
    void PostCommand(int id);
    void SetItemText(int id, const std::string& text);
    std::string GetItemText(int id) const;
    void AddListEntry(int id, const std::string& text);
    std::vector<std::string> GetListEntries(int id) const;
    void SetListSelection(int id, int index);
    int GetListSelection(int id) const;
    void SetCheck(int id, bool checked);
    bool GetCheck(int id) const;
    void SetBarRange(int id, int low, int high);
    void SetBarPos(int id, int pos);
    int GetBarPos(int id) const;
    void GetBarRange(int id, int* low, int* high) const;

  protected:
    // Shows the open dialog until it ends: the host changes controls as the
    // user does and calls Deliver for each message. Ending early (no
    // display) is allowed: DialogBox then closes the dialog with WM_CLOSE,
    // and when even that does not end it, ends it with IDCANCEL.
    virtual void RunDialog(HWND owner, const DialogTemplate& dialog) = 0;
    // Gives the procedure one message, then the commands it posted. Virtual
    // so that a host may watch what its dialogs are given (the keys' messages
    // among them) before passing it on here.
    virtual void Deliver(UINT message, WPARAM wParam, LPARAM lParam);
    // The user pressed a key (a virtual-key code) on the open dialog, where
    // no control of it takes the key: Enter presses the default button (a
    // DefaultButton control; nothing when there is none), Esc closes the
    // dialog as its close box does (WM_CLOSE). Other keys do nothing.
    void PressKey(WPARAM key);
    bool IsDialogEnded() const { return m_bEnded; }

    struct Control
    {
        std::string text;
        std::vector<std::string> entries;
        int selection = -1;
        bool checked = false;
        int low = 0;
        int high = 100;
        int pos = 0;
    };
    Control* Find(int id);
    const Control* Find(int id) const;

  private:
    std::map<int, Control> m_controls;
    DialogProc m_proc;
    std::deque<int> m_posted;
    int m_defaultButton = 0; // the id Enter presses, 0: none
    bool m_bEnded = true;
    INT_PTR m_result = 0;
};

// The host in use: the one installed, else the ImGui host of the window.
UiHost& GetUiHost();
// Installs a host (null: the ImGui one again); the caller keeps it alive.
void SetUiHost(UiHost* host);

} // namespace platform
