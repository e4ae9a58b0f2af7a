/*
 * Each construction initialises the thread's component services and overwrites the process-wide
 * availability flag that IsAvailable reads; destruction uninitialises them only when
 * initialisation succeeded.
 */
#include "movie/CDirectShow.h"

#include "app/ThreadCom.h"
#include "platform/movie/MoviePlayerSetting.h"

#include <atomic>

namespace {
std::atomic<bool> g_bAvailable{true};
}

CDirectShow::CDirectShow()
{
    m_bCOMInitialized = ThreadCoInitialize() == 0;
    m_bInterface = platform::MoviePlayerAvailable();
    g_bAvailable = m_bInterface;
}

CDirectShow::~CDirectShow()
{
    if (m_bCOMInitialized) ThreadCoUninitialize();
}

bool CDirectShow::IsAvailable()
{
    return g_bAvailable.load();
}
