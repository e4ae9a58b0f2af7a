#pragma once

#include "app/CThread.h"
#include "app/CWinHook.h"
#include "app/CWindow.h"
#include "app/SWindowOption.h"

#include <atomic>

// An application: one window and a thread body that creates it, registers the
// application with CAppManager, runs the main routine and tears down. The
// first application whose Run is called (the main application) runs its body
// in the calling thread; any other gets a thread of its own.
//
// A derived class that overrides steps of the body and runs it in a thread of
// its own calls Stop() in its destructor, so that the body has ended before
// its overrides are gone.
class CAppBase : public CWinHook, public CThread
{
  public:
    CAppBase();
    ~CAppBase() override;

    // The application's own hook: WM_CLOSE (unless refused) ends the
    // application; WM_DESTROY of the main application posts the quit message.
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // 0; 1 when the main application's window could not be made (the
    // program has failed), or when a second application's thread could not
    // be started. A second application whose window cannot be made still
    // gives 0: its thread has ended, the program goes on.
    virtual int Run();
    // Closes the window; the close cannot be refused.
    virtual LRESULT Close();
    // The main routine: by default pumps messages until the application ends.
    virtual int MainThread();
    // Non-zero from any of these ends the thread body early.
    virtual int OnBeforeStart() { return 0; }
    virtual int OnPreCreate(SWindowOption& option);
    virtual int OnAfterCreate() { return 0; }
    virtual void OnAfterMain() {}
    // Non-zero refuses a close (not one made by Close).
    virtual int OnQueryClose() { return 0; }
    virtual void OnReserved() {}

    void ThreadProc() override;
    void Invalidate() override;

    // One pass of the message loop; true while the application goes on.
    bool PumpMessage();
    void OnThreadEnd();

    CWindow* GetMyWindow() { return &m_window; }
    HWND GetHWnd() const { return m_window.GetHWnd(); }
    // The main application, null before the first Run (and after it is gone).
    static CAppBase* GetMainApp();

  protected:
    CWindow m_window;
    std::atomic<bool> m_bInMain{false};
    bool m_bPauseWhenMinimised = false; // the pump blocks while the window is minimised
    std::atomic<bool> m_bClosing{false};
    bool m_bBlockingPump = false; // the pump waits for one message instead of draining the queue
    std::atomic<int> m_nStartResult{0};

  private:
    void RunBody();

    // The thread body ended because the window could not be made.
    std::atomic<bool> m_bNoWindow{false};
};
