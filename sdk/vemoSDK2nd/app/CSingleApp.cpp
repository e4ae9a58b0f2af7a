/*
 * Builds the mutex name from the executable path. The constructor either signals the running copy
 * and marks itself invalid, or keeps the mutex and starts a beacon that answers later copies.
 */
#include "app/CSingleApp.h"

std::string CSingleApp::MutexNameOf(const std::string& path)
{
    std::string name = path;
    for (char& c : name)
        if (c == '\\' || c == '/') c = '+';
    return name;
}

CSingleApp::CSingleApp()
{
    const std::string path = platform::ExecutablePath();
    const std::string name = MutexNameOf(path);
    if (m_mutex.Open(name.c_str()) == 1) {
        ActivateProcessWindow(path);
        m_bValid = false;
        return;
    }
    m_bValid = true;
    m_beacon.Start(name);
}

CSingleApp::~CSingleApp()
{
    m_beacon.Stop();
    m_mutex.Close();
}

int ActivateProcessWindow(const std::string& path)
{
    return platform::SignalInstance(CSingleApp::MutexNameOf(path)) ? 0 : 1;
}
