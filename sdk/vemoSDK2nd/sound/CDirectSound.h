#pragma once

#include "app/CWinHook.h"
#include "platform/audio/SoundDevice.h"

#include <memory>

// The process's one sound device, shared by every user (whole-file sounds,
// stream players and their ring-buffer writers): the first user to come
// creates it, the last to go deletes it; the count and the device change
// together under one lock, so users on different threads may come and go.
//
// The device is created even when it cannot be initialised (the count and the
// device always agree); GetDirectSound is then null, or a device that was
// created but not initialised (buffers cannot be made on it). Either way the
// game runs on without sound; the failure is in the error log.
//
// An initialised device hooks the application window of the thread that
// created it: when the application is activated, every whole-file sound
// restores a buffer lost meanwhile.
class CDirectSound : public CWinHook
{
  public:
    CDirectSound();
    ~CDirectSound() override;

    // WM_ACTIVATEAPP with a non-zero wParam restores the sounds; always 0.
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // 0 ready; 1 the thread's component services failed, 2 no sound device,
    // 3 the device could not be initialised (it stays set).
    int Init();
    // Releases every whole-file sound and the device; 0.
    int Close();
    void RestoreSounds();

    // The sound device; null when there is none.
    platform::SoundDevice* GetDirectSound() const { return m_lpDirectSound.get(); }

    // One more user; the first creates the device. Answers the device.
    static CDirectSound* AddRef();
    // One user fewer; the last deletes the device.
    static void DelRef();
    // The shared device while it has users, else null.
    static CDirectSound* GetShared();

    // Test hooks: users now, devices constructed and destroyed so far.
    static int GetUserCount();
    static int GetCreatedCount();
    static int GetDeletedCount();

  private:
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    std::shared_ptr<platform::SoundDevice> m_lpDirectSound;
    HWND m_hWnd = nullptr;
    bool m_bCOMInitialized = false;
};
