#pragma once

#include "platform/input/InputBackend.h"

#include <memory>

// The process's input service, made once for the keyboard (interface
// version 0x0300) and once for the joysticks (0x0500). It is shared through
// CDirectInputHolder.
class ICDirectInput
{
  public:
    ICDirectInput();
    virtual ~ICDirectInput();

    // Makes both services (their results are not kept); 0.
    int CreateAll();
    // Drops both services; 0.
    int ReleaseAll();
    // Makes the service of one version into out; 0, or the code of the step
    // that failed (1-6), whose message is logged.
    int CreateDirectInput(std::unique_ptr<platform::InputService>& out, int version);

    // The services; null when they could not be made.
    platform::InputService* GetDirectInput3() const { return m_lpDirectInput3.get(); }
    platform::InputService* GetDirectInput5() const { return m_lpDirectInput5.get(); }

  private:
    platform::InputBackend* m_lpBackend;
    std::unique_ptr<platform::InputService> m_lpDirectInput3;
    std::unique_ptr<platform::InputService> m_lpDirectInput5;
    bool m_bComReady;
    bool m_bLibraryLoaded;
};
