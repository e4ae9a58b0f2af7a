#include "app/CAppBase.h"

#include "app/AppWindow.h"
#include "app/CAppIntervalTimer.h"
#include "app/CAppManager.h"

#include "platform/Clock.h"
#include "platform/window/Window.h"

namespace {
std::atomic<CAppBase*> g_mainApp{nullptr};
}

CAppBase* CAppBase::GetMainApp()
{
    return g_mainApp;
}

CAppBase::CAppBase()
{
    CAppManager::IncThreadCount();
}

CAppBase::~CAppBase()
{
    Stop();
    CAppManager::DecThreadCount();
    // No record or main-application pointer may outlive the object.
    CAppManager::Delete(this);
    CAppBase* self = this;
    g_mainApp.compare_exchange_strong(self, nullptr);
}

int CAppBase::Run()
{
    CAppBase* none = nullptr;
    g_mainApp.compare_exchange_strong(none, this);
    if (g_mainApp == this) {
        RunInCaller();
        // The main application's end is the program's: without its window
        // the program has failed (standard error said why).
        return m_bNoWindow ? 1 : 0;
    }
    m_nStartResult = -1;
    if (Start() != 0) return 1;
    // The thread body sets the start result when it reaches its main routine
    // or ends before it, so this wait never outlives the thread.
    while (!m_bInMain && m_nStartResult < 0)
        platform::SleepMs(100);
    return 0;
}

void CAppBase::ThreadProc()
{
    RunBody();
    int pending = -1;
    m_nStartResult.compare_exchange_strong(pending, 1);
}

void CAppBase::RunBody()
{
    m_bNoWindow = false;
    if (OnBeforeStart() != 0) return;
    SWindowOption option;
    option.style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    if (OnPreCreate(option) != 0) return;
    if (m_window.Create(option, nullptr) != 0) {
        m_bNoWindow = true;
        return;
    }
    if (OnAfterCreate() != 0) return;

    CAppManager::Add(this);
    AddWndProcHook(this);

    m_bInMain = true;
    m_nStartResult = 0;
    MainThread();
    m_bInMain = false;

    OnAfterMain();
    platform::SendMessage(m_window.GetHWnd(), WM_DESTROY, 0, 0);

    RemoveWndProcHook(this);
    CAppManager::Delete(this);
    OnThreadEnd();
}

int CAppBase::OnPreCreate(SWindowOption& option)
{
    option.caption = "derade";
    option.className = "DOZEZIDUVUVOVIZ";
    option.width = 640;
    option.height = 480;
    option.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    return 0;
}

int CAppBase::MainThread()
{
    while (PumpMessage())
        WaitStop(20);
    return 0;
}

void CAppBase::OnThreadEnd()
{
    if (g_mainApp == this) CAppManager::StopAllThreads();
    CThread::Invalidate();
}

LRESULT CAppBase::Close()
{
    m_bClosing = true;
    return platform::SendMessage(m_window.GetHWnd(), WM_CLOSE, 0, 0);
}

void CAppBase::Invalidate()
{
    if (m_bBlockingPump) {
        // wakes a pump that waits for a message
        if (HWND hWnd = m_window.GetHWnd()) platform::PostMessage(hWnd, WM_CLOSE, 0, 0);
    }
    CThread::Invalidate();
}

LRESULT CAppBase::WndProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    switch (uMsg) {
    case WM_DESTROY:
        if (g_mainApp == this) platform::PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        // Always answered here, so the window itself is never destroyed by a
        // close: the main routine ends through the valid flag instead.
        if (m_bClosing || OnQueryClose() == 0) Invalidate();
        return 1;
    default:
        return 0;
    }
}

bool CAppBase::PumpMessage()
{
    MSG msg;
    if (m_bBlockingPump) {
        const int result = platform::GetMessage(&msg);
        if (result != 0 && result != -1) {
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
    } else {
        while (platform::PeekMessage(&msg, true)) {
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
    }
    // The interval timers belong to the main thread: only its pump ticks them.
    if (g_mainApp == this) CAppIntervalTimer::TickAll();
    if (m_bPauseWhenMinimised) {
        while (m_window.IsMinimised()) {
            const int result = platform::GetMessage(&msg);
            if (result == 0 || result == -1) break;
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
    }
    return IsValid();
}
