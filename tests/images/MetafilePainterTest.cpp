// The metafile painter's guards (platform/display/MetafilePainter.h), each
// shown on its own: the painter run directly, or started by a shell script
// that stands for the program, on a metafile libwmf draws without end; and
// the decoder's own deadline, shown with a stand-in painter that never
// answers.
#include "PictureFiles.h"

#include "platform/Clock.h"
#include "platform/HelperProcess.h"
#include "platform/display/FileBytes.h"
#include "platform/display/MetafilePainter.h"
#include "platform/display/PictureDecoder.h"
#include "platform/display/PictureFormats.h"
#include "support/HelperScripts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace imagetest;

namespace {

// Plain metafiles on a page of 40 x 20 units, a pixel each: a red rectangle,
// and one that libwmf draws without end, a character in a font of height 0
// (the box libwmf clears behind it has no bounds). The decoder's walk would
// give that font a height; given to the painter as it is, it keeps the
// painter drawing until something ends it.
MetafileWriter Page()
{
    return MetafileWriter().MapMode(8).WindowOrigin(0, 0).WindowExtent(40, 20).ViewportExtent(40, 20);
}
std::vector<BYTE> RectangleMetafile()
{
    return Page().SolidBrushNoPen({0xFF, 0, 0}).Rectangle(10, 4, 30, 16).File();
}
std::vector<BYTE> EndlessMetafile()
{
    return Page().Font(0).Text(0, 0, "W").File();
}

// The request for a 40 x 20 page of the metafile, asked by this process.
std::vector<BYTE> Request(const std::vector<BYTE>& metafile)
{
    std::vector<BYTE> r = platform::painter::RequestHeader(40, 20, metafile.size());
    r.insert(r.end(), metafile.begin(), metafile.end());
    return r;
}

// What /proc/<pid>/stat tells of a process: its name, its state (R running,
// S sleeping, Z a zombie...; 0 when there is no such process) and the
// processor time it has used, in clock ticks.
struct ProcessStat
{
    std::string name;
    char state = 0;
    long long ticks = 0;
};

ProcessStat Stat(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    ProcessStat s;
    if (!std::getline(in, line)) return s;
    // pid (name) state ppid ...: user time and system time are the 14th and
    // 15th fields, the 12th and 13th after the name.
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return s;
    s.name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    std::vector<std::string> fields;
    for (std::string f; rest >> f;)
        fields.push_back(f);
    if (fields.size() < 13) return s;
    s.state = fields[0][0];
    s.ticks = std::stoll(fields[11]) + std::stoll(fields[12]);
    return s;
}

// The process is the painter (the system keeps 15 bytes of a name).
bool IsPainter(const ProcessStat& s)
{
    const std::string painter = std::filesystem::path(platform::painter::PainterPath()).filename().string();
    return !s.name.empty() && painter.rfind(s.name, 0) == 0;
}

// The painter is no longer running: gone, a zombie, or its process id taken
// by another.
bool Ended(long pid)
{
    const ProcessStat s = Stat(pid);
    return s.state == 0 || s.state == 'Z' || s.state == 'X' || !IsPainter(s);
}

// Waits on the real clock, up to timeoutMs, for the condition.
template <class Condition> bool WaitUntil(Condition condition, long long timeoutMs)
{
    const long long end = platform::MonotonicMs() + timeoutMs;
    while (!condition()) {
        if (platform::MonotonicMs() >= end) return false;
        platform::SleepMs(10);
    }
    return true;
}

// The painter drawing (past its guards and its request): a tenth of a second
// of processor time used. Waited for, up to half a minute on a loaded machine.
bool Drawing(long pid)
{
    return WaitUntil([pid] { return IsPainter(Stat(pid)) && Stat(pid).ticks >= 10; }, 30000);
}

// The number on a line of the helper's output (a process id); 0 when there
// is none.
long ReadNumber(platform::HelperProcess& helper, std::string* why)
{
    std::string line;
    BYTE c = 0;
    while (helper.Read(&c, 1, why) && c != '\n')
        line += static_cast<char>(c);
    return std::atol(line.c_str());
}

// A painter that outlived a failed test is ended.
void EndIfRunning(long pid)
{
    std::string why;
    if (pid > 0 && !Ended(pid)) Output(Script("end", "exec kill -9 " + std::to_string(pid)), &why);
}

// A shell script that stands for the program that starts the painter: it
// writes the request in `requestFile` with its own process id in it, starts
// the painter on it (through `prefix`, a command that runs another), writes
// the painter's process id and waits for it.
std::string ProgramScript(const std::string& name, const std::string& requestFile, const std::string& prefix)
{
    const std::string request = ScratchPath("helpers/" + name + ".request");
    return Script(name, "p=$$\n"
                        "octal() { printf '\\\\%o' \"$1\"; }\n"
                        "{ head -c 16 '" +
                            requestFile +
                            "'; printf \"$(octal $((p % 256)))$(octal $((p / 256 % 256)))"
                            "$(octal $((p / 65536 % 256)))$(octal $((p / 16777216)))\"; tail -c +21 '" +
                            requestFile + "'; } >'" + request + "'\n" + prefix + " '" +
                            platform::painter::PainterPath() + "' <'" + request +
                            "' >/dev/null 2>&1 &\n"
                            "echo $!\n"
                            "wait");
}

// The request for the endless metafile, in a file.
std::string EndlessRequestFile()
{
    const std::string path = ScratchPath("endless.request");
    const std::vector<BYTE> request = Request(EndlessMetafile());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(request.data()), static_cast<std::streamsize>(request.size()));
    return path;
}

