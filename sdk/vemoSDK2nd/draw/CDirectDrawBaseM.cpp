#include "draw/CDirectDrawBaseM.h"

#include "log/CErrorLog.h"
#include "app/ThreadCom.h"
#include "platform/display/DisplayDevice.h"

CDirectDrawBaseM::CDirectDrawBaseM(bool emulationOnly)
{
    if (ThreadCoInitialize() != 0) return;
    m_bComStarted = true;
    Initialize(emulationOnly);
}

CDirectDrawBaseM::~CDirectDrawBaseM()
{
    m_lpDevice.reset();
    if (m_bComStarted) ThreadCoUninitialize();
}

int CDirectDrawBaseM::Initialize(bool emulationOnly)
{
    m_bEmulationOnly = emulationOnly;
    m_lpDevice = platform::DisplayDevice::Create();
    if (!m_lpDevice) {
        Err.Out("CDirectDrawBaseM::InitializeでCoCreateInstanceに失敗");
        return 1;
    }
    // Emulation only is tried first when asked for; when it is refused the
    // default driver is the last attempt.
    if (emulationOnly) {
        if (m_lpDevice->StartDriver(true)) return 0;
        m_bEmulationOnly = false;
    }
    if (!m_lpDevice->StartDriver(false)) {
        Err.Out("CDirectDrawBaseM::InitializeでHAL初期化に失敗");
        m_lpDevice.reset();
        return 1;
    }
    return 0;
}
