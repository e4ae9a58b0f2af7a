/*
 * Finds the current thread's application through CAppManager and forwards hooks, the handle and
 * message boxes to its window.
 */
#include "app/AppWindow.h"

#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "app/CWindow.h"

#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"

void AddWndProcHook(CWinHook* hook)
{
    if (CAppBase* app = CAppManager::GetApp()) app->GetMyWindow()->GetHookList()->Add(hook);
}

void RemoveWndProcHook(CWinHook* hook)
{
    if (CAppBase* app = CAppManager::GetApp()) app->GetMyWindow()->GetHookList()->Remove(hook);
}

HWND GetAppHWnd()
{
    CAppBase* app = CAppManager::GetApp();
    return app ? app->GetMyWindow()->GetHWnd() : nullptr;
}

void ShowMessageBox(std::string caption, std::string text)
{
    CAppBase* app = CAppManager::GetApp();
    if (app == nullptr) {
        // Without an application there is no window and no cursor to look after.
        platform::ShowMessageBox(nullptr, text, caption);
        return;
    }
    CWindow* window = app->GetMyWindow();
    // The cursor state is saved, forced on for the box and restored once the modal box returns;
    // platform::ShowMessageBox takes the text before the caption.
    const bool shown = window->IsCursorShown();
    window->ShowCursor(true);
    platform::ShowMessageBox(window->GetHWnd(), text, caption);
    window->ShowCursor(shown);
}
