/*
 * Keeps one record per application, bound to the thread that registered it, holding the
 * application, its screens and its frame. Every public call takes the registry's recursive lock
 * through SHold, and lookups find the caller's record by its thread id, so each setter and getter
 * reaches only the calling thread's own record. Add must run in an application's thread before its
 * screens are set there, or those setters find no record and log an error. StopAllThreads signals
 * every application, then polls until the other threads' applications stop running.
 */
#include "app/CAppManager.h"

#include "app/CAppBase.h"
#include "app/CCriticalSection.h"
#include "app/CDebugWindow.h"
#include "log/CErrorLog.h"

#include "platform/Clock.h"
#include "platform/Thread.h"

#include <vector>

namespace {

// A threadId of 0 lets Add bind the record to the next thread that adds the same application.
struct SAppRecord
{
    CAppBase* app = nullptr;
    CDirectDraw* draw1 = nullptr;
    CFastDraw* fastDraw = nullptr;
    CDIBDraw* draw2 = nullptr;
    CAppFrame* frame = nullptr;
    DWORD threadId = 0;
};

struct SRegistry
{
    CCriticalSection cs;
    std::vector<SAppRecord> records;
    int threadCount = 0;
};

// Never destroyed: applications that live until process exit still reach it.
SRegistry& Registry()
{
    static SRegistry* registry = new SRegistry;
    return *registry;
}

// Scoped hold of the registry's lock.
struct SHold
{
    SHold() { Registry().cs.Enter(); }
    ~SHold() { Registry().cs.Leave(); }
    SHold(const SHold&) = delete;
    SHold& operator=(const SHold&) = delete;
};

// The caller must hold the lock. It returns the first record whose thread id matches, so a thread
// with two records only ever sees the first.
SAppRecord* CurrentRecord()
{
    const DWORD me = platform::CurrentThreadId();
    for (SAppRecord& record : Registry().records)
        if (record.threadId == me) return &record;
    return nullptr;
}

} // namespace

// A record for this application that is already bound to a thread is left as it is. An unbound one
// is taken by the caller's thread; otherwise a new record is appended.
void CAppManager::Add(CAppBase* app)
{
    SHold hold;
    for (SAppRecord& record : Registry().records) {
        if (record.app != app) continue;
        if (record.threadId != 0)
            Err.Out("CAppManager::Addするのに空きが無い");
        else
            record.threadId = platform::CurrentThreadId();
        return;
    }
    SAppRecord record;
    record.app = app;
    record.threadId = platform::CurrentThreadId();
    Registry().records.push_back(record);
}

// Removes every record of the application, whichever thread made it; erasing from the vector
// invalidates any record pointer taken earlier.
void CAppManager::Delete(CAppBase* app)
{
    SHold hold;
    auto& records = Registry().records;
    std::erase_if(records, [app](const SAppRecord& record) { return record.app == app; });
}

void CAppManager::SetAppFrame(CAppFrame* frame)
{
    SHold hold;
    if (SAppRecord* record = CurrentRecord()) record->frame = frame;
}

// Clears the frame in any record holding it, not only the calling thread's, so a frame destroyed
// on another thread is still unlinked.
void CAppManager::ResetAppFrame(CAppFrame* frame)
{
    SHold hold;
    for (SAppRecord& record : Registry().records)
        if (record.frame == frame) record.frame = nullptr;
}

void CAppManager::SetFastDraw(CFastDraw* draw)
{
    SHold hold;
    if (SAppRecord* record = CurrentRecord()) {
        record->fastDraw = draw;
        // Tells the application's window whether it now has a screen; a null draw clears that.
        record->app->GetMyWindow()->SetHasScreen(draw != nullptr);
    } else {
        Err.Out("CAppManager::Addするのに空きが無い");
    }
}

void CAppManager::ResetFastDraw(CFastDraw* draw)
{
    SHold hold;
    const DWORD me = platform::CurrentThreadId();
    for (SAppRecord& record : Registry().records) {
        // Only the caller's records that still hold this very screen are cleared, so resetting a
        // screen that was already replaced leaves the newer one.
        if (record.threadId != me || record.fastDraw != draw) continue;
        record.fastDraw = nullptr;
        record.app->GetMyWindow()->SetHasScreen(false);
    }
}

void CAppManager::SetDraw1(CDirectDraw* draw)
{
    SHold hold;
    if (SAppRecord* record = CurrentRecord())
        record->draw1 = draw;
    else
        Err.Out("CAppManager::Addするのに空きが無い");
}

void CAppManager::ResetDraw1(CDirectDraw* draw)
{
    SHold hold;
    const DWORD me = platform::CurrentThreadId();
    for (SAppRecord& record : Registry().records)
        if (record.threadId == me && record.draw1 == draw) record.draw1 = nullptr;
}

void CAppManager::SetDraw2(CDIBDraw* draw)
{
    SHold hold;
    if (SAppRecord* record = CurrentRecord())
        record->draw2 = draw;
    else
        Err.Out("CAppManager::Addするのに空きが無い");
}

void CAppManager::ResetDraw2(CDIBDraw* draw)
{
    SHold hold;
    const DWORD me = platform::CurrentThreadId();
    for (SAppRecord& record : Registry().records)
        if (record.threadId == me && record.draw2 == draw) record.draw2 = nullptr;
}

CAppBase* CAppManager::GetApp()
{
    SHold hold;
    SAppRecord* record = CurrentRecord();
    return record ? record->app : nullptr;
}

CFastDraw* CAppManager::GetFastDraw()
{
    SHold hold;
    SAppRecord* record = CurrentRecord();
    return record ? record->fastDraw : nullptr;
}

CDirectDraw* CAppManager::GetDraw1()
{
    SHold hold;
    SAppRecord* record = CurrentRecord();
    return record ? record->draw1 : nullptr;
}

CDIBDraw* CAppManager::GetDraw2()
{
    SHold hold;
    SAppRecord* record = CurrentRecord();
    return record ? record->draw2 : nullptr;
}

// Kinds are checked in the order 1, 2, 3, so with several screens registered the lowest kind wins;
// each getter takes the lock separately.
int CAppManager::GetDrawType()
{
    if (GetDraw1() != nullptr) return 1;
    if (GetDraw2() != nullptr) return 2;
    if (GetFastDraw() != nullptr) return 3;
    return 0;
}

void CAppManager::IncThreadCount()
{
    SHold hold;
    ++Registry().threadCount;
}

void CAppManager::DecThreadCount()
{
    SHold hold;
    --Registry().threadCount;
}

int CAppManager::GetThreadCount()
{
    SHold hold;
    return Registry().threadCount;
}

void CAppManager::StopAllThreads()
{
    {
        // The first pass only signals. The waiting below releases the lock between polls, so the
        // ending threads can still take it.
        SHold hold;
        for (SAppRecord& record : Registry().records)
            record.app->Invalidate();
    }
    // Wait until no application of another thread is still in its thread body.
    // (Records that a thread made for an application whose body does not run
    // there are not waited for.)
    const DWORD me = platform::CurrentThreadId();
    for (;;) {
        bool busy = false;
        {
            SHold hold;
            for (SAppRecord& record : Registry().records)
                if (record.threadId != me && record.threadId != 0 && record.app->IsRunning()) busy = true;
        }
        if (!busy) break;
        // Polls every 100 ms with no time-out, so a thread that never leaves its body keeps this
        // loop going.
        platform::SleepMs(100);
    }
    CDebugWindow::DeleteInstance();
}
