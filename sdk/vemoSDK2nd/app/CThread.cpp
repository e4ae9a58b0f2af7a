#include "app/CThread.h"

CThread::~CThread()
{
    CThread::Stop();
}

int CThread::Start()
{
    Stop();
    // The body's running state begins here, before the thread exists, so that
    // an Invalidate or Stop that comes before the new thread gets going is
    // not lost.
    OpenStopEvent();
    if (!m_thread.Start(&CThread::Entry, this)) {
        CloseStopEvent();
        return 1;
    }
    return 0;
}

void CThread::Entry(void* self)
{
    CThread* thread = static_cast<CThread*>(self);
    thread->ThreadProc();
    thread->CloseStopEvent();
}

int CThread::Stop()
{
    Invalidate();
    if (!m_thread.IsHeld()) return 0;
    return m_thread.Join() ? 0 : 1;
}

int CThread::RunInCaller()
{
    OpenStopEvent();
    ThreadProc();
    CloseStopEvent();
    return 0;
}

bool CThread::IsRunning()
{
    return m_bRunning;
}
bool CThread::IsValid()
{
    return m_bValid;
}

void CThread::Invalidate()
{
    m_bValid = false;
    m_stopEvent.Set();
}

int CThread::WaitStop(DWORD ms)
{
    if (!m_bStopEventOpen) return -1;
    return m_stopEvent.Wait(ms) ? 1 : 0;
}

bool CThread::OpenStopEvent()
{
    CloseStopEvent();
    m_stopEvent.Reset();
    m_bStopEventOpen = true;
    m_bRunning = true;
    m_bValid = true;
    return true;
}

void CThread::CloseStopEvent()
{
    m_bStopEventOpen = false;
    m_bRunning = false;
}
