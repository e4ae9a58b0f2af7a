#include "app/CAppIntervalTimer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {
std::vector<CAppIntervalTimer*>& Timers()
{
    static std::vector<CAppIntervalTimer*> timers;
    return timers;
}
// Depth of TickAll calls in progress (OnTimer may pump messages, which ticks
// again). Only the outermost walk erases elements; a timer deleted during a
// walk leaves a null in its place.
int g_nWalking = 0;
} // namespace

CAppIntervalTimer::~CAppIntervalTimer()
{
    Stop();
    auto& timers = Timers();
    auto it = std::find(timers.begin(), timers.end(), this);
    if (it == timers.end()) return;
    if (g_nWalking > 0)
        *it = nullptr;
    else
        timers.erase(it);
}

int CAppIntervalTimer::Start()
{
    auto& timers = Timers();
    if (std::find(timers.begin(), timers.end(), this) == timers.end()) timers.push_back(this);
    m_bStopped = false;
    return 0;
}

int CAppIntervalTimer::Stop()
{
    m_bStopped = true;
    return 0;
}

void CAppIntervalTimer::TickAll()
{
    auto& timers = Timers();
    ++g_nWalking;
    std::size_t end = timers.size();
    for (std::size_t i = 0; i < end && i < timers.size();) {
        CAppIntervalTimer* timer = timers[i];
        if (timer == nullptr || timer->m_bStopped) {
            if (g_nWalking == 1) {
                timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
                --end;
            } else {
                ++i;
            }
            continue;
        }
        timer->OnTimer();
        ++i;
    }
    --g_nWalking;
}
