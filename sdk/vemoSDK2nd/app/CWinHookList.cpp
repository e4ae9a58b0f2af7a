/*
 * Keeps one window's hooks in a vector guarded by a single critical section. Add and Remove change
 * the vector, and Dispatch runs the hooks while holding that lock, so a hook on the same thread
 * can re-enter it.
 */
#include "app/CWinHookList.h"

#include "platform/window/Window.h"

#include <algorithm>

void CWinHookList::Add(CWinHook* hook)
{
    m_cs.Enter();
    m_hooks.push_back(hook);
    m_cs.Leave();
}

void CWinHookList::Remove(CWinHook* hook)
{
    m_cs.Enter();
    m_hooks.erase(std::remove(m_hooks.begin(), m_hooks.end(), hook), m_hooks.end());
    m_cs.Leave();
}

int CWinHookList::GetCount()
{
    m_cs.Enter();
    const int count = static_cast<int>(m_hooks.size());
    m_cs.Leave();
    return count;
}

LRESULT CWinHookList::Dispatch(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, WNDPROC previous)
{
    m_cs.Enter();
    // The loop walks a copy, so a hook that adds or removes hooks cannot invalidate the iteration.
    // Hooks added during this message are not in the copy.
    const std::vector<CWinHook*> order = m_hooks;
    for (CWinHook* hook : order) {
        if (std::find(m_hooks.begin(), m_hooks.end(), hook) == m_hooks.end()) continue; // removed meanwhile
        const LRESULT result = hook->WndProc(hWnd, uMsg, wParam, lParam);
        if (result != 0) {
            m_cs.Leave();
            return result;
        }
    }
    m_cs.Leave();
    // The lock is already released here, so the fallback procedure runs without it.
    if (previous != nullptr) return platform::CallWindowProc(previous, hWnd, uMsg, wParam, lParam);
    return platform::DefWindowProc(hWnd, uMsg, wParam, lParam);
}
