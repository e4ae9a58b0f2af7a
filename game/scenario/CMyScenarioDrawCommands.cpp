// The game's page commands: the tags of a page that the engine does not know,
// run after the engine has opened the file or turned the page.
#include "file/Scanner.h"
#include "game/object/CGameObject.h"
#include "game/scenario/CMyScenarioDraw.h"
#include "game/scenario/CMyScenarioIfListener.h"
#include "game/trial/ICourtRecord.h"
#include "game/trial/IMesWindow.h"
#include "game/trial/ISelect.h"
#include "game/trial/ISentiment.h"
#include "game/trial/IShake.h"
#include "game/trial/IThrust.h"
#include "log/CErrorLog.h"

#include <vector>

namespace {

// What follows a keyword: nothing, one number, two numbers, a string, or a
// number and a string.
enum class Args { None, N, NN, S, NS };

// The arguments as read; hasS is false when the line ended before the string.
struct Read
{
    // The first number after the keyword: the only number for N, the first of two for NN, and the
    // one before the string for NS. It stays 0 for None and S.
    int n = 0;
    // The second number, read only for Args::NN. MesWindowType uses it as the style.
    int t = 0;
    bool hasS = false;
    std::string s;
};

// Reads one number after blanks and commas; false when there is none.
bool ReadNumber(char** cursor, int* out)
{
    // Only a zero result from ScanNumberCsv counts as a number read. Any other result means the
    // command's number is missing.
    return ScanNumberCsv(cursor, out, false) == 0;
}

// Reads the string argument: a quoted text, or a bare word. The line is the
// tag's text without its closing ">", so a bare word ends there too.
void ReadString(char** cursor, Read& read)
{
    // When ScanSkipBlanks reports that the line has ended, hasS stays false and s stays empty.
    // Each command that takes a string checks hasS before using it.
    if (ScanSkipBlanks(cursor)) return;
    read.s = ScanString(cursor);
    read.hasS = true;
}

} // namespace

// Runs the page's unknown tags in list order through RunGameCommand. The walk stops at the list's
// end, at the first command that returns false, or when the page generation moves. Always returns
// 0; with no text draw nothing runs.
int CMyScenarioDraw::RunGameCommands()
{
    if (!m_lpTextDraw) return 0;
    // Taken once, before any command runs. A jump or page turn inside a command bumps
    // m_nPageGeneration, and the check at the top of the next pass then stops the walk.
    const int generation = m_nPageGeneration;
    for (std::size_t i = 0;; ++i) {
        // A command that made the engine process another page refilled the
        // list: what stood after it belongs to a page that is gone.
        if (m_nPageGeneration != generation) break;
        // The size is read again on every pass because a command can replace the list while the
        // walk is still running.
        if (i >= m_lpTextDraw->GetCommandList().size()) break;
        // The index is cast to int for GetCommand while the loop counts in size_t.
        if (!RunGameCommand(m_lpTextDraw->GetCommand(static_cast<int>(i)))) break;
    }
    return 0;
}

