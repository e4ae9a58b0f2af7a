// The scenario engine's message-window configuration file.
#include "scenario/CScenarioDraw.h"

#include "log/CErrorLog.h"
#include "log/ErrorLogOnce.h"
#include "draw/CPlaneBase.h"
#include "draw/CPlaneBaseFactory.h"
#include "file/CFile.h"
#include "file/CPlaneLoaderBasePre.h"
#include "file/Scanner.h"
#include "scenario/CButtonEventListenerButtonBack.h"
#include "scenario/CButtonEventListenerButtonPrev.h"
#include "scenario/CButtonEventListenerButtonX.h"
#include "sound/CBGMLoader.h"
#include "sound/CSELoader.h"
#include "sprite/CGUIButton.h"
#include "text/CTextDrawBase.h"

#include <new>

namespace {

// The message of an unreadable line and of a bad number.
constexpr const char* kConfigError = "CScenarioDraw::SetConfigFileで%sの%d行目でエラー";

// Reads `count` numbers one after another into out; false as soon as one is
// missing or malformed.
bool Numbers(char** cursor, int* out, int count)
{
    for (int i = 0; i < count; ++i)
        if (ScanNumberCsv(cursor, &out[i], false) != 0) return false;
    return true;
}

} // namespace

// Returns an empty pointer when the nothrow allocation of the button fails or the listener is
// null. Callers pass 0, 4 and 8 as `first`, so each button hands its own value to SetPlaneLoader
// along with the shared button loader.
smart_ptr<CGUIButton> CScenarioDraw::MakeButton(CGUINormalButtonListener* listener, int first)
{
    smart_ptr<CGUIButtonEventListener> held(listener);
    smart_ptr<CGUIButton> button;
    // Nothrow new yields null instead of throwing, and the check below catches that.
    button.Add(new (std::nothrow) CGUIButton);
    if (!button || !listener) return smart_ptr<CGUIButton>();
    // Flags start at 0; a #mes_buttonX, #mes_buttonB or #mes_buttonP line later sets them from its
    // third number.
    listener->SetFlags(0);
    listener->SetPlaneLoader(m_lpButtonLoader, first);
    button->SetEventListener(held);
    button->SetMouse(m_lpMouse);
    return button;
}

// Returns 1 when the file cannot be read, 0 at its end, 2 on a read error and -1 on the first line
// that ProcessConfigLine rejects. The buttons are rebuilt before any line is read so that the
// button lines find them.
int CScenarioDraw::SetConfigFile(std::string name)
{
    CFile file;
    if (file.Read(name) != 0) return 1;

    // The three part lists are indexed together and are emptied together, so a second call
    // replaces the parts instead of appending to them.
    m_aMessageParts.clear();
    m_anMessagePartsX.clear();
    m_anMessagePartsY.clear();
    // The face marks and the next mark stay off unless a #FaceMark or #mes_next line in this file
    // turns them on again.
    m_bFaceMark = false;

    auto* x = new (std::nothrow) CButtonEventListenerButtonX;
    if (x) x->SetOutClass(this);
    m_lpButtonX = MakeButton(x, 0);
    auto* back = new (std::nothrow) CButtonEventListenerButtonBack;
    if (back) back->SetOutClass(this);
    m_lpButtonBack = MakeButton(back, 4);
    auto* prev = new (std::nothrow) CButtonEventListenerButtonPrev;
    if (prev) prev->SetOutClass(this);
    m_lpButtonPrev = MakeButton(prev, 8);

    m_bNextMark = false;

    char line[256];
    // Counts every line from 1, blank and comment lines included, so the error message names the
    // line as it stands in the file.
    for (int number = 1;; ++number) {
        const int read = file.ReadLine(line, sizeof line);
        // ReadLine gives 1 at the end of the file and 0 for a line; any other value is a read
        // error.
        if (read == 1) return 0;
        if (read != 0) {
            ErrOutOnce(kConfigError, name.c_str(), number);
            return 2;
        }
        // Empty lines and lines starting with // are skipped without being parsed.
        if (line[0] == 0 || (line[0] == '/' && line[1] == '/')) continue;
        if (ProcessConfigLine(line) != 0) {
            Err.SetMode(1);
            ErrOutOnce(kConfigError, name.c_str(), number);
            return -1;
        }
    }
}

