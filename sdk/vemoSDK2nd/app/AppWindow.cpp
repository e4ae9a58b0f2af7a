#include "app/AppWindow.h"

#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "app/CWindow.h"

#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"

namespace {
bool g_bFullScreen = false;
int g_nImeState = 0; // 0 not set yet, 1 enabled, 2 disabled
} // namespace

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

bool IsFullScreen()
{
    return g_bFullScreen;
}
void SetFullScreenFlag(bool fullScreen)
{
    g_bFullScreen = fullScreen;
}

void GetScreenSize(int& width, int& height)
{
    platform::GetScreenSize(&width, &height);
}

void EnableIME()
{
    if (g_nImeState != 1) platform::EnableTextInput(true);
    g_nImeState = 1;
}

void DisableIME()
{
    if (g_nImeState != 2) platform::EnableTextInput(false);
    g_nImeState = 2;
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
    const bool shown = window->IsCursorShown();
    window->ShowCursor(true);
    platform::ShowMessageBox(window->GetHWnd(), text, caption);
    window->ShowCursor(shown);
}