// Copies the tag text into a writable buffer and tries each keyword in table order. It reads that
// keyword's arguments, tells the observer, then runs the command and returns what the command
// returns. Returns true for a line no keyword matches and for a line whose required number is
// missing, so the walk goes on either way.
bool CMyScenarioDraw::RunGameCommand(const std::string& text)
{
    using Self = CMyScenarioDraw;
    // One table entry: the keyword to match, the shape of its arguments, and the action that gets
    // the parsed Read.
    struct Command
    {
        const char* keyword;
        Args args;
        // false: the walk ends after this command.
        bool (*run)(Self& d, const Read& a);
    };
    // Tested in this order; the first keyword that prefixes the line wins, so
    // a keyword comes after the longer ones it prefixes.
    static const Command kCommands[] = {
        {"MesWindowLockOn", Args::N,
         [](Self& d, const Read& a) {
             // An index outside 0 to kWindowCount-1 yields a null window, so the line does nothing
             // and is not logged.
             if (IMesWindow* w = a.n >= 0 && a.n < kWindowCount ? d.MesWindow(a.n) : nullptr)
                 w->SetLock(true);
             return true;
         }},
        {"MesWindowLockOff", Args::N,
         [](Self& d, const Read& a) {
             // Unlocking a window also hides it, whereas locking leaves its visibility as it was.
             if (IMesWindow* w = a.n >= 0 && a.n < kWindowCount ? d.MesWindow(a.n) : nullptr) {
                 w->SetLock(false);
                 w->SetVisible(false);
             }
             return true;
         }},
        {"MesWindowType", Args::NN,
         [](Self& d, const Read& a) {
             // Both the window index and the style must lie in 0 to kWindowCount-1. If either is
             // out of range, currentWindow keeps its old value. Once both pass, currentWindow is
             // set even when MesWindow returns null.
             if (a.n < 0 || a.n >= kWindowCount || a.t < 0 || a.t >= kWindowCount) return true;
             if (IMesWindow* w = d.MesWindow(a.n)) w->SetStyle(a.t);
             d.currentWindow = a.n;
             return true;
         }},
        {"ChangeInterface", Args::N,
         [](Self& d, const Read& a) {
             // Only 0, 1 and 2 are accepted, which keeps the index inside SwitchInterface's
             // three-entry layout and colour tables.
             if (a.n >= 0 && a.n <= 2) {
                 d.interfaceNo = a.n;
                 d.SwitchInterface(a.n);
             }
             return true;
         }},
        {"Goto", Args::S,
         [](Self& d, const Read& a) {
             // Returns false even when no label was read, so nothing after a Goto on this page
             // runs.
             if (a.hasS) d.JumpLabel(a.s);
             return false;
         }},
        {"MesWindowClose", Args::None,
         [](Self& d, const Read&) {
             // Hides every window counted by mesWindowIds and leaves their lock state alone.
             for (int i = 0; i < static_cast<int>(d.mesWindowIds.size()); ++i)
                 if (IMesWindow* w = d.MesWindow(i)) w->SetVisible(false);
             return true;
         }},
        {"MesWindowOpen", Args::None,
         [](Self& d, const Read&) {
             // Under interface 2, window 0 is not opened.
             if (d.interfaceNo != 2)
                 if (IMesWindow* w = d.MesWindow(0)) w->SetVisible(true);
             return true;
         }},
        {"MesWindowAutoClose", Args::None,
         [](Self& d, const Read&) {
             // Marks every window to auto-close and hides it straight away.
             for (int i = 0; i < static_cast<int>(d.mesWindowIds.size()); ++i)
                 if (IMesWindow* w = d.MesWindow(i)) {
                     w->SetAutoClose(true);
                     w->SetVisible(false);
                 }
             return true;
         }},
        {"ShowCourtRecord", Args::None,
         [](Self& d, const Read&) {
             if (ICourtRecord* c = d.CourtRecord()) c->Show();
             return true;
         }},
        {"HideCourtRecord", Args::None,
         [](Self& d, const Read&) {
             if (ICourtRecord* c = d.CourtRecord()) c->Hide();
             return true;
         }},
        {"ShowSentiment", Args::None,
         [](Self& d, const Read&) {
             if (ISentiment* g = d.Sentiment()) g->Show();
             return true;
         }},
        {"HideSentiment", Args::None,
         [](Self& d, const Read&) {
             if (ISentiment* g = d.Sentiment()) g->Hide();
             return true;
         }},
        {"ShowShake", Args::None,
         [](Self& d, const Read&) {
             if (IShake* s = d.Shake()) s->Show();
             return true;
         }},
        {"HideShake", Args::None,
         [](Self& d, const Read&) {
             if (IShake* s = d.Shake()) s->Hide();
             return true;
         }},
        {"ShowThrust", Args::None,
         [](Self& d, const Read&) {
             if (IThrust* t = d.Thrust()) t->Show();
             if (ISentiment* g = d.Sentiment()) g->HideSub();
             // Resets the expected item to -1 each time the thrust panel opens; a later ThrustItem
             // line sets the item that is wanted.
             if (CMyScenarioIfListener* c = d.Conditions()) c->thrustExpected = -1;
             return true;
         }},
        // The scripts write the keyword this way.
        {"HideThrus", Args::None,
         [](Self& d, const Read&) {
             if (IThrust* t = d.Thrust()) t->Hide();
             if (ISentiment* g = d.Sentiment()) g->ShowSub();
             return true;
         }},
        {"ThrustItem", Args::N,
         [](Self& d, const Read& a) {
             if (CMyScenarioIfListener* c = d.Conditions()) c->thrustExpected = a.n;
             return true;
         }},
        {"KuraeItemStart", Args::None,
         [](Self& d, const Read&) {
             // Empties the kurae list so that the AddKuraeItem lines that follow fill it from the
             // first slot.
             if (CMyScenarioIfListener* c = d.Conditions()) c->kuraeCount = 0;
             return true;
         }},
        {"KuraeItemEnd", Args::None, [](Self&, const Read&) { return true; }},
        {"KuraeItemSelect", Args::None,
         [](Self& d, const Read&) {
             // Sends op 8 straight to the court record, the same call RecordCommand makes.
             if (ICourtRecord* c = d.CourtRecord()) c->Command(8, 0);
             return true;
         }},
        {"AddKuraeItem", Args::N,
         [](Self& d, const Read& a) {
             // When AddKuraeItem refuses the item, the capacity is logged, the item is dropped and
             // the walk continues.
             if (CMyScenarioIfListener* c = d.Conditions(); c && !c->AddKuraeItem(a.n))
                 Err.Out("CMyScenarioDraw::RunGameCommands AddKuraeItemは%d個までです", c->kKuraeCapacity);
             return true;
         }},
        {"KuraeItem", Args::N,
         [](Self& d, const Read& a) {
             if (CMyScenarioIfListener* c = d.Conditions()) c->kuraeExpected = a.n;
             return true;
         }},
        {"SetItem", Args::N, [](Self& d, const Read& a) { return d.RecordCommand(4, a.n); }},
        {"AddItem", Args::N, [](Self& d, const Read& a) { return d.RecordCommand(1, a.n); }},
        {"RemoveItem", Args::N, [](Self& d, const Read& a) { return d.RecordCommand(5, a.n); }},
        {"LawyerItemShow", Args::N, [](Self& d, const Read& a) { return d.RecordCommand(6, a.n); }},
        {"LawyerItemHide", Args::None, [](Self& d, const Read&) { return d.RecordCommand(7, 0); }},
        {"ProsecutorItemShow", Args::N, [](Self& d, const Read& a) { return d.RecordCommand(2, a.n); }},
        {"ProsecutorItemHide", Args::None, [](Self& d, const Read&) { return d.RecordCommand(3, 0); }},
        {"TestimonyStart", Args::None,
         [](Self& d, const Read&) {
             // The event lock starts before the court record gets op 100. InterrogationStart
             // follows the same order with op 200.
             d.StartEventLock();
             return d.RecordCommand(100, 0);
         }},
        // The scripts write these keywords this way.
        {"UunderTestimonyShow", Args::None, [](Self& d, const Read&) { return d.RecordCommand(101, 0); }},
        {"UunderTestimonyHide", Args::None, [](Self& d, const Read&) { return d.RecordCommand(102, 0); }},
        {"InterrogationStart", Args::None,
         [](Self& d, const Read&) {
             d.StartEventLock();
             return d.RecordCommand(200, 0);
         }},
        {"DecSentiment", Args::None,
         [](Self& d, const Read&) {
             if (ISentiment* g = d.Sentiment()) g->Dec();
             return true;
         }},
        {"LawyerWait", Args::None, [](Self& d, const Read&) { return d.RecordBubble(false, 0); }},
        {"LawyerObjection", Args::None, [](Self& d, const Read&) { return d.RecordBubble(true, 0); }},
        {"ProsecutorWait", Args::None, [](Self& d, const Read&) { return d.RecordBubble(false, 1); }},
        {"ProsecutorObjection", Args::None, [](Self& d, const Read&) { return d.RecordBubble(true, 1); }},
        {"ProsecutorTernaviWait", Args::None, [](Self& d, const Read&) { return d.RecordBubble(false, 2); }},
        {"ProsecutorTernaviObjection", Args::None,
         [](Self& d, const Read&) { return d.RecordBubble(true, 2); }},
        {"OrderCursorStart", Args::None, [](Self& d, const Read&) { return d.RecordCursor(1); }},
        {"OrderCursorEnd", Args::None, [](Self& d, const Read&) { return d.RecordCursor(2); }},
        {"OrderCursorShow", Args::None, [](Self& d, const Read&) { return d.RecordCursor(3); }},
        {"OrderCursorHide", Args::None, [](Self& d, const Read&) { return d.RecordCursor(0); }},
        {"OrderCursorBackLabel", Args::S,
         [](Self& d, const Read& a) {
             // Without a string the court record is not fetched, so the previous back label stays
             // in force.
             if (ICourtRecord* c = a.hasS ? d.CourtRecord() : nullptr) c->SetBackLabel(a.s);
             return true;
         }},
        {"AddSelectItem", Args::NS,
         [](Self& d, const Read& a) {
             // The number is 1-based, so "AddSelectItem 1, text" fills slot 0. A number outside 1
             // to kListCapacity sets no item, but the panel is still shown.
             if (!a.hasS) return true;
             ISelect* s = d.Select();
             if (!s) return true;
             if (a.n >= 1 && a.n <= kListCapacity) {
                 s->SetItem(a.n - 1, a.s);
                 s->SetItemFlag(a.n - 1, false);
             }
             s->Show();
             return true;
         }},
        {"StartQuest", Args::None,
         [](Self& d, const Read&) {
             // Hides the three panels, then opens the quest menu through JumpSpeakingOther(0, 0).
             // That call also empties the destination, speaking and show lists and disarms
             // inspection.
             if (IShake* s = d.Shake()) s->Hide();
             if (IThrust* t = d.Thrust()) t->Hide();
             if (ISentiment* g = d.Sentiment()) g->Hide();
             d.JumpSpeakingOther(0, 0);
             return true;
         }},
        {"AddMask", Args::N,
         [](Self& d, const Read& a) {
             // Any number: the picture is fetched only when an inspection
             // click comes, and a click without it jumps nowhere.
             d.maskNo = a.n;
             return true;
         }},
        {"SetScene", Args::S,
         [](Self& d, const Read& a) {
             // Like Goto, ends the walk whether or not a scene name was read.
             if (a.hasS) d.sceneName = a.s;
             return false;
         }},
        {"AddDestination", Args::NS,
         [](Self& d, const Read& a) {
             if (!a.hasS) return true;
             // Slots are 1-based: "AddDestination 3, x" stores x in slot 2. A 0 or a number above
             // kListCapacity is logged and stored nowhere. AddSpeaking below follows the same
             // rule.
             if (a.n < 1 || a.n > kListCapacity)
                 Err.Out("CMyScenarioDraw::RunGameCommands AddDestinationの番号%dは1から%dまでです", a.n,
                         kListCapacity);
             else
                 d.SetDestination(a.n - 1, a.s);
             return true;
         }},
        {"AddSpeaking", Args::NS,
         [](Self& d, const Read& a) {
             if (!a.hasS) return true;
             if (a.n < 1 || a.n > kListCapacity)
                 Err.Out("CMyScenarioDraw::RunGameCommands AddSpeakingの番号%dは1から%dまでです", a.n,
                         kListCapacity);
             else
                 d.SetSpeaking(a.n - 1, a.s);
             return true;
         }},
        {"AddShowItem", Args::NS,
         [](Self& d, const Read& a) {
             if (!a.hasS) return true;
             // Entries are appended in the order the lines come. OnTrialEvent's case 6 matches a
             // presented value against showNo to pick a label. Once the list is full, further
             // lines are logged and dropped.
             if (d.showCount >= kShowCapacity) {
                 Err.Out("CMyScenarioDraw::RunGameCommands AddShowItemは%d個までです", kShowCapacity);
                 return true;
             }
             d.showNo[d.showCount] = a.n;
             d.showLabel[d.showCount] = a.s;
             ++d.showCount;
             return true;
         }},
        {"SetFlag", Args::N,
         [](Self& d, const Read& a) {
             // Numbers outside 0 to 255 are logged and not sent. A valid number goes to the court
             // record as OnSelect(100, n).
             if (a.n < 0 || a.n > 255) {
                 Err.Out("CMyScenarioDraw::RunGameCommands SetFlagの番号%dは0から255までです", a.n);
                 return true;
             }
             if (ICourtRecord* c = d.CourtRecord()) c->OnSelect(100, a.n);
             return true;
         }},
        {"ClickImage", Args::None,
         [](Self& d, const Read&) {
             // Arms inspection the same way the quest menu's choice 0 does, but leaves the stand
             // character shown.
             d.ArmInspection();
             return true;
         }},
        {"StandCharaShow", Args::None,
         [](Self& d, const Read&) {
             // Only sets the flag, which JumpSpeakingOther also resets to false when the quest
             // menu opens.
             d.standCharaHidden = false;
             return true;
         }},
        {"StandCharaHide", Args::None,
         [](Self& d, const Read&) {
             d.standCharaHidden = true;
             return true;
         }},
    };

    // The scanner functions move a char* through the text, so they need a mutable, NUL-terminated
    // copy of the line.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    char* cursor = buffer.data();
    for (const Command& command : kCommands) {
        if (!ScanToken(&cursor, command.keyword)) continue;
        Read read;
        switch (command.args) {
        case Args::None:
            break;
        case Args::N:
            // With the number missing, the line counts as handled: the command does not run and
            // the observer is not told.
            if (!ReadNumber(&cursor, &read.n)) return true;
            break;
        case Args::NN:
            if (!ReadNumber(&cursor, &read.n) || !ReadNumber(&cursor, &read.t)) return true;
            break;
        case Args::S:
            // Reading a string cannot fail; a missing one leaves hasS false for the command to
            // test.
            ReadString(&cursor, read);
            break;
        case Args::NS:
            if (!ReadNumber(&cursor, &read.n)) return true;
            ReadString(&cursor, read);
            break;
        }
        // The observer sees only lines whose arguments parsed; a line no keyword matches is
        // reported below with a null keyword.
        if (m_commandObserver) m_commandObserver(text, command.keyword);
        return command.run(*this, read);
    }
    if (m_commandObserver) m_commandObserver(text, nullptr);
    return true;
}

