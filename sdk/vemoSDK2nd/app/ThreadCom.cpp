#include "app/ThreadCom.h"

#include "app/CCriticalSection.h"

#include "platform/Thread.h"

#include <map>

namespace {
// The lock and the counts are never destroyed: a worker thread may still pair
// its calls while the program exits and static objects are torn down.
CCriticalSection& ComLock()
{
    static auto* lock = new CCriticalSection;
    return *lock;
}
std::map<DWORD, int>& ComCounts()
{
    static auto* counts = new std::map<DWORD, int>;
    return *counts;
}
} // namespace

int ThreadCoInitialize()
{
    ComLock().Enter();
    ++ComCounts()[platform::CurrentThreadId()];
    ComLock().Leave();
    // The first call of a thread would initialise the services here; there
    // are none to initialise, so it cannot fail.
    return 0;
}

void ThreadCoUninitialize()
{
    ComLock().Enter();
    auto it = ComCounts().find(platform::CurrentThreadId());
    if (it != ComCounts().end() && --it->second <= 0) ComCounts().erase(it);
    ComLock().Leave();
}
