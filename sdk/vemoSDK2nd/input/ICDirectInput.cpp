/*
 * Creates two input services, one per requested version, from the platform backend. The component
 * call is tried first; when it fails, the service library is loaded once and its entry point is
 * used instead. The constructor initializes the thread's component support before creating
 * anything. The destructor releases both services before uninitializing it and freeing the
 * library.
 */
#include "input/ICDirectInput.h"

#include "log/CErrorLog.h"
#include "app/ThreadCom.h"

ICDirectInput::ICDirectInput() : m_lpBackend(&platform::GetInputBackend()), m_bLibraryLoaded(false)
{
    // Without ready components, every creation logs and returns 1, leaving both services null.
    m_bComReady = ThreadCoInitialize() == 0 && m_lpBackend->ComponentsReady();
    CreateAll();
}

ICDirectInput::~ICDirectInput()
{
    ReleaseAll();
    ThreadCoUninitialize();
    if (m_bLibraryLoaded) m_lpBackend->FreeServiceLibrary();
}

int ICDirectInput::CreateAll()
{
    ReleaseAll();
    CreateDirectInput(m_lpDirectInput3, 0x0300);
    CreateDirectInput(m_lpDirectInput5, 0x0500);
    return 0;
}

int ICDirectInput::ReleaseAll()
{
    m_lpDirectInput3.reset();
    m_lpDirectInput5.reset();
    return 0;
}

int ICDirectInput::CreateDirectInput(std::unique_ptr<platform::InputService>& out, int version)
{
    if (!m_bComReady) {
        Err.Out("DirectInput::CoInitializeに失敗。OLE動作不良？");
        return 1;
    }
    // Only a failed component call falls through to the library path; an empty result or a refused
    // initialization after a successful call stops here.
    if (m_lpBackend->CreateServiceByComponent(&out)) {
        if (!out) {
            Err.Out("DirectInputInterfaceが得られない");
            return 2;
        }
        // The service stays, unready: it makes no devices.
        if (!out->Initialize(version)) {
            Err.Out("DirectInputが初期化できない");
            return 3;
        }
        return 0;
    }
    out.reset();
    // The library is loaded at most once and freed only by the destructor.
    if (!m_bLibraryLoaded) {
        if (!m_lpBackend->LoadServiceLibrary()) {
            Err.Out("DirectInputのLoadLibraryに失敗");
            return 4;
        }
        m_bLibraryLoaded = true;
    }
    if (!m_lpBackend->FindServiceEntry()) {
        Err.Out("DirectInputでGetProcAddressに失敗");
        return 5;
    }
    if (!m_lpBackend->CreateServiceByEntry(version, &out) || !out) {
        out.reset();
        Err.Out("DirectInput::DirectInputCreateに失敗");
        return 6;
    }
    return 0;
}