// The value of a limit in /proc/<pid>/limits ("Max cpu time", ...): its soft
// and hard values as written there ("unlimited" or a number).
std::pair<std::string, std::string> Limit(long pid, const std::string& name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + " ", 0) != 0) continue;
        std::istringstream values(line.substr(name.size()));
        std::string soft, hard;
        values >> soft >> hard;
        return {soft, hard};
    }
    return {};
}

// Started directly on a metafile it draws without end, the painter runs
// under its limits (processor time a second past the decoder's limit, then
// the hard limit a second later; address space; stack; no core and no
// file written) and its processor time limit ends it, long before the
// minute it is given here.
TEST(MetafilePainter, RunsUnderItsLimitsAndEndsByItsProcessorTime)
{
    const std::vector<BYTE> request = Request(EndlessMetafile());
    platform::HelperProcess painter;
    std::string why;
    ASSERT_TRUE(painter.Start(platform::painter::PainterPath(), request.data(), request.size(), 60000, &why))
        << why;
    const std::vector<long> children = ChildProcesses();
    ASSERT_EQ(children.size(), 1u);
    const long pid = children[0];
    ASSERT_TRUE(Drawing(pid)) << "the painter does not draw";
    const std::string cpu = std::to_string(platform::kMetafileTimeLimitMs / 1000 + 1);
    const std::string cpuHard = std::to_string(platform::kMetafileTimeLimitMs / 1000 + 2);
    const std::string memory = std::to_string(platform::painter::kAddressSpaceBytes);
    const std::string stack = std::to_string(platform::painter::kStackBytes);
    EXPECT_EQ(Limit(pid, "Max cpu time"), std::make_pair(cpu, cpuHard));
    EXPECT_EQ(Limit(pid, "Max address space"), std::make_pair(memory, memory));
    EXPECT_EQ(Limit(pid, "Max stack size"), std::make_pair(stack, stack));
    EXPECT_EQ(Limit(pid, "Max core file size"), std::make_pair(std::string("0"), std::string("0")));
    EXPECT_EQ(Limit(pid, "Max file size"), std::make_pair(std::string("0"), std::string("0")));

    BYTE reply[platform::painter::kReplySize];
    EXPECT_FALSE(painter.Read(reply, sizeof reply, &why));
    EXPECT_FALSE(painter.TimedOut()) << why;
    // SIGXCPU at the soft limit, SIGKILL at the hard one.
    EXPECT_TRUE(why.find("signal 24") != std::string::npos || why.find("signal 9") != std::string::npos)
        << why;
}