// Tries each key in turn and hands the line to the first one that ScanToken matches. It returns -1
// when a required number is missing or malformed, and 0 otherwise, unknown keys included.
int CScenarioDraw::ProcessConfigLine(char* line)
{
    char* p = line;
    // Holds up to five numbers; #mes_parts fills four of them, with its optional colour-key pixel
    // going to n[2] and n[3].
    int n[5] = {};

    if (ScanToken(&p, "#mes_width")) {
        if (!Numbers(&p, n, 1)) return -1;
        m_lpTextContext->m_nWidth = n[0];
        return 0;
    }
    if (ScanToken(&p, "#mes_xy")) {
        // For example, "#mes_xy 10" reads 10 into n[0], fails on the second number and rejects the
        // line.
        if (!Numbers(&p, n, 2)) return -1;
        SetMessagePos(n[0], n[1]);
        return 0;
    }
    if (ScanToken(&p, "#mes_fontsize")) {
        if (!Numbers(&p, n, 1)) return -1;
        m_lpTextContext->SetFontSize(n[0]);
        return 0;
    }
    if (ScanToken(&p, "#mes_space")) {
        if (!Numbers(&p, n, 1)) return -1;
        m_lpTextContext->m_nCharSpacing = n[0];
        return 0;
    }
    if (ScanToken(&p, "#mes_Height")) {
        if (!Numbers(&p, n, 1)) return -1;
        m_lpTextContext->m_nLineSpacing = n[0];
        return 0;
    }
    // Takes X, Y, an image file and an optional colour-key pixel. For example, "#mes_parts
    // 10,20,frame.bmp" pushes a part with X 10 and Y 20.
    if (ScanToken(&p, "#mes_parts")) {
        if (!Numbers(&p, n, 2)) return -1;
        const std::string file = ScanString(&p);
        smart_ptr<CPlaneBase> part(::CreatePlane());
        if (part) part->Load(file, false);
        // The part is pushed even when CreatePlane gave null, so the three lists keep the same
        // length.
        m_aMessageParts.push_back(part);
        m_anMessagePartsX.push_back(n[0]);
        m_anMessagePartsY.push_back(n[1]);
        // The colour key's pixel is optional: without both numbers the part
        // keeps no colour key.
        if (Numbers(&p, n + 2, 2) && part) part->SetColorKeyPos(n[2], n[3]);
        return 0;
    }
    if (ScanToken(&p, "#ProhibitString")) {
        const std::string text = ScanString(&p);
        if (m_lpTextDraw) m_lpTextDraw->SetProhibitString(text);
        return 0;
    }
    if (ScanToken(&p, "#NamePlate")) {
        if (!Numbers(&p, n, 2)) return -1;
        m_nNamePlateX = n[0];
        m_nNamePlateY = n[1];
        return 0;
    }
    if (ScanToken(&p, "#FaceMark")) {
        if (!Numbers(&p, n, 3)) return -1;
        // Only 0 to 2 name a face mark; a line with another index is ignored.
        if (n[0] < 0 || n[0] >= kFaceMarkCount) return 0;
        // For example, "#FaceMark 1,40,60" sets face mark 1 to X 40 and Y 60.
        m_anFaceMarkX[n[0]] = n[1];
        m_anFaceMarkY[n[0]] = n[2];
        m_bFaceMark = true;
        return 0;
    }

    // The definition lists; an unreadable list leaves its cache as it was.
    struct ListKey
    {
        const char* key;
        CLoadCache* cache;
    };
    // A null loader still accepts its key but loads nothing.
    const ListKey lists[] = {
        {"#BG_DEFINE", m_lpBGLoader.get()},       {"#SE_DEFINE", m_lpSELoader.get()},
        {"#VOICE_DEFINE", m_lpVoiceLoader.get()}, {"#BGM_DEFINE", m_lpBGMLoader.get()},
        {"#SC_DEFINE", m_lpSCLoader.get()},       {"#FACE_DEFINE", m_lpFaceLoader.get()},
        {"#NAME_DEFINE", m_lpNameLoader.get()},   {"#BUTTON_DEFINE", m_lpButtonLoader.get()},
    };
    for (const ListKey& list : lists) {
        if (!ScanToken(&p, list.key)) continue;
        const std::string file = ScanString(&p);
        if (list.cache) list.cache->LoadListFile(file);
        return 0;
    }

    const struct
    {
        const char* key;
        CGUIButton* button;
    } buttons[] = {
        {"#mes_buttonX", m_lpButtonX.get()},
        {"#mes_buttonB", m_lpButtonBack.get()},
        {"#mes_buttonP", m_lpButtonPrev.get()},
    };
    for (const auto& entry : buttons) {
        if (!ScanToken(&p, entry.key)) continue;
        // X, Y and flags are required even when the button is null.
        if (!Numbers(&p, n, 3)) return -1;
        if (entry.button) {
            smart_ptr<CGUIButtonEventListener> held = entry.button->GetEventListener();
            // The flags reach the listener only when it is a CGUINormalButtonListener.
            if (auto* listener = dynamic_cast<CGUINormalButtonListener*>(held.get()))
                listener->SetFlags(n[2]);
            // Kept within the engine's drawing range like every other
            // position the file gives.
            entry.button->SetXY(ClampPosition(n[0]), ClampPosition(n[1]));
        }
        return 0;
    }

    if (ScanToken(&p, "#mes_next")) {
        if (!Numbers(&p, n, 3)) return -1;
        m_nNextMarkX = n[0];
        m_nNextMarkY = n[1];
        m_bNextMark = true;
        // The counter runs from 0 to half the third number in steps of 1; integer division makes
        // 61 and 60 both give 30.
        m_NextMark.Set(0, n[2] / 2, 1);
        m_NextMark.SetReverse(true);
        m_NextMark.Reset();
        return 0;
    }
    if (ScanToken(&p, "#backlog_color")) {
        COLORREF colour = 0;
        // The colour is read by ScanColor rather than as a number, and a malformed colour rejects
        // the line.
        if (ScanColor(&p, &colour) != 0) return -1;
        if (m_lpTextDraw) m_lpTextDraw->SetBackLogColor(static_cast<int>(colour));
        return 0;
    }
    // A line with another key is ignored.
    return 0;
}
