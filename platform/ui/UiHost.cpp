/*
 * Keeps the open dialog's controls in a map keyed by control id and passes messages to its
 * procedure through Deliver. Deliver also drains the commands the procedure posted. DialogBox
 * saves and restores every piece of this state, so a dialog opened from inside a procedure leaves
 * the outer dialog untouched. The host that shows boxes and dialogs is chosen through an atomic
 * pointer, and the ImGui host is the fallback.
 */
#include "platform/ui/UiHost.h"

#include "platform/ui/ImGuiHost.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

// Null means no host is installed, and GetUiHost then falls back to the ImGui host.
std::atomic<UiHost*> g_installed{nullptr};

} // namespace

INT_PTR UiHost::DialogBox(HWND owner, const DialogTemplate& dialog, DialogProc proc)
{
    // A dialog opened from a dialog's procedure replaces nothing: the inner
    // one runs on its own state and the outer one gets its own back.
    std::map<int, Control> outerControls = std::move(m_controls);
    DialogProc outerProc = std::move(m_proc);
    std::deque<int> outerPosted = std::move(m_posted);
    const int outerDefault = m_defaultButton;
    const bool outerEnded = m_bEnded;
    const INT_PTR outerResult = m_result;

    m_controls.clear();
    m_defaultButton = 0;
    // Controls that share an id collapse into one entry, and the last text given wins. Only the
    // first DefaultButton becomes the Enter target.
    for (const DialogControl& c : dialog.controls) {
        m_controls[c.id].text = c.text;
        if (c.kind == ControlKind::DefaultButton && m_defaultButton == 0) m_defaultButton = c.id;
    }
    m_proc = std::move(proc);
    m_posted.clear();
    m_bEnded = false;
    m_result = 0;
    // WM_INITDIALOG is delivered before the host shows anything. If the procedure ends the dialog
    // here, RunDialog never runs.
    Deliver(WM_INITDIALOG, 0, 0);
    if (!m_bEnded) RunDialog(owner, dialog);
    // A host that returns without the dialog ending gets the close box's WM_CLOSE first. Only if
    // the procedure ignores that too is the dialog forced to IDCANCEL.
    if (!m_bEnded) Deliver(WM_CLOSE, 0, 0);
    if (!m_bEnded) EndDialog(IDCANCEL);
    // The result is read before the outer dialog's m_result is put back. After the restore, it
    // would be lost.
    const INT_PTR result = m_result;

    m_controls = std::move(outerControls);
    m_proc = std::move(outerProc);
    m_posted = std::move(outerPosted);
    m_defaultButton = outerDefault;
    m_bEnded = outerEnded;
    m_result = outerResult;
    return result;
}

void UiHost::Deliver(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Once EndDialog has run, later messages are dropped. A missing procedure makes every delivery
    // a no-op.
    if (m_bEnded || !m_proc) return;
    m_proc(message, wParam, lParam);
    // Commands go out in the order they were posted. A command posted while another is being
    // handled joins the same queue and is delivered in this loop. The loop stops as soon as the
    // dialog ends.
    while (!m_bEnded && !m_posted.empty()) {
        const int id = m_posted.front();
        m_posted.pop_front();
        m_proc(WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    // Commands still queued when the dialog ended are discarded, so they cannot leak into the next
    // message.
    m_posted.clear();
}

void UiHost::PressKey(WPARAM key)
{
    // Enter does nothing when no DefaultButton was in the template.
    if (key == VK_RETURN && m_defaultButton != 0)
        Deliver(WM_COMMAND, static_cast<WPARAM>(m_defaultButton), 0);
    else if (key == VK_ESCAPE)
        Deliver(WM_CLOSE, 0, 0);
}

void UiHost::EndDialog(INT_PTR result)
{
    // Only the first EndDialog counts, so a later call cannot change the result.
    if (m_bEnded) return;
    m_bEnded = true;
    m_result = result;
}

void UiHost::PostCommand(int id)
{
    // Commands posted after the dialog ended are dropped.
    if (!m_bEnded) m_posted.push_back(id);
}

UiHost::Control* UiHost::Find(int id)
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

const UiHost::Control* UiHost::Find(int id) const
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

void UiHost::SetItemText(int id, const std::string& text)
{
    if (Control* c = Find(id)) c->text = text;
}

std::string UiHost::GetItemText(int id) const
{
    const Control* c = Find(id);
    return c ? c->text : std::string();
}

void UiHost::AddListEntry(int id, const std::string& text)
{
    if (Control* c = Find(id)) c->entries.push_back(text);
}

std::vector<std::string> UiHost::GetListEntries(int id) const
{
    const Control* c = Find(id);
    return c ? c->entries : std::vector<std::string>();
}

void UiHost::SetListSelection(int id, int index)
{
    Control* c = Find(id);
    if (c == nullptr) return;
    // An index outside the list selects nothing, as a list box does.
    c->selection = index >= 0 && index < static_cast<int>(c->entries.size()) ? index : -1;
}

int UiHost::GetListSelection(int id) const
{
    const Control* c = Find(id);
    return c ? c->selection : -1;
}

void UiHost::SetCheck(int id, bool checked)
{
    if (Control* c = Find(id)) c->checked = checked;
}

bool UiHost::GetCheck(int id) const
{
    const Control* c = Find(id);
    return c != nullptr && c->checked;
}

void UiHost::SetBarRange(int id, int low, int high)
{
    // A reversed range is swapped. For example, (100, 0) becomes low 0 and high 100, and the
    // current position is clamped into the new range.
    Control* c = Find(id);
    if (c == nullptr) return;
    c->low = std::min(low, high);
    c->high = std::max(low, high);
    c->pos = std::clamp(c->pos, c->low, c->high);
}

void UiHost::SetBarPos(int id, int pos)
{
    if (Control* c = Find(id)) c->pos = std::clamp(pos, c->low, c->high);
}

int UiHost::GetBarPos(int id) const
{
    const Control* c = Find(id);
    return c ? c->pos : 0;
}

void UiHost::GetBarRange(int id, int* low, int* high) const
{
    // An unknown id reports 0 for both ends. Null output pointers are skipped.
    const Control* c = Find(id);
    if (low) *low = c ? c->low : 0;
    if (high) *high = c ? c->high : 0;
}

UiHost& GetUiHost()
{
    UiHost* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : TheImGuiHost();
}

void SetUiHost(UiHost* host)
{
    g_installed.store(host, std::memory_order_release);
}

} // namespace platform
