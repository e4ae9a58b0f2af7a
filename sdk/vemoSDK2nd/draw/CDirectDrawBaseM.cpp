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
    return 0;
}
