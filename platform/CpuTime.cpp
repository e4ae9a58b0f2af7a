/*
 * Reads the process or calling thread's processor-time clock and turns seconds plus nanoseconds
 * into one double, 0 when the call fails.
 */
#include "platform/CpuTime.h"

#include <time.h>

namespace platform {

namespace {
double Seconds(clockid_t clock)
{
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
} // namespace

double ProcessCpuSeconds()
{
    return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double ThreadCpuSeconds()
{
    return Seconds(CLOCK_THREAD_CPUTIME_ID);
}

} // namespace platform
