/*
 * Holds the process's shared sound device behind a user count. AddRef and DelRef change the count
 * and the owning pointer together under DeviceLock. g_lpShared mirrors the pointer atomically, so
 * GetShared reads it without the lock. Construction and destruction bump g_nCreated and
 * g_nDeleted. A device initialises the thread's component services and the platform sound device,
 * and hooks the window only when Init returns 0. On activation, every whole-file sound is
 * restored.
 */
#include "sound/CDirectSound.h"

#include "app/AppWindow.h"
#include "app/CCriticalSection.h"
#include "log/CErrorLog.h"
#include "app/ThreadCom.h"
#include "sound/CSound.h"
#include "util/SOwnedPtr.h"

#include <atomic>

namespace {

// The shared device and its user count, changed together under the lock. The
// mirror lets users read the device without the lock (they hold a count, so it
// cannot go away under them).
CCriticalSection& DeviceLock()
{
    static CCriticalSection lock;
    return lock;
}
SOwnedPtr<CDirectSound> g_directSound;
int g_nUserCount = 0;
std::atomic<CDirectSound*> g_lpShared{nullptr};
std::atomic<int> g_nCreated{0};
std::atomic<int> g_nDeleted{0};

} // namespace

CDirectSound::CDirectSound()
{
    ++g_nCreated;
    // A result of 0 means success. It is remembered so that Init can fail early with 1.
    m_bCOMInitialized = ThreadCoInitialize() == 0;
    if (Init() == 0) AddWndProcHook(this);
}

CDirectSound::~CDirectSound()
{
    Close();
    ThreadCoUninitialize();
    RemoveWndProcHook(this);
    ++g_nDeleted;
}

int CDirectSound::Init()
{
    // Init begins with Close, so calling it again releases every whole-file sound and the previous
    // device first.
    Close();
    m_hWnd = GetAppHWnd();
    if (!m_bCOMInitialized) {
        Err.Out("CDirectSound::CoInitializeに失敗");
        return 1;
    }
    m_lpDirectSound = platform::SoundDevice::Create(nullptr);
    if (!m_lpDirectSound) {
        Err.Out("CDirectSound objectの作成に失敗");
        return 2;
    }
    if (m_lpDirectSound->Initialize() != platform::AudioResult::Ok) {
        Err.Out("CDirectSound::Initializeに失敗");
        return 3;
    }
    return 0;
}

int CDirectSound::Close()
{
    CSound::ReleaseAll();
    m_lpDirectSound.reset();
    return 0;
}

void CDirectSound::RestoreSounds()
{
    if (m_lpDirectSound) CSound::RestoreAll();
}

LRESULT CDirectSound::WndProc(HWND, UINT uMsg, WPARAM wParam, LPARAM)
{
    if (uMsg == WM_ACTIVATEAPP && wParam != 0) RestoreSounds();
    return 0;
}

CDirectSound* CDirectSound::AddRef()
{
    DeviceLock().Enter();
    // Only the first user creates the device, and the mirror is published before the lock is left.
    if (g_nUserCount++ == 0) {
        g_directSound.Free();
        g_directSound = SOwnedPtr<CDirectSound>(new CDirectSound(), true);
        g_lpShared = g_directSound.get();
    }
    CDirectSound* device = g_directSound.get();
    DeviceLock().Leave();
    return device;
}

void CDirectSound::DelRef()
{
    DeviceLock().Enter();
    // The positive check keeps an unmatched DelRef from driving the count below 0. The mirror is
    // cleared before the device is freed, so GetShared stops answering the device before it is
    // deleted.
    if (g_nUserCount > 0 && --g_nUserCount == 0) {
        g_lpShared = nullptr;
        g_directSound.Free();
    }
    DeviceLock().Leave();
}

CDirectSound* CDirectSound::GetShared()
{
    return g_lpShared.load();
}

int CDirectSound::GetUserCount()
{
    DeviceLock().Enter();
    const int n = g_nUserCount;
    DeviceLock().Leave();
    return n;
}

int CDirectSound::GetCreatedCount()
{
    return g_nCreated.load();
}

int CDirectSound::GetDeletedCount()
{
    return g_nDeleted.load();
}
