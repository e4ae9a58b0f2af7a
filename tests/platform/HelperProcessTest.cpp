// Programs of ours run as processes of their own (platform/HelperProcess.h),
// tried with small shell scripts in place of a real helper: what comes back,
// how every way of ending is told, the one deadline, and that nothing is left
// behind (no process, no zombie, no descriptor) and nothing is handed down
// (descriptors, environment, ignored or blocked signals).
#include "platform/Clock.h"
#include "platform/HelperProcess.h"
#include "support/HelperScripts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The processes this one started and has not reaped, zombies included.
std::size_t Children()
{
    return ChildProcesses().size();
}

std::size_t OpenDescriptors()
{
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

TEST(HelperProcess, TellsWhatCameBackAndHowTheHelperEnded)
{
    const std::string input = "metafile";
    const struct
    {
        const char* what;
        std::string path;
        int limitMs;
        std::size_t read;     // bytes asked for
        const char* expected; // what they are, or null when the reading fails
        bool finished;        // whether Finish succeeds after them
        const char* why;      // in the reason of the failure
        int exitStatus;
        bool timedOut;
    } cases[] = {
        {"its input comes back", Script("echo", "exec cat"), 5000, 8, "metafile", true, "", 0, false},
        {"no such program", ScratchPath("helpers/none"), 5000, 0, nullptr, false, "No such file", -1, false},
        {"an exit status", Script("status", "exit 3"), 5000, 8, nullptr, false, "exited with status 3", 3,
         false},
        {"a crash", Script("crash", "kill -SEGV $$"), 5000, 8, nullptr, false, "signal 11", -1, false},
        {"less than asked for", Script("short", "printf abc"), 5000, 8, nullptr, false, "ended early", 0,
         false},
        {"more than asked for", Script("long", "printf abcdefghi"), 5000, 8, "abcdefgh", false,
         "more than expected", -1, false},
        {"no end of the helper", Script("stays", "printf abcdefgh; exec sleep 30"), 300, 8, "abcdefgh", false,
         "longer than 300 ms", -1, true},
        {"no output", Script("sleeps", "exec sleep 30"), 300, 8, nullptr, false, "longer than 300 ms", -1,
         true},
        // Each byte comes well within the time limit, the whole never: one
        // deadline covers all the reading.
        {"a trickle", Script("trickle", "while :; do printf x; sleep 0.05; done"), 300, 1000, nullptr, false,
         "longer than 300 ms", -1, true},
    };
    const std::size_t descriptors = OpenDescriptors();
    for (const auto& k : cases) {
        std::string why;
        std::vector<BYTE> out(k.read);
        const DWORD start = platform::TimeGetTime();
        {
            platform::HelperProcess helper;
            bool ok = helper.Start(k.path, reinterpret_cast<const BYTE*>(input.data()), input.size(),
                                   k.limitMs, &why);
            if (ok) ok = helper.Read(out.data(), out.size(), &why);
            EXPECT_EQ(ok, k.expected != nullptr) << k.what << ": " << why;
            if (ok) {
                EXPECT_EQ(std::string(out.begin(), out.end()), k.expected) << k.what;
                ok = helper.Finish(&why);
            }
            EXPECT_EQ(ok, k.finished) << k.what << ": " << why;
            if (!ok) {
                EXPECT_NE(why.find(k.why), std::string::npos) << k.what << ": " << why;
            }
            EXPECT_EQ(helper.ExitStatus(), k.exitStatus) << k.what;
            EXPECT_EQ(helper.TimedOut(), k.timedOut) << k.what;
            // Ended, and reaped, before its object goes.
            EXPECT_EQ(Children(), 0u) << k.what;
        }
        // Not a measure of speed: a bound on waiting.
        EXPECT_LE(platform::TimeGetTime() - start, static_cast<DWORD>(k.limitMs) + 3000) << k.what;
        EXPECT_EQ(OpenDescriptors(), descriptors) << k.what;
    }
}

// A helper still running when its object goes is ended and reaped.
TEST(HelperProcess, AHelperLeftRunningIsEndedWithItsObject)
{
    {
        platform::HelperProcess helper;
        std::string why;
        ASSERT_TRUE(helper.Start(Script("left", "exec sleep 30"), nullptr, 0, 30000, &why)) << why;
        EXPECT_EQ(Children(), 1u);
    }
    EXPECT_EQ(Children(), 0u);
}

// A signal mask of /proc/<pid>/status (bit n - 1 for signal n) from its
// line, "<key>:\t<hexadecimal>"; failing when the line is not that.
unsigned long long SignalMask(const std::string& line, const std::string& key)
{
    EXPECT_EQ(line.rfind(key + ":\t", 0), 0u) << line;
    return line.rfind(key + ":\t", 0) == 0 ? std::stoull(line.substr(key.size() + 2), nullptr, 16) : ~0ULL;
}

// The helper gets its standard input, output and error and nothing else of
// the program: no other descriptor (one the program opened without
// close-on-exec included), no environment, no ignored signal.
TEST(HelperProcess, InheritsNothingOfTheProgram)
{
    std::FILE* open = std::fopen(ScratchPath("helpers-open.txt").c_str(), "w"); // no close-on-exec
    ASSERT_NE(open, nullptr);
    setenv("VMO_HELPER_PROBE", "1", 1);
    const auto ignored = std::signal(SIGTERM, SIG_IGN);
    std::string why;
    // ls has its standard three and the folder it lists.
    EXPECT_EQ(Output(Script("fds", "exec ls /proc/self/fd"), &why), "0\n1\n2\n3\n") << why;
    EXPECT_EQ(Output(Script("env", "exec env"), &why).find("VMO_HELPER_PROBE"), std::string::npos) << why;
    // The ignored signals as a mask, bit n - 1 for signal n. The C library
    // keeps the two signals just above the standard ones (32 and 33) for
    // itself and starts a program with them ignored.
    const std::string line = Output(Script("signals", "exec grep SigIgn /proc/self/status"), &why);
    EXPECT_EQ(SignalMask(line, "SigIgn") & 0x7FFFFFFFu, 0u) << line << why;
    std::signal(SIGTERM, ignored);
    unsetenv("VMO_HELPER_PROBE");
    std::fclose(open);
}

// A helper started from a thread that blocks signals (SIGUSR1 and SIGTERM
// here) blocks none: it can be ended, and told, as any program.
TEST(HelperProcess, StartsWithNoSignalBlocked)
{
    const unsigned long long blockedHere = 1ULL << (SIGUSR1 - 1) | 1ULL << (SIGTERM - 1);
    std::string line, why;
    std::thread([&] {
        sigset_t mask;
        sigemptyset(&mask);
        sigaddset(&mask, SIGUSR1);
        sigaddset(&mask, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &mask, nullptr);
        std::ifstream self("/proc/thread-self/status");
        std::string own;
        while (std::getline(self, own) && own.rfind("SigBlk:", 0) != 0) {
        }
        EXPECT_EQ(SignalMask(own, "SigBlk") & blockedHere, blockedHere) << own;
        line = Output(Script("blocked", "exec grep SigBlk /proc/self/status"), &why);
    }).join();
    EXPECT_EQ(SignalMask(line, "SigBlk"), 0u) << line << why;
}

} // namespace
