#pragma once

#include "app/CAppBase.h"
#include "app/CAppManager.h"

// Registers an application (never run, no window) for the test's thread, so
// that objects which find their screen or window through the thread's
// application record (screens, planes, layers) work in a test.
class ThreadApp
{
  public:
    ThreadApp() { CAppManager::Add(&m_app); }
    ~ThreadApp() { CAppManager::Delete(&m_app); }
    ThreadApp(const ThreadApp&) = delete;
    ThreadApp& operator=(const ThreadApp&) = delete;
    CAppBase& App() { return m_app; }

  private:
    CAppBase m_app;
};
