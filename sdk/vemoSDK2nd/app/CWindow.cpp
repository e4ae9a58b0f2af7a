#include "app/CWindow.h"

#include "app/AppWindowState.h"
#include "log/CErrorLog.h"

#include "platform/text/TextCodec.h"
#include "platform/ui/Menu.h"
#include "platform/window/Icon.h"
#include "platform/window/Window.h"

#include <cstdio>

namespace {
// A class is registered once per process, by the first window that needs one.
bool g_bRegisterClass = true;
// The menu resource the window class names.
constexpr const char* kMenuName = "IDR_MENU";
// The icon resource the window class shows (large and small alike).
constexpr const char* kIconName = "MAIN";

// A window that cannot be made ends its application. The error log's line is
// in the data folder; standard error, where a person who started the program
// from a terminal looks, says which window it was and why (the platform's
// reason: the video driver's own message when the system refused it).
void SayNotOpened(const std::string& caption)
{
    std::fprintf(stderr, "%s: the window could not be opened: %s\n", platform::SjisToUtf8(caption).c_str(),
                 platform::LastWindowError().c_str());
}
} // namespace

CWindow::~CWindow()
{
    m_hookList.Remove(this);
    if (HWND hWnd = m_hWnd.load()) platform::DestroyWindow(hWnd);
}

bool CWindow::IsSystemClass(const std::string& className)
{
    return platform::IsSystemClassName(className);
}

int CWindow::Create(const SWindowOption& option, HWND parent)
{
    m_bFullScreen = IsFullScreen();
    m_option = option;
    const bool systemClass = IsSystemClass(m_option.className);

    if (g_bRegisterClass && !systemClass) {
        g_bRegisterClass = false;
        // The class's menu is the program's resource "IDR_MENU", when it has one.
        m_bHasMenu = platform::HasMenuResource(kMenuName);
        if (!platform::RegisterWindowClass(m_option.className, &CWindow::StaticWndProc)) {
            Err.Out("CWindow::CreateでRegisterClassEx失敗");
            SayNotOpened(m_option.caption);
            return 1;
        }
        // The program's icon resource, when it has one; without it the class
        // has no icon.
        platform::SetWindowClassIcon(m_option.className, kIconName);
    }

    int screenWidth = 0, screenHeight = 0;
    GetScreenSize(screenWidth, screenHeight);
    HWND hWnd;
    if (m_bFullScreen) {
        hWnd = platform::CreateWindow(m_option.className, m_option.caption, WS_POPUP | WS_VISIBLE, 0, 0,
                                      screenWidth, screenHeight, parent);
    } else {
        RECT rc;
        CalcWindowRect(&rc, m_option);
        const DWORD style = m_option.style | (parent ? WS_CHILD : 0);
        hWnd = platform::CreateWindow(m_option.className, m_option.caption, style, CW_USEDEFAULT,
                                      CW_USEDEFAULT, rc.right - rc.left, rc.bottom - rc.top, parent);
    }
    if (hWnd == nullptr) {
        Err.Out("CWindow::CreateでCreateWindowに失敗。");
        SayNotOpened(m_option.caption);
        return 1;
    }
    m_hWnd = hWnd;
    if (m_bHasMenu && !systemClass) platform::SetWindowMenu(hWnd, kMenuName);

    if (!m_bFullScreen && m_option.centred && m_option.width != 0 && m_option.height != 0)
        SetWindowPos((screenWidth - m_option.width) >> 1, (screenHeight - m_option.height) >> 1);
    if (m_option.width != 0 && m_option.height != 0) platform::ShowWindow(hWnd, SW_SHOW);

    platform::SetFocus(hWnd);
    platform::SetWindowUserData(hWnd, reinterpret_cast<std::intptr_t>(this));
    m_pPreviousWndProc = systemClass ? platform::SetWindowProc(hWnd, &CWindow::StaticWndProc) : nullptr;

    m_hookList.Add(this);
    return 0;
}

LRESULT CWindow::StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CWindow* window = reinterpret_cast<CWindow*>(platform::GetWindowUserData(hWnd));
    if (window == nullptr) return platform::DefWindowProc(hWnd, uMsg, wParam, lParam);
    return window->m_hookList.Dispatch(hWnd, uMsg, wParam, lParam, window->m_pPreviousWndProc);
}

LRESULT CWindow::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM)
{
    switch (uMsg) {
    case WM_DESTROY:
        platform::ShowWindow(hWnd, SW_HIDE);
        platform::SetWindowStyle(hWnd, WS_POPUP);
        platform::SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) m_bMinimised = true;
        if (wParam == SIZE_RESTORED) m_bMinimised = false;
        break;
    case WM_ACTIVATEAPP:
        if (wParam != 0) m_bMinimised = false;
        break;
    case WM_NCDESTROY:
        m_hWnd = nullptr;
        break;
    default:
        break;
    }
    return 0;
}

void CWindow::CalcWindowRect(RECT* rect, const SWindowOption& option)
{
    SetRect(rect, 0, 0, option.width, option.height);
    DWORD style = option.style;
    bool menu = false;
    if (style & WS_SYSMENU) {
        // No menu strip exists until the game adds one.
        if (m_bHasMenu)
            menu = true;
        else
            style &= ~WS_SYSMENU;
    }
    platform::AdjustWindowRect(rect, style, menu);
}

int CWindow::SetWindowPos(int x, int y)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || m_bFullScreen) return 0;
    return platform::SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER) ? 0 : 1;
}

void CWindow::SetSize(int width, int height)
{
    if (width == m_option.width && height == m_option.height) return;
    m_option.width = width;
    m_option.height = height;
    m_bStyleDirty = true;
}

void CWindow::ChangeScreen()
{
    if (IsFullScreen() == m_bFullScreen && !m_bStyleDirty) return;
    m_bFullScreen = IsFullScreen();
    m_bStyleDirty = false;
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr) return;
    if (m_bFullScreen) {
        platform::SetWindowStyle(hWnd, WS_POPUP);
        platform::ShowWindow(hWnd, SW_SHOW);
        DisableIME();
    } else {
        int screenWidth = 0, screenHeight = 0;
        GetScreenSize(screenWidth, screenHeight);
        const int x = (screenWidth - m_option.width) >> 1;
        const int y = (screenHeight - m_option.height) >> 1;
        RECT rc;
        CalcWindowRect(&rc, m_option);
        platform::SetWindowPos(hWnd, nullptr, x, y, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER);
        platform::SetWindowStyle(hWnd, m_option.style);
        platform::ShowWindow(hWnd, SW_SHOW);
        EnableIME();
    }
}

void CWindow::SetCursorHidden(bool hidden)
{
    if (hidden == m_bCursorHidden) return;
    m_bCursorHidden = hidden;
    if (hidden) {
        ShowCursor(false);
        return;
    }
    if (IsFullScreen() && !m_bHasScreen) return;
    ShowCursor(true);
}

void CWindow::ShowCursor(bool show)
{
    if (m_bCursorHidden) show = false;
    if (show == m_bCursorShown) return;
    m_bCursorShown = show;
    platform::ShowCursor(show);
}