// A painter whose program ends (killed here) ends with it, at once: it does
// not draw on, orphaned, until its own limits end it.
TEST(MetafilePainter, EndsWithTheProgramThatStartedIt)
{
    std::string why;
    long pid = 0;
    {
        platform::HelperProcess program;
        ASSERT_TRUE(
            program.Start(ProgramScript("program", EndlessRequestFile(), ""), nullptr, 0, 60000, &why))
            << why;
        pid = ReadNumber(program, &why);
        ASSERT_TRUE(Drawing(pid)) << "the painter does not draw: " << why;
    } // the program killed
    EXPECT_TRUE(WaitUntil([pid] { return Ended(pid); }, 3000)) << Stat(pid).state;
    EndIfRunning(pid);
}

// A painter started for another program than its parent (the parent it was
// started by ended before the painter could ask to end with it, and the
// painter was given to another) draws nothing. The same request from its
// parent is drawn.
TEST(MetafilePainter, DrawsNothingForAProgramThatIsNotItsParent)
{
    const std::vector<BYTE> own = Request(RectangleMetafile());
    std::vector<BYTE> other = own;
    platform::Write32(other.data() + 16, platform::Read32(other.data() + 16) ^ 1);
    for (const std::vector<BYTE>* request : {&own, static_cast<const std::vector<BYTE>*>(&other)}) {
        platform::HelperProcess painter;
        std::string why;
        ASSERT_TRUE(
            painter.Start(platform::painter::PainterPath(), request->data(), request->size(), 30000, &why))
            << why;
        BYTE reply[platform::painter::kReplySize];
        const bool drawn = painter.Read(reply, sizeof reply, &why);
        EXPECT_EQ(drawn, request == &own) << why;
        if (!drawn) {
            EXPECT_EQ(painter.ExitStatus(), platform::painter::kOrphaned) << why;
        }
    }
}

// The painter is not dumpable: its files under /proc belong to root, not to
// the user it runs as (nobody, when the test runs as root), so no core of it
// is written or handed to a crash handler.
TEST(MetafilePainter, IsNotDumpable)
{
    std::string why;
    const bool root = Output(Script("uid", "exec id -u"), &why) == "0\n";
    long pid = 0;
    {
        platform::HelperProcess program;
        const std::string prefix = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
        ASSERT_TRUE(program.Start(ProgramScript("program-as-user", EndlessRequestFile(), prefix), nullptr, 0,
                                  60000, &why))
            << why;
        pid = ReadNumber(program, &why);
        ASSERT_TRUE(Drawing(pid)) << "the painter does not draw: " << why;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line) && line.rfind("Uid:", 0) != 0) {
        }
        std::istringstream uids(line.substr(4));
        long uid = -1;
        uids >> uid;
        ASSERT_GT(uid, 0) << line;
        const std::string owner =
            Output(Script("owner", "exec stat -c %u /proc/" + std::to_string(pid) + "/status"), &why);
        EXPECT_EQ(owner, "0\n") << why;
    }
    EndIfRunning(pid);
}

// The decoder's own deadline: a stand-in painter that never answers (it
// sleeps for a minute) is ended at kMetafileTimeLimitMs, and the metafile
// refused.
TEST(MetafileDecoder, EndsAPainterThatDoesNotAnswerAtTheDeadline)
{
    const std::string standIn = Script("sleeping-painter", "exec sleep 60");
    const std::vector<BYTE> file = MetafileWriter().WindowExtent(40, 20).Rectangle(10, 4, 30, 16).File();
    std::string why;
    const long long start = platform::MonotonicMs();
    EXPECT_EQ(platform::pictures::DecodeMetafileWith(standIn, file.data(), file.size(), &why), nullptr);
    const long long took = platform::MonotonicMs() - start;
    EXPECT_NE(why.find("not drawn within " + std::to_string(platform::kMetafileTimeLimitMs) + " ms"),
              std::string::npos)
        << why;
    // Not a measure of speed: the deadline, with room for a loaded machine,
    // and far from the stand-in's minute.
    EXPECT_GE(took, platform::kMetafileTimeLimitMs - 100);
    EXPECT_LT(took, platform::kMetafileTimeLimitMs + 10000);
    EXPECT_TRUE(ChildProcesses().empty());
}

} // namespace