// Always returns true, so the walk continues, and does nothing when there is no court record.
bool CMyScenarioDraw::RecordCommand(int op, int arg)
{
    if (ICourtRecord* c = CourtRecord()) c->Command(op, arg);
    return true;
}

bool CMyScenarioDraw::RecordBubble(bool objection, int who)
{
    // The lock countdown is set even when there is no court record. Following the table, who is 0
    // for the lawyer lines, 1 for the prosecutor lines and 2 for the ProsecutorTernavi lines.
    lockFrames = kLockFrames;
    if (ICourtRecord* c = CourtRecord()) objection ? c->Objection(who, 0) : c->Wait(who, 0);
    return true;
}

bool CMyScenarioDraw::RecordCursor(int mode)
{
    if (ICourtRecord* c = CourtRecord()) c->SetCursorMode(mode);
    return true;
}

// n must be 0, 1 or 2 because it indexes both tables. Loads that layout and hides every window,
// then under interface 1 places window 0 at the message position, shows it and sets its style.
// Next it restores the window parts. Last it sets the font size and text colour on both the page
// context and the current context.
void CMyScenarioDraw::SwitchInterface(int n)
{
    static const char* const kLayouts[3] = {"data/interface/layout/layout_define_full.txt",
                                            "data/interface/layout/layout_define_window.txt",
                                            "data/interface/layout/layout_define_hukidasi.txt"};
    static constexpr int kTextColours[3] = {0xFFFFFF, 0xFFFFFF, 0x23235A};
    // A layout that cannot be read leaves the previous one in force.
    SetConfigFile(kLayouts[n]);
    for (int i = 0; i < static_cast<int>(mesWindowIds.size()); ++i)
        if (IMesWindow* w = MesWindow(i)) w->SetVisible(false);
    if (n == 1) {
        if (IMesWindow* w = MesWindow(0)) {
            int x = 0, y = 0;
            GetMessagePos(&x, &y);
            w->SetPos(x, y);
            w->SetVisible(true);
            // Under interface 1, window 0 is given style 3 and window number 0.
            w->SetStyle(3);
            w->SetWindowNo(0);
        }
    }
    RestoreWindowParts();
    if (m_lpTextDraw) {
        // The size comes from m_lpTextContext when there is one, or else from the draw's own
        // context. The same size is then written to both contexts, so the switch keeps the font
        // size and changes only the colour.
        const int size =
            m_lpTextContext ? m_lpTextContext->m_nFontSize : m_lpTextDraw->GetContext().m_nFontSize;
        for (CTextDrawContext* c : {&m_lpTextDraw->GetPageContext(), &m_lpTextDraw->GetContext()}) {
            c->SetFontSize(size);
            c->m_nColor = kTextColours[n];
        }
    }
}
